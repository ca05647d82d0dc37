#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "files/TempDir.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

using Lines = std::vector<std::string>;

namespace {

TEST(TextFile, LinesEndAtCrLfOrCrLf)
{
    const std::pair<const char*, Lines> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"a\rb\nc\r\n\r\nd", {"a", "b", "c", "", "d"}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR are two line ends
        {"x\r", {"x"}},
    };
    testing_files::TempDir dir;
    for (const auto& [bytes, lines] : cases) {
        dir.write("t.txt", bytes);
        EXPECT_EQ(platform::readTextLines(dir.file("t.txt")), lines) << testing::PrintToString(bytes);
    }
}

TEST(TextFile, Cp932TimerFileReadsBackIntact)
{
    // Title "ソフト表示～①お茶" in code page 932: "ソ" and "表" end in a backslash byte, "～" and
    // "①" exist only in the Windows variant of Shift_JIS.
    const std::string title932 = "\x83\x5c\x83\x74\x83\x67\x95\x5c\x8e\xa6\x81\x60\x87\x40\x82\xa8\x92\x83";
    const std::string line932 = "\"" + title932 + "\",\"0\",\"0\",\"0\",\"0\",\"300\",\"300\",\"2\"";
    testing_files::TempDir dir;
    dir.write("Timer.dat", line932 + "\r\n\"[T]\",\"1\"\n\"last\"");
    const Lines lines = platform::readTextLines(dir.file("Timer.dat"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\"ソフト表示～①お茶\",\"0\",\"0\",\"0\",\"0\",\"300\",\"300\",\"2\"");
    EXPECT_EQ(lines[1], "\"[T]\",\"1\"");
    EXPECT_EQ(lines[2], "\"last\"");

    // Written back it is UTF-8 with CR LF and reads the same again.
    platform::writeTextLines(dir.file("Timer.dat"), lines);
    EXPECT_EQ(dir.read("Timer.dat"), lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
    EXPECT_EQ(platform::readTextLines(dir.file("Timer.dat")), lines);
}

TEST(TextFile, DecodingChoosesUtf8OrCp932)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain ascii", "plain ascii"},
        {"\xEF\xBB\xBF" "BOM", "BOM"},
        {"お茶", "お茶"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\x82\xa8\x92\x83", "お茶"},
        {"\xb1\xb2", "ｱｲ"},  // half-width katakana, one byte each
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(platform::decodeText(bytes), text) << testing::PrintToString(bytes);
    }
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE3\x81", "\x80", "\xF5\x80\x80\x80"})
        EXPECT_FALSE(platform::isValidUtf8(bad)) << testing::PrintToString(std::string(bad));
}

TEST(TextFile, WriteGivesCrLfAfterEveryLineAndKeepsPermissions)
{
    testing_files::TempDir dir;
    platform::writeTextLines(dir.file("Memo.dat"), {"a", "", "ソ"});
    EXPECT_EQ(dir.read("Memo.dat"), "a\r\n\r\nソ\r\n");
    platform::writeTextLines(dir.file("Empty.dat"), {});
    EXPECT_EQ(dir.read("Empty.dat"), "");

    ::chmod(dir.file("Memo.dat").c_str(), 0640);
    platform::writeTextLines(dir.file("Memo.dat"), {"b"});
    EXPECT_EQ(dir.read("Memo.dat"), "b\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("Memo.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.entryCount(), 2);  // no temporary file left behind
}

TEST(TextFile, ReadFailureNamesTheFile)
{
    testing_files::TempDir dir;
    std::filesystem::create_directory(dir.file("Folder.txt"));
    for (const char* name : {"Missing.txt", "Folder.txt"}) {
        try {
            platform::readTextLines(dir.file(name));
            ADD_FAILURE() << name << " read without error";
        } catch (const platform::EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + dir.file(name) + " は開けません");
        }
    }
}

TEST(TextFile, WriteFailureNamesTheFileAndChangesNothing)
{
    testing_files::TempDir dir;
    dir.write("Plain", "not a folder");
    std::filesystem::create_directory(dir.file("Timer.dat"));
    for (const std::string name : {"NoSuchFolder/Timer.dat", "Plain/Timer.dat", "Timer.dat", ""}) {
        const std::string path = dir.file(name);
        try {
            platform::writeTextLines(path, {"x"});
            ADD_FAILURE() << name << " written without error";
        } catch (const platform::EFCreateError& e) {
            // The program's own text, then the system's reason on its own line.
            EXPECT_EQ(std::string(e.what()).rfind("ファイル " + path + " を作成できません\n", 0), 0u) << e.what();
            EXPECT_GT(std::string(e.what()).size(), ("ファイル " + path + " を作成できません\n").size());
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Timer.dat")));
    EXPECT_EQ(dir.read("Plain"), "not a folder");
    EXPECT_EQ(dir.entryCount(), 2);
}

// The write runs in a child process that cannot write the folder: as root (where permission
// bits do not stop writes) the child gives up its rights first.
TEST(TextFileDeathTest, SaveIntoReadOnlyFolderKeepsTheOldFile)
{
    testing_files::TempDir dir;
    dir.write("Timer.dat", "\"old\"\r\n");
    ::chmod(dir.path().c_str(), 0555);
    const std::string path = dir.file("Timer.dat");
    auto child = [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        try {
            platform::writeTextLines(path, {"\"new\""});
        } catch (const platform::EFCreateError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::_Exit(0);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "ファイル .*/Timer.dat を作成できません");
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(dir.read("Timer.dat"), "\"old\"\r\n");
    EXPECT_EQ(dir.entryCount(), 1);
}

// A disk that fills up in the middle of the write: the process may write only 64 bytes to any file.
TEST(TextFileDeathTest, WriteThatFailsHalfwayKeepsTheOldFile)
{
    testing_files::TempDir dir;
    dir.write("Timer.dat", "\"old\"\r\n");
    const std::string path = dir.file("Timer.dat");
    const Lines many(50, "\"a timer line that is much longer than the limit\"");
    auto child = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit applies to the test's own output too, so the verdict goes out as the exit code.
        try {
            platform::writeTextLines(path, many);
        } catch (const platform::EFCreateError& e) {
            // The reason the system gives: the file grew past what it may be.
            std::_Exit(std::string(e.what()) == "ファイル " + path + " を作成できません\n" + std::strerror(EFBIG) ? 0 : 2);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.read("Timer.dat"), "\"old\"\r\n");
    EXPECT_EQ(dir.entryCount(), 1);
}

}  // namespace
