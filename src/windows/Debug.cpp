#include "windows/Debug.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/qt/desktop/Accessible.h"
#include "timer/CTime.h"

TF_Debug* F_Debug = nullptr;

QString LogStamp()
{
    // One reading of the clock, so date and time always belong to the same second.
    const timer::Sec now = timer::NowSec();
    return QString::fromStdString(timer::DateText(now) + " " + timer::TimeText(now));
}

TF_Debug::TF_Debug(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Debug"));
    setWindowTitle(QStringLiteral("Debug"));
    // A system menu and a maximize button, no minimize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // An open debug window must not keep the program running once the main window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(285, 293);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(29);
    CheckBox1 = new QCheckBox(QStringLiteral("debug"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(false);
    Button1 = new QPushButton(QStringLiteral("Clear"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Close"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(CheckBox1);
    bar->addStretch(1);
    bar->addWidget(Button1);
    bar->addWidget(Button2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(false);  // the Tab key types a tab character
    Memo1->setReadOnly(false);
    platform::accessible::nameTextArea(Memo1, QStringLiteral("デバッグログ"), QStringLiteral("Debug log"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    if (F_Debug == nullptr) F_Debug = this;
}

TF_Debug::~TF_Debug()
{
    if (F_Debug == this) F_Debug = nullptr;
}

bool TF_Debug::logging() const { return CheckBox1->isChecked(); }

void TF_Debug::DebugLog(const QString& text)
{
    if (!logging()) return;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A text that ends its last line (a whole list with its line ends) adds no empty line.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    Memo1->appendPlainText(t);
}

void TF_Debug::DebugLogValue(const QString& label, std::int32_t value, const QString& suffix)
{
    if (!logging()) return;
    Memo1->appendPlainText(label + QString::number(value) + suffix);
}

QStringList TF_Debug::lines() const
{
    QStringList out;
    const QTextDocument* doc = Memo1->document();
    if (doc->isEmpty()) return out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) out << b.text();
    return out;
}

void TF_Debug::ShowWindow()
{
    show();
    raise();
    activateWindow();
}

void TF_Debug::Button1Click() { Memo1->clear(); }

void TF_Debug::Button2Click() { close(); }
