// What Plovenix costs while it waits: the real program on a private X server with a tray host,
// measured from /proc over a fixed window in three states: shown with no timer running, shown
// with 50 daily alarms running (loaded from a prepared Timer.dat with Ctrl+L), and hidden in the
// tray with the 50 still running. CPU is the process's time on a CPU over the window, wake-ups
// are the context switches of all its threads per second.
//
// Beside each state, over the very same window, the least a Qt 6 program costs in that state: the
// baseline tray program (baseline_tray --tick) whose status field and tray tip show the time every
// second, shown, and hidden in the tray. Plovenix's display must change every second as well, so
// that floor is what its figures are compared with as much as the fixed goals. Both run at once
// on the same server, so a busy moment of the machine falls on both alike.
//
//     bench_idle_desktop                     the program built beside this benchmark
//     PLOVENIX_BENCH_PROGRAM=/path/Plovenix  another build of it, for a before/after comparison
//     PLOVENIX_BENCH_WINDOW=60               seconds per state (default 30: hidden, both programs use
//                                            a few milliseconds in 10 s, and shorter windows swing
//                                            the ratio by a third)
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "DesktopSession.h"
#include "RestScene.h"

using namespace std::chrono_literals;

namespace {

struct Row {
    const char* state;
    desk::Rates r;
    desk::Rates floor;
    double goalCpu, goalWakeups, goalRatio;
};

}  // namespace

int main()
{
    const char* override = std::getenv("PLOVENIX_BENCH_PROGRAM");
    const std::string program = override ? override : PLOVENIX_PROGRAM;
    const int windowSec = std::getenv("PLOVENIX_BENCH_WINDOW") ? std::atoi(std::getenv("PLOVENIX_BENCH_WINDOW")) : 30;
    const auto window = std::chrono::seconds(windowSec > 0 ? windowSec : 30);

    desk::PrivateDisplay x;
    if (!x.ok()) {
        std::puts("bench_idle_desktop: skipped, no Xvfb");
        return 0;
    }
    desk::ProgramCopy copy(program, "Plovenix");
    rest::prepare(copy);
    const auto env = x.environment(copy.runtime);
    const rest::Place hideAt = rest::hideButton(env);

    desk::WindowWatch watch(x.display());
    if (!watch.ok()) {
        std::printf("bench_idle_desktop: cannot connect to the private X server %s\n", x.display().c_str());
        return 1;
    }
    // The floor, shown, running beside the program for the shown states.
    desk::ProgramCopy base(BASELINE_PROGRAM, "baseline_tray");
    pid_t bp = desk::spawn({base.exe, "--tick"}, x.environment(base.runtime), base.dir.path + "/baseline.log");
    if (!watch.waitMapped("Baseline    Ver.", 30s)) {
        std::puts("bench_idle_desktop: the baseline window did not appear");
        desk::stop(bp);
        return 1;
    }
    pid_t pid = desk::spawn({copy.exe}, env, copy.dir.path + "/program.log");
    const auto shown = watch.waitMapped(rest::MainTitle, 30s);
    if (!shown) {
        std::puts("bench_idle_desktop: the main window did not appear");
        desk::stop(pid);
        desk::stop(bp);
        return 1;
    }
    const xcb_window_t win = shown->first;
    desk::capture({"xdotool", "mousemove", "5", "5"}, env);

    bool ended = false;
    // Both over the same window.
    auto measure = [&](const char* state, double goalCpu, double goalWakeups, double goalRatio) {
        std::this_thread::sleep_for(3s);  // let the last command's work settle
        const desk::Usage a = desk::usage(pid), fa = desk::usage(bp);
        std::this_thread::sleep_for(window);
        const desk::Usage b = desk::usage(pid), fb = desk::usage(bp);
        // A program that ended has no threads left to count: no figure at all, not a zero.
        ended = ended || a.contextSwitches == 0 || b.contextSwitches == 0 || fb.contextSwitches == 0;
        return Row{state, desk::rates(a, b), desk::rates(fa, fb), goalCpu, goalWakeups, goalRatio};
    };
    std::vector<Row> rows;
    rows.push_back(measure("shown, no timer running", 0.05, 8, 1.0));

    const int grown = rest::loadAlarms(watch, win, env, 5s);
    if (grown <= 0) std::puts("warning: the 50 alarms do not seem loaded (the window did not grow)");
    rows.push_back(measure("shown, 50 daily alarms", 0.15, 10, 1.5));

    // The floor hidden in the tray, for the hidden state.
    desk::stop(bp);
    bp = desk::spawn({base.exe, "--tick", "--hidden"}, x.environment(base.runtime), base.dir.path + "/baseline.log");
    if (const auto mapped = watch.waitMapped("Baseline    Ver.", 30s)) watch.waitUnmapped(mapped->first, 5s);
    if (rest::hide(watch, win, hideAt, grown, env, 5s))
        rows.push_back(measure("hidden in tray, 50 alarms", 0.02, 3, 1.25));
    else
        std::puts("warning: could not hide the window (no locate_controls or the click missed)");

    desk::stop(pid);
    desk::stop(bp);
    if (ended) {
        std::puts("bench_idle_desktop: a program ended during the run");
        return 1;
    }

    std::printf("Plovenix waiting on a private X server%s, %lld s per state (%s)\n",
                x.hasTray() ? " with a tray host" : "", static_cast<long long>(window.count()), program.c_str());
    std::printf("%-28s %9s %12s %12s   %-28s %-26s %s\n", "state", "CPU %", "CPU % ticks", "wake-ups/s", "goal",
                "floor (CPU %, wake-ups/s)", "ratio to the floor (goal)");
    for (const Row& r : rows) {
        std::printf("%-28s %9.3f %12.2f %12.1f   <= %.2f %% and <= %2.0f/s %-7s", r.state, r.r.cpuPercent,
                    r.r.cpuPercentTicks, r.r.wakeupsPerSecond, r.goalCpu, r.goalWakeups,
                    r.r.cpuPercent <= r.goalCpu && r.r.wakeupsPerSecond <= r.goalWakeups ? "met" : "NOT MET");
        if (r.floor.cpuPercent > 0) {
            const double ratio = r.r.cpuPercent / r.floor.cpuPercent;
            std::printf("   %.3f %%, %4.1f/s           %.2fx (<= %.2fx %s)\n", r.floor.cpuPercent,
                        r.floor.wakeupsPerSecond, ratio, r.goalRatio, ratio <= r.goalRatio ? "met" : "NOT MET");
        } else {
            std::puts("   (no figure)");
        }
    }
    return 0;
}
