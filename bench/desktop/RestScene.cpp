/*
 * Builds the scene for the at-rest benchmarks, called in order. prepare writes the alarm and
 * settings files into the program's folder before the program starts. hideButton gets the hide
 * button's place from the command named by LOCATE_CONTROLS, when built with it. loadAlarms presses
 * Ctrl+L and measures how much taller the window grew. hide clicks the button, moved down by that
 * growth, and waits for the window to be unmapped.
 */
#include "RestScene.h"

#include <time.h>

#include <sstream>
#include <thread>

#include "timer/TimerL.h"

namespace rest {

using namespace std::chrono_literals;

void prepare(const desk::ProgramCopy& copy)
{
    const time_t now = ::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    const long secondOfDay = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    std::string text;
    for (int i = 0; i < Alarms; ++i) {
        timer::TTimerRec rec;
        rec.Mezamasi = true;
        rec.Kurikaesi = true;
        // One hour plus i minutes ahead, rounded down to a whole minute and wrapped at midnight.
        // At 10:08:30 (36510 s), i = 0 gives 40080 (11:08:00) and i = 49 gives 43020 (11:57:00).
        rec.SetTime = (secondOfDay + 3600 + 60L * i) / 60 * 60 % 86400;
        rec.TimerState = 1;
        rec.AlarmType = 2;
        rec.AlarmTime = 30;
        text += timer::EncodeTimerLine(rec) + "\r\n";
    }
    copy.writeFile("Timer.dat", text);
    copy.writeFile("Plovenix.ini", "[Form]\r\nLeft=200\r\nTop=100\r\nLanguage=0\r\n[Tab]\r\nButton=0\r\nWidth=0\r\n");
}

Place hideButton(const std::vector<std::string>& env)
{
    Place p;
#ifdef LOCATE_CONTROLS
    desk::TempDir scratch("plovenix-bench-locate");
    std::istringstream places(desk::capture({LOCATE_CONTROLS, scratch.path, "SpB_Min"}, env));
    std::string name;
    // Reads a name, then x and y. If the command prints nothing, the reads fail and p stays at -1,
    // so hide will not click.
    places >> name >> p.x >> p.y;
#else
    (void)env;
#endif
    return p;
}

int loadAlarms(desk::WindowWatch& watch, xcb_window_t win, const std::vector<std::string>& env,
               std::chrono::milliseconds patience)
{
    const int before = watch.height(win);
    // --sync waits until the window has focus, so the key press reaches this window.
    desk::capture({"xdotool", "windowfocus", "--sync", std::to_string(win)}, env);
    desk::capture({"xdotool", "key", "--clearmodifiers", "ctrl+l"}, env);
    const auto until = desk::Clock::now() + patience;
    // Checks the height every 100 ms until `patience` runs out.
    while (desk::Clock::now() < until) {
        std::this_thread::sleep_for(100ms);
        if (const int h = watch.height(win); h > before) return h - before;
    }
    return 0;
}

bool hide(desk::WindowWatch& watch, xcb_window_t win, Place button, int grown, const std::vector<std::string>& env,
          std::chrono::milliseconds patience)
{
    // When the button's place is unknown, nothing is clicked. The final move to (5, 5) takes the
    // pointer off the window after the click.
    if (button.x < 0) return false;
    // The new tab rows pushed the timer panel, and the hide button on it, down by as much.
    desk::capture({"xdotool", "mousemove", "--window", std::to_string(win), std::to_string(button.x),
                   std::to_string(button.y + grown), "click", "1", "mousemove", "5", "5"},
                  env);
    // True only when an unmap or destroy of `win` arrives within `patience`.
    return watch.waitUnmapped(win, patience);
}

}  // namespace rest
