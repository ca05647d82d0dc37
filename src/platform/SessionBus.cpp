#include "platform/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Never a socket (a path below a device): a connection to it fails at once, and never autolaunches.
constexpr const char* NoBusAddress = "unix:path=/dev/null/plovenix-no-session-bus";

}  // namespace

bool hasSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        // "autolaunch:" asks the library to start a bus: that is not a session's bus.
        return std::strcmp(address, NoBusAddress) != 0 && std::strncmp(address, "autolaunch:", 11) != 0;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void keepBusLibraryFromLaunchingOne()
{
    if (!hasSessionBus()) ::setenv("DBUS_SESSION_BUS_ADDRESS", NoBusAddress, 1);
}

}  // namespace platform
