// The command line's options: the forms of a duration and a time of day, the commands with their
// values, and the bad arguments that end the start with one line naming the argument.
#include <gtest/gtest.h>

#include "remote/CommandLine.h"

using plovenix::cli::Command;
using plovenix::cli::ParseArguments;
using plovenix::cli::ParseDuration;
using plovenix::cli::ParseTimeOfDay;

namespace {

// Arguments are decoded as UTF-8, so the Japanese titles and texts in the cases arrive intact.
QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list) out << QString::fromUtf8(a);
    return out;
}

}  // namespace

TEST(CommandLine, DurationForms)
{
    const struct {
        const char* text;
        qint64 seconds;  // 0: refused
    } cases[] = {
        {"90", 90},       {"90s", 90},          {"25m", 1500},        {"1h30m", 5400},     {"1h30m15s", 5415},
        {"2h", 7200},     {"1H5M", 3900},       {"01:30:00", 5400},   {"1:00:05", 3605},   {"25:00", 1500},
        {"0:01", 1},      {"99:59:59", 359999}, {"1", 1},          {"99h59m59s", 359999},
        // refused
        {"", 0},          {"0", 0},             {"0s", 0},            {"5x", 0},           {"-3m", 0},
        {"+3m", 0},       {"3m5h", 0},          {"1h30", 0},          {"m", 0},            {"h", 0},
        {"1:60", 0},      {"1:5", 0},           {"1:00:00:00", 0},    {"100h", 0},         {"1.5m", 0},
        {"9999h", 0},     {"100:00:00", 0},     {"360000", 0},
        {" 5m", 0},       {"99999999999", 0},   {"1:", 0},            {":30", 0},          {"5mm", 0},
    };
    for (const auto& c : cases) {
        const auto got = ParseDuration(QString::fromUtf8(c.text));
        // On a wrong acceptance the message shows the parsed value; value_or(-1) prints -1 when
        // nothing came back.
        if (c.seconds == 0)
            EXPECT_FALSE(got.has_value()) << c.text << " -> " << got.value_or(-1);
        else
            EXPECT_EQ(got.value_or(-1), c.seconds) << c.text;
    }
}

