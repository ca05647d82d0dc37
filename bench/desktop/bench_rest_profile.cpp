// Where the instructions of a second at rest go: the real program under callgrind on a private X
// server with 50 daily alarms running, shown and then hidden in the tray, each state counted on
// its own (the instrumentation is switched on only for a span of whole seconds: a second's paint
// follows its tick a moment later, so a single second would cut one of them off), given per
// second, and the functions that cost most, by their own instructions and with what they call.
//
// Counts of instructions, unlike CPU time, do not depend on what else the machine is doing.
//
//     bench_rest_profile                     the program built beside this benchmark
//     PLOVENIX_BENCH_PROGRAM=/path/Plovenix  another build of it
//     PLOVENIX_BENCH_TOP=25                  entries per list (default 15)
//     PLOVENIX_BENCH_SECONDS=10              seconds counted per state (default 4)
//     PLOVENIX_BENCH_KEEP=/folder            keep the callgrind files there
//     PLOVENIX_BENCH_SHOT=/path/shot.png     a screenshot of the shown second's screen
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "DesktopSession.h"
#include "RestScene.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool have(const char* tool) { return !desk::capture({"sh", "-c", std::string("command -v ") + tool}, {"PATH=/usr/bin:/bin"}).empty(); }

int Seconds = 4;

// Seconds with the instrumentation on, dumped under `label`.
void countSeconds(pid_t pid, const std::string& label, const std::vector<std::string>& env)
{
    const std::string p = std::to_string(pid);
    desk::capture({"callgrind_control", "--zero", p}, env);
    desk::capture({"callgrind_control", "--instr=on", p}, env);
    std::this_thread::sleep_for(std::chrono::seconds(Seconds));
    desk::capture({"callgrind_control", "--instr=off", p}, env);
    desk::capture({"callgrind_control", "--dump=" + label, p}, env);
}

// The dump whose description is `label`.
std::string dumpOf(const std::string& folder, const std::string& label)
{
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string text = desk::capture({"head", "-c", "2000", e.path().string()}, {});
        if (text.find("desc: Trigger: Client Request: " + label) != std::string::npos ||
            text.find("Trigger: " + label) != std::string::npos || text.find(label) != std::string::npos)
            return e.path().string();
    }
    return {};
}

// The total and the first `top` lines of callgrind_annotate's list.
void report(const std::string& file, const char* title, int top, bool inclusive)
{
    const std::string out = desk::capture({"callgrind_annotate", inclusive ? "--inclusive=yes" : "--inclusive=no",
                                           "--threshold=100", file},
                                          {"PATH=/usr/bin:/bin", "LC_ALL=C"});
    std::istringstream in(out);
    std::string line;
    std::printf("-- %s\n", title);
    bool list = false;
    int shown = 0;
    while (std::getline(in, line) && shown < top) {
        if (line.find("PROGRAM TOTALS") != std::string::npos) {
            std::string digits;
            for (char c : line.substr(0, line.find(' ', line.find_first_not_of(' ')))) if (c >= '0' && c <= '9') digits += c;
            if (!inclusive && !digits.empty())
                std::printf("%.0f instructions per second (%s over %d s)\n", std::stod(digits) / Seconds,
                            line.substr(0, line.find("PROGRAM")).c_str(), Seconds);
            continue;
        }
        if (line.find("file:function") != std::string::npos) {
            list = true;
            continue;
        }
        if (!list || line.empty() || line[0] == '-') continue;
        // "1,234 (12.3%)  file:function [object]": the file is long and tells little.
        std::string shortLine = line;
        if (const auto colon = line.find(":", line.find(')') + 1); colon != std::string::npos) {
            const auto start = line.find_first_not_of(' ', line.find(')') + 1);
            if (start != std::string::npos && colon > start) shortLine = line.substr(0, start) + line.substr(colon + 1);
        }
        const auto replaceAll = [&shortLine](const std::string& from, const std::string& to) {
            for (auto at = shortLine.find(from); at != std::string::npos; at = shortLine.find(from, at + to.size()))
                shortLine.replace(at, from.size(), to);
        };
        replaceAll("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
        // "[/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2]": the object's own name is enough.
        if (const auto open = shortLine.rfind(" ["); open != std::string::npos && shortLine.back() == ']') {
            const std::string object = shortLine.substr(open + 2, shortLine.size() - open - 3);
            shortLine = shortLine.substr(0, open) + " [" + object.substr(object.rfind('/') + 1) + "]";
        }
        if (shortLine.size() > 160) shortLine = shortLine.substr(0, 157) + "...";
        std::printf("%s\n", shortLine.c_str());
        ++shown;
    }
}

}  // namespace

