#include "platform/qt/desktop/Accessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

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

// The items a control draws itself (tabs, status panels): interfaces of their own, made on
// demand, registered with Qt and given back when the control goes or has fewer items.
class ItemsAccessible : public QAccessibleWidget {
public:
    ItemsAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    ~ItemsAccessible() override { dropItems(0); }

    virtual int itemCount() const = 0;
    virtual QAccessibleInterface* makeItem(int index) const = 0;

    int childCount() const override { return itemCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int items = itemCount();
        if (index < 0) return nullptr;
        if (index >= items) return QAccessibleWidget::child(index - items);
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
        const int i = QAccessibleWidget::indexOfChild(child);
        return i < 0 ? -1 : i + itemCount();
    }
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

class TabItem : public ItemAccessible {
public:
    using ItemAccessible::ItemAccessible;
    TabControl* tabs() const { return static_cast<TabControl*>(owner_.data()); }

    int itemCount() const override { return tabs()->count(); }
    QRect itemRect() const override { return tabs()->tabRect(index_); }
    QString plainText() const override { return isValid() ? tabs()->tabText(index_) : QString(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s = ItemAccessible::state();
        if (!isValid()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = index_ == tabs()->tabIndex();
        s.focused = s.selected && tabs()->hasFocus();
        // A tab in a row scrolled out of sight is still there, only not on the screen.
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
        QPointer<TabControl> t = tabs();
        const int index = index_;
        later(t, [t, index] {
            if (t && index < t->count()) t->selectByUser(index);
        });
    }
};

class TabControlAccessible : public ItemsAccessible {
public:
    explicit TabControlAccessible(TabControl* t) : ItemsAccessible(t, QAccessible::PageTabList) {}
    TabControl* tabs() const { return static_cast<TabControl*>(widget()); }

    int itemCount() const override { return tabs()->count(); }
    QAccessibleInterface* makeItem(int index) const override { return new TabItem(tabs(), index); }
    QAccessibleInterface* focusChild() const override
    {
        if (tabs()->hasFocus() && tabs()->tabIndex() >= 0) return child(tabs()->tabIndex());
        return QAccessibleWidget::focusChild();
    }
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

class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(Alert* a) : QAccessibleWidget(a, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return static_cast<Alert*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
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
    if (className == QLatin1String("platform::accessible::Alert")) return new AlertAccessible(static_cast<Alert*>(w));
    if (className == QLatin1String("platform::Panel")) return new QAccessibleWidget(w, QAccessible::Pane);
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

void nameTextArea(QWidget* area, const QString& name)
{
    area->setAccessibleName(name);
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(area)) {
        scroll->verticalScrollBar()->setAccessibleName(name + QStringLiteral(" 縦スクロール"));
        scroll->horizontalScrollBar()->setAccessibleName(name + QStringLiteral(" 横スクロール"));
    }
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
