// How Plovenix starts against a minimal Japanese tray program in Qt 6 built beside it
// (baseline_tray): the time from exec to the main window mapped on the X server (median of
// several alternating starts), and the resident memory 10 s after exec, each as a ratio
// Plovenix / baseline. Both run on the same private X server with a tray host.
//
//     bench_start_ratio                      the program built beside this benchmark
//     PLOVENIX_BENCH_PROGRAM=/path/Plovenix  another build of it
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "DesktopSession.h"

using namespace std::chrono_literals;

namespace {

struct Subject {
    const char* name;
    const char* title;
    desk::ProgramCopy copy;
};

void kill9(pid_t pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Milliseconds from exec to the main window mapped, or -1.
double startOnce(const desk::PrivateDisplay& x, Subject& s)
{
    desk::WindowWatch watch(x.display());
    const auto env = x.environment(s.copy.runtime);
    const auto t0 = desk::Clock::now();
    const pid_t pid = desk::spawn({s.copy.exe}, env);
    const auto shown = watch.waitMapped(s.title, 30s);
    kill9(pid);
    if (!shown) return -1;
    return std::chrono::duration<double, std::milli>(shown->second - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main()
{
    const char* override = std::getenv("PLOVENIX_BENCH_PROGRAM");
    desk::PrivateDisplay x;
    if (!x.ok()) {
        std::puts("bench_start_ratio: skipped, no Xvfb");
        return 0;
    }
    Subject base{"baseline", "Baseline    Ver.", desk::ProgramCopy(BASELINE_PROGRAM, "baseline_tray")};
    Subject plovenix{"Plovenix", "Plovenix    Ver.", desk::ProgramCopy(override ? override : PLOVENIX_PROGRAM, "Plovenix")};

    // One start of each first, so both find the libraries and fonts in the page cache.
    startOnce(x, base);
    startOnce(x, plovenix);
    constexpr int Runs = 9;
    std::vector<double> b, p;
    // Alternating, so a disturbance of the machine hits both alike.
    for (int i = 0; i < Runs; ++i) {
        b.push_back(startOnce(x, base));
        p.push_back(startOnce(x, plovenix));
    }
    if (std::min(*std::min_element(b.begin(), b.end()), *std::min_element(p.begin(), p.end())) < 0) {
        std::puts("bench_start_ratio: a program showed no window");
        return 1;
    }

    // Resident memory 10 s after exec, both running side by side.
    const auto t0 = desk::Clock::now();
    pid_t bp = desk::spawn({base.copy.exe}, x.environment(base.copy.runtime));
    pid_t pp = desk::spawn({plovenix.copy.exe}, x.environment(plovenix.copy.runtime));
    std::this_thread::sleep_until(t0 + 10s);
    const long bk = desk::residentKb(bp), pk = desk::residentKb(pp);
    kill9(bp);
    kill9(pp);

    const double bm = median(b), pm = median(p);
    std::printf("Start-up and memory against a minimal Japanese Qt 6 tray program, private X server%s\n",
                x.hasTray() ? " with a tray host" : "");
    std::printf("%-34s %10s %10s %8s   %s\n", "", "baseline", "Plovenix", "ratio", "goal");
    std::printf("%-34s %10.1f %10.1f %8.3f   <= 1.10 %s\n", "exec -> main window mapped (ms)", bm, pm, pm / bm,
                pm / bm <= 1.10 ? "met" : "NOT MET");
    if (bk > 0 && pk > 0)
        std::printf("%-34s %10.1f %10.1f %8.3f   <= 1.10 %s\n", "resident memory at 10 s (MB)", bk / 1024.0,
                    pk / 1024.0, double(pk) / double(bk), double(pk) / double(bk) <= 1.10 ? "met" : "NOT MET");
    else
        std::puts("resident memory: a program ended early");
    return 0;
}
