#pragma once
// The memo pad: a small notepad beside the main window whose text lives in "Memo.dat" in the
// program folder. Read-only until "編集" is pressed; leaving edit mode saves the text. The text
// is written only when the user changed it since the program started, so a memo that was
// only read never touches the file.
#include <QString>
#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace platform {
class Panel;
class SpeedButton;
}  // namespace platform

// The three texts of the memo window in the language of the moment.
struct TMemoCaptions {
    QString Form = QStringLiteral("メモ帳");
    QString Edit = QStringLiteral("編集");
    QString Close = QStringLiteral("閉じる");
};

class TF_Memo final : public QWidget {
    Q_OBJECT
public:
    // Runs FormCreate: loads "Memo.dat" (a file that cannot be read is reported and the memo
    // starts empty). The window starts hidden. The first memo window made becomes F_Memo.
    explicit TF_Memo(QWidget* parent = nullptr);
    // Runs FormDestroy: saves a changed memo; a failure is reported, never thrown.
    ~TF_Memo() override;

    platform::Panel* Panel1;
    platform::SpeedButton* SpB_Edit;  // toggle: down while editing
    platform::SpeedButton* SpB_Close;
    QPlainTextEdit* Memo1;

    void FormCreate();
    void FormDestroy();
    // Loads "Memo.dat" when it is a file; otherwise the memo is empty. Clears the modified
    // flag. Throws platform::EFOpenError when the file cannot be read (the memo is then empty).
    void Memo_Load();
    // Writes the memo to "Memo.dat" when it was changed; otherwise does nothing. The modified
    // flag stays set, also after a save, so every later save writes again.
    // Throws platform::EFCreateError; the file is then as it was.
    void Memo_Save();
    // SpB_Edit changed state: down makes the memo editable, up makes it read-only and saves.
    void SpB_EditClick();
    // Ends edit mode (saving a changed text) and hides the window. When the save fails the
    // window stays open, so the user sees the text has not been stored.
    void SpB_CloseClick();

    // The main window's "メモ" command: hides a showing memo; otherwise places it right of
    // mainWindow (same top edge and height, 220 pixels wide), runs beforeShow (the main window
    // ends its forced display there), shows it and sets its captions.
    void ToggleBeside(const QWidget& mainWindow, const TMemoCaptions& captions,
                      const std::function<void()>& beforeShow = {});

    // The text that Memo_Save writes, as lines; an empty memo has none.
    QStringList Lines() const;
    bool Modified() const;

protected:
    // The frame's width is known only some time after the first showing (when the window
    // manager has framed it); the outer width is corrected then.
    bool event(QEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab leave the text area (Tab itself is typed into the memo).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs an operation that may fail; a failure goes to the general error box. True on success.
    bool reporting(const std::function<void()>& op);
    // "Memo.dat" existed but was not loaded (too large, unreadable): a save must not replace it
    // with the memo's text, which does not hold it.
    bool fileNotLoaded_ = false;
    void setEditing(bool editing);
    // The text while the memo is read-only: a change that does not come from the program (an
    // assistive tool's edit through the accessibility bus) is taken back to it.
    QString readOnlyText_;
    bool readOnlyModified_ = false;
    bool programChange_ = false;
    void keepReadOnlyText();
    void refuseChange();
    // The outer width ToggleBeside asked for and not yet met because the frame was unknown; 0 when met.
    int PendingOuterWidth = 0;
    void fitOuterWidth();
};

// The single memo window, made at program start after the debug window; nullptr before and after.
extern TF_Memo* F_Memo;
