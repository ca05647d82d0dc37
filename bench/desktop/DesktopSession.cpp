/*
 * Helpers for the desktop benchmarks: child processes started by posix_spawnp with an explicit
 * environment, a scratch folder, an Xvfb server with a tray host, a program copied into a folder
 * of its own, an XCB connection that watches the root window, and process accounting read from
 * /proc. PrivateDisplay picks the display and builds the environment handed to spawn and capture.
 * WindowWatch must connect to that same display, and it only sees map and unmap events that come
 * after its constructor subscribed to the root window. Readings from usage are taken in pairs and
 * given to rates, which compares them thread by thread.
 */
#include "DesktopSession.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// The process's own environment, which currentEnvironment copies so that it can be passed to
// children explicitly.
extern char** environ;

namespace desk {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The pointers point into the strings of `v` and end with the null entry that argv and envp need;
// they stay valid only while `v` lives unchanged.
std::vector<char*> cstrings(std::vector<std::string>& v)
{
    std::vector<char*> out;
    for (auto& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// args and env are copies that live until posix_spawnp returns, so the pointer arrays built from
// them stay valid for the call. Returns -1 when the spawn fails.
pid_t spawnWith(std::vector<std::string> args, std::vector<std::string> env, posix_spawn_file_actions_t* actions)
{
    pid_t pid = -1;
    auto argv = cstrings(args);
    auto envp = cstrings(env);
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    return pid;
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> env;
    // Copied into strings, so the list does not change if the environment is changed later.
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    return env;
}

}  // namespace

// The child's stdout is opened on `log` for appending, and the file is created with mode 0644 when
// missing; stderr then becomes a duplicate of it, so both streams go to one file. An empty `log`
// sends both to /dev/null.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* out = log.empty() ? "/dev/null" : log.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This comes after the open in the list of actions, so fd 2 copies the log file and not the
    // parent's stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const pid_t pid = spawnWith(args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t& pid)
{
    // Without this guard, kill with 0 or -1 would signal the whole process group or every process
    // that may be signalled.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // Up to 50 × 20 ms, one second in all, for the child to exit after SIGTERM; then SIGKILL and a
    // blocking wait.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            // Setting pid to -1 makes a second call, such as the PrivateDisplay destructor after
            // an explicit stop, return at once.
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string capture(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    int fds[2];
    // With O_CLOEXEC, neither end leaks into the child except the write end that the dup2 makes
    // its fd 1. If the pipe cannot be made, the result is an empty string.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = spawnWith(args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    // The child is reaped only after the pipe reached end of file.
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return out;
}

TempDir::TempDir(const char* prefix)
{
    // mkdtemp fills in the six X's in place and creates the folder with owner-only permissions.
    // When it fails, path stays empty and the destructor removes nothing.
    std::string tmpl = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) != nullptr) path = tmpl;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

namespace {

bool reachable(const std::string& display)
{
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // released, so the disconnect runs in both cases.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return ok;
}

}  // namespace

PrivateDisplay::PrivateDisplay()
{
    // A server that reports its display but cannot be reached (one going away can still hold the
    // display's socket) is replaced by another.
    for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
        int fds[2];
        // A failed pipe leaves display_ empty, so ok() reports false.
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // -displayfd 3 makes Xvfb write its display number to fd 3, which here is the write end of
        // the pipe.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        xvfb_ = spawnWith({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                          currentEnvironment(), &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buf[16] = {};
        std::string display;
        // Waits up to 10 s for the number. Reading at most 15 bytes keeps the zero at the end of
        // buf, and atoi stops at the newline: "1\n" gives ":1".
        if (xvfb_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], buf, sizeof buf - 1) > 0)
            display = std::string(":") + std::to_string(std::atoi(buf));
        ::close(fds[0]);
        // Up to 20 × 100 ms, two seconds, for the reported display to accept a connection.
        for (int i = 0; i < 20 && !display.empty() && display_.empty(); ++i) {
            if (reachable(display))
                display_ = display;
            else
                std::this_thread::sleep_for(100ms);
        }
        // This server is stopped, and after a 500 ms pause another attempt starts.
        if (display_.empty()) {
            stop(xvfb_);
            std::this_thread::sleep_for(500ms);
        }
    }
    if (display_.empty()) return;
    // The tray host, so that the tray icons dock as on a desktop.
    TempDir none("plovenix-bench-tray");
    // If trayer cannot be started, tray_ stays -1 and hasTray() reports false.
    tray_ = spawn({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                   "--height", "24", "--transparent", "false"},
                  environment(none.path));
    std::this_thread::sleep_for(700ms);
}

