// A 1024 x 600 screen: the window never grows past it (the tab rows scroll instead), and a place
// saved on a monitor that is gone opens on this one. What counts is what the screen shows: the
// screen's own picture must hold the status bar, the alarm-stop button and the selected tab.
#include <QGuiApplication>
#include <QScreen>
#include <fstream>
#include <optional>

#include "MainWindowFixture.h"
#include "files/Settings.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/StatusBar.h"

namespace {

// The screen as it is shown, all windows composed at their places.
QImage screenPicture()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// How many different colours an area holds: a caption or a bar drawn there has more than a few.
int colours(const QImage& img, const QRect& area)
{
    QSet<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) seen.insert(img.pixel(x, y));
    return static_cast<int>(seen.size());
}

}  // namespace

class SmallScreenTest : public MainWindowTest {
public:
    void reopenWith(const std::string& ini)
    {
        window.reset();
        std::ofstream(files::SettingsFileName(), std::ios::binary) << ini;
        window = std::make_unique<TF_Timer>();
    }
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The control as the screen shows it: fully inside the screen and the same pixels as the
    // window draws there, with more than a plain background.
    void expectShownWhole(QWidget* control, const char* name)
    {
        SCOPED_TRACE(name);
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        ASSERT_TRUE(screenArea().contains(onScreen))
            << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
        const QImage screen = screenPicture();
        const QImage own = w().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inWindow(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        EXPECT_EQ(screen.copy(onScreen), own.copy(inWindow));
        EXPECT_GT(colours(screen, onScreen), 4);
    }
};

TEST_F(SmallScreenTest, TheScreenIs1024By600)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
}

TEST_F(SmallScreenTest, FortyTimersFitTheScreenAndTheRowsScroll)
{
    showWindow();
    const int oneRowHeight = w().height();
    while (count() < 40) click("SpB_TimerAdd");
    QCoreApplication::processEvents();
    auto* tabs = w().TabControl1;
    ASSERT_GT(tabs->rowCount(), tabs->shownRows()) << "40 timers need more rows than fit";
    EXPECT_GT(w().height(), oneRowHeight);
    EXPECT_TRUE(screenArea().contains(w().frameGeometry()));
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);

    expectShownWhole(w().StatusBar1, "StatusBar1");
    expectShownWhole(w().SpB_Stop, "SpB_Stop");

    // The selected tab is in sight wherever it is, also when a time-up selects it.
    for (int index : {39, 0, 20}) {
        SCOPED_TRACE(index);
        tabs->selectByUser(index);
        QCoreApplication::processEvents();
        const QRect r = tabs->tabRect(index);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_GE(r.top(), 0);
        EXPECT_LE(r.bottom(), tabs->displayRect().top());
        const QRect onScreen(tabs->mapToGlobal(r.topLeft()), r.size());
        EXPECT_TRUE(screenArea().contains(onScreen));
        EXPECT_GT(colours(screenPicture(), onScreen), 4);
    }
    // The wheel scrolls the rows; the selection stays.
    tabs->selectByUser(0);
    const int first = tabs->firstShownRow();
    tabs->scrollRows(+1);
    EXPECT_EQ(tabs->firstShownRow(), first + 1);
    EXPECT_EQ(tabs->tabIndex(), 0);
    EXPECT_TRUE(tabs->tabRect(0).isEmpty()) << "row 0 is out of sight";
    // A time-up of the selected tab while its row is out of sight brings it into sight.
    timer::TTimerRec rec;
    rec.TimerState = 1;
    rec.StartTime = timer::NowSec();
    rec.Duration = 1;
    rec.Remaining = 1;
    rec.AlarmTime = 10;
    setRecord(0, rec);
    clock.advance(1);
    w().Timer1Timer();
    ASSERT_EQ(record(0).TimerState, 3);
    EXPECT_EQ(tabs->tabIndex(), 0);
    EXPECT_FALSE(tabs->tabRect(0).isEmpty());
    w().SpB_StopClick();

    // Back to few timers: every row shows again and nothing scrolls.
    while (count() > 3) click("SpB_TimerDelete");
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->maxRows(), 0);
    EXPECT_EQ(tabs->rowCount(), tabs->shownRows());
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
}

TEST_F(SmallScreenTest, APlaceMostlyOffTheScreenOpensWhollyOnIt)
{
    // kept: at least half of the window is on the screen. Otherwise it comes up wholly on the
    // screen, as near its place as that allows (at, when given), or, off every screen, at the
    // screen's top-left corner.
    struct Case {
        int left, top;
        bool kept;
        std::optional<QPoint> at;
    } cases[] = {
        {1700, 900, false, QPoint(0, 0)},
        {-2000, 100, false, QPoint(0, 0)},
        {1000, 10, false, {}},
        {100, 570, false, {}},  // 6 % of the window on the screen, the stop button off it
        {800, 100, false, {}},
        {200, 40, true, {}},
        {300, 80, true, {}},
        {500, 30, true, {}},  // its right part off the screen, most of it on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        reopenWith("[Form]\r\nLeft=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) + "\r\n");
        showWindow();
        if (c.kept) {
            EXPECT_EQ(w().pos(), QPoint(c.left, c.top));
        } else {
            EXPECT_TRUE(screenArea().contains(w().frameGeometry()))
                << w().frameGeometry().x() << "," << w().frameGeometry().y();
            if (c.at) {
                EXPECT_EQ(w().pos(), *c.at);
            } else {
                // The least move: a side of the window that was on the screen stays where it was.
                if (c.left >= 0 && c.left < 1024 - w().frameGeometry().width()) {
                    EXPECT_EQ(w().pos().x(), c.left);
                }
                if (c.top >= 0 && c.top < 600 - w().frameGeometry().height()) {
                    EXPECT_EQ(w().pos().y(), c.top);
                }
            }
            expectShownWhole(w().StatusBar1, "StatusBar1");
        }
        expectShownWhole(w().SpB_Stop, "SpB_Stop");
    }
}
