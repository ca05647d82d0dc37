// Where the program keeps its files: beside a writable executable, or in the user's
// configuration folder for an installed copy or one in a folder it may not write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "files/FileNameEx.h"
#include "files/TempDir.h"
#include "platform/UserFolders.h"

using files::ChooseProgramFolders;
using files::TFolderFacts;

namespace {

struct FolderCase {
    const char* what;
    TFolderFacts facts;
    const char* data;
    const char* help;
};

// Sets one environment variable for a scope and puts it back afterwards.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* v = std::getenv(name)) saved_ = v;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar()
    {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace

TEST(ProgramFolders, ChosenByWritabilityAndInstallation)
{
    const FolderCase cases[] = {
        {"portable copy, writable",
         {"/home/u/Plovenix/", true, false, "/home/u/.config/"},
         "/home/u/Plovenix/",
         "/home/u/Plovenix/"},
        {"portable copy on a read-only medium",
         {"/media/cd/", false, false, "/home/u/.config/"},
         "/home/u/.config/plovenix/",
         "/media/cd/"},
        {"installed, read-only prefix",
         {"/usr/bin/", false, true, "/home/u/.config/"},
         "/home/u/.config/plovenix/",
         "/usr/share/plovenix/"},
        // root may write into /usr/bin, but an installed copy never keeps its files there.
        {"installed, prefix writable by root",
         {"/usr/local/bin/", true, true, "/root/.config/"},
         "/root/.config/plovenix/",
         "/usr/local/share/plovenix/"},
        {"a writable folder named bin, not installed",
         {"/home/u/bin/", true, false, "/home/u/.config/"},
         "/home/u/bin/",
         "/home/u/bin/"},
        // Without a home there is nowhere better: the files stay beside the executable, and a
        // refused save names that folder.
        {"no configuration folder", {"/usr/bin/", false, true, ""}, "/usr/bin/", "/usr/share/plovenix/"},
    };
    for (const auto& c : cases) {
        const auto f = ChooseProgramFolders(c.facts);
        EXPECT_EQ(f.Data, c.data) << c.what;
        EXPECT_EQ(f.Help, c.help) << c.what;
    }
}

TEST(ProgramFolders, InstalledShareFolderOnlyBesideBin)
{
    EXPECT_EQ(files::InstalledShareFolder("/usr/bin/"), "/usr/share/plovenix/");
    EXPECT_EQ(files::InstalledShareFolder("/opt/p/bin/"), "/opt/p/share/plovenix/");
    EXPECT_EQ(files::InstalledShareFolder("/bin/"), "/share/plovenix/");
    EXPECT_EQ(files::InstalledShareFolder("/home/u/sbin/"), "");
    EXPECT_EQ(files::InstalledShareFolder("/home/u/build/"), "");
    EXPECT_EQ(files::InstalledShareFolder("bin/"), "");
}

TEST(ProgramFolders, OverrideGivesBothFolders)
{
    testing_files::TempDir dir;
    EXPECT_EQ(files::TFileNameEx::ProgramFolder(), dir.path());
    EXPECT_EQ(files::TFileNameEx::HelpFolder(), dir.path());
}

TEST(UserFolders, ConfigAndCacheFoldersFollowTheBaseDirectoryRules)
{
    const struct {
        const char* variable;
        const char* inHome;
        std::string (*folder)();
    } kinds[] = {
        {"XDG_CONFIG_HOME", ".config/", platform::userConfigFolder},
        {"XDG_CACHE_HOME", ".cache/", platform::userCacheFolder},
    };
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;  // "~/" stands for the home folder
    } cases[] = {
        {"/srv/conf", "/home/u", "/srv/conf/"},
        {"/srv/conf/", "/home/u", "/srv/conf/"},
        {"relative/conf", "/home/u", "~/"},  // a relative path is ignored
        {"", "/home/u/", "~/"},
        {nullptr, "/home/u", "~/"},
    };
    for (const auto& kind : kinds) {
        for (const auto& c : cases) {
            EnvVar xdg(kind.variable, c.xdg);
            EnvVar home("HOME", c.home);
            const std::string expected =
                std::string_view(c.expected) == "~/" ? std::string("/home/u/") + kind.inHome : c.expected;
            EXPECT_EQ(kind.folder(), expected) << kind.variable << "=" << (c.xdg ? c.xdg : "-");
        }
        // No HOME: the password database's home.
        EnvVar xdg(kind.variable, nullptr);
        EnvVar home("HOME", nullptr);
        const std::string fromPasswd = kind.folder();
        ASSERT_FALSE(fromPasswd.empty());
        EXPECT_EQ(fromPasswd.front(), '/');
        EXPECT_TRUE(fromPasswd.ends_with(std::string("/") + kind.inHome)) << fromPasswd;
    }
}

TEST(UserFolders, MakeFoldersCreatesParentsForTheUserOnly)
{
    testing_files::TempDir dir;
    const std::string target = dir.path() + "home/.config/plovenix/";
    ASSERT_TRUE(platform::makeFolders(target));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::makeFolders(target));  // already there
    EXPECT_TRUE(platform::folderWritable(target));

