/*
 * Tests how TFileNameEx splits names into base and extension, takes folders apart into drive and
 * directory, and finds the program folder, and how the timer data file is read and written. The
 * last two tests use a TempDir, which overrides the program folder for its lifetime, so ExistsKind
 * and the timer file both look inside that scratch folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "files/FileNameEx.h"
#include "files/TempDir.h"
#include "files/TimerFile.h"
#include "platform/Errors.h"

using files::TFileNameEx;

namespace {

// One split case: the text given to SetFileName, then the BaseName and Ext expected from it.
struct NameCase {
    const char* name;
    const char* base;
    const char* ext;
};

TEST(FileNameEx, SetFileNameSplitsBaseAndExtension)
{
    // The split is made at the last dot that comes after the last '/' or '\', once surrounding
    // blanks are trimmed. So "archive.tar.gz" keeps ".gz" only, a name that starts with its only
    // dot is all extension, and a trailing dot gives the extension ".".
    const NameCase cases[] = {
        {"  Timer.dat \t", "Timer", ".dat"},
        {"archive.tar.gz", "archive.tar", ".gz"},
        {"README", "README", ""},
        {".hidden", "", ".hidden"},
        {"dir.d/file", "dir.d/file", ""},     // a dot before the last separator is no extension
        {"dir.d\\file", "dir.d\\file", ""},
        {"C:name", "C:name", ""},
        {"Memo.", "Memo", "."},
        {"メモ帳.txt", "メモ帳", ".txt"},
    };
    for (const auto& c : cases) {
        TFileNameEx fn;
        fn.SetFileName(c.name);
        EXPECT_EQ(fn.BaseName, c.base) << c.name;
        EXPECT_EQ(fn.Ext, c.ext) << c.name;
    }
}

TEST(FileNameEx, BlankOrEmptyNameChangesNothing)
{
    // Each blank form must leave the earlier "Timer"/".dat" split in place rather than clearing
    // it.
    for (const char* blank : {"", "   ", "\t\r\n"}) {
        TFileNameEx fn;
        fn.SetFileName("Timer.dat");
        fn.SetFileName(blank);
        EXPECT_EQ(fn.BaseName, "Timer");
        EXPECT_EQ(fn.Ext, ".dat");
    }
}

struct FolderCase {
    const char* folder;
    const char* drive;
    const char* dir;
    const char* full;  // FullName after SetFileName("Memo.dat")
};

TEST(FileNameEx, SetFolderAndFullName)
{
    // Only a "letter:" prefix yields a DriveLetter, and the DirPath then keeps what follows it.
    // UNC and POSIX folders give an empty drive and stay whole, and an empty folder makes FullName
    // the bare name.
    const FolderCase cases[] = {
        {"C:\\Tools\\", "C", "\\Tools\\", "C:\\Tools\\Memo.dat"},
        {"\\\\host\\share\\app\\", "", "\\\\host\\share\\app\\", "\\\\host\\share\\app\\Memo.dat"},
        {"/opt/plovenix/", "", "/opt/plovenix/", "/opt/plovenix/Memo.dat"},
        {"", "", "", "Memo.dat"},
    };
    for (const auto& c : cases) {
        TFileNameEx fn;
        // The stale BaseName checks that SetFolder also clears the file part.
        fn.BaseName = "stale";
        fn.SetFolder(c.folder);
        EXPECT_EQ(fn.DriveLetter, c.drive) << c.folder;
        EXPECT_EQ(fn.DirPath, c.dir) << c.folder;
        EXPECT_EQ(fn.BaseName, "") << c.folder;
        fn.SetFileName("Memo.dat");
        EXPECT_EQ(fn.FullName(), c.full) << c.folder;
    }
}

TEST(FileNameEx, ProgramFolderIsTheExecutablesFolder)
{
    const std::string folder = TFileNameEx::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder must end in exactly one separator, not two.
    EXPECT_NE(folder.substr(0, folder.size() - 1).back(), '/');
    // On Linux the running executable is /proc/self/exe. Appending "" to its parent path adds the
    // trailing separator the comparison needs.
    EXPECT_EQ(std::filesystem::path(folder), std::filesystem::read_symlink("/proc/self/exe").parent_path() / "");

    TFileNameEx fn;
    fn.SetProgramFolder();
    EXPECT_EQ(fn.DriveLetter, "");
    fn.SetFileName("Timer.dat");
    EXPECT_EQ(fn.FullName(), folder + "Timer.dat");
}

TEST(FileNameEx, OverriddenProgramFolderEndsInOneSeparator)
{
    // Any number of trailing separators collapses to one. DataFile trims the name's blanks before
    // joining, and an empty override brings back the executable's folder.
    TFileNameEx::OverrideProgramFolder("/srv/timer");
    EXPECT_EQ(TFileNameEx::ProgramFolder(), "/srv/timer/");
    TFileNameEx::OverrideProgramFolder("/srv/timer//");
    EXPECT_EQ(TFileNameEx::ProgramFolder(), "/srv/timer/");
    EXPECT_EQ(files::DataFile(" Memo.dat "), "/srv/timer/Memo.dat");
    TFileNameEx::OverrideProgramFolder("");
    EXPECT_NE(TFileNameEx::ProgramFolder(), "/srv/timer/");
}

TEST(FileNameEx, ExistsKindTellsFileFolderAndNothing)
{
    testing_files::TempDir dir;
    dir.write("Timer.dat", "x");
    std::filesystem::create_directory(dir.file("Memo.dat"));
    ::symlink(dir.file("Timer.dat").c_str(), dir.file("Link.dat").c_str());
    // ExistsKind answers 1 for a file, 2 for a folder and 0 for nothing there. A link to a file is
    // followed and reads as 1.
    const std::pair<const char*, int> cases[] = {{"Timer.dat", 1}, {"Memo.dat", 2}, {"Missing.dat", 0}, {"Link.dat", 1}};
    for (const auto& [name, kind] : cases) {
        TFileNameEx fn;
        fn.SetProgramFolder();
        fn.SetFileName(name);
        EXPECT_EQ(fn.ExistsKind(), kind) << name;
    }
}

TEST(TimerFile, MissingFileLoadsNothingAndSavedLinesComeBack)
{
    testing_files::TempDir dir;
    // With the TempDir as program folder, Timer.dat is looked for in that empty folder, so there
    // is nothing to load.
    EXPECT_EQ(files::ReadTimerFile(), std::nullopt);
    std::filesystem::create_directory(dir.file("Timer.dat"));
    EXPECT_EQ(files::ReadTimerFile(), std::nullopt);  // a folder is no timer file
    // A folder sitting at the data file's path makes the save fail with EFCreateError.
    EXPECT_THROW(files::WriteTimerFile({"\"x\""}), platform::EFCreateError);
    std::filesystem::remove(dir.file("Timer.dat"));

    const std::vector<std::string> lines = {"\"Tea, \"\"green\"\"\",\"0\"", "\"\",\"1\""};
    files::WriteTimerFile(lines);
    EXPECT_EQ(dir.read("Timer.dat"), lines[0] + "\r\n" + lines[1] + "\r\n");
    files::WriteTimerFile(lines);  // saving twice gives the same file as saving once
    EXPECT_EQ(files::ReadTimerFile(), lines);

    // Hand edits with LF endings, whitespace-only and empty lines, and a last line with no ending
    // must all read back as the same two lines.
    dir.write("Timer.dat", lines[0] + "\n \t\n\n" + lines[1]);  // blank lines from a hand edit
    EXPECT_EQ(files::ReadTimerFile(), lines);
}

}  // namespace
