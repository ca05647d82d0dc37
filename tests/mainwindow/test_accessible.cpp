// The toolkit controls from the keyboard and as a screen reader sees them: Space and Enter on a
// speed button, a click that leaves the focus where it was, and the accessible roles, names,
// states, texts, actions and notices of the speed button, the static text, the tab control, the
// drop-down list, menu entries, panels and the status bar.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"

using platform::SpeedButton;
using platform::StaticText;
using platform::StatusBar;
using platform::TabControl;

namespace {

// A window as the main window is laid out: an edit box, and a tab control whose page holds a
// speed button; the edit box has the keyboard.
struct Form {
    Form()
    {
        window.resize(400, 300);
        edit = new QLineEdit(&window);
        edit->setGeometry(5, 5, 100, 22);
        tabs = new TabControl(&window);
        tabs->setGeometry(0, 40, 400, 200);
        tabs->setTabs({QStringLiteral("[T]新規 00:00:00"), QStringLiteral("[T]紅茶 00:03:00")});
        tabs->setTabIndex(0);
        page = new QWidget(tabs);
        page->setGeometry(tabs->displayRect());
        button = new SpeedButton(page);
        button->setCaption(QStringLiteral("+1"));
        button->setGeometry(10, 10, 41, 29);
        other = new SpeedButton(page);
        other->setCaption(QStringLiteral("開始"));
        other->setGeometry(60, 10, 41, 29);
        QObject::connect(button, &SpeedButton::clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget window;
    QLineEdit* edit;
    TabControl* tabs;
    QWidget* page;
    SpeedButton* button;
    SpeedButton* other;
    int clicks = 0;
};

QAccessibleInterface* iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

}  // namespace

TEST(SpeedButtonKeys, SpaceAndEnterPressTheFocusedButtonOnce)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> keys;
        int clicks;
    };
    const Case cases[] = {
        {"Space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, 1},
        {"Return", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, 1},
        {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Enter); }, 1},
        {"two Spaces", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space), QTest::keyClick(w, Qt::Key_Space); }, 2},
        // Held down with its auto-repeat: one click, at the release.
        {"Space held",
         [](QWidget* w) {
             QTest::keyPress(w, Qt::Key_Space);
             QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
             QCoreApplication::sendEvent(w, &repeat);
             QTest::keyRelease(w, Qt::Key_Space);
         },
         1},
        {"other key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }, 0},
    };
    for (const Case& c : cases) {
        Form f;
        f.button->setFocus();
        c.keys(f.button);
        EXPECT_EQ(f.clicks, c.clicks) << c.name;
    }
}

TEST(SpeedButtonKeys, SpaceHeldWhileTheFocusLeavesOrTheButtonIsDisabledPressesNothing)
{
    Form f;
    f.button->setFocus();
    QTest::keyPress(f.button, Qt::Key_Space);
    f.other->setFocus();
    QTest::keyRelease(f.button, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 0);

    f.button->setFocus();
    f.button->setEnabled(false);
    QTest::keyClick(f.button, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 0);
}

TEST(SpeedButtonKeys, TabWalksTheButtonsAndAClickLeavesTheFocusWhereItWas)
{
    Form f;
    ASSERT_TRUE(f.edit->hasFocus());

    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.edit->hasFocus()) << "focus went to " << qPrintable(QApplication::focusWidget()->metaObject()->className());

    // A click on a tab gives the tab row the keyboard.
    QTest::mouseClick(f.tabs, Qt::LeftButton, {}, f.tabs->tabRect(1).center());
    EXPECT_TRUE(f.tabs->hasFocus());
    EXPECT_EQ(f.tabs->tabIndex(), 1);

    // Tab from the edit box: the tab row, then the two buttons, in their order.
    f.edit->setFocus();
    std::vector<QWidget*> order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{f.tabs, f.button, f.other}));
}

