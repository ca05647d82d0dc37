// The single-instance step of the program entry, in one process: a second lock on the same
// file plays the second copy (the lock is per open file, so it meets the first one).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "mainwindow/ProgramEntry.h"
#include "platform/SingleInstance.h"
#include "platform/qt/controls/MessageBox.h"

namespace fs = std::filesystem;

namespace {

struct LockFolder {
    LockFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "plovenix-entry-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~LockFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

TEST(ProgramEntry, SecondCopyShowsTheMessageAndCreatesNoWindow)
{
    LockFolder dir;
    platform::SingleInstance first(platform::SingleInstanceGuid, dir.path);
    ASSERT_TRUE(first.acquire());

    platform::BoxSeam seam;
    seam.answer(platform::BoxAnswer::Ok);
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    platform::SingleInstance second(platform::SingleInstanceGuid, dir.path);
    EXPECT_FALSE(plovenix::PassSingleInstanceCheck(second));

    ASSERT_EQ(seam.shown().size(), 1u);
    const platform::ShownBox& box = seam.shown().front();
    EXPECT_EQ(box.text, QStringLiteral("すでに起動されています。"));
    EXPECT_EQ(box.caption, QStringLiteral("二重起動確認"));
    EXPECT_EQ(box.kind, platform::BoxKind::Custom);  // no icon
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    // The first copy is undisturbed.
    EXPECT_TRUE(first.held());
}

TEST(ProgramEntry, FirstCopyGoesOnWithoutAnyBox)
{
    LockFolder dir;
    platform::BoxSeam seam;
    platform::SingleInstance guard(platform::SingleInstanceGuid, dir.path);
    EXPECT_TRUE(plovenix::PassSingleInstanceCheck(guard));
    EXPECT_TRUE(guard.held());
    EXPECT_TRUE(seam.shown().empty());

    // Once the first copy has ended, the next start goes on again.
    guard.release();
    platform::SingleInstance next(platform::SingleInstanceGuid, dir.path);
    EXPECT_TRUE(plovenix::PassSingleInstanceCheck(next));
    EXPECT_TRUE(seam.shown().empty());
}
