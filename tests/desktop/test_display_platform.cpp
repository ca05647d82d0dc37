// On a Wayland desktop with XWayland the program asks for the X11 platform, unless the user
// chose one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/DisplayPlatform.h"

TEST(DisplayPlatform, XWaylandOnlyWhenBothDisplaysAndNoChoice)
{
    const struct {
        const char* wayland;
        const char* display;
        const char* qpa;
        bool argument;
        const char* expected;
    } cases[] = {
        {"wayland-0", ":0", nullptr, false, "xcb;wayland"},
        {"wayland-0", ":0", "", false, "xcb;wayland"},  // set but empty: no choice made
        {"wayland-0", ":0", "wayland", false, ""},      // the user's choice stands
        {"wayland-0", ":0", "offscreen", false, ""},
        {"wayland-0", ":0", nullptr, true, ""},      // -platform on the command line
        {"wayland-0", nullptr, nullptr, false, ""},  // no XWayland: Wayland it is
        {"wayland-0", "", nullptr, false, ""},
        {nullptr, ":0", nullptr, false, ""},  // a plain X11 desktop
        {"", ":0", nullptr, false, ""},
        {nullptr, nullptr, nullptr, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::preferredQtPlatform(c.wayland, c.display, c.qpa, c.argument), c.expected)
            << (c.wayland ? c.wayland : "-") << " " << (c.display ? c.display : "-") << " " << (c.qpa ? c.qpa : "-")
            << " " << c.argument;
    }
}

namespace {

// Keeps one environment variable as it was, set or not.
class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name_(name), set_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~SavedEnv()
    {
        if (set_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool set_;
    QByteArray value_;
};

}  // namespace

TEST(DisplayPlatform, SetsTheEnvironmentFromTheArguments)
{
    SavedEnv wayland("WAYLAND_DISPLAY"), display("DISPLAY"), qpa("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-1");
    qputenv("DISPLAY", ":5");

    qunsetenv("QT_QPA_PLATFORM");
    char program[] = "plovenix", dash[] = "-platform", name[] = "wayland";
    char* withChoice[] = {program, dash, name, nullptr};
    platform::choosePreferredQtPlatform(3, withChoice);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));

    char* plain[] = {program, nullptr};
    platform::choosePreferredQtPlatform(1, plain);
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb;wayland");
}
