#include "platform/qt/desktop/Accessible.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"

namespace platform::accessible {

namespace {

// A text that can be read but not edited or selected.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    virtual QString plainText() const = 0;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = plainText();
        start = qBound(0, start, int(all.size()));
        end = end < 0 ? int(all.size()) : qBound(start, end, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(plainText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

QString oneLine(QString caption)
{
    caption.replace(QLatin1String("\r\n"), QLatin1String(" "));
    caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return caption.simplified();
}

// The label that leads to a control, anywhere in its window (a label may sit on a panel of its own
// above the control's).
QLabel* buddyLabel(const QWidget* w)
{
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) return l;
    return nullptr;
}

// A control's own name, else the caption of the label that leads to it.
QString labelOf(const QWidget* w)
{
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (const QLabel* l = buddyLabel(w)) return oneLine(l->text()).remove(QLatin1Char('&'));
    return {};
}

QString description(const QWidget* w)
{
    return w->accessibleDescription().isEmpty() ? w->toolTip() : w->accessibleDescription();
}

// Work asked by a screen reader runs after its call has been answered: a press may open a box
// with its own event loop, and the reader must not wait for the user.
template <typename F>
void later(QObject* context, F&& f)
{
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
}

class SpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(SpeedButton* b) : QAccessibleWidget(b, QAccessible::Button) {}
    SpeedButton* button() const { return static_cast<SpeedButton*>(widget()); }
    // A button that stays down is told as one that can be checked: a toggle (a group that may be all
    // up) as a check box, one of a group where one is always down as a radio button.
    QAccessible::Role role() const override
    {
        if (button()->groupIndex() == 0) return QAccessible::Button;
        return button()->allowAllUp() ? QAccessible::CheckBox : QAccessible::RadioButton;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
            case QAccessible::Name:
                return spokenName(button(), button()->caption());
            case QAccessible::Description:
                return description(button());
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->groupIndex() != 0) {
            s.checkable = true;
            s.checked = button()->down();
        }
        s.pressed = button()->down();
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled()) names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            QPointer<SpeedButton> b = button();
            later(b, [b] {
                if (b) b->click();
            });
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction()) return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

class StaticTextAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit StaticTextAccessible(StaticText* t) : QAccessibleWidget(t, QAccessible::StaticText) {}
    StaticText* label() const { return static_cast<StaticText*>(widget()); }

    QString plainText() const override { return label()->caption(); }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
            case QAccessible::Name:
                return spokenName(label(), label()->caption());
            case QAccessible::Description:
                return description(label());
            case QAccessible::Value:
                return label()->caption();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
};

// The child widgets a screen reader walks: as Qt lists them, less the bevels, which only draw
// lines and boxes around other controls and would be unnamed, empty objects.
QWidgetList readableChildren(const QWidget* w)
{
    QWidgetList list;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c == nullptr || c->isWindow() || qobject_cast<QMenu*>(c) || qobject_cast<Bevel*>(c)) continue;
        if (c->objectName() == QLatin1String("qt_rubberband")) continue;
        list.append(c);
    }
    return list;
}

QAccessibleInterface* readableChild(const QWidget* w, int index)
{
    const QWidgetList list = readableChildren(w);
    return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
}

int indexOfReadableChild(const QWidget* w, const QAccessibleInterface* child)
{
    if (child == nullptr) return -1;
    return int(readableChildren(w).indexOf(qobject_cast<QWidget*>(child->object())));
}

// A panel: the controls on it, without its bevels.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
    int childCount() const override { return int(readableChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override { return readableChild(widget(), index); }
    int indexOfChild(const QAccessibleInterface* c) const override { return indexOfReadableChild(widget(), c); }
};

// A widget that passes the keyboard on to a part of it (a tab widget to its tab row): the part
// has the focus, and only the part says so, so a screen reader finds one focused object.
class HolderAccessible : public QAccessibleWidget {
public:
    explicit HolderAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        QWidget* proxy = widget()->focusProxy();
        if (proxy != nullptr && proxy != widget()) s.focused = false;
        return s;
    }
};

// The items a control draws itself (tabs, status panels): interfaces of their own, made on
// demand, registered with Qt and given back when the control goes or has fewer items.
class ItemsAccessible : public QAccessibleWidget {
public:
    ItemsAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    ~ItemsAccessible() override { dropItems(0); }

