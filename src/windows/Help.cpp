/*
 * Builds a top-level window that shows one of two text files from the help folder in a read-only,
 * unwrapped box with a fixed font. Its three speed buttons load "Readme.txt", load "History.txt",
 * or empty the box and close the window. When the program shows the window from hidden, showEvent
 * gets a non-spontaneous event and loads the guide. loadFile does the reading for both buttons and
 * reports a failure instead of passing it on.
 */
#include "windows/Help.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "files/FileNameEx.h"
#include "platform/qt/desktop/Accessible.h"
#include "platform/TextFile.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/Readable.h"
#include "platform/qt/controls/SpeedButton.h"

// Set by the first window constructed and cleared only by that window's destructor; any other
// instance leaves it alone.
TF_Help* F_Help = nullptr;

TF_Help::TF_Help(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Help"));
    setWindowTitle(QStringLiteral("Help"));

    setFont(platform::proportionalFont(12));
    Panel1 = new platform::Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setBevelOuter(platform::Panel::BevelKind::Raised);
    Panel1->setFixedHeight(42);
    // Each button gets the same 80 by 32 size on Panel1; the lambda returns the new button for the
    // member that keeps it.
    auto makeButton = [this](const char* name, const char* caption) {
        auto* b = new platform::SpeedButton(Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(QString::fromUtf8(caption));
        b->setFixedSize(80, 32);
        return b;
    };
    SpB_Help_Readme = makeButton("SpB_Help_Readme", "ReadMe");
    SpB_Help_History = makeButton("SpB_Help_History", "更新履歴");
    SpB_Close = makeButton("SpB_Close", "閉じる");
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(SpB_Help_Readme);
    bar->addWidget(SpB_Help_History);
    // The stretch pushes the close button to the right end of the bar.
    bar->addStretch();
    bar->addWidget(SpB_Close);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(false);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);
    platform::colors::setFixedBase(Memo1, platform::colors::PaleGreen);
    Memo1->setFont(platform::fixedFont(13));
    platform::accessible::nameTextArea(Memo1, QStringLiteral("ヘルプ"), QStringLiteral("Help"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    connect(SpB_Help_Readme, &platform::SpeedButton::clicked, this, [this] { SpB_Help_ReadmeClick(); });
    connect(SpB_Help_History, &platform::SpeedButton::clicked, this, [this] { SpB_Help_HistoryClick(); });
    connect(SpB_Close, &platform::SpeedButton::clicked, this, [this] { SpB_CloseClick(); });
    if (F_Help == nullptr) F_Help = this;
}

TF_Help::~TF_Help()
{
    if (F_Help == this) F_Help = nullptr;
}

void TF_Help::SpB_Help_ReadmeClick() { loadFile("Readme.txt"); }

void TF_Help::SpB_Help_HistoryClick() { loadFile("History.txt"); }

void TF_Help::SpB_CloseClick()
{
    // Emptied before closing, so a hidden window holds no text; the next show by the program loads
    // the guide again.
    Memo1->clear();
    close();
}

void TF_Help::FormShow() { SpB_Help_ReadmeClick(); }

void TF_Help::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the program's own show comes from hidden; the desktop's (restoring) does not count.
    if (!event->spontaneous()) FormShow();
}

int TF_Help::FirstVisibleLine() const { return Memo1->verticalScrollBar()->value(); }

void TF_Help::ScrollToTop()
{
    QScrollBar* bar = Memo1->verticalScrollBar();
    // FirstVisibleLine is this scroll bar's own value, so the value set is 0, the first line.
    bar->setValue(bar->value() - FirstVisibleLine());
}

void TF_Help::ShowOver(const QWidget& mainWindow)
{
    // Uses the frame's corner, so this window's frame lands where the main window's frame is; the
    // size copied is the main window's inner size.
    move(mainWindow.frameGeometry().topLeft());
    resize(mainWindow.size());
    // Scrolls before showing, so a window that is already visible keeps its file but jumps to the
    // top.
    ScrollToTop();
    show();
}

void TF_Help::loadFile(const std::string& name)
{
    // Cleared before reading, so a failed read leaves the box empty instead of showing the
    // previous file.
    Memo1->clear();
    files::TFileNameEx fn;
    // Beside the executable, or in the installation's share folder.
    fn.SetFolder(files::TFileNameEx::HelpFolder());
    fn.SetFileName(name);
    try {
        // Each line is converted from UTF-8, and the lines are joined again with line feeds.
        const auto lines = platform::readTextLines(fn.FullName());
        QStringList text;
        text.reserve(static_cast<qsizetype>(lines.size()));
        for (const auto& l : lines) text << QString::fromStdString(l);
        Memo1->setPlainText(text.join(QLatin1Char('\n')));
    } catch (const std::exception& e) {
        // Any std::exception from the reading ends here: it goes to the application's error box
        // when there is an application, and otherwise to a Qt warning.
        if (auto* app = platform::Application::instance())
            app->showError(QString::fromUtf8(e.what()));
        else
            qWarning("%s", e.what());
    }
}
