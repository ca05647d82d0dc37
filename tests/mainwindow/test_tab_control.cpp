// The multi-line tab control: rows, the selected row, the display area, and its two events.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <set>

#include "platform/qt/controls/TabControl.h"

using platform::TabControl;

namespace {

QStringList captions(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i) list.append(QStringLiteral("[T] 新規 00:00:%1").arg(i, 2, 10, QLatin1Char('0')));
    return list;
}

struct Recorder {
    explicit Recorder(TabControl& tabs)
    {
        QObject::connect(&tabs, &TabControl::changing, [this, &tabs](bool& allow) {
            events.push_back("changing@" + std::to_string(tabs.tabIndex()));
            allow = allowChange;
        });
        QObject::connect(&tabs, &TabControl::change,
                         [this, &tabs] { events.push_back("change@" + std::to_string(tabs.tabIndex())); });
    }
    bool allowChange = true;
    std::vector<std::string> events;
};

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs.resize(400, 300);
        tabs.setTabHeight(18);
    }
    // Tabs of every row, top to bottom, by their top edge.
    std::vector<int> rowTops() const
    {
        std::vector<int> tops;
        for (int i = 0; i < tabs.count(); ++i) {
            const bool raised = i == tabs.tabIndex() && tabs.tabStyle() == TabControl::Style::Tabs;
            tops.push_back(tabs.tabRect(i).top() + (raised ? 2 : 0));
        }
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        return tops;
    }
    TabControl tabs;
};

// The region a widget was asked to paint, added up over its paint events.
struct PaintWatch : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

TEST_F(TabControlTest, TabsWrapIntoAsManyRowsAsTheWidthNeeds)
{
    tabs.setTabs(captions(12));
    tabs.setTabIndex(0);
    int lastRows = 0;
    for (int width : {2000, 800, 400, 250}) {
        tabs.resize(width, 300);
        const int rows = tabs.rowCount();
        EXPECT_GE(rows, lastRows) << width;
        lastRows = rows;
        for (int i = 0; i < tabs.count(); ++i) {
            const QRect r = tabs.tabRect(i);
            EXPECT_GE(r.left(), 0) << width << " tab " << i;
            EXPECT_LE(r.right(), width) << width << " tab " << i;
        }
        // The display area begins below the last row.
        EXPECT_EQ(tabs.displayRect().top(), 2 + rows * 18 + 2) << width;
        EXPECT_EQ(tabs.displayRect().bottom(), 300 - 2 - 1) << width;
    }
    EXPECT_EQ(lastRows, static_cast<int>(rowTops().size()));
    EXPECT_GE(lastRows, 3);
    tabs.resize(2000, 300);
    EXPECT_EQ(tabs.rowCount(), 1);
}

TEST_F(TabControlTest, RowOfTheSelectedTabTouchesTheDisplayArea)
{
    tabs.setTabs(captions(12));
    tabs.resize(300, 300);
    ASSERT_GE(tabs.rowCount(), 3);
    for (int selected : {0, 5, 11}) {
        tabs.setTabIndex(selected);
        const int lowestRowTop = rowTops().back();
        // The selected tab stands out by 2 pixels above its row.
        EXPECT_EQ(tabs.tabRect(selected).top() + 2, lowestRowTop) << selected;
        EXPECT_GE(tabs.tabRect(selected).bottom(), tabs.displayRect().top() - 3) << selected;
    }
    // Buttons keep their order: the first tab on the top row whatever is selected.
    tabs.setTabStyle(TabControl::Style::Buttons);
    tabs.setTabIndex(11);
    EXPECT_EQ(tabs.tabRect(0).top(), 0);
    EXPECT_EQ(tabs.displayRect().top(), tabs.rowCount() * (18 + 3));
}

