#pragma once
// The help window: shows "Readme.txt" (the user's guide) or "History.txt" (the change
// history) from the program folder, read-only. Each showing from hidden starts with the guide.
// Its captions are the same in both languages.
#include <QWidget>
#include <string>

class QPlainTextEdit;
class QShowEvent;

namespace platform {
class Panel;
class SpeedButton;
}  // namespace platform

class TF_Help final : public QWidget {
    Q_OBJECT
public:
    // The first help window made becomes F_Help.
    explicit TF_Help(QWidget* parent = nullptr);
    ~TF_Help() override;

    platform::Panel* Panel1;
    platform::SpeedButton* SpB_Help_Readme;
    platform::SpeedButton* SpB_Help_History;
    platform::SpeedButton* SpB_Close;
    QPlainTextEdit* Memo1;

    // Empties the text box and loads the file. A file that is missing or cannot be read is
    // reported in the general error box; the text box then stays empty.
    void SpB_Help_ReadmeClick();
    void SpB_Help_HistoryClick();
    // Empties the text box and hides the window.
    void SpB_CloseClick();
    // The window went from hidden to shown: the guide is loaded.
    void FormShow();
    // Scrolls the text box so that its first line is the top visible line.
    void ScrollToTop();

    // The main window's "使い方" command after it ended its forced display: covers mainWindow
    // exactly, scrolls to the first line and shows the window. A window that already shows
    // keeps its file.
    void ShowOver(const QWidget& mainWindow);

    // The line at the top of the text box, counted from 0.
    int FirstVisibleLine() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadFile(const std::string& name);
};

// The single help window, made last at program start; nullptr before and after.
extern TF_Help* F_Help;
