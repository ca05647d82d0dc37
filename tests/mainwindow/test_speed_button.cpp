// The speed button: grouped down states, all-up, the order of state change and click.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <vector>

#include "platform/qt/controls/SpeedButton.h"

using platform::SpeedButton;

namespace {

// Three buttons on one parent, all in the same group.
struct Group {
    // Three buttons 50 px wide, 60 px apart, in one group; each click records the button's index
    // and its down state as the handler sees it, which shows whether the state changes before the
    // click is raised. allowAllUp is set on button 0 only, and it applies to the whole group.
    explicit Group(int group, bool allowAllUp)
    {
        parent.resize(200, 50);
        for (int i = 0; i < 3; ++i) {
            auto* b = new SpeedButton(&parent);
            b->setGeometry(i * 60, 0, 50, 30);
            b->setGroupIndex(group);
            buttons.push_back(b);
            QObject::connect(b, &SpeedButton::clicked, [this, i, b] { clicks.push_back({i, b->down()}); });
        }
        buttons[0]->setAllowAllUp(allowAllUp);
    }
    // Example: only the middle button down gives "uDu".
    std::string downs() const
    {
        std::string s;
        for (auto* b : buttons) s += b->down() ? 'D' : 'u';
        return s;
    }
    QWidget parent;
    std::vector<SpeedButton*> buttons;
    std::vector<std::pair<int, bool>> clicks;  // button, its down state seen by the handler
};

struct ClickCase {
    const char* name;
    int group;
    bool allowAllUp;
    std::vector<int> clicks;
    const char* downsAfter;  // one letter per button: D down, u up
    std::vector<bool> downSeenByHandler;
};

class SpeedButtonClicks : public ::testing::TestWithParam<ClickCase> {};

}  // namespace

// Each listed button gets a real mouse click; then the final states are compared, and for each
// click, which button raised it and its down state at that moment.
TEST_P(SpeedButtonClicks, FollowTheGroupRules)
{
    const ClickCase& c = GetParam();
    Group g(c.group, c.allowAllUp);
    for (int i : c.clicks) QTest::mouseClick(g.buttons[i], Qt::LeftButton);
    EXPECT_EQ(g.downs(), c.downsAfter);
    ASSERT_EQ(g.clicks.size(), c.clicks.size());
    for (size_t k = 0; k < c.clicks.size(); ++k) {
        EXPECT_EQ(g.clicks[k].first, c.clicks[k]);
        EXPECT_EQ(g.clicks[k].second, c.downSeenByHandler[k]) << "click " << k;
    }
}

// Group 0 acts as a plain button. In group 1 a down button stays down and still clicks. With
// all-up in group 3 a second click puts the button up, and its handler already sees it up.
INSTANTIATE_TEST_SUITE_P(
    Groups, SpeedButtonClicks,
    ::testing::Values(ClickCase{"PlainButtonNeverStaysDown", 0, false, {0, 0}, "uuu", {false, false}},
                      ClickCase{"ClickPutsDownAndReleasesTheOther", 1, false, {0, 1}, "uDu", {true, true}},
                      ClickCase{"DownButtonStaysDownAndStillClicks", 1, false, {2, 2}, "uuD", {true, true}},
                      ClickCase{"AllUpLetsTheDownButtonGoUp", 3, true, {1, 1}, "uuu", {true, false}},
                      ClickCase{"AllUpStillExclusive", 3, true, {0, 2, 2, 1}, "uDu", {true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// setDown from code keeps one button down per group but raises no click.
TEST(SpeedButton, DownFromCodeRaisesNoClickAndFollowsTheGroup)
{
    Group g(2, false);
    g.buttons[1]->setDown(true);
    EXPECT_EQ(g.downs(), "uDu");
    g.buttons[2]->setDown(true);
    EXPECT_EQ(g.downs(), "uuD");
    // Without all-up the down button cannot be put up from code either.
    g.buttons[2]->setDown(false);
    EXPECT_EQ(g.downs(), "uuD");
    EXPECT_TRUE(g.clicks.empty());

    // Set on button 0 and read back on button 2.
    g.buttons[0]->setAllowAllUp(true);  // shared by the whole group
    EXPECT_TRUE(g.buttons[2]->allowAllUp());
    g.buttons[2]->setDown(false);
    EXPECT_EQ(g.downs(), "uuu");
}

// Both groups use index 3 but sit on different parents, so a click in one leaves the other
// unchanged.
TEST(SpeedButton, GroupsAreKeptPerParent)
{
    Group a(3, false);
    Group b(3, true);
    QTest::mouseClick(a.buttons[0], Qt::LeftButton);
    QTest::mouseClick(b.buttons[1], Qt::LeftButton);
    EXPECT_EQ(a.downs(), "Duu");
    EXPECT_EQ(b.downs(), "uDu");
}

// A disabled button ignores both a mouse click and click(), and so does one whose parent is
// disabled.
TEST(SpeedButton, DisabledButtonOrReleaseOutsideDoesNotClick)
{
    Group g(1, false);
    g.buttons[0]->setEnabled(false);
    QTest::mouseClick(g.buttons[0], Qt::LeftButton);
    g.buttons[0]->click();
    EXPECT_EQ(g.downs(), "uuu");

    // The parent disabled disables its buttons too.
    g.buttons[0]->setEnabled(true);
    g.parent.setEnabled(false);
    g.buttons[1]->click();
    EXPECT_EQ(g.downs(), "uuu");
    g.parent.setEnabled(true);

    // Pressed on the button, released off it: no click.
    QTest::mousePress(g.buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(g.buttons[1], Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(g.downs(), "uuu");
    EXPECT_TRUE(g.clicks.empty());
}

// A button that is down joins a group that already has a down button and goes up, while the first
// keeps its state; setting group 0 puts a button up.
TEST(SpeedButton, JoiningAGroupWithADownButtonGivesWay)
{
    QWidget parent;
    auto* first = new SpeedButton(&parent);
    first->setGroupIndex(7);
    first->setDown(true);
    auto* second = new SpeedButton(&parent);
    second->setGroupIndex(8);
    second->setDown(true);
    second->setGroupIndex(7);
    EXPECT_TRUE(first->down());
    EXPECT_FALSE(second->down());
    // Leaving every group releases the button.
    first->setGroupIndex(0);
    EXPECT_FALSE(first->down());
}