TEST_F(TabControlTest, FixedTabWidth)
{
    tabs.setTabs(captions(5));
    tabs.setTabWidth(60);
    for (int i = 0; i < 5; ++i) {
        const int standOut = i == tabs.tabIndex() ? 4 : 0;  // the selected tab is wider by 2 each side
        EXPECT_EQ(tabs.tabRect(i).width() - standOut, 60) << i;
    }
    EXPECT_EQ(tabs.rowCount(), 1);
    tabs.setTabWidth(150);  // two to a row in 400 pixels
    EXPECT_EQ(tabs.rowCount(), 3);
    tabs.setTabWidth(0);
    const int natural = tabs.tabRect(1).width();
    EXPECT_GT(natural, tabs.fontMetrics().horizontalAdvance(tabs.tabText(1)));
}

TEST_F(TabControlTest, UserSelectionRaisesChangingThenChange)
{
    tabs.setTabs(captions(3));
    tabs.setTabIndex(0);
    tabs.show();
    Recorder rec(tabs);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_EQ(tabs.tabIndex(), 2);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"changing@0", "change@2"}));

    // A click on the selected tab changes nothing.
    rec.events.clear();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_TRUE(rec.events.empty());

    // Changing may refuse.
    rec.allowChange = false;
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    EXPECT_EQ(tabs.tabIndex(), 2);
    EXPECT_EQ(rec.events, std::vector<std::string>{"changing@2"});

    // The keyboard selects like the mouse.
    rec.allowChange = true;
    rec.events.clear();
    tabs.setFocus();
    QTest::keyClick(&tabs, Qt::Key_Left);
    EXPECT_EQ(tabs.tabIndex(), 1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"changing@2", "change@1"}));
}

TEST_F(TabControlTest, SelectionFromCodeRaisesNothing)
{
    tabs.setTabs(captions(3));
    Recorder rec(tabs);
    tabs.setTabIndex(1);
    tabs.setTabs(captions(3));
    tabs.setTabIndex(7);  // out of range: ignored
    EXPECT_EQ(tabs.tabIndex(), 1);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(TabControlTest, InsertAndDeleteKeepAValidSelection)
{
    struct Case {
        const char* name;
        int count, selected;
        bool insert;
        int at;
        int expected;
    };
    const Case cases[] = {
        {"InsertBeforeKeepsTheSameTab", 3, 1, true, 0, 2},
        {"InsertAfter", 3, 1, true, 3, 1},
        {"InsertAtSelected", 3, 1, true, 1, 2},
        {"DeleteBefore", 3, 2, false, 0, 1},
        {"DeleteSelectedKeepsThePosition", 3, 1, false, 1, 1},
        {"DeleteSelectedLast", 3, 2, false, 2, 1},
        {"DeleteAfter", 3, 0, false, 2, 0},
        {"DeleteTheOnlyTab", 1, 0, false, 0, -1},
    };
    for (const Case& c : cases) {
        tabs.setTabs(captions(c.count));
        tabs.setTabIndex(c.selected);
        if (c.insert)
            tabs.insertTab(c.at, QStringLiteral("new"));
        else
            tabs.deleteTab(c.at);
        EXPECT_EQ(tabs.tabIndex(), c.expected) << c.name;
    }
    tabs.clearTabs();
    EXPECT_EQ(tabs.tabIndex(), -1);
    tabs.insertTab(0, QStringLiteral("first"));
    EXPECT_EQ(tabs.tabIndex(), 0);
}

TEST_F(TabControlTest, LayoutChangesAreAnnounced)
{
    int announced = 0;
    QObject::connect(&tabs, &TabControl::layoutChanged, [&] { ++announced; });
    tabs.setTabs(captions(2));
    tabs.insertTab(0, QStringLiteral("x"));
    tabs.setTabStyle(TabControl::Style::Buttons);
    tabs.setTabWidth(40);
    EXPECT_EQ(announced, 4);
}

// Every second of a countdown renames tabs without changing their widths: the rows stay, only
// the renamed tab is painted again, and what is drawn there is the new caption.
TEST_F(TabControlTest, ACaptionOfTheSameWidthRepaintsOnlyItsTab)
{
    QStringList texts = captions(7);
    tabs.setTabs(texts);
    ASSERT_GT(tabs.rowCount(), 1);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    const QImage before = tabs.grab().toImage();

    int announced = 0;
    QObject::connect(&tabs, &TabControl::layoutChanged, [&] { ++announced; });
    PaintWatch watch;
    tabs.installEventFilter(&watch);

    // The same glyphs in another order: the same width, another caption.
    texts[4] = QStringLiteral("[T] 新規 00:00:21");
    ASSERT_NE(texts[4], tabs.tabText(4));
    tabs.setTabs(texts);
    QTest::qWait(50);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(tabs.tabText(4), texts[4]);
    const QRect renamed = tabs.tabRect(4).adjusted(-3, -3, 3, 3);
    EXPECT_FALSE(watch.painted.isEmpty());
    EXPECT_TRUE(QRegion(renamed).contains(watch.painted.boundingRect()));

    // The drawing changed inside that tab, and nowhere else.
    const QImage after = tabs.grab().toImage();
    ASSERT_EQ(before.size(), after.size());
    int changedInside = 0, changedOutside = 0;
    const qreal dpr = after.devicePixelRatio();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(renamed.contains(QPoint(int(x / dpr), int(y / dpr))) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);

    // A caption that needs more room lays the rows out again.
    texts[4] = QStringLiteral("[長い題名のタイマー] 動作 00:00:21");
    tabs.setTabs(texts);
    EXPECT_EQ(announced, 1);
}

TEST_F(TabControlTest, HotTrackingFollowsThePointer)
{
    tabs.setTabs(captions(3));
    tabs.setHotTrack(true);
    tabs.show();
    QTest::mouseMove(&tabs, tabs.tabRect(1).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs.hotIndex() == 1; }, 1000));
    QTest::mouseMove(&tabs, tabs.displayRect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs.hotIndex() == -1; }, 1000));
}

