// Time-up handling and the forced display: the window comes to the front and stays above the
// others until the user presses the alarm-stop button.
#include <QApplication>
#include <QPalette>

#include "mainwindow/Timer.h"
#include "platform/qt/SpeedButton.h"

void TF_Timer::StayOnTop()
{
    // Bring the window back from a minimised or hidden (tray) state first.
    if (isMinimized() || isHidden()) {
        HiddenFlag = false;
        showNormal();
    }
    // Changing the window flags hides a shown window, so it is shown again afterwards.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    }
    raise();
    activateWindow();
    update();
    StayOnTopFlag = true;
    SpB_Stop->setFontColor(Qt::red);
    SpB_Stop->setFontBold(true);
}

void TF_Timer::EndStayOnTop()
{
    if (windowFlags() & Qt::WindowStaysOnTopHint) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        // Only a window that was on screen is shown again: a hidden (tray) window stays hidden.
        if (wasVisible) show();
    }
    StayOnTopFlag = false;
    SpB_Stop->setFontColor(palette().color(QPalette::WindowText));
    SpB_Stop->setFontBold(false);
}

void TF_Timer::SpB_StopClick()
{
    EndStayOnTop();
}
