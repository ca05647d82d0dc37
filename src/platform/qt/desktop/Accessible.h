#pragma once
// What a screen reader sees of the program's own controls. The speed buttons are push buttons
// with a press action (check boxes or radio buttons when they stay down, checked while down), the
// static texts are labels whose text can be read, the tab control is a page tab list with one page
// tab per tab, a drop-down list is a combo box named by its label with its items as children that
// can be pressed, the status bar has one label per panel, the entries of menus are menu items,
// panels leave their bevels out, and top-level windows are frames. Every action asked through the
// bus runs after the call is answered, so a box it opens never holds the screen reader.
//
// A control's spoken name is its accessible name when it has one, else its caption. A "%1" in
// the accessible name stands for the caption, so a changing value keeps its meaning
// ("残り 分 %1" reads "残り 分 05"). The description is the hint.
//
// Every notice to the assistive technologies costs nothing while none listens.
#include <QString>
#include <QWidget>

namespace platform::accessible {

// Installs the factory of the program's controls; the controls call it when they are made.
void install();

// The spoken name of a control whose caption is `caption`.
QString spokenName(const QWidget* w, const QString& caption);

// A control's shown text changed (name and text of the control, or of its item `child`).
void textChanged(QWidget* w, const QString& before, const QString& now, int child = -1);
// A control's pressed or checked state changed.
void checkedChanged(QWidget* w, int child = -1);
// The selected item of a control changed; with the keyboard in the control, the item takes the focus.
void selectionChanged(QWidget* w, int child);
// The keyboard entered a control whose current item takes the focus: the item's focus notice goes
// out after the control's own, which Qt sends after the focus event.
void focusEntered(QWidget* w);
// The same for a control of Qt's own (a list of lines): its current item's notice follows the
// keyboard into it.
void followFocusIntoItems(QWidget* w);
// The number of items of a control changed.
void itemsChanged(QWidget* w);

// Names a text area and its scroll bars for a screen reader, in the program's language of the
// moment and again at every switch.
void nameTextArea(QWidget* area, const QString& japanese, const QString& english);
// The program's language switched: the named text areas take the names of that language.
void setEnglish(bool english);

// An alert that a screen reader speaks at once, wherever the user is: a small object with the
// notification role that is shown with the text as its name and hidden again when the matter is
// over. It draws nothing.
class Alert : public QWidget {
    Q_OBJECT
public:
    explicit Alert(QWidget* parent);

    const QString& text() const { return text_; }
    // Shows the alert with this text; an alert that is up is taken down first, so each is told.
    void raiseAlert(const QString& text);
    void withdraw();

private:
    QString text_;
};

}  // namespace platform::accessible
