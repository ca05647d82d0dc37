#pragma once
// What the desktop benchmarks share: a private X server with a tray host, private runtime and
// program folders, child processes, the X events that tell when a window is mapped, and the
// process accounting of /proc.
#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desk {

using Clock = std::chrono::steady_clock;

// Starts a child with `env` as its whole environment; its output goes to `log` (or nowhere).
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log = {});
// Ends a child (SIGTERM, then SIGKILL after a moment) and reaps it.
void stop(pid_t& pid);
// Runs a command to its end and returns what it printed; env as for spawn.
std::string capture(const std::vector<std::string>& args, const std::vector<std::string>& env);

// A folder removed with everything in it at the end.
struct TempDir {
    explicit TempDir(const char* prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

// Xvfb on a free display (-displayfd), kept across client exits (-noreset), with a tray host
// when trayer is installed.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    bool hasTray() const { return tray_ > 0; }
    // The environment of a program on this display with its own runtime folder.
    std::vector<std::string> environment(const std::string& runtimeDir) const;

private:
    pid_t xvfb_ = -1;
    pid_t tray_ = -1;
    std::string display_;
};

// A copy of a program in a folder of its own (it keeps its files beside itself), and a private
// runtime folder, so that its single-instance lock never meets another copy.
struct ProgramCopy {
    ProgramCopy(const std::string& program, const char* name);
    std::string writeFile(const std::string& name, const std::string& text) const;
    TempDir dir{"plovenix-bench"};
    std::string folder;   // ends in '/'
    std::string runtime;  // XDG_RUNTIME_DIR
    std::string exe;
};

// Our own connection to the X server, watching top-level windows being mapped and unmapped.
class WindowWatch {
public:
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;
    bool ok() const { return conn_ != nullptr; }
    // Waits until a top-level window whose title begins with `titlePrefix` is mapped; returns
    // the window and the moment its map event was read. Events before the call are kept, so
    // call it right after starting the program.
    std::optional<std::pair<xcb_window_t, Clock::time_point>> waitMapped(const std::string& titlePrefix,
                                                                         std::chrono::milliseconds timeout);
    // Waits until `w` is unmapped.
    bool waitUnmapped(xcb_window_t w, std::chrono::milliseconds timeout);
    // The window's height, or -1.
    int height(xcb_window_t w);
    std::string title(xcb_window_t w);

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmName_ = 0, utf8_ = 0;
};

// What a process has cost so far, summed over its threads.
struct Usage {
    double cpuSeconds = 0;          // /proc/<pid>/stat utime + stime (clock ticks)
    double cpuSecondsPrecise = 0;   // /proc/<pid>/task/*/schedstat (nanoseconds), live threads
    long long contextSwitches = 0;  // voluntary + nonvoluntary of /proc/<pid>/task/*/status
    // The same two per thread id: a thread that ends between two readings takes its counts
    // with it, so rates compare thread by thread.
    std::map<long, double> threadCpu;
    std::map<long, long long> threadSwitches;
    Clock::time_point at;
};
Usage usage(pid_t pid);

struct Rates {
    double cpuPercent = 0;         // from the precise sum
    double cpuPercentTicks = 0;    // from /proc/<pid>/stat, 10 ms resolution
    double wakeupsPerSecond = 0;
};
Rates rates(const Usage& from, const Usage& to);

long residentKb(pid_t pid);

}  // namespace desk