PrivateDisplay::~PrivateDisplay()
{
    // The tray host is stopped before the server it is a client of.
    stop(tray_);
    stop(xvfb_);
}

std::vector<std::string> PrivateDisplay::environment(const std::string& runtimeDir) const
{
    std::vector<std::string> env;
    for (const std::string& v : currentEnvironment()) {
        // Removes any inherited variable that would choose another display, runtime folder, Qt
        // platform or locale, so the values added below are never duplicated. Each match is a
        // prefix test, done by rfind at position 0.
        if (v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("LANG=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    env.push_back("LANG=ja_JP.UTF-8");
    return env;
}

ProgramCopy::ProgramCopy(const std::string& program, const char* name)
{
    // dir is a member, so it is constructed before this body runs and dir.path is already set.
    folder = dir.path + "/program/";
    runtime = dir.path + "/runtime";
    fs::create_directories(folder);
    fs::create_directories(runtime);
    // The runtime folder is limited to its owner (mode 0700).
    fs::permissions(runtime, fs::perms::owner_all);
    exe = folder + name;
    // With default options, copy_file throws if exe already exists or program cannot be copied, as
    // create_directories does on failure.
    fs::copy_file(program, exe);
}

std::string ProgramCopy::writeFile(const std::string& name, const std::string& text) const
{
    // Written in binary mode, so "\r\n" line ends reach the file as given. Returns the full path.
    std::ofstream(folder + name, std::ios::binary) << text;
    return folder + name;
}

WindowWatch::WindowWatch(const std::string& display)
{
    int screenNo = 0;
    // A busy server may refuse a connection for a moment.
    for (int attempt = 0; attempt < 30 && conn_ == nullptr; ++attempt) {
        conn_ = xcb_connect(display.c_str(), &screenNo);
        if (xcb_connection_has_error(conn_)) {
            xcb_disconnect(conn_);
            conn_ = nullptr;
            std::this_thread::sleep_for(100ms);
        }
    }
    if (conn_ == nullptr) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    // screenNo comes from the display string given to xcb_connect; the root of that screen is the
    // parent of every top-level window.
    for (int i = 0; i < screenNo; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure notification on the root reports the map, unmap and destroy events of its
    // children. Events start queuing from here, which is why waitMapped also sees maps that happen
    // before it is called.
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    // only_if_exists is 0, so the atom is created when it is missing; a missing reply gives 0.
    auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    };
    netWmName_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    xcb_flush(conn_);
}

WindowWatch::~WindowWatch()
{
    if (conn_) xcb_disconnect(conn_);
}

std::string WindowWatch::title(xcb_window_t w)
{
    // _NET_WM_NAME of type UTF8_STRING is tried first, then WM_NAME of any type; the first
    // non-empty value wins. A length of 256 in 32-bit units reads up to 1024 bytes.
    for (auto [prop, type] : {std::pair{netWmName_, utf8_}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(0)}}) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, w, prop, type ? type : xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0, 256), nullptr);
        std::string s;
        if (r && xcb_get_property_value_length(r) > 0)
            s.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        if (!s.empty()) return s;
    }
    return {};
}

int WindowWatch::height(xcb_window_t w)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr);
    // -1 when no reply comes, for example because the window is gone.
    const int h = g ? g->height : -1;
    std::free(g);
    return h;
}

