// The toolkit controls from the keyboard and as a screen reader sees them: Space and Enter on a
// speed button, a click that leaves the focus where it was, and the accessible roles, names,
// states, texts and actions of the speed button, the static text, the tab control and the
// status bar.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <functional>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "platform/qt/desktop/Accessible.h"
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
    EXPECT_EQ(i->role(), QAccessible::AlertMessage);
    EXPECT_TRUE(i->state().invisible);
    alert->raiseAlert(QStringLiteral("紅茶 の時間です"));
    EXPECT_FALSE(i->state().invisible);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("紅茶 の時間です"));
    // Nothing of it is drawn: the window looks the same with it up.
    const QImage with = window.grab().toImage();
    alert->withdraw();
    EXPECT_TRUE(i->state().invisible);
    EXPECT_EQ(window.grab().toImage(), with);
}
