// The timer panel stays 410 pixels high: the window grows and shrinks with the tab rows, and a
// height dragged by the user springs back.
#include "MainWindowFixture.h"
#include "platform/qt/controls/Panels.h"

namespace {

// Adds timers until the tabs wrap into one more row than now.
int addTimersUntilRowsGrow(MainWindowTest& t, TF_Timer& w)
{
    const int rows = w.TabControl1->rowCount();
    int added = 0;
    while (w.TabControl1->rowCount() == rows) {
        t.appendTimer();
        ++added;
    }
    return added;
}

}  // namespace

using WindowHeightTest = MainWindowTest;

TEST_F(WindowHeightTest, PanelIs410HighFromTheStart)
{
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    showWindow();
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_GE(w().width(), TF_Timer::DesignedWidth);
    EXPECT_EQ(w().TabControl1->rowCount(), 1);
}

TEST_F(WindowHeightTest, WindowGrowsByOneTabRowAndShrinksBack)
{
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) showWindow();
        const int height = w().height();
        const int added = addTimersUntilRowsGrow(*this, w());
        w().FixHeight();
        EXPECT_EQ(w().TabControl1->rowCount(), 2);
        EXPECT_EQ(w().height(), height + w().TabControl1->tabHeight());
        EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
        EXPECT_TRUE(w().ResizeGuard);
        QCoreApplication::processEvents();

        for (int i = 0; i < added; ++i) removeLastTimer();
        w().FixHeight();
        EXPECT_EQ(w().TabControl1->rowCount(), 1);
        EXPECT_EQ(w().height(), height);
        EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
        QCoreApplication::processEvents();
    }
}

TEST_F(WindowHeightTest, ThreeRowsAndTabsDrawnAsButtons)
{
    showWindow();
    addTimersUntilRowsGrow(*this, w());
    addTimersUntilRowsGrow(*this, w());
    w().FixHeight();
    EXPECT_EQ(w().TabControl1->rowCount(), 3);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);

    w().TabControl1->setTabStyle(platform::TabControl::Style::Buttons);
    w().FixHeight();
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);

    // A fixed tab width wide enough for two tabs a row.
    w().TabControl1->setTabWidth(w().TabControl1->width() / 2 - 10);
    w().FixHeight();
    EXPECT_EQ(w().TabControl1->rowCount(), (w().TimerList->TimerL.Count() + 1) / 2);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
}

TEST_F(WindowHeightTest, FixHeightWithNothingToFixKeepsTheGuard)
{
    w().ResizeGuard = false;
    const int height = w().height();
    w().FixHeight();
    EXPECT_EQ(w().height(), height);
    EXPECT_FALSE(w().ResizeGuard);
}

TEST_F(WindowHeightTest, DraggedHeightSpringsBackAtTheNextNotification)
{
    showWindow();
    const int height = w().height();

    // The guard swallows exactly one notification: that drag stands until the next one.
    w().ResizeGuard = true;
    w().resize(w().width(), height + 60);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w().ResizeGuard);
    EXPECT_EQ(w().height(), height + 60);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight + 60);

    w().resize(w().width(), height + 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(w().height(), height);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);

    // Shorter, too; the width stays as the user made it.
    w().resize(w().width() + 100, height - 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(w().height(), height);
    EXPECT_EQ(w().width(), TF_Timer::DesignedWidth + 100);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_EQ(w().Panel_Gamen->width(), w().TabControl1->displayRect().width());
}

TEST_F(WindowHeightTest, NarrowerWindowWrapsTheTabsAndKeepsThePanel)
{
    showWindow();
    // Enough tabs for one row at a wide window, two at the narrowest.
    w().resize(1400, w().height());
    QCoreApplication::processEvents();
    while (w().TabControl1->width() - w().TabControl1->tabRect(w().TabControl1->count() - 1).right() > 300)
        appendTimer();
    w().FixHeight();
    QCoreApplication::processEvents();
    ASSERT_EQ(w().TabControl1->rowCount(), 1);
    const int oneRow = w().height();

    w().resize(TF_Timer::DesignedWidth, oneRow);
    QCoreApplication::processEvents();
    EXPECT_GE(w().TabControl1->rowCount(), 2);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_EQ(w().height(), oneRow + (w().TabControl1->rowCount() - 1) * w().TabControl1->tabHeight());
}
