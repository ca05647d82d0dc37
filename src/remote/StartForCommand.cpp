#include "remote/StartForCommand.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "remote/CommandLine.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#endif

namespace plovenix::cli {

namespace {

// What a starter hands down to the program it starts, in its environment.
constexpr const char* LockFdVar = "PLOVENIX_STARTER_LOCK_FD";
constexpr const char* ReadyFdVar = "PLOVENIX_STARTER_FD";
constexpr const char* TakeCommandVar = "PLOVENIX_STARTER_LEAVES_COMMAND";
// How long a starter waits for the program to come up: a loaded desktop at login may take a while.
constexpr int StartWaitMs = 30000;

int fdFromEnv(const char* var)
{
    const char* v = std::getenv(var);
    if (v == nullptr || *v == '\0') return -1;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (*end == '\0' && n >= 0 && n < 65536) ? static_cast<int>(n) : -1;
}

}  // namespace

bool StartedForCommand() { return fdFromEnv(ReadyFdVar) >= 0; }

bool CommandLeftToProgram() { return StartedForCommand() && std::getenv(TakeCommandVar) != nullptr; }

#ifdef _WIN32

std::optional<int> StartProgramFor(const Command&, int, char**) { return std::nullopt; }
bool AdoptStartersLock(platform::SingleInstance&) { return false; }
bool TellStarter(const QString&) { return false; }

#else

bool AdoptStartersLock(platform::SingleInstance& guard)
{
    const int fd = fdFromEnv(LockFdVar);
    ::unsetenv(LockFdVar);
    return guard.adopt(fd);
}

bool TellStarter(const QString& line)
{
    const int fd = fdFromEnv(ReadyFdVar);
    if (fd < 0) return false;
    // Not handed on to processes this one starts.
    ::unsetenv(ReadyFdVar);
    ::unsetenv(TakeCommandVar);
    const QByteArray bytes = line.toUtf8() + '\n';
    // A starter that has gone (killed, or tired of waiting) makes the send fail, without a signal.
    const ssize_t n = ::send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL);
    ::close(fd);
    return n == static_cast<ssize_t>(bytes.size());
}

namespace {

int failStart(const std::string& text)
{
    std::fprintf(stderr, "plovenix: %s\n", text.c_str());
    return 1;
}

// An output a pipe or socket: the started program must not hold it open, or a script reading it
// ($(plovenix --add 5m)) would wait until the program ends.
bool heldByReader(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

std::optional<int> StartProgramFor(const Command& c, int argc, char** argv)
{
    (void)c;
    platform::SingleInstance guard;
    if (!guard.acquire()) return std::nullopt;  // another start was quicker
    const bool bus = platform::hasSessionBus();

    int ready[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ready) != 0)
        return failStart(std::string("cannot start the program: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) return failStart(std::string("cannot start the program: ") + std::strerror(errno));
    if (pid == 0) {
        // The program: a session of its own, so the terminal's hang-up or Ctrl+C of the script leaves it.
        ::setsid();
        const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            if (heldByReader(STDERR_FILENO)) ::dup2(devNull, STDERR_FILENO);
        }
        ::fcntl(ready[1], F_SETFD, 0);
        ::setenv(ReadyFdVar, std::to_string(ready[1]).c_str(), 1);
        if (guard.handle() >= 0) {
            ::fcntl(guard.handle(), F_SETFD, 0);
            ::setenv(LockFdVar, std::to_string(guard.handle()).c_str(), 1);
        }
        if (!bus) ::setenv(TakeCommandVar, "1", 1);
        // The same arguments: the toolkit's options apply to it, and it has the command at hand.
        ::execv("/proc/self/exe", argv);
        ::execvp(argv[0], argv);
        std::_Exit(127);
    }
    (void)argc;
    // The program holds the lock now (the same open file); this process lets go of its descriptor.
    guard.release();
    ::close(ready[1]);

    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartWaitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // It carries out the command itself once it is up (it finds this end closed).
            ::close(ready[0]);
            return failStart("the program did not come up within " + std::to_string(StartWaitMs / 1000) +
                             " seconds; it takes the command when it is up");
        }
        pollfd p{ready[0], POLLIN, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(left.count()));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) continue;
        char buf[512];
        const ssize_t n = ::read(ready[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the program closed its end: all it has to say is said
        answer.append(buf, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    if (answer == "bus") return std::nullopt;  // the caller passes the command on the bus
    if (answer.rfind("done", 0) == 0) {
        if (answer.size() > 5) std::printf("%s\n", answer.substr(5).c_str());
        return 0;
    }
    if (answer.rfind("refused ", 0) == 0) return failStart(answer.substr(8));
    return failStart("the program ended while starting");
}

#endif

}  // namespace plovenix::cli
