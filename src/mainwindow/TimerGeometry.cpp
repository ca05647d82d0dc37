// The main window's layout and the rule that keeps the timer panel 410 pixels high
// whatever the number of tab rows: the window's height follows the tabs, its width is free.
#include <QMenuBar>

#include "mainwindow/Timer.h"
#include "platform/qt/Panels.h"
#include "platform/qt/StatusBar.h"
#include "platform/qt/TabControl.h"

namespace {
constexpr int StripHeight = 9;  // under the menu, holding a 2-pixel line
constexpr int StatusBarHeight = 20;
constexpr int PageStripHeight = 2;  // the lowered strip between the tabs and Panel_Gamen
}  // namespace

void TF_Timer::layoutWindow()
{
    const int w = width();
    const int h = height();
    const int menuHeight = MainMenu1->isNativeMenuBar() ? 0 : MainMenu1->heightForWidth(w);
    MainMenu1->setGeometry(0, 0, w, menuHeight);
    Panel1->setGeometry(0, menuHeight, w, StripHeight);
    Bevel1->setGeometry(0, 0, w, 2);
    const int tabTop = menuHeight + StripHeight;
    StatusBar1->setGeometry(0, h - StatusBarHeight, w, StatusBarHeight);
    TabControl1->setGeometry(0, tabTop, w, std::max(0, h - StatusBarHeight - tabTop));
    layoutTabPage();
}

void TF_Timer::layoutTabPage()
{
    const QRect d = TabControl1->displayRect();
    Bevel5->setGeometry(d.x(), d.y(), d.width(), PageStripHeight);
    Panel_Gamen->setGeometry(d.x(), d.y() + PageStripHeight, d.width(), std::max(0, d.height() - PageStripHeight));
}

int TF_Timer::heightForPanel() const { return height() + (PanelGamenHeight - Panel_Gamen->height()); }

void TF_Timer::FixHeight()
{
    layoutWindow();
    if (Panel_Gamen->height() == PanelGamenHeight) return;
    resize(width(), heightForPanel());
    // A hidden window gets its resize notification only when shown: lay it out now.
    layoutWindow();
    ResizeGuard = true;
}

void TF_Timer::FormResize()
{
    if (ResizeGuard) {
        ResizeGuard = false;
        return;
    }
    if (Panel_Gamen->height() != PanelGamenHeight) {
        resize(width(), heightForPanel());
        layoutWindow();
    }
}
