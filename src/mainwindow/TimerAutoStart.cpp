// "ログイン時に起動" in the "設定" menu: the program starts when the user logs in.
#include "mainwindow/Timer.h"
#include "platform/Autostart.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/desktop/WindowTimer.h"

void TF_Timer::MM_AutoStartClick(bool checked)
{
    try {
        platform::setAutostart(checked);
    } catch (const std::exception& e) {
        // The seconds go on being processed while the box is open.
        if (auto* app = platform::Application::instance())
            app->showError(QString::fromUtf8(e.what()));
        else
            qWarning("%s", e.what());
    }
    ShowAutoStartMark();
}

void TF_Timer::ShowAutoStartMark() { MM_AutoStart->setChecked(platform::autostartEnabled()); }