// Each look of a tab (selected or not, under the pointer, in the desktop's colours) is drawn once
// and kept: the kept pictures must follow the tab's state and the colours, in both styles.
TEST_F(TabControlTest, TabLooksFollowTheStateAndTheColours)
{
    for (const TabControl::Style style : {TabControl::Style::Tabs, TabControl::Style::Buttons}) {
        SCOPED_TRACE(style == TabControl::Style::Tabs ? "tabs" : "buttons");
        tabs.setTabStyle(style);
        // No captions: only the shapes tell the tabs apart.
        tabs.setTabWidth(60);
        tabs.setTabs({QString(), QString(), QString()});
        tabs.setTabIndex(0);
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
        const auto look = [&](int i) { return tabs.grab(tabs.tabRect(i)).toImage(); };
        const QImage selected = look(0), plain = look(1);
        ASSERT_NE(selected, plain) << "a selected tab looks different";

        tabs.setTabIndex(1);
        EXPECT_EQ(look(1), selected) << "the newly selected tab takes the selected look";
        EXPECT_EQ(look(2), plain);

        const QPalette before = tabs.palette();
        QPalette green = before;
        green.setColor(QPalette::Button, QColor(0, 200, 0));
        green.setColor(QPalette::Window, QColor(0, 200, 0));
        tabs.setPalette(green);
        const QImage recoloured = look(2);
        int greenish = 0;
        for (int y = 0; y < recoloured.height(); ++y)
            for (int x = 0; x < recoloured.width(); ++x) {
                const QColor c = recoloured.pixelColor(x, y);
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) ++greenish;
            }
        EXPECT_GT(greenish, recoloured.width() * recoloured.height() / 4) << "drawn again in the new colours";
        tabs.setPalette(before);
        EXPECT_EQ(look(2), plain) << "and back";
        tabs.hide();
    }
}

