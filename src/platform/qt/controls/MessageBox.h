#pragma once
// Modal message boxes and the input box of the whole program, with a seam for tests:
// while a BoxSeam exists no box is shown; each one is recorded and answered from a queue
// filled in advance, so no test ever waits on a dialog.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// The icon and standard caption of a box. Custom has no icon and the application's title.
enum class BoxKind { Warning, Error, Information, Confirmation, Custom };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// The button captions; "&" marks the access key.
inline constexpr const char* OkCaption = "OK";
inline constexpr const char* CancelCaption = "キャンセル";
inline constexpr const char* YesCaption = "はい(&Y)";
inline constexpr const char* NoCaption = "いいえ(&N)";

struct BoxRequest {
    BoxKind kind = BoxKind::Warning;
    QString text;     // plain text; a CR, LF or CR LF starts a new line
    QString caption;  // empty: standardCaption(kind)
    BoxButtons buttons = BoxButtons::Ok;
    std::optional<QPoint> position;  // the box's top-left corner on the screen; empty: centred
    QWidget* parent = nullptr;       // the window the box belongs to; nullptr: the application
};

// Shows a modal box and returns the button pressed. Leaving it another way (Esc, the close
// box) answers Cancel where there is one, else No, else Ok.
BoxAnswer showMessageBox(const BoxRequest& request);

BoxAnswer messageBox(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons = BoxButtons::Ok,
                     std::optional<QPoint> position = std::nullopt, const QString& caption = {});

struct InputBoxRequest {
    QString title;
    QString prompt;
    QString text;  // the initial contents of the edit box
    std::optional<QPoint> position;
    QWidget* parent = nullptr;
};

// Shows a modal input box with "OK" and "キャンセル". Returns the entered text, or nothing
// when the box was cancelled or closed.
std::optional<QString> showInputBox(const InputBoxRequest& request);

std::optional<QString> inputBox(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                                std::optional<QPoint> position = std::nullopt);

// The toolkit's file-open dialog: the chosen file's full path, or nothing when cancelled. `filter` is in
// the dialog's form ("Sound files (*.wav *.ogg)"). Through the seam it takes the next answerInput.
std::optional<QString> openFileBox(QWidget* parent, const QString& title, const QString& filter);

// True while any box of this module is open (also one answered through the seam).
bool anyModalBoxOpen();

// "警告", "エラー", "情報", "確認"; for Custom the application's display name.
QString standardCaption(BoxKind kind);

// The captions of a button set, left to right.
QStringList buttonCaptions(BoxButtons buttons);

// The answer of a box left without pressing a button.
BoxAnswer escapeAnswer(BoxButtons buttons);

// One box as it would have appeared.
struct ShownBox {
    enum class Type { Message, Input, OpenFile };
    Type type = Type::Message;
    BoxKind kind = BoxKind::Custom;  // Custom for input boxes
    QString caption;                 // the title bar text
    QString text;                    // the message, the prompt of an input box, the file dialog's filter
    BoxButtons buttonSet = BoxButtons::Ok;
    QStringList buttons;  // captions as shown
    std::optional<QPoint> position;
    QString inputText;  // input box: the initial text
    QWidget* parent = nullptr;
    bool answered = false;               // false: the queue held no fitting answer and the box took its default
    BoxAnswer answer = BoxAnswer::Ok;    // what the message box returned
    std::optional<QString> inputAnswer;  // what the input box returned
};

// Test seam. At most one at a time; boxes are shown on screen again when it is destroyed.
class BoxSeam final {
public:
    BoxSeam();
    ~BoxSeam();
    BoxSeam(const BoxSeam&) = delete;
    BoxSeam& operator=(const BoxSeam&) = delete;

    // The answer of the next message box. One that the box has no button for is not taken:
    // the box then takes its default and is recorded as not answered.
    void answer(BoxAnswer a) { answers_.push_back(a); }
    // The answer of the next input box or file dialog: a text for "OK", nothing for "キャンセル".
    void answerInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

    const std::vector<ShownBox>& shown() const { return shown_; }
    std::size_t pendingAnswers() const { return answers_.size() + inputs_.size(); }
    void clear() { shown_.clear(); }

    // Runs while each box is open (anyModalBoxOpen() is true); lets a test look at the
    // program's state behind the box. Answers are taken in the order the boxes open.
    std::function<void(const ShownBox&)> whileOpen;

private:
    friend BoxAnswer showMessageBox(const BoxRequest&);
    friend std::optional<QString> showInputBox(const InputBoxRequest&);
    friend std::optional<QString> openFileBox(QWidget*, const QString&, const QString&);
    BoxAnswer takeAnswer(ShownBox& box);
    std::optional<QString> takeInput(ShownBox& box);

    std::deque<BoxAnswer> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<ShownBox> shown_;
};

}  // namespace platform
