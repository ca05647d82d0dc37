// The menu entries "メモ" and "使い方": each ends the forced display and opens its window next
// to or over the main window; the memo speaks the main window's language.
#include <QPlainTextEdit>

#include "FilesFixture.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace {

class MemoHelpEntries : public MainWindowFiles {
protected:
    void SetUp() override
    {
        MainWindowFiles::SetUp();
        programFolder.write("Readme.txt", "How to use\r\nline 2\r\n");
        memo = std::make_unique<TF_Memo>();
        help = std::make_unique<TF_Help>();
        showWindow();
        w().move(40, 30);
    }
    void TearDown() override
    {
        help.reset();
        memo.reset();
        MainWindowFiles::TearDown();
    }

    std::unique_ptr<TF_Memo> memo;
    std::unique_ptr<TF_Help> help;
};

TEST_F(MemoHelpEntries, MemoOpensBesideTheWindowInItsLanguageAndClosesAgain)
{
    // Language 1 is English and 0 is Japanese, as the expected captions below show; each pass
    // checks a memo that was hidden when the pass began.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        w().SetLanguage(language);
        w().StayOnTop();
        w().MM_Memo->trigger();
        ASSERT_TRUE(memo->isVisible());
        EXPECT_FALSE(w().StayOnTopFlag);
        // QRect::right() is left + width - 1, so right() + 1 is the first pixel just beyond the
        // main window's frame: the two frames touch without overlapping.
        EXPECT_EQ(memo->frameGeometry().left(), w().frameGeometry().right() + 1);
        EXPECT_EQ(memo->frameGeometry().top(), w().frameGeometry().top());
        EXPECT_EQ(memo->windowTitle(), language ? QStringLiteral("Memo") : QStringLiteral("メモ帳"));
        EXPECT_EQ(memo->SpB_Edit->caption(), language ? QStringLiteral("Edit") : QStringLiteral("編集"));
        EXPECT_EQ(memo->SpB_Close->caption(), language ? QStringLiteral("Close") : QStringLiteral("閉じる"));

        // Shown: the entry hides it and leaves the forced display alone.
        w().StayOnTop();
        w().MM_Memo->trigger();
        EXPECT_FALSE(memo->isVisible());
        EXPECT_TRUE(w().StayOnTopFlag);
        // Ends the forced display so that the next pass starts from the same state: StayOnTop on,
        // with the memo hidden.
        w().EndStayOnTop();
    }
}

TEST_F(MemoHelpEntries, HelpCoversTheWindowAndShowsTheGuide)
{
    w().StayOnTop();
    w().MM_Help_Form->trigger();
    ASSERT_TRUE(help->isVisible());
    EXPECT_FALSE(w().StayOnTopFlag);
    // For a top-level window pos() is the frame's corner, so the help's frame starts at the main
    // window's frame corner and takes the main window's client size.
    EXPECT_EQ(help->pos(), w().frameGeometry().topLeft());
    EXPECT_EQ(help->size(), w().size());
    // The CRLF line ends of Readme.txt become LF, and the final line end is dropped.
    EXPECT_EQ(help->Memo1->toPlainText(), QStringLiteral("How to use\nline 2"));
    // Neither entry may raise a message box along the way.
    EXPECT_TRUE(seam.shown().empty());
}

}  // namespace