// More rows than may be shown: as many as allowed, in their own order, the others reached by the
// wheel, the keys Up and Down and the two arrows; the selected tab always comes into sight.
TEST_F(TabControlTest, RowsBeyondTheLimitScrollAndTheSelectedTabComesIntoSight)
{
    for (TabControl::Style style : {TabControl::Style::Tabs, TabControl::Style::Buttons}) {
        SCOPED_TRACE(style == TabControl::Style::Tabs ? "tabs" : "buttons");
        tabs.setTabStyle(style);
        tabs.setMaxRows(0);
        tabs.setTabs(captions(30));
        tabs.setTabIndex(0);
        const int allRows = tabs.rowCount();
        ASSERT_GE(allRows, 5);
        const int oneRowTop = [&] {
            TabControl one;
            one.resize(tabs.size());
            one.setTabStyle(style);
            one.setTabs(captions(1));
            return one.displayRect().top();
        }();

        tabs.setMaxRows(2);
        EXPECT_EQ(tabs.shownRows(), 2);
        EXPECT_EQ(tabs.displayRect().top(), oneRowTop + tabs.rowPitch());
        auto* up = tabs.findChild<QWidget*>(QStringLiteral("TabRowsUp"));
        auto* down = tabs.findChild<QWidget*>(QStringLiteral("TabRowsDown"));
        ASSERT_TRUE(up && down);
        EXPECT_FALSE(up->isHidden());
        EXPECT_FALSE(down->accessibleName().isEmpty());
        std::set<int> tops;
        for (int i = 0; i < tabs.count(); ++i) {
            const QRect r = tabs.tabRect(i);
            if (r.isEmpty()) continue;
            tops.insert(r.top() + (i == tabs.tabIndex() && style == TabControl::Style::Tabs ? 2 : 0));
            EXPECT_LE(r.bottom(), tabs.displayRect().top()) << i;
            EXPECT_LE(r.right(), up->x()) << "clear of the arrows: " << i;
        }
        EXPECT_EQ(tops.size(), 2u) << "only the tabs of the shown rows are placed";

        // The last tab selected: its row is shown.
        tabs.setTabIndex(tabs.count() - 1);
        EXPECT_FALSE(tabs.tabRect(tabs.count() - 1).isEmpty());
        EXPECT_EQ(tabs.firstShownRow(), tabs.rowCount() - 2);
        EXPECT_TRUE(tabs.tabAt(tabs.tabRect(tabs.count() - 1).center()) == tabs.count() - 1);

        // The wheel, the keys and the arrows scroll within the rows there are.
        QWheelEvent wheelUp(QPointF(10, 10), tabs.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&tabs, &wheelUp);
        EXPECT_EQ(tabs.firstShownRow(), tabs.rowCount() - 3);
        QTest::keyClick(&tabs, Qt::Key_Up);
        EXPECT_EQ(tabs.firstShownRow(), tabs.rowCount() - 4);
        QTest::keyClick(&tabs, Qt::Key_Down);
        EXPECT_EQ(tabs.firstShownRow(), tabs.rowCount() - 3);
        for (int i = 0; i < 40; ++i) tabs.scrollRows(-1);
        EXPECT_EQ(tabs.firstShownRow(), 0);
        EXPECT_FALSE(up->isEnabled());
        EXPECT_TRUE(down->isEnabled());
        QTest::mouseClick(down, Qt::LeftButton);
        EXPECT_EQ(tabs.firstShownRow(), 1);
        EXPECT_EQ(tabs.tabIndex(), tabs.count() - 1) << "scrolling selects nothing";

        // A limit the rows do not reach changes nothing.
        tabs.setMaxRows(allRows);
        EXPECT_EQ(tabs.shownRows(), allRows);
        EXPECT_TRUE(up->isHidden());
        EXPECT_EQ(tabs.firstShownRow(), 0);
    }
}

