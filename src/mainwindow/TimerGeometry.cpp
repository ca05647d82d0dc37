// The main window's layout and the rule that keeps the timer panel 410 pixels high
// whatever the number of tab rows: the window's height follows the tabs, its width is free.
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "mainwindow/Timer.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"

namespace {
constexpr int StripHeight = 9;  // under the menu, holding a 2-pixel line
constexpr int StatusBarHeight = 20;
constexpr int PageStripHeight = 2;  // the lowered strip between the tabs and Panel_Gamen
// The window manager's caption and borders before the window has been shown once and its frame is
// known; a little more than the usual desktops take.
constexpr int UnknownFrameHeight = 40;
constexpr int CaptionStripHeight = 30;  // the top of the window, where it is taken hold of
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

int TF_Timer::frameExtraHeight() const
{
    if (const QWindow* handle = windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (m.top() + m.bottom() > 0) return m.top() + m.bottom();
    }
    // No frame at all where no window manager can draw one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return 0;
    return isVisible() ? 0 : UnknownFrameHeight;
}

void TF_Timer::fitTabRows()
{
    // Never taller than the screen: the tab area shows as many rows as fit there and scrolls the
    // others; with rows that fit nothing changes.
    const QScreen* where = screen();
    if (where == nullptr) return;
    const int room = where->availableGeometry().height() - frameExtraHeight();
    const int pitch = TabControl1->rowPitch();
    const int withoutRows = heightForPanel() - TabControl1->shownRows() * pitch;
    const int fit = std::max(1, (room - withoutRows) / pitch);
    const int limit = TabControl1->rowCount() > fit ? fit : 0;
    if (TabControl1->maxRows() != limit) {
        TabControl1->setMaxRows(limit);
        layoutWindow();
    }
}

void TF_Timer::KeepOnScreen()
{
    // A place saved on a monitor that is gone (or a hand-edited one) would open the window where it
    // cannot be seen or reached. The window counts as on a screen while at least half of its caption
    // strip, where the user takes hold of it, lies on one; otherwise it goes to the primary screen's
    // top-left corner, as "画面を左上へ移動" would put it.
    const QRect strip(pos(), QSize(width(), CaptionStripHeight));
    const qint64 area = qint64(strip.width()) * strip.height();
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect on = strip.intersected(s->availableGeometry());
        if (!on.isEmpty() && qint64(on.width()) * on.height() * 2 >= area) return;
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) move(primary->availableGeometry().topLeft());
}

void TF_Timer::FixHeight()
{
    layoutWindow();
    fitTabRows();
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
    fitTabRows();
    if (Panel_Gamen->height() != PanelGamenHeight) {
        resize(width(), heightForPanel());
        layoutWindow();
    }
}