TEST(Accessible, SpeedButtonIsANamedButtonWithAPressAction)
{
    Form f;
    QAccessibleInterface* b = iface(f.button);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Button);

    // {caption, accessible name, spoken name}
    const struct {
        const char* caption;
        const char* accessibleName;
        const char* spoken;
    } names[] = {
        {"+1", "", "+1"},
        {"アラーム音の停止\r強制表示の解除", "", "アラーム音の停止 強制表示の解除"},
        {"-1", "分を1減らす", "分を1減らす"},
        {"00:01:05", "ストップウォッチ1 %1", "ストップウォッチ1 00:01:05"},
        {"", "画面の非表示", "画面の非表示"},
    };
    for (const auto& n : names) {
        f.button->setCaption(QString::fromUtf8(n.caption));
        f.button->setAccessibleName(QString::fromUtf8(n.accessibleName));
        EXPECT_EQ(b->text(QAccessible::Name), QString::fromUtf8(n.spoken)) << n.caption;
    }
    f.button->setToolTip(QStringLiteral("数値（分）をタイマー値に加減する"));
    EXPECT_EQ(b->text(QAccessible::Description), QStringLiteral("数値（分）をタイマー値に加減する"));

    QAccessibleActionInterface* actions = b->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.clicks, 0) << "pressed before the screen reader's call was answered";
    QCoreApplication::processEvents();
    EXPECT_EQ(f.clicks, 1);

    f.button->setEnabled(false);
    EXPECT_TRUE(b->state().disabled);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST(Accessible, ButtonThatStaysDownIsCheckedWhileDown)
{
    Form f;
    f.button->setGroupIndex(1);
    f.other->setGroupIndex(1);
    QAccessibleInterface* b = iface(f.button);
    QAccessibleInterface* o = iface(f.other);
    // One of a group where one is always down reads as a radio button, a toggle as a check box:
    // roles that say the button can be checked.
    EXPECT_EQ(b->role(), QAccessible::RadioButton);
    f.button->setAllowAllUp(true);
    EXPECT_EQ(b->role(), QAccessible::CheckBox);
    EXPECT_EQ(o->role(), QAccessible::CheckBox);
    f.button->setAllowAllUp(false);
    EXPECT_TRUE(b->state().checkable);
    EXPECT_FALSE(b->state().checked);
    f.button->click();
    EXPECT_TRUE(b->state().checked);
    EXPECT_TRUE(b->state().pressed);
    f.other->click();
    EXPECT_FALSE(b->state().checked);
    EXPECT_TRUE(o->state().checked);
}

TEST(Accessible, StaticTextIsALabelWhoseTextCanBeRead)
{
    QWidget window;
    auto* t = new StaticText(&window);
    t->setCaption(QStringLiteral("05"));
    t->setAccessibleName(QStringLiteral("残り 分 %1"));
    QAccessibleInterface* i = iface(t);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::StaticText);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("残り 分 05"));
    ASSERT_NE(i->textInterface(), nullptr);
    EXPECT_EQ(i->textInterface()->text(0, -1), QStringLiteral("05"));
    t->setCaption(QStringLiteral("04"));
    EXPECT_EQ(i->textInterface()->text(0, i->textInterface()->characterCount()), QStringLiteral("04"));
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("残り 分 04"));
}

TEST(Accessible, TabControlIsAPageTabListOfNamedSelectableTabs)
{
    Form f;
    QAccessibleInterface* list = iface(f.tabs);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    auto tab = [&](int i) { return list->child(i); };
    ASSERT_GE(list->childCount(), 2);
    EXPECT_EQ(tab(0)->role(), QAccessible::PageTab);
    EXPECT_EQ(tab(1)->text(QAccessible::Name), QStringLiteral("[T]紅茶 00:03:00"));
    EXPECT_TRUE(tab(0)->state().selected);
    EXPECT_FALSE(tab(1)->state().selected);
    EXPECT_EQ(list->indexOfChild(tab(1)), 1);
    EXPECT_EQ(tab(1)->parent(), list);
    // The page is a child after the tabs.
    QAccessibleInterface* page = iface(f.page);
    EXPECT_GE(list->indexOfChild(page), 2);
    EXPECT_EQ(list->child(list->indexOfChild(page)), page);
    EXPECT_EQ(page->parent(), list);

    // Select by the tab's press action: as the user does, Changing then Change.
    int changes = 0;
    QObject::connect(f.tabs, &TabControl::change, [&] { ++changes; });
    tab(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.tabs->tabIndex(), 1);
    EXPECT_TRUE(tab(1)->state().selected);

    // The keyboard on the row is on the selected tab.
    f.tabs->setFocus();
    EXPECT_TRUE(tab(1)->state().focused);
    EXPECT_EQ(list->focusChild(), tab(1));

    // A tab that goes: its interface is no longer valid, the names follow the tabs.
    f.tabs->setTabText(0, QStringLiteral("[T]動作 00:00:59"));
    EXPECT_EQ(tab(0)->text(QAccessible::Name), QStringLiteral("[T]動作 00:00:59"));
    QAccessibleInterface* second = tab(1);
    f.tabs->deleteTab(1);
    EXPECT_FALSE(second->isValid());
    int pageTabs = 0;
    for (int i = 0; i < list->childCount(); ++i) pageTabs += list->child(i)->role() == QAccessible::PageTab;
    EXPECT_EQ(pageTabs, 1);
    EXPECT_EQ(list->child(list->indexOfChild(page)), page);

    // Pressed twice, and its tab (timer) removed before the presses run: nothing is selected
    // and nothing breaks; a tab that has gone takes no press at all.
    f.tabs->setTabs({QStringLiteral("[T]新規 00:00:00"), QStringLiteral("[T]紅茶 00:03:00")});
    f.tabs->setTabIndex(0);
    changes = 0;
    QAccessibleInterface* last = tab(1);
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    f.tabs->deleteTab(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.tabs->tabIndex(), 0);
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
}

