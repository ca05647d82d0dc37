#pragma once
// A fixed drop-down list: the user picks one of the items and cannot type. Change runs
// when the user picks an item (also the one already shown); setting the item index from
// code raises nothing.
#include <QComboBox>
#include <QStringList>

namespace platform {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    // -1 when no item is selected.
    int itemIndex() const { return currentIndex(); }
    // -1 clears the selection; other values outside the items are ignored.
    void setItemIndex(int index);
    // The text of the selected item; empty when none is selected.
    QString selectedText() const { return currentIndex() < 0 ? QString() : currentText(); }
    // The index of the first item whose text is text, or -1.
    int indexOf(const QString& text) const { return findText(text, Qt::MatchExactly); }

    QStringList items() const;
    // Replaces the items; nothing is selected afterwards.
    void setItems(const QStringList& items);

    int dropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int rows) { setMaxVisibleItems(rows); }

    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }

    // The same as the user picking item index: selects it, then Change.
    void pickByUser(int index);

    // Takes row out of the list that drops down (or puts it back); the item stays, so the
    // items after it keep their indexes. The list itself is made when it first drops down: until
    // then the mark stays with the item.
    void setRowHidden(int row, bool hidden);

    void showPopup() override;

    // While Change runs: whether the item was reached by stepping through the closed list (the
    // arrow keys, Home, End, the wheel), rather than picked from the open list.
    bool steppedByUser() const { return stepping_; }

signals:
    void change();

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool popupMade_ = false;
    bool stepping_ = false;
};

}  // namespace platform
