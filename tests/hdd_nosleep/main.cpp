// One application object for every test of the sleep-prevention window: ours, so that the
// general error box (and its "already open" rule) is the program's own.
#include <gtest/gtest.h>

#include "platform/qt/desktop/Application.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Plovenix"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