    virtual int itemCount() const = 0;
    virtual QAccessibleInterface* makeItem(int index) const = 0;

    // The child widgets shown after the items (none for a list of rows, whose viewport and scroll
    // bars are its own business).
    virtual QWidgetList widgetChildren() const { return readableChildren(widget()); }

    int childCount() const override { return itemCount() + int(widgetChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int items = itemCount();
        if (index < 0) return nullptr;
        if (index >= items) {
            const QWidgetList widgets = widgetChildren();
            return index - items < widgets.size() ? QAccessible::queryAccessibleInterface(widgets.at(index - items))
                                                  : nullptr;
        }
        dropItems(items);
        auto it = items_.constFind(index);
        if (it != items_.constEnd()) return QAccessible::accessibleInterface(*it);
        QAccessibleInterface* item = makeItem(index);
        items_.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr) return -1;
        for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(*it) == child) return it.key() < itemCount() ? it.key() : -1;
        const int i = int(widgetChildren().indexOf(qobject_cast<QWidget*>(child->object())));
        return i < 0 ? -1 : i + itemCount();
    }
    // With the keyboard on one of its items, the item has the focus and says so, not the control
    // around it: one focused object per window.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (s.focused && focusedItem() >= 0) s.focused = false;
        return s;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int i = focusedItem();
        return i >= 0 ? child(i) : QAccessibleWidget::focusChild();
    }
    // The item with the keyboard (the current one while the control has the focus), or -1.
    virtual int focusedItem() const { return -1; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < itemCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return QAccessibleWidget::childAt(x, y);
    }

private:
    // Items at `from` and after no longer exist.
    void dropItems(int from) const
    {
        for (auto it = items_.begin(); it != items_.end();) {
            if (it.key() >= from) {
                QAccessible::deleteAccessibleInterface(*it);
                it = items_.erase(it);
            } else {
                ++it;
            }
        }
    }
    mutable QHash<int, QAccessible::Id> items_;
};

// One item of an ItemsAccessible.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface, public ReadOnlyText {
public:
    ItemAccessible(QWidget* owner, int index) : owner_(owner), index_(index) {}

    virtual int itemCount() const = 0;
    virtual QRect itemRect() const = 0;  // in the owner's coordinates

    bool isValid() const override { return owner_ && index_ < itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value) return oneLine(plainText());
        return {};
    }
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect r = itemRect();
        if (r.isEmpty()) return {};
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (!owner_->isEnabled()) s.disabled = true;
        if (!owner_->isVisible() || itemRect().isEmpty()) s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QPointer<QWidget> owner_;
    int index_;
};

// An item the user picks (a tab, an entry of a list): selected while it is the control's current
// item, focused while it is and the control has the keyboard, pressed to pick it. The pick runs
// after the reader's call is answered, and only where the item still is.
class SelectableItem : public ItemAccessible {
public:
    using ItemAccessible::ItemAccessible;

    virtual int currentItem() const = 0;
    // Whether the item at `index` is still the one pressed (`text` was its text then).
    virtual bool stillThere(int index, const QString& text) const = 0;
    virtual void pick(int index) = 0;

    QAccessible::State state() const override
    {
        QAccessible::State s = ItemAccessible::state();
        if (!isValid()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = index_ == currentItem();
        s.focused = s.selected && owner_->hasFocus();
        // An item out of sight (scrolled away, or in a closed list) is still there, only not on the screen.
        if (s.invisible && owner_->isVisible()) {
            s.invisible = false;
            s.offscreen = true;
        }
        return s;
    }
    QStringList actionNames() const override
    {
        if (!isValid() || !owner_->isEnabled()) return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid()) return;
        // The interface may be gone when the pick runs: it holds only the control and the index.
        QPointer<QWidget> owner = owner_;
        auto* self = this;
        const QAccessible::Id id = QAccessible::uniqueId(this);
        const int index = index_;
        const QString text = plainText();
        later(owner, [owner, id, self, index, text] {
            if (!owner || QAccessible::accessibleInterface(id) != self) return;
            if (index < self->itemCount() && self->stillThere(index, text)) self->pick(index);
        });
    }
};

