#include "platform/qt/controls/DropDownList.h"

#include <QAbstractItemView>
#include <QListView>
#include <QEvent>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/Panels.h"

namespace platform {

namespace {
// Marks an item that the list leaves out (setRowHidden) while the list is not made yet.
constexpr int HiddenRole = Qt::UserRole + 0x4869;
}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    followOwnEnabledState(this);  // made on a panel that is disabled already
    connect(this, &QComboBox::activated, this, [this](int) { emit change(); });
    // A screen reader follows the selected item; with the keyboard in the list it speaks it.
    accessible::install();
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int index) { accessible::selectionChanged(this, index); });
}

void DropDownList::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // For a screen reader the keyboard is on the selected item.
    accessible::focusEntered(this);
}

void DropDownList::setItemIndex(int index)
{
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
    setCurrentIndex(-1);
}

void DropDownList::changeEvent(QEvent* event)
{
    // QComboBox answers a font change by building its popup list at once, the dearest part of
    // a window's start. The list is built when it first opens instead, with the font of then.
    if (event->type() == QEvent::FontChange && !popupMade_) {
        QWidget::changeEvent(event);
        update();
        return;
    }
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) followOwnEnabledState(this);
}

void DropDownList::keyPressEvent(QKeyEvent* event)
{
    // Keys that open the list run showPopup and return before anything is picked.
    stepping_ = true;
    QComboBox::keyPressEvent(event);
    stepping_ = false;
}

void DropDownList::wheelEvent(QWheelEvent* event)
{
    stepping_ = true;
    QComboBox::wheelEvent(event);
    stepping_ = false;
}

void DropDownList::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= count()) return;
    setItemData(row, hidden ? QVariant(true) : QVariant(), HiddenRole);
    if (!popupMade_) return;
    if (auto* list = qobject_cast<QListView*>(view())) list->setRowHidden(row, hidden);
}

void DropDownList::showPopup()
{
    if (!popupMade_) {
        // The list and its popup, made only now: item views are a good part of the toolkit's code.
        popupMade_ = true;
        view()->window()->setFont(font());  // the popup; its list inherits from it
        if (auto* list = qobject_cast<QListView*>(view()))
            for (int row = 0; row < count(); ++row)
                if (itemData(row, HiddenRole).toBool()) list->setRowHidden(row, true);
    }
    QComboBox::showPopup();
}

void DropDownList::pickByUser(int index)
{
    if (!isEnabled() || index < 0 || index >= count()) return;
    setCurrentIndex(index);
    emit activated(index);
}

}  // namespace platform
