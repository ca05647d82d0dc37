// What Plovenix costs while it waits: the real program on a private X server with a tray host,
// measured from /proc over a fixed window in three states: shown with no timer running, shown
// with 50 daily alarms running (loaded from a prepared Timer.dat with Ctrl+L), and hidden in the
// tray with the 50 still running. CPU is the process's time on a CPU over the window, wake-ups
// are the context switches of all its threads per second.
//
// Beside each state, in the same run, the least a Qt 6 program costs in that state: the baseline
// tray program (baseline_tray --tick) whose status field and tray tip show the time every second,
// shown, and hidden in the tray. Plovenix's display must change every second as well, so that
// floor is what its figures are compared with as much as the fixed goals.
//
//     bench_idle_desktop                     the program built beside this benchmark
//     PLOVENIX_BENCH_PROGRAM=/path/Plovenix  another build of it, for a before/after comparison
//     PLOVENIX_BENCH_WINDOW=30               seconds per state (default 10)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "DesktopSession.h"
#include "timer/TimerL.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* MainTitle = "Plovenix    Ver.";
constexpr int Alarms = 50;

// 50 daily alarms, running, due one to two hours from now: none goes off during the run.
std::string timerFile()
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
        rec.SetTime = (secondOfDay + 3600 + 60L * i) / 60 * 60 % 86400;
        rec.TimerState = 1;
        rec.AlarmType = 2;
        rec.AlarmTime = 30;
        text += timer::EncodeTimerLine(rec) + "\r\n";
    }
    return text;
}

struct Row {
    const char* state;
    desk::Rates r;
    double goalCpu, goalWakeups;
    bool hidden;
};

}  // namespace

