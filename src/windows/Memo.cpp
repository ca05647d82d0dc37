/*
 * Runs a notes window whose text lives in Memo.dat in the program folder. The text is loaded when
 * the window is made and saved, if the document was modified, on destruction, when editing ends
 * and on Close. The box is read-only until the edit toggle is down, and a change that still
 * reaches a read-only box is undone from the snapshot keepReadOnlyText took. programChange_ marks
 * the window's own changes so they are not undone. fileNotLoaded_ blocks overwriting a file whose
 * read failed, and PendingOuterWidth holds a target width until the frame is known.
 */
#include "windows/Memo.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <vector>

#include "files/FileNameEx.h"
#include "files/Limits.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/Readable.h"
#include "platform/qt/controls/SpeedButton.h"

TF_Memo* F_Memo = nullptr;

namespace {

std::string memoFile()
{
    files::TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName("Memo.dat");
    return fn.FullName();
}

}  // namespace

TF_Memo::TF_Memo(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Memo"));
    setWindowTitle(QStringLiteral("メモ帳"));

    setFont(platform::proportionalFont(12));
    Panel1 = new platform::Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(29);
    SpB_Edit = new platform::SpeedButton(Panel1);
    SpB_Edit->setObjectName(QStringLiteral("SpB_Edit"));
    SpB_Edit->setCaption(QStringLiteral("編集"));
    SpB_Edit->setGroupIndex(1);  // a group of its own that may be all up: a toggle
    SpB_Edit->setAllowAllUp(true);
    SpB_Edit->setGeometry(2, 2, 60, 25);
    SpB_Close = new platform::SpeedButton(Panel1);
    SpB_Close->setObjectName(QStringLiteral("SpB_Close"));
    SpB_Close->setCaption(QStringLiteral("閉じる"));
    SpB_Close->setGeometry(64, 2, 60, 25);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(false);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);
    platform::accessible::nameTextArea(Memo1, QStringLiteral("メモ"), QStringLiteral("Memo"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    // Lets eventFilter see the box's key presses first, for Ctrl+Tab.
    Memo1->installEventFilter(this);
    connect(Memo1->document(), &QTextDocument::contentsChanged, this, [this] {
        if (Memo1->isReadOnly() && !programChange_) refuseChange();
    });

    // Read-only from the start, so the guard in Memo_Load takes the loaded text as the snapshot to
    // restore.
    setEditing(false);
    connect(SpB_Edit, &platform::SpeedButton::clicked, this, [this] { SpB_EditClick(); });
    connect(SpB_Close, &platform::SpeedButton::clicked, this, [this] { SpB_CloseClick(); });
    FormCreate();
    if (F_Memo == nullptr) F_Memo = this;
}

TF_Memo::~TF_Memo()
{
    FormDestroy();
    if (F_Memo == this) F_Memo = nullptr;
}

void TF_Memo::FormCreate()
{
    // An unreadable memo must not stop the program: the memo starts empty and it goes on.
    reporting([this] { Memo_Load(); });
}

void TF_Memo::FormDestroy()
{
    reporting([this] { Memo_Save(); });
}

void TF_Memo::Memo_Load()
{
    // Set before clearing so the contentsChanged handler leaves the load alone; the guard clears
    // it even when reading throws, then snapshots whatever the box holds.
    programChange_ = true;
    const auto done = qScopeGuard([this] {
        programChange_ = false;
        if (Memo1->isReadOnly()) keepReadOnlyText();
    });
    Memo1->clear();
    Memo1->document()->setModified(false);
    files::TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName("Memo.dat");
    fileNotLoaded_ = false;
    // A kind other than 1 returns with an empty box and fileNotLoaded_ false, so a later save may
    // create the file.
    if (fn.ExistsKind() != 1) return;
    // Stays true only if readTextLines throws; the exception goes on to the caller's reporting,
    // and Memo_Save then refuses to write over the file.
    fileNotLoaded_ = true;
    const auto lines = platform::readTextLines(fn.FullName(), files::MemoFileLimit);
    fileNotLoaded_ = false;
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& l : lines) text << QString::fromStdString(l);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    // Filling the box is not an edit: only the user's changes make Memo_Save write.
    Memo1->document()->setModified(false);
}

void TF_Memo::Memo_Save()
{
    if (!Modified()) return;
    // Throws only when the earlier read failed and something still exists at the path; reporting
    // shows the error, and a Close then leaves the window open.
    if (fileNotLoaded_ && platform::pathKind(memoFile()) != platform::PathKind::None)
        throw platform::Error("ファイル " + memoFile() +
                              " は読み込まなかったため、上書きしません。メモの内容は別の場所に保存してください。");
    std::vector<std::string> lines;
    for (const auto& l : Lines()) lines.push_back(l.toStdString());
    platform::writeTextLines(memoFile(), lines);
}