TEST(Accessible, StatusBarPanelsAreLabelsAndAnEmptyOneIsNotShown)
{
    QWidget window;
    auto* bar = new StatusBar(&window);
    bar->setGeometry(0, 0, 400, 20);
    bar->addPanel(100, QStringLiteral("2026/12/17 05:50:06"));
    bar->addPanel(100);
    bar->addPanel(100, QStringLiteral("NoSleep[OFF]"));
    window.show();
    QAccessibleInterface* i = iface(bar);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::StatusBar);
    ASSERT_EQ(i->childCount(), 3);
    EXPECT_EQ(i->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(i->child(0)->text(QAccessible::Name), QStringLiteral("2026/12/17 05:50:06"));
    EXPECT_EQ(i->child(2)->textInterface()->text(0, -1), QStringLiteral("NoSleep[OFF]"));
    EXPECT_TRUE(i->child(1)->state().invisible);
    EXPECT_FALSE(i->child(2)->state().invisible);
    bar->setPanelText(1, QStringLiteral("経過時間 00:00:05"));
    EXPECT_EQ(i->child(1)->text(QAccessible::Name), QStringLiteral("経過時間 00:00:05"));
    EXPECT_FALSE(i->child(1)->state().invisible);
}

TEST(Accessible, AlertIsShownWithItsTextAndHiddenWhenWithdrawn)
{
    QWidget window;
    window.resize(200, 100);
    auto* alert = new platform::accessible::Alert(&window);
    window.show();
    QAccessibleInterface* i = iface(alert);
    ASSERT_NE(i, nullptr);
    // The role a screen reader presents as soon as it shows, wherever the user is.
    EXPECT_EQ(i->role(), QAccessible::Notification);
    EXPECT_TRUE(i->state().invisible);
    alert->raiseAlert(QStringLiteral("紅茶 の時間です"));
    EXPECT_FALSE(i->state().invisible);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("紅茶 の時間です"));
    EXPECT_EQ(i->text(QAccessible::Description), QString()) << "the text would be spoken twice";
    // Nothing of it is drawn: the window looks the same with it up.
    const QImage with = window.grab().toImage();
    alert->withdraw();
    EXPECT_TRUE(i->state().invisible);
    EXPECT_EQ(window.grab().toImage(), with);
}

namespace {

// A list as the time-of-day panel has them: its label on another panel, above it.
struct ListForm {
    ListForm()
    {
        window.resize(300, 120);
        labels = new QWidget(&window);
        labels->setGeometry(0, 0, 300, 20);
        label = new QLabel(QStringLiteral("時"), labels);
        lists = new QWidget(&window);
        lists->setGeometry(0, 20, 300, 40);
        list = new platform::DropDownList(lists);
        list->setGeometry(5, 5, 60, 24);
        list->setItems({QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08")});
        list->setItemIndex(0);
        label->setBuddy(list);
        QObject::connect(list, &platform::DropDownList::change, [this] { picked.push_back(list->selectedText()); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    QWidget* labels;
    QLabel* label;
    QWidget* lists;
    platform::DropDownList* list;
    std::vector<QString> picked;
};

}  // namespace

TEST(Accessible, DropDownListIsNamedByItsLabelAndItsItemsArePickedAsTheUserPicks)
{
    ListForm f;
    QAccessibleInterface* i = iface(f.list);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::ComboBox);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("時"));
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("06"));
    const auto labelled = i->relations(QAccessible::Label);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.first().first->object(), f.label);
    // Its own name, where it has one, goes before the label's.
    f.list->setAccessibleName(QStringLiteral("Hour"));
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Hour"));