namespace {

// The next event, or nullptr when `deadline` passed first.
xcb_generic_event_t* nextEvent(xcb_connection_t* c, Clock::time_point deadline)
{
    for (;;) {
        // Events already queued are returned without waiting. Otherwise poll waits for the
        // remaining milliseconds and the loop tries again. A connection error ends the wait as a
        // timeout does.
        if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(c)) return nullptr;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

}  // namespace

std::optional<std::pair<xcb_window_t, Clock::time_point>> WindowWatch::waitMapped(const std::string& titlePrefix,
                                                                                  std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (xcb_generic_event_t* e = nextEvent(conn_, deadline)) {
        // The time is taken when the event is read, before the title lookup, so the lookup's round
        // trip is not counted.
        const auto at = Clock::now();
        std::optional<xcb_window_t> mapped;
        // Masking with 0x7f clears the bit that marks an event sent by another client.
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (m->event == root_) mapped = m->window;
        }
        std::free(e);
        // Maps of windows whose titles do not match are dropped, so a later call will not see them
        // again.
        if (mapped && title(*mapped).rfind(titlePrefix, 0) == 0) return std::pair{*mapped, at};
    }
    return std::nullopt;
}

bool WindowWatch::waitUnmapped(xcb_window_t w, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (xcb_generic_event_t* e = nextEvent(conn_, deadline)) {
        bool hit = false;
        // An unmap or a destroy of `w` ends the wait; any other event is discarded.
        if ((e->response_type & 0x7f) == XCB_UNMAP_NOTIFY)
            hit = reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == w;
        else if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
            hit = reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window == w;
        std::free(e);
        if (hit) return true;
    }
    return false;
}

Usage usage(pid_t pid)
{
    Usage u;
    u.at = Clock::now();
    const std::string base = "/proc/" + std::to_string(pid);
    {
        std::ifstream stat(base + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), {});
        // The command name in parentheses may itself contain spaces or ')', so the last ')' is
        // searched for; close + 2 skips ") ".
        const auto close = all.rfind(')');
        if (close != std::string::npos) {
            std::istringstream rest(all.substr(close + 2));
            std::vector<std::string> f{std::istream_iterator<std::string>(rest), {}};
            // Fields 14 and 15 of the line; the first after the name is field 3.
            if (f.size() > 12) u.cpuSeconds = (std::stod(f[11]) + std::stod(f[12])) / double(::sysconf(_SC_CLK_TCK));
        }
    }
    DIR* d = ::opendir((base + "/task").c_str());
    // A process that has ended has no task folder, so it reports zero switches, which main treats
    // as an ended program.
    if (!d) return u;
    while (dirent* ent = ::readdir(d)) {
        if (ent->d_name[0] == '.') continue;
        const std::string task = base + "/task/" + ent->d_name;
        const long tid = std::atol(ent->d_name);
        std::ifstream sched(task + "/schedstat");
        double ns = 0;
        // The first number of schedstat is the thread's time on a CPU in nanoseconds.
        if (sched >> ns) {
            u.cpuSecondsPrecise += ns / 1e9;
            u.threadCpu[tid] = ns / 1e9;
        }
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                // stoll skips the spaces after the colon. The voluntary and nonvoluntary counts of
                // a thread add up in one map entry, which starts at 0.
                const long long n = std::stoll(line.substr(line.find(':') + 1));
                u.contextSwitches += n;
                u.threadSwitches[tid] += n;
            }
    }
    ::closedir(d);
    return u;
}

Rates rates(const Usage& from, const Usage& to)
{
    const double secs = std::chrono::duration<double>(to.at - from.at).count();
    Rates r;
    // A zero or negative interval gives all-zero rates.
    if (secs <= 0) return r;
    // Threads alive at the end, each from its first reading (0 for one started in between); a
    // thread that ended in between is not counted, rather than counted negative.
    double cpu = 0;
    long long switches = 0;
    for (const auto& [tid, seconds] : to.threadCpu) {
        const auto was = from.threadCpu.find(tid);
        // Example: a thread at 2.0 s before and 2.3 s after a 30 s interval adds 0.3 s, which is 1
        // %.
        cpu += seconds - (was != from.threadCpu.end() ? was->second : 0.0);
    }
    for (const auto& [tid, n] : to.threadSwitches) {
        const auto was = from.threadSwitches.find(tid);
        switches += n - (was != from.threadSwitches.end() ? was->second : 0);
    }
    r.cpuPercent = 100.0 * cpu / secs;
    // Unlike cpuPercent, this figure comes from whole-process ticks, so threads that ended in
    // between still count.
    r.cpuPercentTicks = 100.0 * (to.cpuSeconds - from.cpuSeconds) / secs;
    r.wakeupsPerSecond = double(switches) / secs;
    return r;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace desk
