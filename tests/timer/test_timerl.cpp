#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/Errors.h"
#include "timer/TimerL.h"

using namespace timer;

namespace {

TTimerRec initialised()
{
    TTimerRec r;
    r.AlarmTime = 30;
    r.AlarmType = 2;
    return r;
}

TTimerRec tea()
{
    TTimerRec r = initialised();
    r.Title = "Tea";
    r.StartTime = 3580027200;
    r.Duration = 300;
    r.Remaining = 100;
    r.TimerState = 1;
    return r;
}

}  // namespace

TEST(TimerLine, EncodesTheDocumentedLines)
{
    EXPECT_EQ(EncodeTimerLine(initialised()), R"("","0","0","0","0","0","0","0","0","30","0","2","0")");
    EXPECT_EQ(EncodeTimerLine(tea()), R"("Tea","0","0","0","3580027200","300","100","1","0","30","0","2","0")");
    TTimerRec neg;
    neg.Mezamasi = neg.Kurikaesi = true;
    neg.Remaining = -3600;
    neg.StartTime = -9223372036854775807LL - 1;
    EXPECT_EQ(EncodeTimerLine(neg), R"("","1","1","0","-9223372036854775808","0","-3600","0","0","0","0","0","0")");
}

TEST(TimerLine, RoundTripsEveryTitle)
{
    for (const char* title : {"", "Tea", "a,b", " leading", "trailing ", "say \"hi\"", "\"", "\"\"", ",,,",
                              "お茶 ３分", "a\tb", "[T] ] x"}) {
        TTimerRec r = tea();
        r.Title = title;
        r.Mezamasi = true;
        r.SetTime = 25200;
        TTimerRec back;
        DecodeTimerLine(EncodeTimerLine(r), back);
        EXPECT_EQ(back, r) << title;
    }
    TTimerRec r;
    r.Title = "a\"b";
    EXPECT_EQ(EncodeTimerLine(r).substr(0, 7), "\"a\"\"b\",");
}

TEST(TimerLine, DecodingRule)
{
    struct Case {
        const char* line;
        const char* title;
        bool mezamasi;
        Sec setTime;
    } cases[] = {
        // unquoted items end at a blank, and blanks around items and after commas are skipped
        {"Tea,1,0,5,0,0,0,0,0,0,0,0,0", "Tea", true, 5},
        {"  \"x\" ,  \"1\" , 0 ,7,0,0,0,0,0,0,0,0,0", "x", true, 7},
        // only "1" is true
        {"t,2,0,0,0,0,0,0,0,0,0,0,0", "t", false, 0},
        {"t,true,0,0,0,0,0,0,0,0,0,0,0", "t", false, 0},
        {"t,\" 1\",0,0,0,0,0,0,0,0,0,0,0", "t", false, 0},
        // a fourteenth item is ignored
        {"a,1,0,9,0,0,0,0,0,0,0,0,0,extra", "a", true, 9},
        // a blank inside an unquoted title splits it into two items
        {"a b,1,0,0,0,0,0,0,0,0,0,0,0,0", "a", false, 0},
        // two commas in a row give an empty item
        {",1,0,3,0,0,0,0,0,0,0,0,0", "", true, 3},
    };
    for (const Case& c : cases) {
        TTimerRec r;
        DecodeTimerLine(c.line, r);
        EXPECT_EQ(r.Title, c.title) << c.line;
        EXPECT_EQ(r.Mezamasi, c.mezamasi) << c.line;
        EXPECT_EQ(r.SetTime, c.setTime) << c.line;
    }
}

