// Damaged, odd and oversized files as the text-file layer meets them: what comes out, what the
// user is told, and that nothing on disk changes. Also saves cut short by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "files/TempDir.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

using Lines = std::vector<std::string>;
using namespace std::string_literals;

namespace {

const std::string FFFD = "\xEF\xBF\xBD";

struct DecodeCase {
    const char* what;
    std::string bytes;
    Lines lines;
    std::vector<std::size_t> unreadable;
};

TEST(DamagedText, EachLineKeepsItsOwnEncoding)
{
    const DecodeCase cases[] = {
        // The garbling seen before: one bad byte on line 2 turned good UTF-8 on line 1 to mojibake.
        {"UTF-8 line, then a line with byte FF",
         "\"お茶 ３分\",\"0\"\r\n\"t\xFF\"\r\n",
         {"\"お茶 ３分\",\"0\"", "\"t" + FFFD + "\""},
         {2}},
        {"UTF-8 line, then a valid CP932 line", "お茶\r\n\x82\xa8\x92\x83\r\n", {"お茶", "お茶"}, {}},
        {"whole file CP932", "\x82\xa8\r\n\x92\x83", {"お", "茶"}, {}},
        {"CP932 with half-width katakana", "\xb1\xb2\r\n\x83\x5c", {"ｱｲ", "ソ"}, {}},
        {"byte CP932 does not define reads as U+FFFD, not U+001A", "a\xA0z\r\nお", {"a" + FFFD + "z", "お"}, {1}},
        {"undefined double-byte code", "\x85\x40\r\nok", {FFFD, "ok"}, {1}},
        {"NUL in UTF-8 text", "ab\0c\r\nお茶\r\n"s, {"ab" + FFFD + "c", "お茶"}, {1}},
        // Found by fuzzing: without the NUL the bytes around it would form a UTF-8 character, but
        // with it in place the line is no UTF-8 and reads as CP932 (90 6F is 塵).
        {"NUL inside a UTF-8 character", "\xEF\xBB\0\x90ok"s, {FFFD + FFFD + "塵k"}, {1}},
        {"NUL in CP932 text", "\x82\xa8\0\r\n"s, {"お" + FFFD}, {1}},
        {"CR-only line ends", "a\rお\rb\xFF", {"a", "お", "b" + FFFD}, {3}},
        {"lone lead byte at the end of a line", "x\x82\r\ny", {"x" + FFFD, "y"}, {1}},
        {"byte-order mark, then mixed",
         "\xEF\xBB\xBF"
         "あ\n\xFF",
         {"あ", FFFD},
         {2}},
    };
    for (const auto& c : cases) {
        const platform::TextLines t = platform::decodeLines(c.bytes);
        EXPECT_EQ(t.lines, c.lines) << c.what;
        EXPECT_EQ(t.unreadable, c.unreadable) << c.what;
        for (const auto& l : t.lines) EXPECT_TRUE(platform::isValidUtf8(l)) << c.what;
    }
}

TEST(DamagedText, ToValidUtf8ReplacesOnlyIllFormedPieces)
{
    EXPECT_EQ(platform::toValidUtf8("お茶"), "お茶");
    EXPECT_EQ(platform::toValidUtf8("a\xB1\xEFz"), "a" + FFFD + FFFD + "z");
    EXPECT_EQ(platform::toValidUtf8("\xE3\x81"), FFFD);                    // a cut character is one piece
    EXPECT_EQ(platform::toValidUtf8("\xED\xA0\x80"), FFFD + FFFD + FFFD);  // surrogate: three pieces
}

// What the reporter is told: the file and the lines, once per content of the file.
TEST(DamagedText, UnreadableLinesAreReportedOncePerFileContent)
{
    testing_files::TempDir dir;
    std::vector<std::string> told;
    platform::setUnreadableReporter([&](const std::string& text) { told.push_back(text); });
    dir.write("Memo.dat", "ok\r\nbad\xFF\r\nok\r\n\x85\x40\r\n");
    const Lines lines = platform::readTextLines(dir.file("Memo.dat"));
    EXPECT_EQ(lines, (Lines{"ok", "bad" + FFFD, "ok", FFFD}));
    platform::readTextLines(dir.file("Memo.dat"));  // a second reader of the same file
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "ファイル " + dir.file("Memo.dat") + " の 2, 4 行目に読めない文字があります。\n読めない文字は " +
                           FFFD + " として読み込みます。");
    dir.write("Memo.dat", "changed\xFF\r\n");
    platform::readTextLines(dir.file("Memo.dat"));
    EXPECT_EQ(told.size(), 2u);
    dir.write("Good.dat", "good\r\n");
    platform::readTextLines(dir.file("Good.dat"));
    EXPECT_EQ(told.size(), 2u);
    platform::setUnreadableReporter(nullptr);
}

