#pragma once
// The scene the at-rest benchmarks share: the real program on a private X server with 50 daily
// alarms running (loaded from a prepared Timer.dat with Ctrl+L), shown, and then hidden in the
// tray by a click on its hide button.
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "DesktopSession.h"

namespace rest {

inline constexpr const char* MainTitle = "Plovenix    Ver.";
inline constexpr int Alarms = 50;

// Writes Timer.dat (50 daily alarms, running, due one to two hours from now: none goes off during
// a run) and a settings file that puts the window at a known place, with no time signal.
void prepare(const desk::ProgramCopy& copy);

// Where the hide button is in a window made on this server (x < 0 when it cannot be told).
struct Place {
    int x = -1;
    int y = -1;
};
Place hideButton(const std::vector<std::string>& env);

// Presses Ctrl+L in the shown window and waits until the tab rows made it taller; returns by
// how much (0 when it did not grow in `patience`).
int loadAlarms(desk::WindowWatch& watch, xcb_window_t win, const std::vector<std::string>& env,
               std::chrono::milliseconds patience);

// Clicks the hide button (moved down by `grown`) and waits until the window is unmapped.
bool hide(desk::WindowWatch& watch, xcb_window_t win, Place button, int grown, const std::vector<std::string>& env,
          std::chrono::milliseconds patience);

}  // namespace rest