TEST(CommandLine, TimeOfDayForms)
{
    // The hour runs from 0 to 23 and may have one digit. The minute must have two digits and run
    // from 00 to 59.
    EXPECT_EQ(ParseTimeOfDay(QStringLiteral("07:00")), (std::pair{7, 0}));
    EXPECT_EQ(ParseTimeOfDay(QStringLiteral("7:05")), (std::pair{7, 5}));
    EXPECT_EQ(ParseTimeOfDay(QStringLiteral("23:59")), (std::pair{23, 59}));
    EXPECT_EQ(ParseTimeOfDay(QStringLiteral("00:00")), (std::pair{0, 0}));
    for (const char* bad : {"25:00", "24:00", "12:60", "7", "7:5", "07:00:00", "-1:00", "ab:cd", ""})
        EXPECT_FALSE(ParseTimeOfDay(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(CommandLine, CommandsWithTheirValues)
{
    auto p = ParseArguments(args({"--add", "25m", "--title", "Tea"}));
    // An empty error means the arguments were accepted. Any refusal leaves text here.
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.command.action, Command::Action::Add);
    EXPECT_EQ(p.command.seconds, 1500);
    EXPECT_EQ(p.command.title, QStringLiteral("Tea"));
    // When no sound or alarm time is given, the command holds -1 and 0.
    EXPECT_EQ(p.command.sound, -1);
    EXPECT_EQ(p.command.alarmTime, 0);

    // The "--option=value" form is read the same as a value in the next argument, even for a
    // non-ASCII title.
    p = ParseArguments(args({"--add=01:30:00", "--sound", "0", "--alarm-time=600", "--title=お茶"}));
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.command.seconds, 5400);
    EXPECT_EQ(p.command.sound, 0);
    EXPECT_EQ(p.command.alarmTime, 600);
    EXPECT_EQ(p.command.title, QStringLiteral("お茶"));

    p = ParseArguments(args({"--at", "07:00", "--daily"}));
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.command.action, Command::Action::At);
    EXPECT_EQ(p.command.hour, 7);
    EXPECT_EQ(p.command.minute, 0);
    EXPECT_TRUE(p.command.daily);
    // --daily alone sets all seven day bits, 0x7F.
    EXPECT_EQ(p.command.days, 0x7F);

    // Chosen days make a repeating alarm on those days.
    const struct {
        const char* list;
        int days;
    } chosen[] = {{"mon-fri", 0x1F}, {"sat,sun", 0x60}, {"mon,wed,fri", 0x15}, {"fri-mon", 0x71}, {"mon-sun", 0x7F}};
    for (const auto& c : chosen) {
        p = ParseArguments(args({"--at", "6:30", "--days", c.list}));
        ASSERT_TRUE(p.error.isEmpty()) << c.list << ": " << p.error.toStdString();
        EXPECT_EQ(p.command.days, c.days) << c.list;
        EXPECT_TRUE(p.command.daily) << c.list;
        // Both "6:30" and the stored hour and minute come to 6 × 60 + 30 = 390 minutes.
        EXPECT_EQ(p.command.hour * 60 + p.command.minute, 390) << c.list;
    }

    // A timer named by its identity; a sound of the user's own files.
    for (const auto& [option, action] : {std::pair{"--start-timer", Command::Action::StartTimer},
                                         std::pair{"--stop-timer", Command::Action::StopTimer},
                                         std::pair{"--remove-timer", Command::Action::RemoveTimer}}) {
        p = ParseArguments(args({option, "17"}));
        ASSERT_TRUE(p.error.isEmpty()) << option << ": " << p.error.toStdString();
        EXPECT_EQ(p.command.action, action) << option;
        // The value after each of the three timer options is kept as the timer's identity,
        // compared here as unsigned.
        EXPECT_EQ(p.command.id, 17u) << option;
    }
    // A timer said in words: the text is kept for the running copy, which reads it the same way.
    p = ParseArguments(args({"--new", "紅茶 3分"}));
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.command.action, Command::Action::New);
    EXPECT_EQ(p.command.text, QStringLiteral("紅茶 3分"));
    p = ParseArguments(args({"--new=standup 9:15am every day"}));
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.command.text, QStringLiteral("standup 9:15am every day"));
    // A preset by name: whether there is one is for the settings file to say.
    p = ParseArguments(args({"--preset", "紅茶 & R&D"}));
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.command.action, Command::Action::Preset);
    // The name is kept as given, spaces and ampersands included; whether a preset exists is not
    // checked here.
    EXPECT_EQ(p.command.preset, QStringLiteral("紅茶 & R&D"));
    p = ParseArguments(args({"--add", "5m", "--sound", "13"}));
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    // Sound 13 is accepted at this stage. The values "10000" and "-1" are refused in the
    // bad-argument cases below.
    EXPECT_EQ(p.command.sound, 13);

    const struct {
        std::initializer_list<const char*> argv;
        Command::Action action;
        bool json;
    } plain[] = {
        {{"--stop"}, Command::Action::Stop, false},   {{"--show"}, Command::Action::Show, false},
        {{"--list"}, Command::Action::List, false},   {{"--list", "--json"}, Command::Action::List, true},
        {{"--quit"}, Command::Action::Quit, false},   {{"--help"}, Command::Action::Help, false},
        {{"-h"}, Command::Action::Help, false},       {{"--version"}, Command::Action::Version, false},
        {{"--add", "5x", "--help"}, Command::Action::Help, false},  // help wins over the rest
    };
    for (const auto& c : plain) {
        p = ParseArguments(args(c.argv));
        EXPECT_TRUE(p.error.isEmpty()) << *c.argv.begin() << ": " << p.error.toStdString();
        EXPECT_EQ(p.command.action, c.action) << *c.argv.begin();
        // json is true only in the case that has --list with --json. The bad-argument cases refuse
        // --json with --stop.
        EXPECT_EQ(p.command.json, c.json) << *c.argv.begin();
    }
    // A 256-character title passes, while the 300-character title below is refused, so the limit
    // lies in between.
    EXPECT_TRUE(ParseArguments(args({"--add", "5m", "--title", std::string(256, 'x').c_str()})).error.isEmpty());
}

