// The restore file without a window: what a damaged file reports, what counts as a change,
// how timers from a clock that was set back are brought in line, and that putting a damaged
// file aside never replaces another file.
#include <gtest/gtest.h>

#include "files/RestoreFile.h"
#include "files/TempDir.h"
#include "platform/Errors.h"
#include "platform/FileAside.h"
#include "timer/TimerL.h"

using timer::Sec;
using timer::TTimerRec;

namespace {

std::string line(const TTimerRec& r) { return timer::EncodeTimerLine(r); }

TTimerRec decoded(const std::string& l)
{
    TTimerRec r;
    timer::DecodeTimerLine(l, r);
    return r;
}

const std::string Good = R"("Tea, ""green""","0","0","0","3580027200","300","100","1","0","30","0","2","0")";

}  // namespace

TEST(RestoreFile, EncodedListDecodesToTheSameLinesAndTab)
{
    const std::vector<std::string> lines = {Good, line(TTimerRec{}), Good};
    const auto raw = files::EncodeRestoreLines(lines, 2);
    EXPECT_EQ(raw.front(), R"("Selected","2")");
    const files::TRestoredList back = files::DecodeRestoreLines(raw, "/x/TimerRestore.dat");
    EXPECT_EQ(back.Lines, lines);
    EXPECT_EQ(back.Selected, 2);
}

// Every damaged form names the file, and the line where there is one.
TEST(RestoreFile, DamagedFilesNameTheFileAndLine)
{
    const struct {
        const char* what;
        std::vector<std::string> raw;
        const char* mentions;
    } cases[] = {
        {"empty", {}, "にはタイマーがありません"},
        {"blank lines only", {"", "  "}, "にはタイマーがありません"},
        {"tab line only", {R"("Selected","0")"}, "にはタイマーがありません"},
        {"no tab line", {Good, Good}, "の 1 行目"},
        {"tab not a number", {R"("Selected","x")", Good}, "の 1 行目"},
        {"negative tab", {R"("Selected","-1")", Good}, "の 1 行目"},
        {"tab beyond the timers", {R"("Selected","2")", Good, Good}, "の 1 行目"},
        {"short timer line", {R"("Selected","0")", Good, R"("a","0")"}, "の 3 行目"},
        {"number out of range",
         {R"("Selected","0")", R"("","0","0","0","99999999999999999999","0","0","0","0","30","0","2","0")"},
         "の 2 行目"},
    };
    for (const auto& c : cases) {
        try {
            files::DecodeRestoreLines(c.raw, "/x/TimerRestore.dat");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const platform::Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("/x/TimerRestore.dat"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.mentions), std::string::npos) << c.what << ": " << text;
        }
    }
}

// What a damaged file still gives: the lines that read, the tab where it can be kept, and a count of the
// lines lost.
TEST(RestoreFile, TheLinesOfADamagedFileThatReadAreSalvaged)
{
    const std::string Other = line(TTimerRec{});
    const std::string cut = Good.substr(0, Good.size() / 2);  // a power cut in the middle of the last line
    const struct {
        const char* what;
        std::vector<std::string> raw;
        std::vector<std::string> lines;  // empty: nothing to salvage
        int selected;
        std::size_t lost;
    } cases[] = {
        {"cut in the last line", {R"("Selected","1")", Good, Other, cut}, {Good, Other}, 1, 1},
        {"tab beyond what is left", {R"("Selected","2")", Good, Other, cut}, {Good, Other}, 0, 1},
        {"a damaged line between good ones", {R"("Selected","0")", Good, R"("a","0")", "", Other}, {Good, Other}, 0, 1},
        {"no tab line, the first line a timer", {Good, Other, "junk"}, {Good, Other}, 0, 1},
        {"tab line only", {R"("Selected","0")"}, {}, 0, 0},
        {"junk only", {"\x01\x02", "xyz"}, {}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t lost = 99;
        const auto back = files::SalvageRestoreLines(c.raw, lost);
        EXPECT_EQ(lost, c.lost);
        if (c.lines.empty()) {
            EXPECT_FALSE(back);
            continue;
        }
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Lines, c.lines);
        EXPECT_EQ(back->Selected, c.selected);
    }
}

TEST(RestoreFile, OnlyRealChangesChangeTheKey)
{
    TTimerRec running;
    running.TimerState = 1;
    running.StartTime = 1000;
    running.Duration = 300;
    running.Remaining = 300;
    const std::string key = files::RestoreKey({line(running)}, 0);

    // The engine's per-second counters.
    TTimerRec later = running;
    later.Remaining = 250;
    EXPECT_EQ(files::RestoreKey({line(later)}, 0), key);
    TTimerRec sounding = running;
    sounding.TimerState = 3;
    sounding.AlarmState = 1;
    sounding.AlarmTime = 30;
    sounding.AlarmRemaining = 30;
    TTimerRec soundingLater = sounding;
    soundingLater.AlarmRemaining = 12;
    EXPECT_EQ(files::RestoreKey({line(sounding)}, 0), files::RestoreKey({line(soundingLater)}, 0));

    // Anything else.
    EXPECT_NE(files::RestoreKey({line(running)}, 1), key);
    EXPECT_NE(files::RestoreKey({line(sounding)}, 0), key);
    TTimerRec titled = running;
    titled.Title = "Tea";
    EXPECT_NE(files::RestoreKey({line(titled)}, 0), key);
    TTimerRec longer = running;
    longer.Duration = 600;
    EXPECT_NE(files::RestoreKey({line(longer)}, 0), key);
    // A stopped timer keeps the time it had left: that is part of what it shows.
    TTimerRec stopped = running;
    stopped.TimerState = 2;
    TTimerRec stoppedOther = stopped;
    stoppedOther.Remaining = 10;
    EXPECT_NE(files::RestoreKey({line(stopped)}, 0), files::RestoreKey({line(stoppedOther)}, 0));
}

// The file was written a day "later" than the clock now reads.
TEST(RestoreFile, ClockSetBackKeepsRunsAsTheyWere)
{
    const Sec today = 3580027200 - 43200;  // 2013-06-10 00:00
    const Sec tod = 12 * 3600;             // 12:00:00
    const Sec now = today + tod;

    TTimerRec countdown;  // a five-minute countdown with 240 s left when written, a day ahead
    countdown.TimerState = 1;
    countdown.StartTime = now + 86400 - 60;
    countdown.Duration = 300;
    countdown.Remaining = 240;
    TTimerRec daily;  // a daily 07:00 alarm armed a day ahead
    daily.Mezamasi = daily.Kurikaesi = true;
    daily.SetTime = 7 * 3600;
    daily.TimerState = 1;
    daily.StartTime = now + 86400 - 3600;
    daily.Duration = 3600 * 20;
    TTimerRec sounding;  // an alarm period with 20 of 30 s left
    sounding.TimerState = 3;
    sounding.AlarmState = 1;
    sounding.AlarmTime = 30;
    sounding.AlarmRemaining = 20;
    sounding.AlarmStart = now + 86400 - 10;
    TTimerRec past = countdown;  // started before now: left to the engine
    past.StartTime = now - 100;
    TTimerRec stopped = countdown;
    stopped.TimerState = 2;

    std::vector<std::string> lines = {line(countdown), line(daily), line(sounding), line(past), line(stopped)};
    std::vector<std::string> later = lines;
    files::ReviveTimerLines(lines, timer::NowReading{now * 1000, now, 0});

    const TTimerRec c = decoded(lines[0]);
    EXPECT_EQ(c.Duration - (now - c.StartTime), 240);
    // Read back within a second, the countdown's 240 seconds count from the next full second, as any
    // run started then: never less than 240 seconds from that moment.
    files::ReviveTimerLines(later, timer::NowReading{now * 1000 + 300, now, 0});
    const TTimerRec cl = decoded(later[0]);
    EXPECT_EQ(cl.Duration - (now + 1 - cl.StartTime), 240);
    EXPECT_EQ(decoded(later[1]).StartTime + decoded(later[1]).Duration, today + 86400 + 7 * 3600);
    const TTimerRec d = decoded(lines[1]);
    EXPECT_EQ(d.StartTime, now);
    EXPECT_EQ(d.StartTime + d.Duration, today + 86400 + 7 * 3600);  // tomorrow 07:00
    const TTimerRec s = decoded(lines[2]);
    EXPECT_EQ(s.AlarmTime - (now - s.AlarmStart), 20);
    EXPECT_EQ(decoded(lines[3]), past);
    EXPECT_EQ(decoded(lines[4]), stopped);
}

// The same for alarms on chosen days, on the restore file's lines: the alarm aims at its next chosen
// day from now, and the snooze and the days stay on the line, in their places.
TEST(RestoreFile, ClockSetBackKeepsTheDaysAndTheSnooze)
{
    const Sec today = 3580027200 - 43200;  // 2013-06-10 00:00, a Monday
    const Sec now = today + 12 * 3600;
    TTimerRec weekend;  // Saturday and Sunday 07:00, armed a day ahead, snoozed
    weekend.Mezamasi = weekend.Kurikaesi = true;
    weekend.SetTime = 7 * 3600;
    weekend.TimerState = 1;
    weekend.StartTime = now + 86400;
    weekend.Duration = 3600;
    weekend.Days = (1 << 5) | (1 << 6);
    TTimerRec once = weekend;  // not repeating: its days are kept but do not count
    once.Kurikaesi = false;
    std::vector<std::string> lines = {timer::EncodeRestoreTimerLine(weekend, now + 86400 + 300),
                                      timer::EncodeRestoreTimerLine(once, std::nullopt)};
    files::ReviveTimerLines(lines, timer::NowReading{now * 1000, now, 0});

    const struct {
        std::optional<Sec> snooze;
        Sec aim;
    } expected[] = {{now + 86400 + 300, today + 5 * 86400 + 7 * 3600},  // Saturday
                    {std::nullopt, today + 86400 + 7 * 3600}};          // tomorrow
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TTimerRec r;
        std::optional<Sec> snooze;
        timer::DecodeRestoreTimerLine(lines[i], r, snooze);
        EXPECT_EQ(snooze, expected[i].snooze) << lines[i];
        EXPECT_EQ(r.Days, weekend.Days) << lines[i];
        EXPECT_EQ(r.StartTime, now) << lines[i];
        EXPECT_EQ(r.StartTime + r.Duration, expected[i].aim) << lines[i];
    }
}

TEST(FileAside, NeverReplacesAnotherFile)
{
    testing_files::TempDir dir;
    dir.write("a.dat", "first");
    dir.write("a.dat-bad", "older");
    const std::string moved = platform::moveAside(dir.file("a.dat"), "-bad");
    EXPECT_EQ(moved, dir.file("a.dat-bad-2"));
    EXPECT_EQ(dir.read("a.dat-bad"), "older");
    EXPECT_EQ(dir.read("a.dat-bad-2"), "first");
    EXPECT_FALSE(dir.exists("a.dat"));
    EXPECT_THROW(platform::moveAside(dir.file("a.dat"), "-bad"), platform::EFCreateError);

    EXPECT_TRUE(platform::removeFile(dir.file("a.dat-bad")));
    EXPECT_TRUE(platform::removeFile(dir.file("a.dat-bad")));  // already gone
    EXPECT_FALSE(dir.exists("a.dat-bad"));
}
