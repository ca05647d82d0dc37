// Start-up of Plovenix against an empty Qt window with a tab widget and 30 buttons: the time
// from process start to the first painted main window (median of several starts each), and
// the resident size 10 seconds after start. Ratios are Plovenix / empty window. The windows
// are shown on the desktop when there is one, else on a private Xvfb, else offscreen; the
// label says which.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts a private X server when there is no display and Xvfb is installed, so both probes
// really show their windows; its display number comes back on a pipe.
struct PrivateX {
    PrivateX()
    {
        if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            pid = -1;
            ::close(fds[0]);
            return;
        }
        pollfd p{fds[0], POLLIN, 0};
        char buf[16] = {};
        if (::poll(&p, 1, 10000) == 1 && ::read(fds[0], buf, sizeof buf - 1) > 0)
            display = std::string(":") + std::to_string(std::atoi(buf));
        ::close(fds[0]);
    }
    ~PrivateX()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    std::string display;  // empty: none started
};

// One server for the whole run: a fresh one per benchmark could race the last one's exit.
const PrivateX& privateX()
{
    static const PrivateX x;
    return x;
}

// A private runtime folder, so the probe's single-instance lock never meets a running Plovenix.
struct Session {
    Session()
    {
        std::string tmpl = (fs::temp_directory_path() / "plovenix-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        bool platformSet = false;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string v(*e);
            if (v.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
            platformSet = platformSet || v.rfind("QT_QPA_PLATFORM=", 0) == 0;
            env.push_back(v);
        }
        env.push_back("XDG_RUNTIME_DIR=" + dir);
        if (!privateX().display.empty()) {
            env.push_back("DISPLAY=" + privateX().display);
            platform = "xvfb";
        } else if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
            platform = "desktop";
        } else if (!platformSet) {
            // Without any display both draw into memory; the comparison stays fair.
            env.push_back("QT_QPA_PLATFORM=offscreen");
            platform = "offscreen";
        }
    }
    ~Session()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    std::vector<std::string> env;
    std::string platform = "as set";
};

struct Child {
    pid_t pid = -1;
    int readFd = -1;
};

Child spawnProbe(const Session& s, const char* program, bool stay)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    // The write end is handed to the child under a fixed number.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::vector<std::string> args = {program, "--report-fd", "3"};
    if (stay) args.emplace_back("--stay");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : const_cast<std::vector<std::string>&>(s.env)) envp.push_back(e.data());
    envp.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, program, &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    c.readFd = fds[0];
    return c;
}

// Waits for the probe's byte; false when it ended or took longer than 30 s.
bool waitShown(const Child& c)
{
    pollfd p{c.readFd, POLLIN, 0};
    if (::poll(&p, 1, 30000) != 1) return false;
    char byte;
    return ::read(c.readFd, &byte, 1) == 1;
}

void end(Child& c)
{
    if (c.pid > 0) {
        ::kill(c.pid, SIGKILL);
        ::waitpid(c.pid, nullptr, 0);
    }
    if (c.readFd >= 0) ::close(c.readFd);
    c = {};
}

// Milliseconds from spawn to the first painted window.
double startOnce(const Session& s, const char* program)
{
    const auto t0 = Clock::now();
    Child c = spawnProbe(s, program, false);
    const bool shown = c.pid > 0 && waitShown(c);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (c.pid > 0) ::waitpid(c.pid, nullptr, 0);
    if (c.readFd >= 0) ::close(c.readFd);
    return shown ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

void BM_StartupToFirstShownWindow(benchmark::State& state)
{
    Session s;
    constexpr int Runs = 9;
    // One start of each first, so both find the libraries and fonts in the page cache.
    startOnce(s, EMPTY_PROBE);
    startOnce(s, PLOVENIX_PROBE);
    for (auto _ : state) {
        std::vector<double> empty, plovenix;
        // Alternating, so a disturbance of the machine hits both alike.
        for (int i = 0; i < Runs; ++i) {
            empty.push_back(startOnce(s, EMPTY_PROBE));
            plovenix.push_back(startOnce(s, PLOVENIX_PROBE));
        }
        if (std::min(*std::min_element(empty.begin(), empty.end()),
                     *std::min_element(plovenix.begin(), plovenix.end())) < 0) {
            state.SkipWithError("a probe showed no window");
            return;
        }
        const double e = median(empty), p = median(plovenix);
        state.counters["empty_ms"] = e;
        state.counters["plovenix_ms"] = p;
        state.counters["ratio"] = p / e;
        state.SetIterationTime(p / 1000.0);
        state.SetLabel(s.platform);
    }
}
BENCHMARK(BM_StartupToFirstShownWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ResidentSizeAt10s(benchmark::State& state)
{
    Session s;
    for (auto _ : state) {
        Child empty = spawnProbe(s, EMPTY_PROBE, true);
        Child plovenix = spawnProbe(s, PLOVENIX_PROBE, true);
        const auto t0 = Clock::now();
        const bool shown = waitShown(empty) && waitShown(plovenix);
        std::this_thread::sleep_until(t0 + std::chrono::seconds(10));
        const long e = residentKb(empty.pid), p = residentKb(plovenix.pid);
        end(empty);
        end(plovenix);
        if (!shown || e <= 0 || p <= 0) {
            state.SkipWithError("a probe showed no window");
            return;
        }
        state.counters["empty_kB"] = static_cast<double>(e);
        state.counters["plovenix_kB"] = static_cast<double>(p);
        state.counters["ratio"] = static_cast<double>(p) / static_cast<double>(e);
        state.SetIterationTime(10.0);
        state.SetLabel(s.platform);
    }
}
BENCHMARK(BM_ResidentSizeAt10s)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