TEST(CommandLine, BadArgumentsNameTheArgument)
{
    const std::string longTitle(300, 'x');
    const struct {
        std::vector<std::string> argv;
        std::vector<const char*> named;  // what the one line names
    } cases[] = {
        {{"--add", "5x"}, {"--add", "'5x'"}},
        {{"--add", "-3m"}, {"--add", "'-3m'"}},
        {{"--add"}, {"--add"}},
        {{"--at", "25:00"}, {"--at", "'25:00'"}},
        {{"--at", "7"}, {"--at", "'7'"}},
        {{"--add", "5m", "--sound", "10000"}, {"--sound", "'10000'"}},
        {{"--add", "100h"}, {"--add", "'100h'", "99:59:59"}},
        {{"--stop-timer", "0"}, {"--stop-timer", "'0'"}},
        {{"--start-timer", "-4"}, {"--start-timer", "'-4'"}},
        {{"--remove-timer", "x1"}, {"--remove-timer", "'x1'"}},
        {{"--remove-timer", "99999999999999999999999"}, {"--remove-timer"}},
        {{"--stop-timer", "3", "--remove-timer", "4"}, {"--stop-timer", "--remove-timer"}},
        {{"--start-timer", "3", "--title", "x"}, {"--title"}},
        {{"--add", "5m", "--sound", "-1"}, {"--sound", "'-1'"}},
        {{"--add", "5m", "--sound", "two"}, {"--sound", "'two'"}},
        {{"--add", "5m", "--alarm-time", "45"}, {"--alarm-time", "'45'"}},
        {{"--add", "5m", "--title", longTitle}, {"--title", "300"}},
        {{"--add", "5m", "--title", "a\tb"}, {"--title", "control"}},
        {{"--frobnicate"}, {"'--frobnicate'"}},
        {{"-q"}, {"'-q'"}},
        {{"stray"}, {"'stray'"}},
        {{"--add", "5m", "--stop"}, {"--add", "--stop"}},
        {{"--list", "--quit"}, {"--list", "--quit"}},
        {{"--add", "5m", "--at", "07:00"}, {"--add", "--at"}},
        {{"--add", "5m", "--add", "6m"}, {"--add", "more than once"}},
        {{"--title", "Tea"}, {"--title", "--add"}},
        {{"--stop", "--sound", "3"}, {"--sound"}},
        {{"--add", "5m", "--daily"}, {"--daily", "--at"}},
        {{"--stop", "--json"}, {"--json", "--list"}},
        {{"--add", "5m", "--days", "mon"}, {"--days", "--at"}},
        {{"--days", "mon-fri"}, {"--days", "--at"}},
        {{"--at", "07:00", "--days", ""}, {"--days", "no days"}},
        {{"--at", "07:00", "--days", "xyz"}, {"--days", "\"xyz\""}},
        {{"--at", "07:00", "--days", "mon,mon"}, {"--days", "\"mon\" given twice"}},
        {{"--at", "07:00", "--days", "Mon-Fri"}, {"--days", "\"Mon\""}},
        {{"--at", "07:00", "--days", "mon,"}, {"--days", "empty"}},
        {{"--at", "07:00", "--days"}, {"--days"}},
        {{"--new", "25:00"}, {"--new", "\"25:00\"", "time of day"}},
        {{"--new", "紅茶 0分"}, {"--new", "\"0分\""}},
        {{"--new", "99999時間"}, {"--new", "\"99999時間\"", "99:59:59"}},
        {{"--new", "tea"}, {"--new", "no time"}},
        {{"--new", ""}, {"--new"}},
        {{"--new", "a\tb 3 min"}, {"--new", "control"}},
        {{"--new", std::string(10000, 'x')}, {"--new", "too long"}},
        {{"--new", longTitle + " 3 min"}, {"--new", "title"}},
        {{"--new", "3 min", "--title", "x"}, {"--title"}},
        {{"--new", "3 min", "--add", "5m"}, {"--new", "--add"}},
        {{"--preset", ""}, {"--preset", "empty"}},
        {{"--preset"}, {"--preset"}},
        {{"--preset", "tea", "--title", "x"}, {"--title"}},
        {{"--preset", "tea", "--new", "3 min"}, {"--new", "--preset"}},
    };
    for (const auto& c : cases) {
        QStringList list;
        for (const std::string& a : c.argv) list << QString::fromStdString(a);
        const auto p = ParseArguments(list);
        // The shown arguments are cut to 40 characters, so the 10000-character case does not flood
        // the failure output.
        const std::string shown = list.join(QLatin1Char(' ')).left(40).toStdString();
        ASSERT_FALSE(p.error.isEmpty()) << shown;
        // The error must fit on one line: it may contain no newline.
        EXPECT_FALSE(p.error.contains(QLatin1Char('\n'))) << shown;
        for (const char* n : c.named)
            EXPECT_TRUE(p.error.contains(QString::fromUtf8(n))) << shown << ": " << p.error.toStdString();
    }
}

TEST(CommandLine, ToolkitOptionsAreLeftToTheToolkit)
{
    using plovenix::cli::StripToolkitOptions;
    // The toolkit's options use one dash: -platform takes the next argument as its value, -reverse
    // takes none, and -style=fusion carries its value inline.
    EXPECT_EQ(StripToolkitOptions(args({"-platform", "xcb", "--add", "5m", "-reverse", "-style=fusion"})),
              args({"--add", "5m"}));
    // The program's own --title is kept; the toolkit's -title goes with its value.
    EXPECT_EQ(StripToolkitOptions(args({"-title", "x", "--title", "Tea"})), args({"--title", "Tea"}));
    EXPECT_TRUE(StripToolkitOptions(args({"-platform", "offscreen"})).isEmpty());
    // What the toolkit is given: the one-dash options and their values, nothing of the program's.
    using plovenix::cli::ToolkitOptionIndexes;
    // Counting from 0, "-display" is at 4, its value ":1" at 5 and "-reverse" at 6. The program's
    // "--title" and its value "紅茶" are not included.
    EXPECT_EQ(ToolkitOptionIndexes(args({"--add", "3m", "--title", "紅茶", "-display", ":1", "-reverse"})),
              (std::vector<int>{4, 5, 6}));
    // "--name" and "y" belong to the program, so only the trailing "-title" at index 3 is the
    // toolkit's.
    EXPECT_EQ(ToolkitOptionIndexes(args({"--title=x", "--name", "y", "-title"})), (std::vector<int>{3}));
}