    ASSERT_EQ(i->childCount(), 3);
    QAccessibleInterface* item = i->child(1);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("07"));
    EXPECT_FALSE(item->state().selected);
    EXPECT_TRUE(i->child(0)->state().selected);
    EXPECT_EQ(item->parent(), i);
    EXPECT_EQ(i->indexOfChild(item), 1);

    // Pressed twice: each runs after the call was answered, as the user's pick of the item.
    QAccessibleActionInterface* press = item->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(f.picked.empty()) << "picked before the screen reader's call was answered";
    QCoreApplication::processEvents();
    EXPECT_EQ(f.picked, (std::vector<QString>{QStringLiteral("07"), QStringLiteral("07")}));
    EXPECT_EQ(f.list->itemIndex(), 1);
    EXPECT_TRUE(item->state().selected);
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("07"));

    // The list refilled or emptied before the pick ran: nothing is picked, nothing breaks.
    f.picked.clear();
    i->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    f.list->setItems({QStringLiteral("00"), QStringLiteral("30"), QStringLiteral("55")});
    i->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    f.list->setItems({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.picked.empty());
    EXPECT_EQ(i->childCount(), 0);

    // Disabled: no action to offer.
    f.list->setItems({QStringLiteral("00")});
    f.list->setEnabled(false);
    EXPECT_TRUE(i->child(0)->actionInterface()->actionNames().isEmpty());
}

// (What a screen reader is told as the item changes, and what it says, is checked with Orca itself
// by the screen reader test: no notices go out on the headless test platform.)
TEST(Accessible, DropDownListItemTakesTheKeyboardWithTheList)
{
    ListForm f;
    f.list->setFocus();
    QTest::keyClick(f.list, Qt::Key_Down);
    EXPECT_EQ(f.list->itemIndex(), 1);
    EXPECT_TRUE(iface(f.list)->child(1)->state().focused);
    EXPECT_FALSE(iface(f.list)->child(0)->state().focused);
    f.list->clearFocus();
    f.list->setItemIndex(2);
    EXPECT_TRUE(iface(f.list)->child(2)->state().selected);
    EXPECT_FALSE(iface(f.list)->child(2)->state().focused);
}

// Every control that hands the keyboard to an item (the tab row, a drop-down list, a list of
// lines) leaves "focused" to that item: wherever the keyboard is, the window has one focused object.
namespace {

struct ItemsForm {
    ItemsForm()
    {
        window.resize(500, 300);
        edit = new QLineEdit(&window);
        edit->setGeometry(5, 5, 100, 22);
        tabs = new TabControl(&window);
        tabs->setGeometry(0, 30, 500, 60);
        tabs->setTabs({QStringLiteral("[T]新規 00:00:00"), QStringLiteral("[T]紅茶 00:03:00")});
        tabs->setTabIndex(1);
        list = new platform::DropDownList(&window);
        list->setGeometry(5, 100, 60, 24);
        list->setItems({QStringLiteral("06"), QStringLiteral("07")});
        list->setItemIndex(1);
        drives = new QListWidget(&window);
        drives->setGeometry(5, 130, 200, 100);
        drives->setAccessibleName(QStringLiteral("ドライブ"));
        for (const char* d : {"C: 500GB", "D: 2TB"}) {
            auto* item = new QListWidgetItem(QString::fromUtf8(d), drives);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        drives->setCurrentRow(1);
        saved = new QListWidget(&window);
        saved->setGeometry(210, 130, 200, 100);
        saved->setAccessibleName(QStringLiteral("保存済み"));
        saved->addItems({QStringLiteral("E: 1TB"), QStringLiteral("F: 4TB")});
        saved->setCurrentRow(0);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    QLineEdit* edit;
    TabControl* tabs;
    platform::DropDownList* list;
    QListWidget* drives;
    QListWidget* saved;
};

void collectFocused(QAccessibleInterface* i, QStringList& out)
{
    if (i == nullptr) return;
    if (i->state().focused) out << i->text(QAccessible::Name);
    for (int c = 0; c < i->childCount(); ++c) collectFocused(i->child(c), out);
}

}  // namespace

TEST(Accessible, OneFocusedObjectWhereverTheKeyboardIs)
{
    ItemsForm f;
    struct Case {
        const char* where;
        std::function<QWidget*(ItemsForm&)> widget;
        QString focused;
    };
    const std::vector<Case> cases = {
        {"edit box", [](ItemsForm& f) { return f.edit; }, QString()},
        {"tab row", [](ItemsForm& f) { return f.tabs; }, QStringLiteral("[T]紅茶 00:03:00")},
        {"drop-down list", [](ItemsForm& f) { return f.list; }, QStringLiteral("07")},
        {"list with check boxes", [](ItemsForm& f) { return f.drives; }, QStringLiteral("D: 2TB")},
        {"list of lines", [](ItemsForm& f) { return f.saved; }, QStringLiteral("E: 1TB")},
    };
    for (const Case& c : cases) {
        QWidget* w = c.widget(f);
        w->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << c.where;
        QStringList focused;
        collectFocused(iface(&f.window), focused);
        ASSERT_EQ(focused.size(), 1) << c.where << ": " << focused.join(QStringLiteral(", ")).toStdString();
        if (c.focused.isNull()) continue;
        EXPECT_EQ(focused.first(), c.focused) << c.where;
        // The control points the reader at its item.
        EXPECT_EQ(iface(w)->focusChild()->text(QAccessible::Name), c.focused) << c.where;
    }
}

TEST(Accessible, ListRowsAreCheckBoxesOrItemsPickedAndToggledAfterTheCall)
{
    ItemsForm f;
    QAccessibleInterface* drives = iface(f.drives);
    ASSERT_EQ(drives->role(), QAccessible::List);
    EXPECT_EQ(drives->text(QAccessible::Name), QStringLiteral("ドライブ"));
    ASSERT_EQ(drives->childCount(), 2);  // the rows only
    QAccessibleInterface* first = drives->child(0);
    EXPECT_EQ(first->role(), QAccessible::CheckBox);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("C: 500GB"));
    EXPECT_FALSE(first->state().checked);
    EXPECT_TRUE(drives->child(1)->state().selected);
    EXPECT_EQ(iface(f.saved)->child(0)->role(), QAccessible::ListItem);

