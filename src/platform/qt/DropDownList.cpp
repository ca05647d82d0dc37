/*
 * A non-editable combo box whose change() signal fires only when an item is activated, not on
 * every index change. setItemIndex and pickByUser set the index only within range, and pickByUser
 * also emits activated as a real pick does.
 */
#include "platform/qt/DropDownList.h"

namespace platform {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    // QComboBox emits activated for picks made by the user, not for setCurrentIndex, so setting an
    // index from code sends no change().
    connect(this, &QComboBox::activated, this, [this](int) { emit change(); });
}

void DropDownList::setItemIndex(int index)
{
    // -1 is accepted and leaves nothing selected; any other index out of range is ignored.
    if (index < -1 || index >= count()) return;
    setCurrentIndex(index);
}

QStringList DropDownList::items() const
{
    QStringList list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i) list.append(itemText(i));
    return list;
}

void DropDownList::setItems(const QStringList& items)
{
    clear();
    addItems(items);
    // After new items are loaded, no item is selected.
    setCurrentIndex(-1);
}

void DropDownList::pickByUser(int index)
{
    if (!isEnabled() || index < 0 || index >= count()) return;
    setCurrentIndex(index);
    // Emitting activated runs the connection above, so change() follows just as it would for a
    // pick made by hand.
    emit activated(index);
}

}  // namespace platform