int main()
{
    const char* override = std::getenv("PLOVENIX_BENCH_PROGRAM");
    const std::string program = override ? override : PLOVENIX_PROGRAM;
    const int windowSec = std::getenv("PLOVENIX_BENCH_WINDOW") ? std::atoi(std::getenv("PLOVENIX_BENCH_WINDOW")) : 10;
    const auto window = std::chrono::seconds(windowSec > 0 ? windowSec : 10);

    desk::PrivateDisplay x;
    if (!x.ok()) {
        std::puts("bench_idle_desktop: skipped, no Xvfb");
        return 0;
    }
    desk::ProgramCopy copy(program, "Plovenix");
    copy.writeFile("Timer.dat", timerFile());
    // The window at a known place, the pointer is kept off it; no time signal.
    copy.writeFile("Plovenix.ini", "[Form]\r\nLeft=200\r\nTop=100\r\nLanguage=0\r\n[Tab]\r\nButton=0\r\nWidth=0\r\n");
    const auto env = x.environment(copy.runtime);

    // Where the hide button is, from a window made on this server.
    int hideX = -1, hideY = -1;
#ifdef LOCATE_CONTROLS
    desk::TempDir scratch("plovenix-bench-locate");
    std::istringstream places(desk::capture({LOCATE_CONTROLS, scratch.path, "SpB_Min"}, env));
    std::string name;
    places >> name >> hideX >> hideY;
#endif

    desk::WindowWatch watch(x.display());
    if (!watch.ok()) {
        std::printf("bench_idle_desktop: cannot connect to the private X server %s\n", x.display().c_str());
        return 1;
    }
    pid_t pid = desk::spawn({copy.exe}, env, copy.dir.path + "/program.log");
    const auto shown = watch.waitMapped(MainTitle, 30s);
    if (!shown) {
        std::puts("bench_idle_desktop: the main window did not appear");
        desk::stop(pid);
        return 1;
    }
    const xcb_window_t win = shown->first;
    desk::capture({"xdotool", "mousemove", "5", "5"}, env);

    bool ended = false;
    auto over = [&](pid_t who) {
        std::this_thread::sleep_for(3s);  // let the last command's work settle
        const desk::Usage a = desk::usage(who);
        std::this_thread::sleep_for(window);
        const desk::Usage b = desk::usage(who);
        // A program that ended has no threads left to count: no figure at all, not a zero.
        ended = ended || a.contextSwitches == 0 || b.contextSwitches == 0;
        return desk::rates(a, b);
    };
    auto measure = [&](const char* state, double goalCpu, double goalWakeups, bool inTray = false) {
        return Row{state, over(pid), goalCpu, goalWakeups, inTray};
    };
    std::vector<Row> rows;
    rows.push_back(measure("shown, no timer running", 0.05, 8));

    // Ctrl+L loads Timer.dat; the tab rows make the window taller.
    const int before = watch.height(win);
    desk::capture({"xdotool", "windowfocus", "--sync", std::to_string(win)}, env);
    desk::capture({"xdotool", "key", "--clearmodifiers", "ctrl+l"}, env);
    bool loaded = false;
    for (int i = 0; i < 50 && !loaded; ++i) {
        std::this_thread::sleep_for(100ms);
        loaded = watch.height(win) > before;
    }
    if (!loaded) std::puts("warning: the 50 alarms do not seem loaded (the window did not grow)");
    // The new tab rows pushed the timer panel, and the hide button on it, down by as much.
    hideY += watch.height(win) - before;
    rows.push_back(measure("shown, 50 daily alarms", 0.15, 10));

    bool hidden = false;
    if (hideX >= 0) {
        desk::capture({"xdotool", "mousemove", "--window", std::to_string(win), std::to_string(hideX),
                       std::to_string(hideY), "click", "1", "mousemove", "5", "5"},
                      env);
        hidden = watch.waitUnmapped(win, 5s);
    }
    if (hidden)
        rows.push_back(measure("hidden in tray, 50 alarms", 0.02, 3, true));
    else
        std::puts("warning: could not hide the window (no locate_controls or the click missed)");

    desk::stop(pid);
    if (ended) {
        std::puts("bench_idle_desktop: the program ended during the run");
        return 1;
    }

    // The floors: the baseline ticking every second, shown and then hidden, on the same server.
    desk::ProgramCopy base(BASELINE_PROGRAM, "baseline_tray");
    auto floorOf = [&](bool inTray) -> std::optional<desk::Rates> {
        std::vector<std::string> args{base.exe, "--tick"};
        if (inTray) args.push_back("--hidden");
        pid_t bp = desk::spawn(args, x.environment(base.runtime), base.dir.path + "/baseline.log");
        const auto mapped = watch.waitMapped("Baseline    Ver.", 30s);
        if (mapped && inTray) watch.waitUnmapped(mapped->first, 5s);
        std::optional<desk::Rates> r;
        if (mapped) r = over(bp);
        desk::stop(bp);
        return r;
    };
    const auto floorShown = floorOf(false);
    const auto floorHidden = floorOf(true);

    std::printf("Plovenix waiting on a private X server%s, %lld s per state (%s)\n",
                x.hasTray() ? " with a tray host" : "", static_cast<long long>(window.count()), program.c_str());
    std::printf("%-28s %9s %12s %12s   %-28s %s\n", "state", "CPU %", "CPU % ticks", "wake-ups/s", "goal",
                "floor: baseline ticking (CPU %, wake-ups/s, Plovenix/floor)");
    for (const Row& r : rows) {
        std::printf("%-28s %9.3f %12.2f %12.1f   <= %.2f %% and <= %2.0f/s %-7s", r.state, r.r.cpuPercent,
                    r.r.cpuPercentTicks, r.r.wakeupsPerSecond, r.goalCpu, r.goalWakeups,
                    r.r.cpuPercent <= r.goalCpu && r.r.wakeupsPerSecond <= r.goalWakeups ? "met" : "NOT MET");
        const auto& floor = r.hidden ? floorHidden : floorShown;
        if (floor && floor->cpuPercent > 0)
            std::printf("   %.3f %%, %.1f/s, %.2fx\n", floor->cpuPercent, floor->wakeupsPerSecond,
                        r.r.cpuPercent / floor->cpuPercent);
        else
            std::puts("   (no figure)");
    }
    return 0;
}
