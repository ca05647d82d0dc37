// The main window's layout and the rule that keeps the timer panel 410 pixels high
// whatever the number of tab rows: the window's height follows the tabs, its width is free.
#include <algorithm>

#include <QGuiApplication>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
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
// The side borders, likewise.
constexpr int UnknownFrameWidth = 8;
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

QRect TF_Timer::frameEstimate() const
{
    if (isVisible()) return frameGeometry();
    // Not shown: pos() is where the frame's corner goes; the frame itself is not known yet.
    return QRect(pos(), QSize(width() + UnknownFrameWidth, height() + std::max(frameExtraHeight(), UnknownFrameWidth)));
}

QScreen* TF_Timer::ownScreen() const
{
    // The monitor holding most of the window, by the window's place as it is now: the toolkit's own
    // idea of the window's screen follows a move only once the window system has told it.
    const QRect frame = frameEstimate();
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect on = frame.intersected(s->geometry());
        const qint64 area = on.isEmpty() ? 0 : qint64(on.width()) * on.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best != nullptr ? best : screen();
}

void TF_Timer::fitTabRows()
{
    // Never reaching below the window's own monitor: the tab area shows as many rows as fit between
    // the window's top and the monitor's lower edge, so the status bar and the alarm-stop button stay
    // in sight, and scrolls the others; with rows that fit nothing changes. The window is not moved.
    const QScreen* where = ownScreen();
    if (where == nullptr) return;
    const QRect avail = where->availableGeometry();
    const int top = std::clamp(frameEstimate().top(), avail.top(), avail.bottom());
    const int room = avail.bottom() + 1 - top - frameExtraHeight();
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
    // A place saved on a monitor that is gone, a hand-edited one, or monitors that changed under
    // the window could leave it where it cannot be seen or reached. While at least half of the
    // window lies on one screen it stays where the user put it; otherwise it moves onto the screen
    // it overlaps most, wholly inside it, or, overlapping none, to the primary screen's top-left
    // corner, as "画面を左上へ移動" would put it.
    const QRect frame = frameEstimate();
    const qint64 area = qint64(frame.width()) * frame.height();
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect on = frame.intersected(s->availableGeometry());
        const qint64 onArea = on.isEmpty() ? 0 : qint64(on.width()) * on.height();
        if (onArea > bestArea) {
            best = s;
            bestArea = onArea;
        }
    }
    if (bestArea * 2 >= area && area > 0) return;
    if (best == nullptr) {
        if (const QScreen* primary = QGuiApplication::primaryScreen()) move(primary->availableGeometry().topLeft());
        return;
    }
    // The least move that shows it whole; a window larger than the screen keeps its top-left corner
    // on it, where its caption strip is taken hold of.
    const QRect room = best->availableGeometry();
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    move(x, y);
}

void TF_Timer::connectScreens()
{
    // Settles once the window or the monitors have stopped changing: a window dragged across a
    // monitor's edge is fitted once, when it rests.
    ScreenFit = new QTimer(this);
    ScreenFit->setSingleShot(true);
    ScreenFit->setInterval(ScreenFitDelayMs);
    connect(ScreenFit, &QTimer::timeout, this, &TF_Timer::FitToScreen);
    const auto watch = [this](QScreen* s) {
        connect(s, &QScreen::availableGeometryChanged, this, &TF_Timer::ScreensChanged);
        connect(s, &QScreen::geometryChanged, this, &TF_Timer::ScreensChanged);
    };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* s) {
        watch(s);
        ScreensChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &TF_Timer::ScreensChanged);
}

void TF_Timer::ScreensChanged()
{
    ScreensWereChanged = true;
    ScreenFit->start();
}

void TF_Timer::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (ScreenFit != nullptr && isVisible()) ScreenFit->start();
}

void TF_Timer::FitToScreen()
{
    // A hidden window is fitted when it is shown again (FixHeight runs with every change of rows).
    if (isHidden() || isMinimized()) return;
    // A monitor gone or shrunk may leave the window mostly off every screen; a move by the user
    // is the user's choice and stays as it is.
    if (ScreensWereChanged) KeepOnScreen();
    ScreensWereChanged = false;
    // The tab rows by the height of the monitor the window is on now.
    FixHeight();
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