class TabItem : public SelectableItem {
public:
    using SelectableItem::SelectableItem;
    TabControl* tabs() const { return static_cast<TabControl*>(owner_.data()); }

    int itemCount() const override { return tabs()->count(); }
    QRect itemRect() const override { return tabs()->tabRect(index_); }
    QString plainText() const override { return isValid() ? tabs()->tabText(index_) : QString(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    int currentItem() const override { return tabs()->tabIndex(); }
    // A tab's caption counts down every second: the place is what counts.
    bool stillThere(int, const QString&) const override { return true; }
    void pick(int index) override { tabs()->selectByUser(index); }
};

class TabControlAccessible : public ItemsAccessible {
public:
    explicit TabControlAccessible(TabControl* t) : ItemsAccessible(t, QAccessible::PageTabList) {}
    TabControl* tabs() const { return static_cast<TabControl*>(widget()); }

    int itemCount() const override { return tabs()->count(); }
    QAccessibleInterface* makeItem(int index) const override { return new TabItem(tabs(), index); }
    int focusedItem() const override { return tabs()->hasFocus() ? tabs()->tabIndex() : -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) return description(tabs());
        return QAccessibleWidget::text(t);
    }
};

class StatusPanelItem : public ItemAccessible {
public:
    using ItemAccessible::ItemAccessible;
    StatusBar* bar() const { return static_cast<StatusBar*>(owner_.data()); }

    int itemCount() const override { return bar()->panelCount(); }
    QRect itemRect() const override { return bar()->panelRect(index_); }
    QString plainText() const override { return isValid() ? bar()->panelText(index_) : QString(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s = ItemAccessible::state();
        s.readOnly = true;
        // An empty panel shows nothing to read.
        if (isValid() && plainText().trimmed().isEmpty()) s.invisible = true;
        return s;
    }
};

class StatusBarAccessible : public ItemsAccessible {
public:
    explicit StatusBarAccessible(StatusBar* b) : ItemsAccessible(b, QAccessible::StatusBar) {}
    StatusBar* bar() const { return static_cast<StatusBar*>(widget()); }

    int itemCount() const override { return bar()->panelCount(); }
    QAccessibleInterface* makeItem(int index) const override { return new StatusPanelItem(bar(), index); }
};

// A notification: the role a screen reader presents the moment it is shown, wherever the user is.
// The text is its name only, so it is spoken once.
class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(Alert* a) : QAccessibleWidget(a, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<Alert*>(widget())->text();
        if (t == QAccessible::Description) return {};
        return QAccessibleWidget::text(t);
    }
};

class ListItem : public SelectableItem {
public:
    using SelectableItem::SelectableItem;
    DropDownList* list() const { return static_cast<DropDownList*>(owner_.data()); }

    int itemCount() const override { return list()->count(); }
    // The items lie in the list's closed face, where the selected one shows.
    QRect itemRect() const override { return index_ == list()->itemIndex() ? list()->rect() : QRect(); }
    QString plainText() const override { return isValid() ? list()->itemText(index_) : QString(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    int currentItem() const override { return list()->itemIndex(); }
    // The list may have been refilled meanwhile: the item counts only where it still is.
    bool stillThere(int index, const QString& text) const override { return list()->itemText(index) == text; }
    void pick(int index) override { list()->pickByUser(index); }
};

// A row of a list of lines (QListWidget): a list item, or a check box where the row has one.
class RowItem : public SelectableItem {
public:
    using SelectableItem::SelectableItem;
    QListWidget* list() const { return static_cast<QListWidget*>(owner_.data()); }
    QListWidgetItem* row() const { return isValid() ? list()->item(index_) : nullptr; }
    // A row shows a box only where it has a check state (every row is "user checkable" by default).
    bool checkable() const
    {
        return row() != nullptr && (row()->flags() & Qt::ItemIsUserCheckable) &&
               row()->data(Qt::CheckStateRole).isValid();
    }

    int itemCount() const override { return list()->count(); }
    QRect itemRect() const override
    {
        const QRect r = list()->visualItemRect(list()->item(index_));
        return r.translated(list()->viewport()->pos());
    }
    QString plainText() const override { return row() != nullptr ? row()->text() : QString(); }
    QAccessible::Role role() const override { return checkable() ? QAccessible::CheckBox : QAccessible::ListItem; }
    int currentItem() const override { return list()->currentRow(); }
    bool stillThere(int index, const QString& text) const override { return list()->item(index)->text() == text; }
    void pick(int index) override { list()->setCurrentRow(index); }

    QAccessible::State state() const override
    {
        QAccessible::State s = SelectableItem::state();
        if (!isValid()) return s;
        if (!list()->viewport()->rect().intersects(itemRect().translated(-list()->viewport()->pos())))
            s.offscreen = true;
        if (checkable()) {
            s.checkable = true;
            s.checked = row()->checkState() == Qt::Checked;
        }
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = SelectableItem::actionNames();
        if (!names.isEmpty() && checkable()) names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        if (name != toggleAction() || !checkable() || !owner_->isEnabled()) {
            SelectableItem::doAction(name);
            return;
        }
        QPointer<QListWidget> l = list();
        const int index = index_;
        const QString text = plainText();
        later(l, [l, index, text] {
            if (!l || index >= l->count() || l->item(index)->text() != text) return;
            QListWidgetItem* item = l->item(index);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    }
};

// A list of lines: its rows only (its viewport and scroll bars are its own business), the current
// row focused while the list has the keyboard and never otherwise.
class RowListAccessible : public ItemsAccessible {
public:
    explicit RowListAccessible(QListWidget* l) : ItemsAccessible(l, QAccessible::List) {}
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }

    int itemCount() const override { return list()->count(); }
    QAccessibleInterface* makeItem(int index) const override { return new RowItem(list(), index); }
    QWidgetList widgetChildren() const override { return {}; }
    int focusedItem() const override { return list()->hasFocus() ? list()->currentRow() : -1; }
};

// Sends the current item's focus notice whenever the keyboard enters the control.
class FocusFollower : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn && o->isWidgetType()) focusEntered(static_cast<QWidget*>(o));
        return false;
    }
};

// A drop-down list named by its label, its selected item as its value, and its items as
// children that a screen reader can pick.
class DropDownListAccessible : public ItemsAccessible {
public:
    explicit DropDownListAccessible(DropDownList* l) : ItemsAccessible(l, QAccessible::ComboBox) {}
    DropDownList* list() const { return static_cast<DropDownList*>(widget()); }

    int itemCount() const override { return list()->count(); }
    QAccessibleInterface* makeItem(int index) const override { return new ListItem(list(), index); }
    int focusedItem() const override { return list()->hasFocus() ? list()->itemIndex() : -1; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
            case QAccessible::Name:
                return labelOf(list());
            case QAccessible::Value:
                return list()->selectedText();
            case QAccessible::Description:
                return description(list());
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = ItemsAccessible::state();
        s.expandable = true;
        s.expanded = list()->view() && list()->view()->isVisible();
        return s;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> rels;
        if (match & QAccessible::Label) {
            if (QLabel* l = buddyLabel(list()))
                rels.append({QAccessible::queryAccessibleInterface(l), QAccessible::Label});
        }
        return rels;
    }
    QStringList actionNames() const override
    {
        if (!list()->isEnabled()) return {};
        return {showMenuAction()};
    }
    void doAction(const QString& name) override
    {
        if (name != showMenuAction()) return;
        QPointer<DropDownList> l = list();
        later(l, [l] {
            if (l && l->isEnabled()) l->showPopup();
        });
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == showMenuAction()) return {QStringLiteral("Alt+Down")};
        return {};
    }
};

