// The one rule for "is there a session bus", and that without one the D-Bus library is kept from
// launching a bus of its own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SessionBus.h"

namespace fs = std::filesystem;

namespace {

// Sets or (nullptr) removes an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(SessionBus, OneRuleForEveryPartAndNoBusIsEverLaunched)
{
    const fs::path runtime = fs::temp_directory_path() / ("plovenix-bus-" + std::to_string(::getpid()));
    fs::create_directories(runtime / "sub");
    const fs::path socketFolder = runtime / "sub";
    // A runtime folder whose "bus" is a socket, as on a systemd desktop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, (socketFolder / "bus").c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // One whose "bus" is a plain file.
    const fs::path fileFolder = runtime;
    std::ofstream(fileFolder / "bus") << "not a socket";

    const struct {
        const char* what;
        const char* address;
        std::string runtimeDir;
        bool bus;
    } cases[] = {
        {"an address", "unix:path=/run/user/1000/bus", "", true},
        {"an address, no runtime folder", "unix:abstract=/tmp/dbus-x", "/nonexistent", true},
        {"the bus socket in the runtime folder", nullptr, socketFolder.string(), true},
        {"neither", nullptr, "", false},
        {"a runtime folder without the socket", nullptr, "/nonexistent", false},
        {"a plain file named bus", nullptr, fileFolder.string(), false},
        {"an empty address", "", "", false},
        {"an address that asks for a launched bus", "autolaunch:", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EnvVar address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const EnvVar dir("XDG_RUNTIME_DIR", c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str());
        EXPECT_EQ(platform::hasSessionBus(), c.bus);
        // Without a bus the library is pointed at an address that fails at once; the rule still says none,
        // also in the processes this one starts. With one, nothing changes.
        platform::keepBusLibraryFromLaunchingOne();
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.bus) {
            EXPECT_STREQ(now, c.address);
        } else {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(std::string(now).rfind("unix:path=/dev/null/", 0), 0U) << now;
            EXPECT_FALSE(platform::hasSessionBus());
        }
    }
    ::close(fd);
    fs::remove_all(runtime);
}
