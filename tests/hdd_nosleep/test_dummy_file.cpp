// The folder and file operations of a sleep-prevention pass, on a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/TempDir.h"
#include "platform/DummyFile.h"
#include "platform/Errors.h"

namespace {

namespace fs = std::filesystem;

// Each instance owns its own temporary folder; at gives the path of a name inside it.
struct TempFolder {
    testing_files::TempDir dir;
    std::string at(const char* name) const { return dir.file(name); }
};

// The second, shorter write must leave no tail of the longer first one, and each line is ended
// with CRLF. deleteFile reports true when it removed the file and false when there was nothing to
// remove.
TEST(DummyFile, WriteCreatesOrReplacesTheWholeContent)
{
    TempFolder t;
    const std::string path = t.at("d.txt");
    platform::writeDummyFile(path, {"a much longer first line than the next one", "x"});
    platform::writeDummyFile(path, {"2026/03/14 09:26:53", "Plovenix NoSleep dummy file"});
    EXPECT_EQ(t.dir.read("d.txt"), "2026/03/14 09:26:53\r\nPlovenix NoSleep dummy file\r\n");
    EXPECT_TRUE(platform::deleteFile(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(platform::deleteFile(path));
}

// Both calls insist on the state they change: createFolder throws when the folder already exists,
// and removeFolder throws when it is absent.
TEST(DummyFile, FolderIsCreatedAndRemoved)
{
    TempFolder t;
    const std::string path = t.at("Dummy");
    platform::createFolder(path);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_THROW(platform::createFolder(path), platform::Error);  // already there
    platform::removeFolder(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_THROW(platform::removeFolder(path), platform::Error);  // gone
}

// One refusal case: plant runs first and puts a link, folder or fifo where the dummy will go, then
// op is tried on the "Dummy" path.
struct Refused {
    const char* what;
    std::function<void(const TempFolder&)> plant;  // puts something at "Dummy" / "Dummy.txt"
    std::function<void(const std::string& dummy)> op;
    const char* message;  // a part of the error text
};

// What is found at the dummy path is never followed, truncated or waited on.
TEST(DummyFile, RefusesWhatIsNotItsOwn)
{
    const Refused cases[] = {
        {"a link to a file", [](const TempFolder& t) { fs::create_symlink(t.at("target"), t.at("Dummy.txt")); },
         [](const std::string& d) { platform::writeDummyFile(d + ".txt", {"x"}); }, "シンボリックリンク"},
        {"a dangling link", [](const TempFolder& t) { fs::create_symlink(t.at("nowhere"), t.at("Dummy.txt")); },
         [](const std::string& d) { platform::writeDummyFile(d + ".txt", {"x"}); }, "シンボリックリンク"},
        {"a link to a folder", [](const TempFolder& t) { fs::create_directory_symlink(t.at("folder"), t.at("Dummy")); },
         [](const std::string& d) { platform::createFolder(d); }, "シンボリックリンク"},
        {"a link to a folder, removed",
         [](const TempFolder& t) { fs::create_directory_symlink(t.at("folder"), t.at("Dummy")); },
         [](const std::string& d) { platform::removeFolder(d); }, "シンボリックリンク"},
        {"a folder", [](const TempFolder& t) { fs::create_directory(t.at("Dummy.txt")); },
         [](const std::string& d) { platform::writeDummyFile(d + ".txt", {"x"}); }, "を作成できません"},
        {"a fifo", [](const TempFolder& t) { ASSERT_EQ(::mkfifo(t.at("Dummy.txt").c_str(), 0600), 0); },
         [](const std::string& d) { platform::writeDummyFile(d + ".txt", {"x"}); }, "を作成できません"},
        {"a non-empty folder, removed", [](const TempFolder& t) { fs::create_directories(t.at("Dummy/x")); },
         [](const std::string& d) { platform::removeFolder(d); }, "を削除できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so one case's plant cannot meet another's.
        TempFolder t;
        {
            // The inner scope closes the stream, so "keep" is on the disk before anything is
            // planted.
            std::ofstream(t.at("target")) << "keep";
        }
        fs::create_directory(t.at("folder"));
        c.plant(t);
        try {
            c.op(t.at("Dummy"));
            // Reached only when op returned without throwing.
            ADD_FAILURE() << "not refused";
        } catch (const platform::Error& e) {
            // The error must name both the reason and the dummy path itself.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(t.at("Dummy")), std::string::npos) << e.what();
        }
        // The link target still reads "keep", "folder" is still empty and "nowhere" was never
        // made, which shows op wrote, created and deleted nothing through a link.
        EXPECT_EQ(t.dir.read("target"), "keep");
        EXPECT_TRUE(fs::is_empty(t.at("folder")));
        EXPECT_FALSE(fs::exists(t.at("nowhere")));
    }
}

}  // namespace
