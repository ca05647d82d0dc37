// The caption tables against the real main window: every control they name exists there under
// that name, and the language switch reaches every one of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <memory>

#include "files/TempDir.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Application.h"
#include "platform/testing/FakeClock.h"

namespace {

QString captionOf(QObject* o)
{
    if (o->metaObject()->indexOfProperty("text") >= 0) return o->property("text").toString();
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu->title();
    return QStringLiteral("<no caption>");
}

TEST(MainWindowCaptions, EveryTableEntryIsAControlOfTheMainWindow)
{
    testing_files::TempDir programFolder;  // the window reads and writes its settings there
    platform::FakeClock clock;
    clock.set(2026, 12, 16, 7, 31, 11);
    auto window = std::make_unique<TF_Timer>();
    for (int language : {1, 0, 1, 0}) {
        captions::ApplyLanguage(window.get(), language);
        for (const auto& c : captions::CaptionTable) {
            const auto found = window->findChildren<QObject*>(QString::fromLatin1(c.Name));
            ASSERT_EQ(found.size(), 1) << c.Name;
            EXPECT_EQ(captionOf(found[0]), QString::fromUtf8(language ? c.English : c.Japanese)) << c.Name;
        }
        auto* alarms = window->findChild<QComboBox*>(QStringLiteral("Comb_Alam"));
        ASSERT_NE(alarms, nullptr);
        EXPECT_EQ(alarms->count(), captions::AlarmTypeCount);
    }
    for (const auto& h : captions::HintTable) {
        QObject* o = window->findChild<QObject*>(QString::fromLatin1(h.Name));
        ASSERT_NE(o, nullptr) << h.Name;
        EXPECT_EQ(o->property("toolTip").toString(), QString::fromUtf8(h.Hint)) << h.Name;
    }
}

}  // namespace

// One application object for the whole run, made before and destroyed after every window.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
