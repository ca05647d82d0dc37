// An answer about the system's data kept between starts: read back for the same data, asked
// again for other data or a damaged file, never in the way when it cannot be kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files/TempDir.h"
#include "platform/AnswerCache.h"

namespace {

int asked = 0;
bool answerYes()
{
    ++asked;
    return true;
}
bool answerNo()
{
    ++asked;
    return false;
}

}  // namespace

TEST(AnswerCache, KeptForTheSameDataAskedAgainForOther)
{
    testing_files::TempDir dir;
    const std::string file = dir.file("cache/plovenix/answer");
    asked = 0;
    // First start: asked, and kept in a folder made for it.
    EXPECT_TRUE(platform::cachedAnswer(file, "/usr/lib/libdata.so 1 2 3", answerYes));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dir.read("cache/plovenix/answer"), "/usr/lib/libdata.so 1 2 3\nyes\n");
    // A later start with the same data reads it back; the kept answer wins over what ask would say.
    EXPECT_TRUE(platform::cachedAnswer(file, "/usr/lib/libdata.so 1 2 3", answerNo));
    EXPECT_EQ(asked, 1);
    // The data changed (a system update): asked again, and the new answer kept.
    EXPECT_FALSE(platform::cachedAnswer(file, "/usr/lib/libdata.so 1 2 4", answerNo));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(platform::cachedAnswer(file, "/usr/lib/libdata.so 1 2 4", answerYes));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dir.entryCount(), 1);  // no temporary file left beside it
}

TEST(AnswerCache, DamagedOrUnusableFilesAreAskedPast)
{
    const std::string id = "/usr/lib/libdata.so 7";
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"cut short", id + "\nye"},
        {"no answer line", id + "\n"},
        {"a word that is no answer", id + "\nmaybe\n"},
        {"more after the answer", id + "\nyes\nyes\n"},
        {"binary", std::string("\0\xff\x01yes\n", 6)},
        {"huge", std::string(100000, 'y')},
    };
    for (const auto& c : damaged) {
        testing_files::TempDir dir;
        dir.write("answer", c.text);
        asked = 0;
        EXPECT_FALSE(platform::cachedAnswer(dir.file("answer"), id, answerNo)) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(dir.read("answer"), id + "\nno\n") << c.name;  // written anew
    }

    // Nothing to tell the data by, or nowhere to keep it: asked every time, nothing written.
    testing_files::TempDir dir;
    asked = 0;
    EXPECT_TRUE(platform::cachedAnswer(dir.file("answer"), "", answerYes));
    EXPECT_TRUE(platform::cachedAnswer("", id, answerYes));
    EXPECT_TRUE(platform::cachedAnswer(dir.file("answer"), "two\nlines", answerYes));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(dir.entryCount(), 0);
    // A file where the folder should be, or a folder that cannot be written: still answered.
    dir.write("blocker", "x");
    EXPECT_TRUE(platform::cachedAnswer(dir.file("blocker/answer"), id, answerYes));
    ::mkdir(dir.file("locked").c_str(), 0500);
    if (::geteuid() != 0) {
        EXPECT_TRUE(platform::cachedAnswer(dir.file("locked/answer"), id, answerYes));
    }
    EXPECT_EQ(dir.read("blocker"), "x");
}