// The line list of that text: every line up to ten, then how many more, with 行目 said once.
TEST(DamagedText, UnreadableLinesTextListsLinesOnce)
{
    const std::string tail = "に読めない文字があります。\n読めない文字は " + FFFD + " として読み込みます。";
    const struct {
        std::vector<std::size_t> lines;
        std::string list;
    } cases[] = {
        {{7}, "7 行目"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10 行目"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10 行目ほか 7 行"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::unreadableLinesText("/f", c.lines), "ファイル /f の " + c.list + tail);
    EXPECT_EQ(platform::unreadableLinesText("/f", {}), "");
}

// Each kind of path that is no readable text file: the error the user sees, and the disk as it was.
TEST(DamagedText, PathsThatAreNoReadableFileAreRefusedUntouched)
{
    testing_files::TempDir dir;
    std::filesystem::create_directory(dir.file("Folder.dat"));
    ASSERT_EQ(::mkfifo(dir.file("Fifo.dat").c_str(), 0600), 0);
    dir.write("Huge.dat", std::string(1024 + 1, 'x'));
    dir.write("Limit.dat", std::string(1024, 'x'));
    struct Case {
        const char* name;
        std::string error;  // empty: reads
    };
    const std::string tooLarge = "は大きすぎるため読み込みません（上限 1 KiB）。ファイルはそのままです。";
    const Case cases[] = {
        {"Folder.dat", "ファイル " + dir.file("Folder.dat") + " は開けません"},
        // A FIFO must not wait for a writer that never comes.
        {"Fifo.dat", "ファイル " + dir.file("Fifo.dat") + " は開けません"},
        {"Huge.dat", "ファイル " + dir.file("Huge.dat") + " " + tooLarge},
        {"Limit.dat", ""},
    };
    for (const auto& c : cases) {
        try {
            const auto lines = platform::readTextLines(dir.file(c.name), 1024);
            EXPECT_TRUE(c.error.empty()) << c.name << " read without error";
            EXPECT_EQ(lines, Lines{std::string(1024, 'x')});
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.name;
        }
    }
    EXPECT_EQ(dir.read("Huge.dat"), std::string(1025, 'x'));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Folder.dat")));
    EXPECT_EQ(dir.entryCount(), 4);
}

TEST(DamagedText, UnreadableForThisUserIsRefused)
{
    if (::geteuid() == 0) GTEST_SKIP() << "runs as root, where permission bits do not stop a read";
    testing_files::TempDir dir;
    dir.write("Secret.dat", "x\r\n");
    ::chmod(dir.file("Secret.dat").c_str(), 0);
    EXPECT_THROW(platform::readTextLines(dir.file("Secret.dat")), platform::EFOpenError);
    ::chmod(dir.file("Secret.dat").c_str(), 0600);
    EXPECT_EQ(dir.read("Secret.dat"), "x\r\n");
}

TEST(DamagedText, LimitTextReadsAsTheUserCountsIt)
{
    EXPECT_EQ(platform::limitText(4u * 1024 * 1024), "4 MiB");
    EXPECT_EQ(platform::limitText(64u * 1024), "64 KiB");
    EXPECT_EQ(platform::limitText(100), "100 バイト");
}

// A data file kept elsewhere through a link: reading follows it, saving keeps it a link and
// replaces the file it points to, also through a chain of links and a link to a missing file.
TEST(SymlinkSave, TheLinkStaysAndItsTargetIsReplaced)
{
    testing_files::TempDir dir;
    std::filesystem::create_directory(dir.file("elsewhere"));
    dir.write("elsewhere/Timer.dat", "\"old\"\r\n");
    std::filesystem::create_symlink("elsewhere/Timer.dat", dir.file("Hop.dat"));
    std::filesystem::create_symlink("Hop.dat", dir.file("Timer.dat"));
    std::filesystem::create_symlink(dir.file("elsewhere/New.dat"), dir.file("Memo.dat"));

    EXPECT_EQ(platform::readTextLines(dir.file("Timer.dat")), Lines{"\"old\""});
    platform::writeTextLines(dir.file("Timer.dat"), {"\"new\""});
    platform::writeTextLines(dir.file("Memo.dat"), {"memo"});

    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Timer.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Hop.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Memo.dat")));
    EXPECT_EQ(dir.read("elsewhere/Timer.dat"), "\"new\"\r\n");
    EXPECT_EQ(dir.read("elsewhere/New.dat"), "memo\r\n");
    // No temporary file left in either folder.
    EXPECT_EQ(dir.entryCount(), 4);
    int inElsewhere = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("elsewhere"))) ++inElsewhere;
    EXPECT_EQ(inElsewhere, 2);

    std::filesystem::create_symlink("Loop2.dat", dir.file("Loop1.dat"));
    std::filesystem::create_symlink("Loop1.dat", dir.file("Loop2.dat"));
    EXPECT_THROW(platform::writeTextLines(dir.file("Loop1.dat"), {"x"}), platform::EFCreateError);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Loop1.dat")));
}