QStringList TF_Memo::Lines() const
{
    QString text = Memo1->toPlainText();
    // Empty text gives no lines, so the file written is empty; "a\nb\n" gives "a" and "b".
    if (text.isEmpty()) return {};
    // A break at the very end ends the last line; it does not start another, empty one.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool TF_Memo::Modified() const { return Memo1->document()->isModified(); }

void TF_Memo::SpB_EditClick()
{
    if (SpB_Edit->down()) {
        setEditing(true);
        Memo1->setFocus();  // the speed button never takes the focus; typing can start at once
        return;
    }
    setEditing(false);
    // Leaving editing saves at once. A failed save is shown, and the box stays read-only and still
    // modified, so a later save tries again.
    reporting([this] { Memo_Save(); });
}

void TF_Memo::SpB_CloseClick()
{
    // Raises the toggle and ends editing first, so the box is read-only whether or not the save
    // lets the window close.
    SpB_Edit->setDown(false);
    setEditing(false);
    if (reporting([this] { Memo_Save(); })) close();
}

void TF_Memo::ToggleBeside(const QWidget& mainWindow, const TMemoCaptions& captions,
                           const std::function<void()>& beforeShow)
{
    if (isVisible()) {
        close();
        return;
    }
    const QRect main = mainWindow.frameGeometry();
    // 220 pixels with the frame; the frame's width is known only once the window was framed.
    PendingOuterWidth = 220;
    // Placed against the right edge of the main window's frame, level with its top, with the main
    // window's inner height.
    move(main.left() + main.width(), main.top());
    resize(width(), mainWindow.height());
    // Fitted before showing for a frame that is already known, and again afterwards, when a first
    // show may have brought one.
    fitOuterWidth();
    if (beforeShow) beforeShow();
    show();
    fitOuterWidth();
    setWindowTitle(captions.Form);
    SpB_Edit->setCaption(captions.Edit);
    SpB_Close->setCaption(captions.Close);
}

void TF_Memo::fitOuterWidth()
{
    if (PendingOuterWidth <= 0) return;
    // The frame width is outer minus inner width: a 220 target with an 8-pixel frame gives an
    // inner width of 212.
    const int frame = frameGeometry().width() - width();
    if (width() != PendingOuterWidth - frame) resize(PendingOuterWidth - frame, height());
    // Met for good once a frame is known; until then (not framed yet, or no window manager)
    // the next move or resize looks again.
    if (frame > 0) PendingOuterWidth = 0;
}

bool TF_Memo::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // The window manager's frame shows up as a move (reparenting) or resize.
    if (PendingOuterWidth > 0 && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) fitOuterWidth();
    // A hidden window drops any pending width; the next ToggleBeside sets it again.
    if (event->type() == QEvent::Hide) PendingOuterWidth = 0;
    return done;
}

// Runs op and returns true. A std::exception is shown in the error box, or as a Qt warning when
// there is no application, and gives false; other exceptions pass through.
bool TF_Memo::reporting(const std::function<void()>& op)
{
    try {
        op();
        return true;
    } catch (const std::exception& e) {
        if (auto* app = platform::Application::instance())
            app->showError(QString::fromUtf8(e.what()));
        else
            qWarning("%s", e.what());
    }
    return false;
}

void TF_Memo::setEditing(bool editing)
{
    // The snapshot is taken before locking, so the text and modified flag at that moment become
    // what refuseChange restores.
    if (!editing) keepReadOnlyText();
    Memo1->setReadOnly(!editing);
    platform::colors::setFixedBase(Memo1, editing ? palette().color(QPalette::Base) : platform::colors::PaleGreen);
}

void TF_Memo::keepReadOnlyText()
{
    readOnlyText_ = Memo1->toPlainText();
    readOnlyModified_ = Memo1->document()->isModified();
}

void TF_Memo::refuseChange()
{
    // Put back after the change is over: the document is still in the middle of it here.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Nothing is done if editing began meanwhile or the text already matches;
            // programChange_ keeps the restoring setPlainText from queueing another refusal.
            if (!Memo1->isReadOnly() || Memo1->toPlainText() == readOnlyText_) return;
            programChange_ = true;
            Memo1->setPlainText(readOnlyText_);
            Memo1->document()->setModified(readOnlyModified_);
            programChange_ = false;
        },
        Qt::QueuedConnection);
}

bool TF_Memo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab alone types a tab in the box. Only with Ctrl does it move the focus, going backwards
        // with Shift or as Backtab, and the key is then consumed.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
