// Two monitors of different heights side by side: a 1920 x 1080 one and, to its right, a 1024 x 768
// one. With 120 timers the window takes the height of the monitor it is on: moved onto the shorter
// one it shrinks to it, its status bar and alarm-stop button shown whole there; moved back it
// grows again. What counts is the monitor's own picture.
#include <QGuiApplication>
#include <QScreen>

#include "MainWindowFixture.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"

namespace {

QScreen* screenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

}  // namespace

class TwoMonitorsTest : public MainWindowTest {
public:
    // Moves the window as the window manager would and lets it come to rest.
    void moveAndRest(QPoint to)
    {
        w().move(to);
        QTest::qWait(TF_Timer::ScreenFitDelayMs + 200);
        QCoreApplication::processEvents();
    }

    // The control as the monitor shows it: wholly inside the monitor, the same pixels as the window
    // draws there, more than a plain background.
    void expectShownWhole(QScreen* monitor, QWidget* control, const char* name)
    {
        SCOPED_TRACE(name);
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        const QRect area = monitor->availableGeometry();
        ASSERT_TRUE(area.contains(onScreen)) << onScreen.y() << "+" << onScreen.height() << " on " << area.height();
        // The monitor's own area of the desktop, all windows composed there.
        const QRect g = monitor->geometry();
        const QImage picture =
            monitor->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), g.size());
        const QImage own = w().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inPicture = onScreen.translated(-monitor->geometry().topLeft());
        const QRect inWindow(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        EXPECT_EQ(picture.copy(inPicture), own.copy(inWindow));
    }
};

TEST_F(TwoMonitorsTest, TheWindowTakesTheHeightOfItsOwnMonitor)
{
    QScreen* tall = screenNamed("tall");
    QScreen* shorter = screenNamed("short");
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(shorter, nullptr);
    w().move(100, 20);
    showWindow();
    while (count() < 120) appendTimer();
    w().FixHeight();
    QCoreApplication::processEvents();
    const int onTall = w().frameGeometry().height();
    ASSERT_GT(onTall, shorter->availableGeometry().height())
        << "120 timers make a window taller than the short monitor";
    EXPECT_TRUE(tall->availableGeometry().contains(w().frameGeometry()));

    moveAndRest(QPoint(1920 + 50, 20));
    EXPECT_TRUE(shorter->availableGeometry().contains(w().frameGeometry()))
        << w().frameGeometry().x() << "," << w().frameGeometry().y() << " " << w().frameGeometry().width() << "x"
        << w().frameGeometry().height() << " rows " << w().TabControl1->shownRows() << " of "
        << w().TabControl1->rowCount();
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_GT(w().TabControl1->rowCount(), w().TabControl1->shownRows());
    expectShownWhole(shorter, w().StatusBar1, "StatusBar1");
    expectShownWhole(shorter, w().SpB_Stop, "SpB_Stop");

    moveAndRest(QPoint(100, 20));
    EXPECT_EQ(w().frameGeometry().height(), onTall);
    expectShownWhole(tall, w().StatusBar1, "StatusBar1 back on the tall monitor");
}
