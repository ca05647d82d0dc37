/*
 * choosePreferredQtPlatform scans the arguments after the program name for a platform option in
 * its spaced or "=" forms. It passes that and the three environment variables to
 * preferredQtPlatform, and sets QT_QPA_PLATFORM only when the answer is not empty.
 */
#include "platform/DisplayPlatform.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool isSet(const char* v) { return v != nullptr && *v != '\0'; }

}  // namespace

std::string preferredQtPlatform(const char* waylandDisplay, const char* display, const char* qpaPlatform,
                                bool platformArgument)
{
    if (isSet(qpaPlatform) || platformArgument) return {};
    // Only a session with both WAYLAND_DISPLAY and DISPLAY set gets a choice; with either one
    // unset, Qt keeps its own.
    if (!isSet(waylandDisplay) || !isSet(display)) return {};
    // Wayland stays as the fallback should the X11 plugin be missing or XWayland refuse us.
    return "xcb;wayland";
}

void choosePreferredQtPlatform(int argc, char** argv)
{
    bool platformArgument = false;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        const char* a = argv[i];
        if (a != nullptr && (std::strcmp(a, "-platform") == 0 || std::strcmp(a, "--platform") == 0 ||
                             std::strncmp(a, "-platform=", 10) == 0 || std::strncmp(a, "--platform=", 11) == 0))
            platformArgument = true;
    }
    const std::string chosen = preferredQtPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                                   std::getenv("QT_QPA_PLATFORM"), platformArgument);
    if (!chosen.empty()) ::setenv("QT_QPA_PLATFORM", chosen.c_str(), 1);
}

}  // namespace platform
