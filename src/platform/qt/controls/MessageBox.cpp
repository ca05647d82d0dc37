/*
 * Shows modal message boxes, input boxes and the file-open dialog. While a BoxSeam is registered
 * in the file-level pointer, it records each box and answers it from the seam's queues instead.
 * Every entry point first makes an OpenBox, so the open-box count stays raised while a box is on
 * screen or its whileOpen callback runs, nested boxes included. answersOf turns a button set into
 * an ordered list of answers. The captions, roles, default button and escape answer all come from
 * that one list, so the buttons shown and the captions recorded share the same left-to-right
 * order.
 */
#include "platform/qt/controls/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

namespace {

// The one registered seam. Constructing a BoxSeam replaces any earlier one, and a seam's
// destructor clears this only if it is still the registered one.
BoxSeam* seam = nullptr;
// Nesting depth of open boxes, read by anyModalBoxOpen. It stays above zero during whileOpen
// because the caller's OpenBox is still alive then.
int openBoxes = 0;

// Counts a box as open for as long as it is on screen (or being answered by the seam).
class OpenBox {
public:
    OpenBox() { ++openBoxes; }
    ~OpenBox() { --openBoxes; }
    // Copying is deleted so that each increment has exactly one matching decrement.
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

// The order returned is the button order on screen. showMessageBox makes its first entry the
// default button, so Ok or Yes is the default.
std::vector<BoxAnswer> answersOf(BoxButtons buttons)
{
    switch (buttons) {
        case BoxButtons::Ok:
            return {BoxAnswer::Ok};
        case BoxButtons::OkCancel:
            return {BoxAnswer::Ok, BoxAnswer::Cancel};
        case BoxButtons::YesNo:
            return {BoxAnswer::Yes, BoxAnswer::No};
        case BoxButtons::YesNoCancel:
            return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
    }
    // Reached only with a value outside the enum; it falls back to a single Ok button.
    return {BoxAnswer::Ok};
}

QString captionOf(BoxAnswer a)
{
    switch (a) {
        case BoxAnswer::Ok:
            return QString::fromUtf8(OkCaption);
        case BoxAnswer::Cancel:
            return QString::fromUtf8(CancelCaption);
        case BoxAnswer::Yes:
            return QString::fromUtf8(YesCaption);
        case BoxAnswer::No:
            return QString::fromUtf8(NoCaption);
    }
    return {};
}

QMessageBox::ButtonRole roleOf(BoxAnswer a)
{
    switch (a) {
        case BoxAnswer::Ok:
            return QMessageBox::AcceptRole;
        case BoxAnswer::Cancel:
            return QMessageBox::RejectRole;
        case BoxAnswer::Yes:
            return QMessageBox::YesRole;
        case BoxAnswer::No:
            return QMessageBox::NoRole;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon iconOf(BoxKind kind)
{
    switch (kind) {
        case BoxKind::Warning:
            return QMessageBox::Warning;
        case BoxKind::Error:
            return QMessageBox::Critical;
        case BoxKind::Information:
            return QMessageBox::Information;
        case BoxKind::Confirmation:
            return QMessageBox::Question;
        case BoxKind::Custom:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Texts may end their lines with CR alone; a label breaks only at LF.
QString displayText(const QString& text)
{
    // CR LF is replaced before lone CR, so "a\r\nb\rc" becomes "a\nb\nc" with two breaks rather
    // than three.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// An empty caption falls back to the kind's caption: for example, Error gives "エラー".
QString captionFor(const BoxRequest& r) { return r.caption.isEmpty() ? standardCaption(r.kind) : r.caption; }

}  // namespace

QString standardCaption(BoxKind kind)
{
    switch (kind) {
        case BoxKind::Warning:
            return QStringLiteral("警告");
        case BoxKind::Error:
            return QStringLiteral("エラー");
        case BoxKind::Information:
            return QStringLiteral("情報");
        case BoxKind::Confirmation:
            return QStringLiteral("確認");
        case BoxKind::Custom:
            return QGuiApplication::applicationDisplayName();
    }
    return {};
}

QStringList buttonCaptions(BoxButtons buttons)
{
    QStringList out;
    for (BoxAnswer a : answersOf(buttons)) out << captionOf(a);
    return out;
}

// Cancel is looked for before No. YesNoCancel gives Cancel, YesNo gives No, and Ok and OkCancel
// end with Ok and Cancel respectively.
BoxAnswer escapeAnswer(BoxButtons buttons)
{
    const std::vector<BoxAnswer> set = answersOf(buttons);
    for (BoxAnswer a : {BoxAnswer::Cancel, BoxAnswer::No})
        if (std::find(set.begin(), set.end(), a) != set.end()) return a;
    return BoxAnswer::Ok;
}

bool anyModalBoxOpen() { return openBoxes > 0; }

BoxSeam::BoxSeam() { seam = this; }

BoxSeam::~BoxSeam()
{
    // Only clears the pointer if this seam is still the registered one. Destroying an older seam
    // after a newer one was made leaves the newer one in place.
    if (seam == this) seam = nullptr;
}

// Answers are taken in the order the boxes open, so a box raised while another is open
// gets the answer queued after the other's.
BoxAnswer BoxSeam::takeAnswer(ShownBox& box)
{
    // The escape answer is set first, so it is the result when the queue is empty or its front
    // does not fit. For example, a queued Yes on an OkCancel box stays queued, and the box answers
    // Cancel with answered false.
    box.answer = escapeAnswer(box.buttonSet);
    box.answered = false;
    if (!answers_.empty()) {
        const std::vector<BoxAnswer> fit = answersOf(box.buttonSet);
        if (std::find(fit.begin(), fit.end(), answers_.front()) != fit.end()) {
            box.answer = answers_.front();
            box.answered = true;
            answers_.pop_front();
        }
    }
    // Recorded before whileOpen runs, so a box opened from the callback is recorded after this one
    // and takes the next queued answer.
    shown_.push_back(box);
    if (whileOpen) whileOpen(box);  // may open further boxes
    return box.answer;
}

std::optional<QString> BoxSeam::takeInput(ShownBox& box)
{
    // The front input is taken whatever the box type. A queued nullopt counts as answered and
    // stands for cancelling.
    box.inputAnswer.reset();
    box.answered = false;
    if (!inputs_.empty()) {
        box.inputAnswer = inputs_.front();
        box.answered = true;
        inputs_.pop_front();
    }
    shown_.push_back(box);
    if (whileOpen) whileOpen(box);
    return box.inputAnswer;
}

std::optional<QString> openFileBox(QWidget* parent, const QString& title, const QString& filter)
{
    OpenBox open;
    if (seam) {
        ShownBox box;
        box.type = ShownBox::Type::OpenFile;
        box.caption = title;
        box.text = filter;
        box.parent = parent;
        return seam->takeInput(box);
    }
    // An empty path from the dialog is taken as cancelled.
    const QString file = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

BoxAnswer showMessageBox(const BoxRequest& request)
{
    const OpenBox open;
    if (seam != nullptr) {
        ShownBox box;
        box.type = ShownBox::Type::Message;
        box.kind = request.kind;
        box.caption = captionFor(request);
        box.text = request.text;
        box.buttonSet = request.buttons;
        box.buttons = buttonCaptions(request.buttons);
        box.position = request.position;
        box.parent = request.parent;
        return seam->takeAnswer(box);
    }

    // The real box, used only when no seam is registered.
    QMessageBox box(request.parent);
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(captionFor(request));
    // Plain text keeps characters such as '<' in paths from being read as rich text.
    box.setTextFormat(Qt::PlainText);  // paths and messages are never markup
    box.setText(displayText(request.text));
    std::vector<std::pair<QAbstractButton*, BoxAnswer>> buttons;
    for (BoxAnswer a : answersOf(request.buttons)) {
        QPushButton* b = box.addButton(captionOf(a), roleOf(a));
        buttons.emplace_back(b, a);
    }
    // The list is never empty because answersOf returns at least one answer. addButton returned
    // QPushButton, so the cast only restores that type.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
    const BoxAnswer escape = escapeAnswer(request.buttons);
    // Esc presses the button whose answer is the escape answer.
    for (const auto& [b, a] : buttons)
        if (a == escape) box.setEscapeButton(b);
    if (request.position) box.move(*request.position);  // also keeps the dialog from centring itself

    box.exec();
    // A clicked button that is not one of the list's buttons, or none at all, falls through to the
    // escape answer.
    for (const auto& [b, a] : buttons)
        if (box.clickedButton() == b) return a;
    return escape;
}

BoxAnswer messageBox(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons,
                     std::optional<QPoint> position, const QString& caption)
{
    BoxRequest r;
    r.kind = kind;
    r.text = text;
    r.caption = caption;
    r.buttons = buttons;
    r.position = position;
    r.parent = parent;
    return showMessageBox(r);
}

std::optional<QString> showInputBox(const InputBoxRequest& request)
{
    const OpenBox open;
    if (seam != nullptr) {
        ShownBox box;
        box.type = ShownBox::Type::Input;
        box.caption = request.title;
        box.text = request.prompt;
        box.buttonSet = BoxButtons::OkCancel;
        box.buttons = buttonCaptions(BoxButtons::OkCancel);
        box.position = request.position;
        box.inputText = request.text;
        box.parent = request.parent;
        return seam->takeInput(box);
    }

    QDialog dlg(request.parent);
    dlg.setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(&dlg);
    auto* prompt = new QLabel(displayText(request.prompt), &dlg);
    prompt->setObjectName(QStringLiteral("InputBoxPrompt"));
    prompt->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(request.text, &dlg);
    edit->setObjectName(QStringLiteral("InputBoxEdit"));
    // All selected, so typing replaces the initial text instead of appending to it.
    edit->selectAll();
    auto* bar = new QDialogButtonBox(&dlg);
    // Only OK is kept, to make it the default so that Enter accepts.
    QPushButton* ok = bar->addButton(QString::fromUtf8(OkCaption), QDialogButtonBox::AcceptRole);
    bar->addButton(QString::fromUtf8(CancelCaption), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(bar, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bar, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(bar);
    dlg.setMinimumWidth(320);
    if (request.position) dlg.move(*request.position);

    // Any result other than Accepted, including closing the window, gives nothing. The edit's text
    // is read while the dialog still exists.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return edit->text();
}

std::optional<QString> inputBox(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                                std::optional<QPoint> position)
{
    InputBoxRequest r;
    r.title = title;
    r.prompt = prompt;
    r.text = text;
    r.position = position;
    r.parent = parent;
    return showInputBox(r);
}

}  // namespace platform
