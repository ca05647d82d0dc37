#include <gtest/gtest.h>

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