    // A file where a folder should be: refused, nothing made below it.
    dir.write("blocker", "x");
    EXPECT_FALSE(platform::makeFolders(dir.path() + "blocker/plovenix/"));
    EXPECT_FALSE(platform::makeFolders(""));
}

TEST(UserFolders, WritableOnlyForAnExistingFolderThisUserMayWrite)
{
    testing_files::TempDir dir;
    EXPECT_TRUE(platform::folderWritable(dir.path()));
    EXPECT_FALSE(platform::folderWritable(dir.path() + "missing/"));
    dir.write("file", "x");
    EXPECT_FALSE(platform::folderWritable(dir.file("file")));
    if (::geteuid() != 0) {  // permission bits do not hold root back
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        EXPECT_FALSE(platform::folderWritable(dir.path()));
        ::chmod(dir.path().c_str(), 0755);
    }
}

// A portable copy whose folder has become read-only: its files come along into the new per-user
// folder once, byte for byte, and the user is told; a folder that exists already is the user's.
TEST(DataFolderSetUp, AReadOnlyPortableCopyBringsItsFilesIntoANewFolderOnce)
{
    testing_files::TempDir dir;
    const std::string exe = dir.path() + "portable/";
    ASSERT_TRUE(platform::makeFolders(exe));
    const std::string ini = "[Timer]\r\nRestore=1\r\n";
    const std::string timers = "\"Tea\xFF\",\"0\"\r\n";  // copied as it is, bad byte and all
    dir.write("portable/Plovenix.ini", ini);
    dir.write("portable/Timer.dat", timers);
    dir.write("portable/Other.txt", "not ours");
    TFolderFacts facts{exe, false, false, dir.path() + "config/"};
    const auto f = ChooseProgramFolders(facts);
    ASSERT_EQ(f.Data, dir.path() + "config/plovenix/");

    const auto notes = files::PrepareDataFolder(facts, f);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("Plovenix.ini"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("Timer.dat"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(f.Data), std::string::npos) << notes[0];
    EXPECT_EQ(dir.read("config/plovenix/Plovenix.ini"), ini);
    EXPECT_EQ(dir.read("config/plovenix/Timer.dat"), timers);
    EXPECT_FALSE(std::filesystem::exists(f.Data + "Other.txt"));
    EXPECT_FALSE(std::filesystem::exists(f.Data + "Memo.dat"));

    // The next start finds the folder: the user's newer files there stay as they are.
    dir.write("config/plovenix/Timer.dat", "newer");
    EXPECT_TRUE(files::PrepareDataFolder(facts, f).empty());
    EXPECT_EQ(dir.read("config/plovenix/Timer.dat"), "newer");

    // An installed copy takes nothing from beside its executable.
    testing_files::TempDir other;
    TFolderFacts installed{exe, false, true, other.path() + "config/"};
    EXPECT_TRUE(files::PrepareDataFolder(installed, ChooseProgramFolders(installed)).empty());
    EXPECT_FALSE(std::filesystem::exists(other.path() + "config/plovenix/Timer.dat"));
}

// A per-user folder that cannot be made is named with the reason, once, instead of a bare
// "cannot create" at every save.
TEST(DataFolderSetUp, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    testing_files::TempDir dir;
    dir.write("config", "a file where the folder should be");
    TFolderFacts facts{dir.path() + "bin/", false, true, dir.path() + "config/"};
    const auto notes = files::PrepareDataFolder(facts, ChooseProgramFolders(facts));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(dir.path() + "config/plovenix/"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(std::strerror(ENOTDIR)), std::string::npos) << notes[0];
}