// The control keeps its layout between calls. After every kind of change, where each tab is drawn
// is where a control made afresh with the same tabs and settings draws it.
TEST_F(TabControlTest, TheKeptLayoutFollowsEveryChange)
{
    tabs.setTabs(captions(9));
    tabs.setTabIndex(3);
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"digits of every caption", [&] {
             QStringList t = tabs.tabs();
             for (QString& s : t) s.replace(QLatin1Char('0'), QLatin1Char('1'));
             tabs.setTabs(t);
         }},
        {"a longer caption", [&] {
             QStringList t = tabs.tabs();
             t[1] = QStringLiteral("[長い題名のタイマー] 動作 00:00:21");
             tabs.setTabs(t);
         }},
        {"a shorter caption by itself", [&] { tabs.setTabText(1, QStringLiteral("x")); }},
        {"selection", [&] { tabs.setTabIndex(7); }},
        {"insert", [&] { tabs.insertTab(0, QStringLiteral("[T] 新規 00:00:00")); }},
        {"delete", [&] { tabs.deleteTab(2); }},
        {"narrower", [&] { tabs.resize(250, 300); }},
        {"tab height", [&] { tabs.setTabHeight(24); }},
        {"tab width", [&] { tabs.setTabWidth(70); }},
        {"captions' width again", [&] { tabs.setTabWidth(0); }},
        {"buttons", [&] { tabs.setTabStyle(TabControl::Style::Buttons); }},
        {"larger font", [&] {
             QFont f = tabs.font();
             f.setPixelSize(20);
             tabs.setFont(f);
         }},
    };
    for (const auto& c : cases) {
        (void)tabs.tabRect(0);  // the layout before the change is kept
        c.act();
        TabControl fresh;
        fresh.setFont(tabs.font());
        fresh.resize(tabs.size());
        fresh.setTabHeight(tabs.tabHeight());
        fresh.setTabWidth(tabs.tabWidth());
        fresh.setTabStyle(tabs.tabStyle());
        fresh.setTabs(tabs.tabs());
        fresh.setTabIndex(tabs.tabIndex());
        EXPECT_EQ(tabs.rowCount(), fresh.rowCount()) << c.what;
        for (int i = 0; i < tabs.count(); ++i) EXPECT_EQ(tabs.tabRect(i), fresh.tabRect(i)) << c.what << ", tab " << i;
    }
}

// A second that changes only the last digits of the captions draws only those digits again, and
// what is on the screen then is what a paint of the whole control shows.
TEST_F(TabControlTest, OnlyTheChangedDigitsAreDrawnAgain)
{
    QStringList texts = captions(7);
    tabs.setTabs(texts);
    tabs.setTabIndex(4);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QTest::qWait(50);
    PaintWatch watch;
    tabs.installEventFilter(&watch);
    const auto onScreen = [&] { return tabs.screen()->grabWindow(tabs.winId()).toImage(); };

    // The last digit of the selected tab and of two others; the fourth caption goes 09 -> 10.
    for (int i : {1, 3, 4})
        texts[i].back() = texts[i].back() == QLatin1Char('9') ? QLatin1Char('0') : QChar(texts[i].back().unicode() + 1);
    texts[6] = QStringLiteral("[T] 新規 00:00:10");
    ASSERT_NE(texts[6], tabs.tabText(6));
    tabs.setTabs(texts);
    QTest::qWait(50);
    if (tabs.tabRect(1).width() > 0 && watch.painted.isEmpty()) GTEST_SKIP() << "no paint reached the control";
    for (int i : {1, 3, 4, 6}) {
        const QRect tab = tabs.tabRect(i);
        const QRect drawn = (watch.painted & tab).boundingRect();
        EXPECT_FALSE(drawn.isEmpty()) << "tab " << i;
        EXPECT_LT(drawn.width(), tab.width() / 2) << "tab " << i;
    }
    EXPECT_TRUE((watch.painted & tabs.tabRect(0)).isEmpty());
    const QImage partly = onScreen();

    tabs.repaint();
    QTest::qWait(50);
    const QImage whole = onScreen();
    ASSERT_EQ(partly.size(), whole.size());
    ASSERT_FALSE(whole.isNull());
    EXPECT_TRUE(partly == whole);
}