    // Toggle: checked after the call has returned, as a click on the box does.
    int changes = 0;
    QObject::connect(f.drives, &QListWidget::itemChanged, [&] { ++changes; });
    first->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(f.drives->item(0)->checkState(), Qt::Unchecked);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.drives->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(first->state().checked);
    EXPECT_EQ(changes, 1);

    // Press picks the row.
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.drives->currentRow(), 0);

    // A row removed before the press runs: nothing happens.
    QAccessibleInterface* second = drives->child(1);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    delete f.drives->takeItem(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.drives->currentRow(), 0);
    EXPECT_EQ(drives->childCount(), 1);
}

TEST(Accessible, MenuEntriesAnswerFirstAndActAfter)
{
    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    auto* exit = new platform::MenuItem(QStringLiteral("終了"), file);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addAction(exit);
    int triggered = 0;
    QObject::connect(exit, &QAction::triggered, [&] { ++triggered; });
    window.show();

    QAccessibleInterface* menu = iface(file);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->childCount(), 1);
    QAccessibleInterface* entry = menu->child(0);
    EXPECT_EQ(entry->role(), QAccessible::MenuItem);
    EXPECT_EQ(entry->text(QAccessible::Name), QStringLiteral("終了"));
    EXPECT_EQ(entry->parent(), menu);
    EXPECT_EQ(menu->indexOfChild(entry), 0);
    QAccessibleInterface* title = iface(bar)->child(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("ファイル(F)"));
    EXPECT_EQ(title->child(0), menu);

    // Pressed twice: the calls return at once, the entry runs twice after them.
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered, 0) << "the entry ran inside the screen reader's call";
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered, 2);

    // Disabled, or gone before its turn: nothing runs, nothing breaks.
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    exit->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered, 2);
    exit->setEnabled(true);
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    delete exit;
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered, 2);
}

TEST(Accessible, PanelsLeaveTheirBevelsOut)
{
    QWidget window;
    auto* panel = new platform::Panel(&window);
    new platform::Bevel(panel, platform::Bevel::Shape::Box, platform::Bevel::Style::Lowered);
    auto* button = new SpeedButton(panel);
    button->setCaption(QStringLiteral("全開始"));
    new platform::Bevel(panel, platform::Bevel::Shape::TopLine, platform::Bevel::Style::Lowered);
    QAccessibleInterface* i = iface(panel);
    ASSERT_EQ(i->childCount(), 1);
    EXPECT_EQ(i->child(0), iface(button));
    EXPECT_EQ(i->indexOfChild(iface(button)), 0);
    EXPECT_EQ(iface(button)->parent(), i);
}
