// One application object for all widget tests: the program's own, so errors escaping a
// handler take the same path as in the program.
#include <gtest/gtest.h>

#include "platform/qt/desktop/Application.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Plovenix"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