// An entry of a menu or of the menu bar. A press runs the entry after the reader's call is
// answered: an entry may open a box with its own event loop, and the reader must not wait for
// the user (nor, with it, every other program it reads).
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(QAction* a) : action_(a) {}

    // The menu or menu bar that shows the entry: an open one first, where an entry is in two.
    static QWidget* ownerOf(const QAction* a)
    {
        QWidget* first = nullptr;
        for (QObject* o : a->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w == nullptr || (qobject_cast<QMenu*>(w) == nullptr && qobject_cast<QMenuBar*>(w) == nullptr)) continue;
            if (!w->actions().contains(a)) continue;
            if (w->isVisible()) return w;
            if (first == nullptr) first = w;
        }
        return first;
    }
    QWidget* owner() const { return action_ ? ownerOf(action_) : nullptr; }

    bool isValid() const override { return action_ && owner(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override
    {
        QWidget* o = owner();
        return o ? o->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || !action_ || !action_->menu()) return nullptr;
        return QAccessible::queryAccessibleInterface(action_->menu());
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        return c && action_ && action_->menu() && c->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override
    {
        if (!action_) return {};
        switch (t) {
            case QAccessible::Name:
                return withoutMnemonic(action_->text());
            case QAccessible::Accelerator:
                return action_->shortcut().toString(QKeySequence::NativeText);
            case QAccessible::Description: {
                const QString hint = action_->toolTip();
                return hint == withoutMnemonic(action_->text()) ? QString() : hint;
            }
            default:
                return {};
        }
    }
    QAccessible::Role role() const override
    {
        if (action_ && action_->isSeparator()) return QAccessible::Separator;
        return QAccessible::MenuItem;
    }
    QRect rect() const override
    {
        QWidget* o = owner();
        if (o == nullptr) return {};
        QRect r;
        if (auto* menu = qobject_cast<QMenu*>(o)) r = menu->actionGeometry(action_);
        if (auto* bar = qobject_cast<QMenuBar*>(o)) r = bar->actionGeometry(action_);
        return QRect(o->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget* o = owner();
        if (!action_ || o == nullptr) {
            s.invalid = true;
            return s;
        }
        if (!o->isVisible() || !action_->isVisible()) s.invisible = true;
        if (auto* menu = qobject_cast<QMenu*>(o)) s.focused = menu->activeAction() == action_;
        if (auto* bar = qobject_cast<QMenuBar*>(o)) s.focused = bar->activeAction() == action_;
        s.focusable = !action_->isSeparator();
        if (action_->isSeparator() || !action_->isEnabled()) s.disabled = true;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override
    {
        if (!action_ || action_->isSeparator()) return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!action_ || !action_->isEnabled()) return;
        QPointer<QAction> a = action_;
        if (name == pressAction()) {
            later(a, [a] {
                if (a && a->isEnabled()) a->trigger();
            });
        } else if (name == showMenuAction()) {
            QPointer<QWidget> o = owner();
            later(a, [a, o] {
                if (!a || !o || !a->isEnabled()) return;
                if (a->menu() && a->menu()->isVisible()) {
                    a->menu()->hide();
                } else if (auto* bar = qobject_cast<QMenuBar*>(o.data())) {
                    bar->setActiveAction(a);
                } else if (auto* menu = qobject_cast<QMenu*>(o.data())) {
                    menu->setActiveAction(a);
                }
            });
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (!action_ || name != pressAction() || action_->shortcut().isEmpty()) return {};
        return {action_->shortcut().toString(QKeySequence::NativeText)};
    }

private:
    // "&File" reads "File", "&&" an ampersand.
    static QString withoutMnemonic(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += QLatin1Char('&');
                ++i;
                if (i < text.size() && text[i] != QLatin1Char('&')) out += text[i];
                continue;
            }
            out += text[i];
        }
        return out;
    }

    QPointer<QAction> action_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // The entries of menus are asked for by their menus.
    if (auto* a = qobject_cast<QAction*>(object)) {
        if (className == QLatin1String("QAction") && MenuItemAccessible::ownerOf(a) != nullptr)
            return new MenuItemAccessible(a);
        return nullptr;
    }
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("platform::SpeedButton"))
        return new SpeedButtonAccessible(static_cast<SpeedButton*>(w));
    if (className == QLatin1String("platform::StaticText"))
        return new StaticTextAccessible(static_cast<StaticText*>(w));
    if (className == QLatin1String("platform::TabControl"))
        return new TabControlAccessible(static_cast<TabControl*>(w));
    if (className == QLatin1String("platform::StatusBar"))
        return new StatusBarAccessible(static_cast<StatusBar*>(w));
    if (className == QLatin1String("platform::DropDownList"))
        return new DropDownListAccessible(static_cast<DropDownList*>(w));
    if (className == QLatin1String("platform::accessible::Alert")) return new AlertAccessible(static_cast<Alert*>(w));
    if (className == QLatin1String("platform::Panel")) return new PanelAccessible(w);
    if (className == QLatin1String("QTabWidget")) return new HolderAccessible(w);
    if (className == QLatin1String("QListWidget")) return new RowListAccessible(static_cast<QListWidget*>(w));
    if (className == QLatin1String("platform::QtImage")) return new QAccessibleWidget(w, QAccessible::Graphic);
    // A window of the program's own (not a dialog or a menu, which Qt describes) is a frame.
    if (className == QLatin1String("QWidget") && w->isWindow() && w->windowType() == Qt::Window)
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

}  // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