TEST(StrayTempFiles, OnlyOwnNamesOfDeadProcessesGo)
{
    testing_files::TempDir dir;
    // A process that is surely gone: a child that has been waited for.
    const pid_t dead = ::fork();
    if (dead == 0) std::_Exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead);
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    const std::pair<std::string, bool> cases[] = {
        {".Timer.dat." + d + ".0.123456.tmp", true},
        {".Plovenix.ini." + d + ".17.9.tmp", true},
        {".Timer.dat." + alive + ".0.1.tmp", false},  // its process still runs
        {".Timer.dat." + own + ".0.1.tmp", false},    // a save of this very process
        {".Other.dat." + d + ".0.1.tmp", false},      // no file of this program
        {".Timer.dat." + d + ".x.1.tmp", false},      // not the form the program makes
        {"Timer.dat." + d + ".0.1.tmp", false},
        {".Timer.dat." + d + ".0.1.tmp.bak", false},
        {"Timer.dat", false},
    };
    for (const auto& [name, goes] : cases) dir.write(name, "x");
    std::filesystem::create_directory(dir.file(".Memo.dat." + d + ".0.1.tmp"));  // a folder stays
    const int removed = platform::removeStrayTempFiles(dir.path(), {"Timer.dat", "Plovenix.ini", "Memo.dat"});
    EXPECT_EQ(removed, 2);
    for (const auto& [name, goes] : cases) EXPECT_EQ(dir.exists(name), !goes) << name;
    EXPECT_TRUE(dir.exists(".Memo.dat." + d + ".0.1.tmp"));
}

// A child saves two versions in turn as fast as it can and is killed at random moments, some
// right after its temporary file appears. The file is always one whole version, and the next
// start's clean-up leaves no temporary file.
TEST(KillDuringSave, FileIsAlwaysWholeAndNoStrayFileSurvivesTheNextStart)
{
    testing_files::TempDir dir;
    const Lines a(2000, "\"version A of a timer line\",\"0\",\"0\"");
    const Lines b(3000, "\"version B\",\"1\",\"1\"");
    std::string textA, textB;
    for (const auto& l : a) textA += l + "\r\n";
    for (const auto& l : b) textB += l + "\r\n";
    const std::string path = dir.file("Timer.dat");
    platform::writeTextLines(path, a);

    std::mt19937 rng(12345);
    const auto hasTemp = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(".Timer.dat.", 0) == 0) return true;
        return false;
    };
    constexpr int Rounds = 30;
    int killedWithTemp = 0;
    for (int round = 0; round < Rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned i = 0;; ++i) platform::writeTextLines(path, i % 2 ? a : b);
        }
        if (round % 2 == 0) {
            // Right after a temporary file appears.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!hasTemp() && std::chrono::steady_clock::now() < until) {
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (hasTemp()) ++killedWithTemp;
        const std::string now = dir.read("Timer.dat");
        ASSERT_TRUE(now == textA || now == textB) << "round " << round << ": " << now.size() << " bytes";
        platform::removeStrayTempFiles(dir.path(), {"Timer.dat"});
        ASSERT_FALSE(hasTemp()) << "round " << round;
    }
    // The kills did hit saves in the middle, or the test shows nothing.
    EXPECT_GT(killedWithTemp, 0);
    EXPECT_EQ(dir.entryCount(), 1);
}

}  // namespace
