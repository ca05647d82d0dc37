// "Plovenix.ini": read as the main window is made, written as it is destroyed; the window's
// place, the tab look, the time-signal interval and pitches and the language survive a restart.
#include <optional>

#include "FilesFixture.h"
#include "files/IniFile.h"
#include "mainwindow/Captions.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "sound/BeepAlarm.h"

namespace {

// The values each load case expects after a start: buttons is the tab style; width is the tab
// width; kankaku is the checked time-signal item and the menu's tag; interval is JihouInterval in
// seconds; english is the language.
struct LoadCase {
    const char* what;
    std::optional<std::string> ini;  // the file at start, if any
    bool buttons;
    int width;
    int kankaku;
    int interval;
    int frequency1, frequency2;
    bool english;
};

class Settings : public MainWindowFiles {
protected:
    // Starts a window on the given file (none: no file) and hands back what it saved at its end.
    void startWith(const std::optional<std::string>& ini)
    {
        // The old window goes first: its destruction writes Plovenix.ini, which the removal below
        // then clears, so each start sees only the given file.
        window.reset();
        std::filesystem::remove(programFolder.file("Plovenix.ini"));
        if (ini) programFolder.write("Plovenix.ini", *ini);
        window = std::make_unique<TF_Timer>();
    }
    files::TIniFile endAndReadBack()
    {
        // Destroying the window is what writes the file, so it is read only after the reset.
        window.reset();
        return files::TIniFile(programFolder.file("Plovenix.ini"));
    }
    int checkedJihouItem() const
    {
        // Gives the one checked item in 1..9, or 0 when none is checked. A second checked item
        // turns the result to -1, and since -1 is nonzero it stays -1. For example, items 2 and 5
        // both checked give 2, then -1.
        int checked = 0;
        for (int n = 1; n <= 9; ++n)
            if (window->JihouMenu[n]->isChecked()) checked = checked ? -1 : n;
        return checked;
    }
};

TEST_F(Settings, EveryKeyIsAppliedAtStartAndWrittenBackAtTheEnd)
{
    // Rejected values fall back to the defaults: button off, width 0, kankaku 7 (3600 s), and
    // pitches 440 and 880. Width 32767 and kankaku 9 are still accepted. Frequency2=0x400 is read
    // as hex 1024. Any Button value other than 0 counts as on.
    const LoadCase cases[] = {
        {"no file", std::nullopt, false, 0, 7, 3600, 440, 880, false},
        {"every key set", "[Tab]\r\nButton=5\r\nWidth=90\r\n[Jihou]\r\nkankaku=3\r\nFrequency1=523\r\nFrequency2=0x400\r\n"
                          "[Form]\r\nLanguage=1\r\n",
         true, 90, 3, 300, 523, 1024, true},
        {"values out of range", "[jihou]\r\nKANKAKU=12\r\n[Tab]\r\nWidth=-5\r\n[Form]\r\nLanguage=2\r\n", false, 0, 7, 3600,
         440, 880, false},
        {"other values out of range", "[Jihou]\r\nkankaku=0\r\n[Tab]\r\nWidth=40000\r\nButton=abc\r\n[Form]\r\n"
                                      "Language=7\r\n",
         false, 0, 7, 3600, 440, 880, false},
        {"the last entries", "[Jihou]\r\nkankaku=9\r\n[Tab]\r\nWidth=32767\r\n", false, 32767, 9, 21600, 440, 880, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.ini);
        EXPECT_EQ(w().MM_TabButton->isChecked(), c.buttons);
        EXPECT_EQ(w().TabControl1->tabStyle(),
                  c.buttons ? platform::TabControl::Style::Buttons : platform::TabControl::Style::Tabs);
        EXPECT_EQ(w().TabControl1->tabWidth(), c.width);
        // The screen panel keeps its fixed height whichever tab style is loaded.
        EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
        EXPECT_EQ(checkedJihouItem(), c.kankaku);
        EXPECT_EQ(w().MM_Jihou->tag(), c.kankaku);
        EXPECT_EQ(w().TimerList->JihouInterval, c.interval);
        EXPECT_FALSE(w().TimerList->JihouOn) << "the time signal is off at every start";
        EXPECT_EQ(w().BeepAlarm->Frequency1.load(), c.frequency1);
        EXPECT_EQ(w().BeepAlarm->Frequency2.load(), c.frequency2);
        EXPECT_EQ(w().IsEnglish(), c.english);
        EXPECT_EQ(w().Label_Title->caption(), c.english ? QStringLiteral("Title") : QStringLiteral("タイトル"));

        const files::TIniFile saved = endAndReadBack();
        // Button is written back as "1" or "0" even when it was read as 5.
        EXPECT_EQ(saved.ReadString("Tab", "Button", "-"), c.buttons ? "1" : "0");
        EXPECT_EQ(saved.ReadInteger("Tab", "Width", -1), c.width);
        EXPECT_EQ(saved.ReadInteger("Jihou", "kankaku", -1), c.kankaku);
        EXPECT_EQ(saved.ReadInteger("Jihou", "Frequency1", -1), c.frequency1);
        EXPECT_EQ(saved.ReadInteger("Jihou", "Frequency2", -1), c.frequency2);
        EXPECT_EQ(saved.ReadInteger("Form", "Language", -1), c.english ? 1 : 0);
        EXPECT_TRUE(seam.shown().empty());
    }
}

// With no file at start, the end writes exactly this text: Form, Tab, then Jihou, with CRLF line
// ends and a blank line after each section.
TEST_F(Settings, AFirstEndWritesTheFileInItsOrder)
{
    startWith(std::nullopt);
    const int left = w().x(), top = w().y();
    endAndReadBack();
    EXPECT_EQ(programFolder.read("Plovenix.ini"), "[Form]\r\nLeft=" + std::to_string(left) + "\r\nTop=" +
                                                      std::to_string(top) +
                                                      "\r\nLanguage=0\r\n\r\n[Tab]\r\nButton=0\r\nWidth=0\r\n\r\n"
                                                      "[Jihou]\r\nkankaku=7\r\nFrequency1=440\r\nFrequency2=880\r\n\r\n");
}

TEST_F(Settings, TheSavedPlaceIsUsedUnlessItSumsToZero)
{
    startWith(std::nullopt);
    // Where a window goes when there is no saved place; a saved place that is ignored must give
    // this same spot.
    const QPoint chosenByTheDesktop = w().pos();
    const struct {
        int left, top;
        bool used;
    } cases[] = {{120, 80, true}, {-30, 400, true}, {-8, 8, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        startWith("[Form]\r\nLeft=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) + "\r\n");
        EXPECT_EQ(w().pos(), c.used ? QPoint(c.left, c.top) : chosenByTheDesktop);
        const files::TIniFile saved = endAndReadBack();
        // When a place is ignored, what is saved for Left and Top is not checked.
        if (c.used) {
            EXPECT_EQ(saved.ReadInteger("Form", "Left", 0), c.left);
            EXPECT_EQ(saved.ReadInteger("Form", "Top", 0), c.top);
        }
    }
}

TEST_F(Settings, OtherSectionsSurviveAndCommentsGo)
{
    // A hand-written file with comments, a section this program does not own, and an unknown key
    // in its own section.
    startWith("; written by hand\r\n[Hdd_NoSleep]\r\nNoSleepLetters=/;/home\r\nInterval=5\r\n\r\n[Form]\r\n"
              "; keep left\r\nLeft=10\r\nTop=20\r\nUnknown=x\r\n");
    const files::TIniFile saved = endAndReadBack();
    EXPECT_EQ(saved.ReadString("Hdd_NoSleep", "NoSleepLetters", ""), "/;/home");
    EXPECT_EQ(saved.ReadInteger("Hdd_NoSleep", "Interval", 0), 5);
    EXPECT_EQ(saved.ReadString("Form", "Unknown", ""), "x");
    const std::string text = programFolder.read("Plovenix.ini");
    // After the rewrite, the only ';' left is the one inside the NoSleepLetters value: both
    // comment lines are gone.
    EXPECT_EQ(text.find(';'), text.find("/;/home") + 1) << text;  // only the value's own ";"
    EXPECT_LT(text.find("[Hdd_NoSleep]"), text.find("[Form]")) << "sections keep their order";
}

// What the user changed through the menus comes back at the next start.
TEST_F(Settings, ChangesMadeInTheMenusSurviveARestart)
{
    startWith(std::nullopt);
    w().move(200, 150);
    w().MM_TabButton->trigger();
    // Queues the answer "70" for the input box that the tab-width entry opens.
    seam.answerInput(QStringLiteral("70"));
    w().MM_TabWidth->trigger();
    // Item 2 gives a 180-second interval.
    w().JihouMenu[2]->trigger();
    w().MM_Language1->trigger();
    ASSERT_EQ(w().TabControl1->tabWidth(), 70);
    ASSERT_EQ(w().TimerList->JihouInterval, 180);

    restart();
    EXPECT_EQ(w().pos(), QPoint(200, 150));
    EXPECT_TRUE(w().MM_TabButton->isChecked());
    EXPECT_EQ(w().TabControl1->tabStyle(), platform::TabControl::Style::Buttons);
    EXPECT_EQ(w().TabControl1->tabWidth(), 70);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_EQ(checkedJihouItem(), 2);
    EXPECT_EQ(w().TimerList->JihouInterval, 180);
    EXPECT_TRUE(w().IsEnglish());
    EXPECT_TRUE(w().MM_Language1->isChecked());
    EXPECT_EQ(w().MM_File->text(), QStringLiteral("&File"));

    // And back to Japanese with ordinary tabs.
    w().MM_TabButton->trigger();
    w().MM_Language0->trigger();
    restart();
    EXPECT_FALSE(w().MM_TabButton->isChecked());
    EXPECT_EQ(w().TabControl1->tabStyle(), platform::TabControl::Style::Tabs);
    EXPECT_FALSE(w().IsEnglish());
    EXPECT_EQ(w().MM_File->text(), QStringLiteral("ファイル(&F)"));
}

TEST_F(Settings, AnEndThatCannotWriteIsReportedAndTheProgramStillEnds)
{
    // The file asks for English, yet the expected report below is the Japanese text.
    startWith("[Form]\r\nLanguage=1\r\n");
    std::filesystem::remove(programFolder.file("Plovenix.ini"));
    // A directory in the file's place makes the write at the end fail, with the system reason "Is
    // a directory".
    std::filesystem::create_directory(programFolder.file("Plovenix.ini"));
    window.reset();
    ASSERT_EQ(seam.shown().size(), 1u);
    // The program's text, then the system's reason on a second line.
    EXPECT_EQ(seam.shown()[0].text, QStringLiteral("ファイル %1 を作成できません\nIs a directory")
                                         .arg(QString::fromStdString(programFolder.file("Plovenix.ini"))));
    // The failed write leaves the directory where it was.
    EXPECT_TRUE(std::filesystem::is_directory(programFolder.file("Plovenix.ini")));
}

}  // namespace