int main()
{
    const char* override = std::getenv("PLOVENIX_BENCH_PROGRAM");
    const std::string program = override ? override : PLOVENIX_PROGRAM;
    const int top = std::getenv("PLOVENIX_BENCH_TOP") ? std::atoi(std::getenv("PLOVENIX_BENCH_TOP")) : 15;
    const char* keep = std::getenv("PLOVENIX_BENCH_KEEP");
    if (const char* s = std::getenv("PLOVENIX_BENCH_SECONDS"); s && std::atoi(s) > 0) Seconds = std::atoi(s);
    if (!have("valgrind") || !have("callgrind_control") || !have("callgrind_annotate")) {
        std::puts("bench_rest_profile: skipped, no valgrind (scripts/install-deps)");
        return 0;
    }
    desk::PrivateDisplay x;
    if (!x.ok()) {
        std::puts("bench_rest_profile: skipped, no Xvfb");
        return 0;
    }
    desk::ProgramCopy copy(program, "Plovenix");
    rest::prepare(copy);
    const auto env = x.environment(copy.runtime);
    const rest::Place hideAt = rest::hideButton(env);
    const std::string out = keep ? std::string(keep) : copy.dir.path + "/callgrind";
    fs::create_directories(out);

    desk::WindowWatch watch(x.display());
    if (!watch.ok()) {
        std::printf("bench_rest_profile: cannot connect to the private X server %s\n", x.display().c_str());
        return 1;
    }
    pid_t pid = desk::spawn({"valgrind", "--tool=callgrind", "--instr-atstart=no", "--dump-instr=no",
                             "--callgrind-out-file=" + out + "/callgrind.out.%p", copy.exe},
                            env, copy.dir.path + "/program.log");
    const auto shown = watch.waitMapped(rest::MainTitle, 180s);
    if (!shown) {
        std::puts("bench_rest_profile: the main window did not appear");
        desk::stop(pid);
        return 1;
    }
    const xcb_window_t win = shown->first;
    desk::capture({"xdotool", "mousemove", "5", "5"}, env);
    std::this_thread::sleep_for(3s);
    const int grown = rest::loadAlarms(watch, win, env, 60s);
    if (grown <= 0) std::puts("warning: the 50 alarms do not seem loaded (the window did not grow)");
    std::this_thread::sleep_for(5s);  // the load's own work, and the first seconds after it
    countSeconds(pid, "shown", env);
    if (const char* shot = std::getenv("PLOVENIX_BENCH_SHOT")) desk::capture({"import", "-window", "root", shot}, env);
    const bool hidden = rest::hide(watch, win, hideAt, grown, env, 60s);
    if (hidden) {
        std::this_thread::sleep_for(5s);
        countSeconds(pid, "hidden", env);
    } else {
        std::puts("warning: could not hide the window (no locate_controls or the click missed)");
    }
    desk::stop(pid);

    std::printf("Instructions of a second at rest under callgrind, 50 daily alarms running (%s)\n", program.c_str());
    for (const char* label : {"shown", "hidden"}) {
        if (std::string(label) == "hidden" && !hidden) continue;
        const std::string file = dumpOf(out, label);
        if (file.empty()) {
            std::printf("-- %s: no dump\n", label);
            continue;
        }
        std::printf("== %s\n", label);
        report(file, "own instructions (Ir), most first", top, false);
        report(file, "with what they call (inclusive Ir), most first", top, true);
    }
    return 0;
}
