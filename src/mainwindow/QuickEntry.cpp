/*
 * The quick-entry box as a non-modal dialog: a line edit over a plain-text preview label. Every
 * change of the text is read again with phrase::Read, and the preview shows either the described
 * timer or the explanation of why it cannot be read, in the language held in english_. Return
 * reads the text once more and hands the timer to make_; on success the box hides, and on refusal
 * it shows the screen-lock text until the next keystroke. Enter is swallowed at the dialog level
 * so only the line's returnPressed acts on it.
 */
#include "mainwindow/QuickEntry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

phrase::Language languageOf(bool english) { return english ? phrase::Language::English : phrase::Language::Japanese; }

}  // namespace

QString TQuickEntry::Caption(bool english)
{
    return english ? QStringLiteral("Quick entry") : QStringLiteral("クイック入力");
}

QString TQuickEntry::MenuCaption(bool english) { return Caption(english) + QStringLiteral("..."); }

TQuickEntry::TQuickEntry(QWidget* parent, MakeTimer make) : QDialog(parent), make_(std::move(make))
{
    setObjectName(QStringLiteral("QuickEntry"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Line = new QLineEdit(this);
    Line->setObjectName(QStringLiteral("QuickEntryLine"));
    // Room for a title at its longest with its time.
    Line->setMaxLength(phrase::MaxText);
    // About forty average characters wide, in the line's own font.
    Line->setMinimumWidth(Line->fontMetrics().averageCharWidth() * 40);
    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("QuickEntryPreview"));
    Preview->setTextFormat(Qt::PlainText);
    Preview->setMinimumHeight(Preview->fontMetrics().height() + 4);
    layout->addWidget(Line);
    layout->addWidget(Preview);
    connect(Line, &QLineEdit::textChanged, this, &TQuickEntry::showPreview);
    connect(Line, &QLineEdit::returnPressed, this, &TQuickEntry::makeTimer);
    // Needs Line and Preview made first: this sets the Japanese title and accessible name and
    // fills the first preview.
    SetEnglish(false);
}

void TQuickEntry::SetEnglish(bool english)
{
    english_ = english;
    setWindowTitle(Caption(english));
    Line->setAccessibleName(Caption(english));
    showPreview();
}

void TQuickEntry::Open()
{
    Line->clear();
    // A refusal from an earlier opening must not show over the new, empty line.
    refusedByWindow_ = false;
    showPreview();
    show();
    raise();
    activateWindow();
    Line->setFocus(Qt::OtherFocusReason);
}

void TQuickEntry::showPreview()
{
    const phrase::Reading r = phrase::Read(Line->text().toStdString());
    QString text;
    if (refusedByWindow_)
        text = english_ ? QStringLiteral("The screen lock is on: no timer is made")
                        : QStringLiteral("画面ロック中のため作成できません");
    else if (r.timer)
        text = QString::fromStdString(phrase::Describe(*r.timer, languageOf(english_)));
    else
        text = QString::fromStdString(phrase::Explain(r.refusal, languageOf(english_)));
    Preview->setText(text);
    // A screen reader hears the preview with the line it describes, and on its own.
    Preview->setAccessibleName(text);
    Line->setAccessibleDescription(text);
}

void TQuickEntry::makeTimer()
{
    const phrase::Reading r = phrase::Read(Line->text().toStdString());
    if (!r.timer) return;  // the preview says why
    if (!make_(*r.timer)) {
        // The flag lives only for this one preview; cleared again at once, the next keystroke
        // shows the reading's own text.
        refusedByWindow_ = true;
        showPreview();
        refusedByWindow_ = false;
        return;
    }
    hide();
}

void TQuickEntry::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the line (returnPressed); the dialog's default button would close the box.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Esc closes
}