TEST(TimerLine, FailuresNameTheProblemAndLeaveAPartialRecord)
{
    struct Case {
        const char* line;
        bool listError;
        const char* inMessage;
        Sec setTime;  // what the partial record holds
    } cases[] = {
        {"", true, "(0)", 0},
        {"\"t\",\"1\",\"0\",\"5\"", true, "(4)", 5},
        // a comma at the very end adds no item
        {"a,1,0,5,0,0,0,0,0,0,0,0,", true, "(12)", 5},
        {"a,1,0,5,x12,0,0,0,0,0,0,0,0", false, "'x12'", 5},
        {"a,1,0,5,0,0,0,2147483648,0,0,0,0,0", false, "'2147483648'", 5},
        {"a,1,0,5,0,0,0,0,0,0,0,0,1.5", false, "'1.5'", 5},
        {"a,1,0,9223372036854775808,0,0,0,0,0,0,0,0,0", false, "'9223372036854775808'", 0},
        {"a,1,0,\"\",0,0,0,0,0,0,0,0,0", false, "''", 0},
    };
    for (const Case& c : cases) {
        TTimerRec r = tea();
        try {
            DecodeTimerLine(c.line, r);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const platform::EListError& e) {
            EXPECT_TRUE(c.listError) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        } catch (const platform::EConvertError& e) {
            EXPECT_FALSE(c.listError) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
        EXPECT_EQ(r.SetTime, c.setTime) << c.line;
        EXPECT_EQ(r.AlarmType, 0) << "fields after the failure stay cleared: " << c.line;
    }
}

// Every number has a range the engine can compute with; the error names the text and the field.
TEST(TimerLine, NumbersOutsideTheirRangeAreErrorsNamingTheField)
{
    const auto lineWith = [](int item, const std::string& text) {
        std::string items[13] = {"\"t\"", "1", "0", "0", "0", "0", "0", "0", "0", "30", "0", "2", "0"};
        items[item] = text;
        std::string line;
        for (const auto& i : items) line += (line.empty() ? "" : ",") + i;
        return line;
    };
    const struct {
        int item;
        std::string text;
        std::string message;  // empty: accepted
    } cases[] = {
        {4, "-9223372036854775808", "'-9223372036854775808' is out of range (StartTime: -59926435200 to 255611462399)"},
        {4, "-59926435200", ""},
        {4, "255611462399", ""},
        {4, "255611462400", "is out of range (StartTime"},
        {3, "86399", ""},
        {3, "86400", "is out of range (SetTime: 0 to 86399)"},
        {3, "-1", "is out of range (SetTime"},
        {5, "-1", "is out of range (Duration"},
        {5, "315537897599", ""},
        {5, "315537897600", "is out of range (Duration"},
        {6, "-3600", "is out of range (Remaining"},
        {7, "5", "'5' is out of range (TimerState: 0 to 4)"},
        {8, "9223372036854775807", "is out of range (AlarmStart"},
        {9, "-30", ""},
        {9, "-315537897600", "is out of range (AlarmTime"},
        {10, "-1", "is out of range (AlarmRemaining"},
        {11, "12", ""},
        {11, "-1", ""},
        {11, "2147483648", "is out of range (AlarmType: -2147483648 to 2147483647)"},
        {12, "3", "is out of range (AlarmState: 0 to 2)"},
        {5, "+-5", "'+-5' is not a valid integer value (Duration)"},
        {5, "--5", "'--5' is not a valid integer value (Duration)"},
        {5, "-+5", "'-+5' is not a valid integer value (Duration)"},
        {5, "++5", "'++5' is not a valid integer value (Duration)"},
        {5, "+", "'+' is not a valid integer value (Duration)"},
        {5, "+5", ""},
        {0, "\"" + std::string(MaxTitleLength, 'a') + "\"", ""},
        {0, "\"" + std::string(MaxTitleLength + 1, 'a') + "\"", "the title is longer than 256 characters (Title)"},
        // Characters, not bytes: 256 three-byte characters are a title of 256.
        {0, [] { std::string t = "\""; for (int i = 0; i < MaxTitleLength; ++i) t += "あ"; return t + "\""; }(), ""},
    };
    for (const auto& c : cases) {
        const std::string line = lineWith(c.item, c.text);
        TTimerRec r;
        try {
            DecodeTimerLine(line, r);
            EXPECT_TRUE(c.message.empty()) << "accepted: " << c.text;
        } catch (const platform::EConvertError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
            EXPECT_FALSE(c.message.empty()) << c.text << ": " << e.what();
        }
    }
}

TEST(TimerList, CurrentRecordBuffer)
{
    TTimerL list;
    TTimerRec r = initialised();
    for (int i = 0; i < 5; ++i) {
        r.Title = "t" + std::to_string(i);
        EXPECT_EQ(list.AddRec(r), i);
    }
    const std::vector<std::string> before = list.Lines;
    list.StoreRec();  // nothing selected yet
    EXPECT_EQ(list.Lines, before);

    list.SelectRec(3);
    EXPECT_EQ(list.CurrentIndex, 3);
    list.Current.Title = "changed";
    list.StoreRec();
    for (int i = 0; i < 5; ++i) {
        TTimerRec back;
        list.ReadRec(i, back);
        EXPECT_EQ(back.Title, i == 3 ? "changed" : "t" + std::to_string(i));
    }

    // A failed select leaves the buffer alone.
    list.Lines[1] = "broken";
    EXPECT_THROW(list.SelectRec(1), platform::EListError);
    EXPECT_THROW(list.SelectRec(7), platform::EListError);
    EXPECT_EQ(list.CurrentIndex, 3);
    EXPECT_EQ(list.Current.Title, "changed");
}

TEST(TimerList, IndexesOutsideTheListAreErrors)
{
    TTimerL list;
    TTimerRec r;
    list.InsertRec(0, r);  // 0..count is allowed for insert
    list.InsertRec(1, r);
    EXPECT_THROW(list.InsertRec(3, r), platform::EListError);
    EXPECT_THROW(list.WriteRec(2, r), platform::EListError);
    EXPECT_THROW(list.ReadRec(-1, r), platform::EListError);
    EXPECT_THROW(list.Delete(2), platform::EListError);
    r.Title = "x";
    list.InsertRec(1, r);
    list.Move(1, 2);
    TTimerRec back;
    list.ReadRec(2, back);
    EXPECT_EQ(back.Title, "x");
    try {
        list.ReadRec(5, back);
        FAIL();
    } catch (const platform::EListError& e) {
        EXPECT_NE(std::string(e.what()).find("5"), std::string::npos);
    }
}

// The change count that tells a copy of the list (the restore file) when to follow: every
// method that changes the lines counts, a write that changes nothing does not, nor a failed
// call, nor the engine's countdown write.
TEST(TimerList, EveryChangeOfTheLinesIsCounted)
{
    TTimerL list;
    TTimerRec r = initialised();
    list.AddRec(r);
    list.AddRec(r);
    TTimerRec titled = r;
    titled.Title = "Tea";
    TTimerRec counting = r;
    counting.Remaining = 99;
    const struct {
        const char* what;
        std::function<void()> act;
        std::uint64_t counted;
        bool linesChange;
    } cases[] = {
        {"add", [&] { list.AddRec(r); }, 1, true},
        {"insert", [&] { list.InsertRec(0, titled); }, 1, true},
        {"write of a new record", [&] { list.WriteRec(1, titled); }, 1, true},
        {"write of the same record", [&] { list.WriteRec(1, titled); }, 0, false},
        {"countdown write", [&] { list.WriteCountdown(1, counting); }, 0, true},
        {"store of a changed buffer", [&] { list.SelectRec(2); list.Current.Title = "Eggs"; list.StoreRec(); }, 1, true},
        {"store of an unchanged buffer", [&] { list.SelectRec(2); list.StoreRec(); }, 0, false},
        {"move", [&] { list.Move(0, 2); }, 1, true},
        {"move to its own place", [&] { list.Move(1, 1); }, 0, false},
        {"delete", [&] { list.Delete(0); }, 1, true},
        {"failed delete", [&] { EXPECT_THROW(list.Delete(9), platform::EListError); }, 0, false},
        {"failed write", [&] { EXPECT_THROW(list.WriteRec(9, r), platform::EListError); }, 0, false},
        {"lines replaced", [&] { list.SetLines({EncodeTimerLine(r)}); }, 1, true},
        {"clear", [&] { list.Clear(); }, 1, true},
        {"clear of an empty list", [&] { list.Clear(); }, 0, false},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = list.Changes();
        const std::vector<std::string> lines = list.Lines;
        c.act();
        EXPECT_EQ(list.Changes() - before, c.counted) << c.what;
        EXPECT_EQ(list.Lines != lines, c.linesChange) << c.what;
    }
}

// A record read from the list is what its line decodes to now, whatever changed the line since
// the last read: the list keeps what it decoded, and must never hand out a record of a line that
// is no longer there, nor accept a line that would not decode.
TEST(TimerList, ReadsFollowEveryChangeOfTheLines)
{
    TTimerL list;
    TTimerRec alarm = tea();
    alarm.Mezamasi = alarm.Kurikaesi = true;
    alarm.SetTime = 7 * 3600;
    alarm.Days = DaysOfItem("mon-fri");
    list.AddRec(tea());
    list.AddRec(alarm);
    // Written by hand: blanks, a doubled quote, unquoted numbers, a 15th item that is skipped.
    list.Lines.push_back(R"( "Tea ""for two""" , "0",0,"0","3580027200","300","100","1","0","30","0","2","0","","x")");
    const auto counted = [&](int index, Sec remaining, Sec alarmRemaining) {
        TTimerRec r;
        list.ReadRec(index, r);
        r.Remaining = remaining;
        r.AlarmRemaining = alarmRemaining;
        return r;
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"countdown write", [&] { list.WriteCountdown(0, counted(0, 99, 0)); }},
        {"countdown write of a hand-written line", [&] { list.WriteCountdown(2, counted(2, 98, 5)); }},
        {"countdown write of an alarm with days", [&] { list.WriteCountdown(1, counted(1, 3599, 0)); }},
        {"countdown write that changes more than the counters",
         [&] {
             TTimerRec r = counted(0, 97, 0);
             r.TimerState = 2;
             list.WriteCountdown(0, r);
         }},
        {"write of a new title", [&] { TTimerRec r = counted(1, 3598, 0); r.Title = "Wake"; list.WriteRec(1, r); }},
        {"write of the counters", [&] { list.WriteRec(1, counted(1, 3597, 1)); }},
        {"line changed in place", [&] { list.Lines[0][1] = 'X'; }},
        {"move", [&] { list.Move(0, 2); }},
        {"insert", [&] { list.InsertRec(1, initialised()); }},
        {"delete", [&] { list.Delete(0); }},
        {"lines replaced", [&] { list.SetLines({EncodeTimerLine(alarm), EncodeTimerLine(tea())}); }},
    };
    for (const auto& c : cases) {
        TTimerRec scratch;
        for (int i = 0; i < list.Count(); ++i) list.ReadRec(i, scratch);  // every line read before the change
        c.act();
        for (int i = 0; i < list.Count(); ++i) {
            TTimerRec fresh, read;
            DecodeTimerLine(list.Lines[static_cast<std::size_t>(i)], fresh);
            list.ReadRec(i, read);
            EXPECT_EQ(read, fresh) << c.what << ", line " << i;
        }
    }

    // Counters a line may not hold: the line is written, and reading it fails as decoding it does,
    // every time.
    list.WriteCountdown(0, counted(0, -1, 0));
    TTimerRec r;
    EXPECT_THROW(list.ReadRec(0, r), platform::EConvertError);
    EXPECT_THROW(list.ReadRec(0, r), platform::EConvertError);
    list.Lines[1] = R"("x","0","0","0","0","0","0","9","0","30","0","2","0")";  // a state beyond 4
    EXPECT_THROW(list.ReadRec(1, r), platform::EConvertError);
    EXPECT_THROW(list.ReadRec(1, r), platform::EConvertError);
}

// Identities follow their timers through every change of the list, and none comes back.
TEST(TimerIdentity, FollowsItsTimerAndIsNeverReused)
{
    TTimerL list;
    TTimerRec a = tea(), b = tea(), c = tea();
    a.Title = "A";
    b.Title = "B";
    c.Title = "C";
    list.AddRec(a);
    list.InsertRec(0, b);  // B goes first and shifts A
    const TimerId idA = list.IdOf(1), idB = list.IdOf(0);
    EXPECT_NE(idA, idB);
    EXPECT_NE(idA, NoTimer);
    list.InsertRec(1, c);
    const TimerId idC = list.IdOf(1);
    EXPECT_EQ(list.IndexOf(idA), 2);
    EXPECT_EQ(list.IndexOf(idB), 0);

    // Editing (a rename) and moving keep the identity.
    TTimerRec renamed;
    list.ReadRec(2, renamed);
    renamed.Title = "A2";
    list.WriteRec(2, renamed);
    list.Move(2, 0);
    EXPECT_EQ(list.IndexOf(idA), 0);
    EXPECT_EQ(list.IndexOf(idB), 1);
    EXPECT_EQ(list.IndexOf(idC), 2);

    // A deleted timer's identity reaches nothing, and no later timer gets it again.
    list.Delete(1);
    EXPECT_EQ(list.IndexOf(idB), -1);
    EXPECT_EQ(list.IndexOf(idC), 1);
    std::vector<TimerId> seen{idA, idB, idC};
    list.AddRec(a);
    list.SetLines({EncodeTimerLine(a), EncodeTimerLine(b)});  // a list read from a file
    TTimerL other;
    other.AddRec(c);
    for (TimerId id : {list.IdOf(0), list.IdOf(1), other.IdOf(0)}) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << id;
        seen.push_back(id);
    }
    EXPECT_EQ(list.IndexOf(idA), -1);
    EXPECT_EQ(list.IndexOf(NoTimer), -1);
    EXPECT_THROW(list.IdOf(2), platform::EListError);

    // A line put in by hand gets an identity of its own too.
    list.Lines.push_back(EncodeTimerLine(c));
    EXPECT_EQ(list.IndexOf(list.IdOf(2)), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), list.IdOf(2)), 0);
}
