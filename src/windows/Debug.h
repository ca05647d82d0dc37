#pragma once
// The debug window: an in-memory trace of the program's notable events, recorded only
// while its "debug" box is ticked. Nothing of it is ever written to a file.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The log stamp that begins most entries: "yyyy/mm/dd hh:nn:ss" of the current second.
// Callers put the event text right after it ("2013/06/10 12:34:56最小化ボタン").
QString LogStamp();

class TF_Debug : public QWidget {
    Q_OBJECT
public:
    // Becomes F_Debug when that is still empty. Created hidden.
    explicit TF_Debug(QWidget* parent = nullptr);
    ~TF_Debug() override;

    // While "debug" is ticked: appends text as a new line; line breaks in it (CR, LF, CR LF)
    // make several lines, and one break at the very end adds no empty line. Otherwise nothing.
    void DebugLog(const QString& text);
    void DebugLog(const std::string& utf8Text) { DebugLog(QString::fromStdString(utf8Text)); }
    void DebugLog(const char* utf8Text) { DebugLog(QString::fromUtf8(utf8Text)); }

    // While "debug" is ticked: appends label, value in decimal and suffix, with no blanks
    // between them, as a new line. Otherwise nothing.
    void DebugLogValue(const QString& label, std::int32_t value, const QString& suffix);

    // Whether entries are being recorded (the tick of "debug").
    bool logging() const;

    // Every line of the log, in order.
    QStringList lines() const;

    // Shows the window (or brings it to the front when shown), keeping the log.
    void ShowWindow();

    // "Clear": empties the log.
    void Button1Click();
    // "Close": hides the window; the tick stays and logging goes on.
    void Button2Click();

    QWidget* Panel1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPlainTextEdit* Memo1;
};

// The one debug window of the program, or nullptr before it is made and after it is gone.
extern TF_Debug* F_Debug;
