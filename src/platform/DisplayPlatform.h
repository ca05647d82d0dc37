#pragma once
// Which Qt platform plugin the program asks for on a Wayland desktop.
//
// Qt on Wayland cannot keep a window on top, raise it unasked or see Ctrl+Alt outside its own
// window, so the forced display and the Ctrl+Alt restore would not work there. Where the
// desktop also offers XWayland (DISPLAY set), the program runs on it instead, unless the user
// chose a platform (QT_QPA_PLATFORM, or -platform on the command line).
#include <string>

namespace platform {

// The value for QT_QPA_PLATFORM, or empty to leave Qt's own choice. Null and empty texts
// count as unset.
std::string preferredQtPlatform(const char* waylandDisplay, const char* display, const char* qpaPlatform,
                                bool platformArgument);

// Reads the environment and the arguments and sets QT_QPA_PLATFORM when preferredQtPlatform
// says so. Call before the application object is made.
void choosePreferredQtPlatform(int argc, char** argv);

}  // namespace platform