QString spokenName(const QWidget* w, const QString& caption)
{
    const QString own = w->accessibleName();
    if (own.isEmpty()) return oneLine(caption);
    if (own.contains(QLatin1String("%1"))) return oneLine(own.arg(caption));
    return own;
}

namespace {

bool englishNames = false;

// The text areas named so far, with their names in both languages as properties of their own.
QList<QPointer<QWidget>>& namedAreas()
{
    static QList<QPointer<QWidget>> areas;
    return areas;
}

void applyAreaName(QWidget* area)
{
    const QString name = area->property(englishNames ? "plovenixNameEn" : "plovenixNameJa").toString();
    area->setAccessibleName(name);
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(area)) {
        scroll->verticalScrollBar()->setAccessibleName(
            name + (englishNames ? QStringLiteral(" vertical scroll bar") : QStringLiteral(" 縦スクロール")));
        scroll->horizontalScrollBar()->setAccessibleName(
            name + (englishNames ? QStringLiteral(" horizontal scroll bar") : QStringLiteral(" 横スクロール")));
    }
}

}  // namespace

void nameTextArea(QWidget* area, const QString& japanese, const QString& english)
{
    area->setProperty("plovenixNameJa", japanese);
    area->setProperty("plovenixNameEn", english);
    auto& areas = namedAreas();
    areas.removeAll(nullptr);
    if (!areas.contains(area)) areas.append(area);
    applyAreaName(area);
}

void setEnglish(bool english)
{
    englishNames = english;
    auto& areas = namedAreas();
    areas.removeAll(nullptr);
    for (QWidget* area : areas) applyAreaName(area);
}

void textChanged(QWidget* w, const QString& before, const QString& now, int child)
{
    if (!QAccessible::isActive()) return;
    QAccessibleEvent name(w, QAccessible::NameChanged);
    if (child >= 0) name.setChild(child);
    QAccessible::updateAccessibility(&name);
    QAccessibleTextUpdateEvent text(w, 0, before, now);
    if (child >= 0) text.setChild(child);
    QAccessible::updateAccessibility(&text);
}

void checkedChanged(QWidget* w, int child)
{
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(w, changed);
    if (child >= 0) event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void selectionChanged(QWidget* w, int child)
{
    if (!QAccessible::isActive() || child < 0) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent state(w, changed);
    state.setChild(child);
    QAccessible::updateAccessibility(&state);
    if (w->hasFocus()) {
        QAccessibleEvent focus(w, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
}

void focusEntered(QWidget* w)
{
    if (!QAccessible::isActive()) return;
    QPointer<QWidget> control = w;
    QMetaObject::invokeMethod(
        w,
        [control] {
            if (!control || !control->hasFocus() || !QAccessible::isActive()) return;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            QAccessibleInterface* item = iface != nullptr ? iface->focusChild() : nullptr;
            const int child = item != nullptr && item != iface ? iface->indexOfChild(item) : -1;
            if (child < 0) return;
            QAccessibleEvent focus(control, QAccessible::Focus);
            focus.setChild(child);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void followFocusIntoItems(QWidget* w)
{
    install();
    w->installEventFilter(new FocusFollower(w));
}

void itemsChanged(QWidget* w)
{
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(w, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

Alert::Alert(QWidget* parent) : QWidget(parent)
{
    install();
    setObjectName(QStringLiteral("AccessibleAlert"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One pixel in the corner: showing on the screen, as a screen reader asks, and nothing drawn.
    setGeometry(0, 0, 1, 1);
    hide();
}

void Alert::raiseAlert(const QString& text)
{
    if (isVisible()) hide();
    text_ = text;
    setAccessibleName(text);
    raise();
    show();
}

void Alert::withdraw()
{
    if (!isVisible()) return;
    hide();
}

}  // namespace platform::accessible
