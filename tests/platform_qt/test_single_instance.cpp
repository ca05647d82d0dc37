// The single-instance lock between real processes, and the folder and file it uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/SingleInstance.h"

namespace fs = std::filesystem;
using platform::SingleInstance;

namespace {

enum ProbeResult { Acquired = 0, AlreadyRunning = 1, Unguarded = 2 };

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "plovenix-si-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs the probe to its end and returns its exit code.
int runProbe(const std::string& dir)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(PROBE_PATH, PROBE_PATH, dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A probe that took the lock and keeps it until it is killed or released.
class HoldingProbe {
public:
    explicit HoldingProbe(const std::string& dir)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(PROBE_PATH, PROBE_PATH, dir.c_str(), "hold", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        char buf[8] = {};
        ready_ = ::read(out[0], buf, 4) == 4 && std::string(buf, 4) == "held";
        ::close(out[0]);
    }
    ~HoldingProbe() { stop(); }
    bool ready() const { return ready_; }
    // Ends the probe the hard way: no chance to unlock by itself.
    void kill()
    {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        stop();
    }
    void stop()
    {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    bool ready_ = false;
};

class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(SingleInstanceTest, SecondProcessIsRefusedWhileTheFirstRuns)
{
    TempDir dir;
    SingleInstance first(platform::SingleInstanceGuid, dir.path());
    ASSERT_TRUE(first.acquire());
    ASSERT_TRUE(first.held());
    EXPECT_EQ(first.error(), "");

    EXPECT_EQ(runProbe(dir.path()), AlreadyRunning);
    EXPECT_TRUE(first.held()) << "the refused start must not disturb the running copy";
    EXPECT_EQ(runProbe(dir.path()), AlreadyRunning);

    first.release();
    EXPECT_EQ(runProbe(dir.path()), Acquired);
}

TEST(SingleInstanceTest, LockOfAKilledProcessIsFreedByTheKernel)
{
    TempDir dir;
    HoldingProbe other(dir.path());
    ASSERT_TRUE(other.ready());

    SingleInstance me(platform::SingleInstanceGuid, dir.path());
    EXPECT_FALSE(me.acquire());
    EXPECT_FALSE(me.held());

    other.kill();
    EXPECT_TRUE(me.acquire());
    EXPECT_TRUE(me.held());
    EXPECT_EQ(runProbe(dir.path()), AlreadyRunning);
}

TEST(SingleInstanceTest, AcquireIsRepeatableAndTheLockIsNotInheritedByChildren)
{
    TempDir dir;
    SingleInstance guard(platform::SingleInstanceGuid, dir.path());
    ASSERT_TRUE(guard.acquire());
    EXPECT_TRUE(guard.acquire()) << "a holder asking again still holds";

    // A second object in the same process is a second open of the file: refused too.
    SingleInstance again(platform::SingleInstanceGuid, dir.path());
    EXPECT_FALSE(again.acquire());

    // A program we start (fork + exec) while holding the lock must not carry it on: here a
    // long-running child busy with a lock of its own elsewhere.
    TempDir elsewhere;
    HoldingProbe child(elsewhere.path());
    ASSERT_TRUE(child.ready());
    guard.release();
    EXPECT_TRUE(again.acquire());
}

// A start for a command takes the lock and hands it down to the program it starts, as an open descriptor:
// the program takes it over, and nothing else can be passed off as it.
TEST(SingleInstanceTest, AHandedDownLockIsTakenOverAndNothingElseIs)
{
    TempDir dir;
    SingleInstance starter(platform::SingleInstanceGuid, dir.path());
    ASSERT_TRUE(starter.acquire());
    SingleInstance program(platform::SingleInstanceGuid, dir.path());
    // Another file, and another open of the lock file (which the starter's lock refuses), are refused.
    const int other = ::open((dir.path() + "/other").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_FALSE(program.adopt(other));
    const std::string lockPath = starter.path();
    const int second = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_FALSE(program.adopt(second));
    EXPECT_FALSE(program.adopt(-1));
    EXPECT_FALSE(program.held());

    ASSERT_TRUE(program.adopt(::dup(starter.handle())));
    EXPECT_TRUE(program.held());
    starter.release();  // the starter ends: the lock stays with the program
    EXPECT_EQ(runProbe(dir.path()), AlreadyRunning);
    program.release();
    EXPECT_EQ(runProbe(dir.path()), Acquired);
}

TEST(SingleInstanceTest, DestructionReleases)
{
    TempDir dir;
    {
        SingleInstance guard(platform::SingleInstanceGuid, dir.path());
        ASSERT_TRUE(guard.acquire());
        EXPECT_EQ(runProbe(dir.path()), AlreadyRunning);
    }
    EXPECT_EQ(runProbe(dir.path()), Acquired);
}

TEST(SingleInstanceTest, NoLockPossibleRunsUnguardedAndSaysWhy)
{
    SingleInstance guard(platform::SingleInstanceGuid, "/nonexistent-plovenix-folder");
    EXPECT_TRUE(guard.acquire()) << "an unusable folder must not keep the program from starting";
    EXPECT_FALSE(guard.held());
    EXPECT_NE(guard.error().find("/nonexistent-plovenix-folder/"), std::string::npos) << guard.error();
}

TEST(SingleInstanceTest, PlantedLinkIsNotFollowed)
{
    TempDir dir;
    const fs::path target = fs::path(dir.path()) / "victim";
    const fs::path lock = fs::path(dir.path()) / (std::string(platform::SingleInstanceGuid) + ".lock");
    fs::create_symlink(target, lock);

    SingleInstance guard(platform::SingleInstanceGuid, dir.path());
    EXPECT_EQ(guard.path(), lock.string());
    EXPECT_TRUE(guard.acquire());
    EXPECT_FALSE(guard.held());
    EXPECT_FALSE(fs::exists(target)) << "the link's target must not be created";
}

struct DirCase {
    const char* name;
    std::optional<std::string> xdg;  // "@" stands for the test's temp folder
    std::optional<std::string> tmp;
    bool expectXdg;  // the lock lands in XDG_RUNTIME_DIR (else in the temp folder with the uid)
};

class SingleInstanceDirTest : public ::testing::TestWithParam<DirCase> {};

TEST_P(SingleInstanceDirTest, LockFileLocation)
{
    const DirCase& c = GetParam();
    TempDir xdgDir, tmpDir;
    auto resolve = [](const std::optional<std::string>& v, const TempDir& d) -> std::optional<std::string> {
        if (v && *v == "@") return d.path() + "/";
        return v;
    };
    EnvVar xdg("XDG_RUNTIME_DIR", resolve(c.xdg, xdgDir));
    EnvVar tmp("TMPDIR", resolve(c.tmp, tmpDir));

    SingleInstance guard;
    const std::string name = platform::SingleInstanceGuid;
    if (c.expectXdg) {
        EXPECT_EQ(platform::runtimeDir(), xdgDir.path());
        EXPECT_EQ(guard.path(), xdgDir.path() + "/" + name + ".lock");
    } else {
        const std::string base = c.tmp && *c.tmp == "@" ? tmpDir.path() : std::string("/tmp");
        EXPECT_EQ(platform::runtimeDir(), base);
        EXPECT_EQ(guard.path(), base + "/" + name + "-" + std::to_string(::geteuid()) + ".lock");
    }
}

INSTANTIATE_TEST_SUITE_P(Env, SingleInstanceDirTest,
                         ::testing::Values(DirCase{"RuntimeDir", "@", "@", true},
                                           DirCase{"NoRuntimeDir", std::nullopt, "@", false},
                                           DirCase{"RelativeRuntimeDir", "run/user", "@", false},
                                           DirCase{"MissingRuntimeDir", "/nonexistent-run", "@", false},
                                           DirCase{"NothingSet", std::nullopt, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });
