#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <memory>
#include <optional>

#include "files/TempDir.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/SpeedButton.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace {

// Every test runs in its own program folder, with message boxes answered by the seam.
class Windows : public testing::Test {
protected:
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto& b : seam.shown()) texts << b.text;
        return texts;
    }
    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }

    testing_files::TempDir dir;
    platform::BoxSeam seam;
};

// ---- memo pad ----

class Memo : public Windows {
protected:
    void SetUp() override { main.setGeometry(100, 50, 645, 510); }
    void startMemo() { memo = std::make_unique<TF_Memo>(); }
    void restart()
    {
        memo.reset();
        startMemo();
    }
    void type(const QString& text) { QTest::keyClicks(memo->Memo1, text); }
    void toggle() { memo->ToggleBeside(main, TMemoCaptions{}); }

    QWidget main;
    std::unique_ptr<TF_Memo> memo;
};

struct RestartCase {
    const char* what;
    std::optional<std::string> before;  // Memo.dat at start, if any
    bool edit;
    std::optional<std::string> after;  // Memo.dat after the program ended, if any
    const char* shownAfterRestart;
};

TEST_F(Memo, KeepsItsTextAcrossARestartOnlyWhenChanged)
{
    const RestartCase cases[] = {
        {"no file, opened and closed", std::nullopt, false, std::nullopt, ""},
        // LF line ends and code page 932 would both change if the file were rewritten.
        {"only read", std::string("\x82\xa8\x92\x83\nline 2\n"), false, std::string("\x82\xa8\x92\x83\nline 2\n"),
         "お茶\nline 2"},
        {"edited", std::string("old\n"), true, std::string("tea at 3old\r\n"), "tea at 3old"},
        {"edited from empty", std::nullopt, true, std::string("tea at 3\r\n"), "tea at 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("Memo.dat"));
        if (c.before) dir.write("Memo.dat", *c.before);
        startMemo();
        toggle();
        if (c.edit) {
            memo->SpB_Edit->click();
            type("tea at 3");
        }
        memo->close();  // the frame's close box: nothing saved yet
        EXPECT_EQ(dir.exists("Memo.dat"), c.before.has_value());
        restart();
        EXPECT_EQ(dir.exists("Memo.dat"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(dir.read("Memo.dat"), *c.after);
        }
        EXPECT_EQ(memo->Memo1->toPlainText(), QString::fromUtf8(c.shownAfterRestart));
        EXPECT_FALSE(memo->Modified());
        memo.reset();
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Memo, ALineBreakAtTheEndEndsTheLastLineAndAddsNoEmptyOne)
{
    const struct {
        const char* text;
        const char* saved;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\n\n", "a\r\n\r\n"},  // an empty line typed on purpose stays
        {"\n", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        startMemo();
        toggle();
        memo->SpB_Edit->click();
        memo->Memo1->selectAll();
        memo->Memo1->insertPlainText(QString::fromUtf8(c.text));
        memo->SpB_Edit->click();  // leaving edit mode saves
        EXPECT_EQ(dir.read("Memo.dat"), c.saved);
        memo.reset();
    }
}

TEST_F(Memo, TypingNeedsTheEditButton)
{
    startMemo();
    toggle();
    type("x");
    EXPECT_EQ(memo->Memo1->toPlainText(), "");
    EXPECT_FALSE(memo->Modified());
    EXPECT_EQ(memo->Memo1->palette().color(QPalette::Base), QColor(240, 255, 217));

    memo->SpB_Edit->click();
    EXPECT_NE(memo->Memo1->palette().color(QPalette::Base), QColor(240, 255, 217));
    type("a\tb");
    EXPECT_EQ(memo->Memo1->toPlainText(), "a\tb");  // tab characters go into the text
    EXPECT_TRUE(memo->Modified());

    memo->SpB_Edit->click();  // leaving edit mode saves
    EXPECT_EQ(dir.read("Memo.dat"), "a\tb\r\n");
    EXPECT_TRUE(memo->Memo1->isReadOnly());
    EXPECT_EQ(memo->Memo1->palette().color(QPalette::Base), QColor(240, 255, 217));
}

TEST_F(Memo, CtrlTabLeavesTheTextWhileTabIsTyped)
{
    startMemo();
    toggle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(memo.get()));
    memo->SpB_Edit->click();
    ASSERT_TRUE(memo->Memo1->hasFocus());
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& k : keys) {
        memo->Memo1->setFocus();
        QTest::keyClick(memo->Memo1, k.key, k.modifiers);
        EXPECT_FALSE(memo->Memo1->hasFocus()) << k.what;
        // A letter typed now does not land in the memo.
        if (QWidget* now = QApplication::focusWidget()) QTest::keyClicks(now, QStringLiteral("x"));
        EXPECT_EQ(memo->Memo1->toPlainText(), "") << k.what;
    }
}

TEST_F(Memo, TheReadOnlyMemoRefusesEditsThroughTheAccessibilityBus)
{
    dir.write("Memo.dat", "買い物\r\n");
    startMemo();
    toggle();
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(memo->Memo1);
    ASSERT_NE(area, nullptr);
    QAccessibleEditableTextInterface* edit = area->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    // Each way an assistive tool edits, twice over: the text comes back, unchanged and unsaved.
    for (int round = 0; round < 2; ++round) {
        edit->insertText(0, QStringLiteral("x"));
        edit->replaceText(0, 1, QStringLiteral("y"));
        edit->deleteText(0, 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(memo->Memo1->toPlainText(), "買い物");
        EXPECT_FALSE(memo->Modified());
    }
    restart();
    EXPECT_EQ(dir.read("Memo.dat"), "買い物\r\n");

    // While editing, the same edit is the user's.
    toggle();
    memo->SpB_Edit->click();
    area = QAccessible::queryAccessibleInterface(memo->Memo1);
    area->editableTextInterface()->insertText(0, QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->Memo1->toPlainText(), "x買い物");
    EXPECT_TRUE(memo->Modified());
}

TEST_F(Memo, CloseButtonSavesAtOnceAndHides)
{
    startMemo();
    toggle();
    memo->SpB_Edit->click();
    type("call home");
    memo->SpB_Close->click();
    EXPECT_EQ(dir.read("Memo.dat"), "call home\r\n");
    EXPECT_FALSE(memo->isVisible());
    EXPECT_FALSE(memo->SpB_Edit->down());
    EXPECT_TRUE(memo->Memo1->isReadOnly());

    toggle();  // shown again with the text
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->Memo1->toPlainText(), "call home");
}

TEST_F(Memo, FailedSaveKeepsTheMemoChanged)
{
    std::filesystem::create_directory(dir.file("Memo.dat"));  // in the way of the save
    startMemo();
    EXPECT_EQ(memo->Memo1->toPlainText(), "");  // a folder is no memo file, and no error
    toggle();
    memo->SpB_Edit->click();
    type("keep me");
    memo->SpB_Close->click();
    // The program's text, then the system's reason on a second line.
    const QString error = "ファイル " + path("Memo.dat") + " を作成できません\nIs a directory";
    EXPECT_EQ(boxTexts(), QStringList{error});
    EXPECT_TRUE(memo->isVisible());  // not closed: the text is not stored
    EXPECT_TRUE(memo->Modified());
    EXPECT_EQ(memo->Memo1->toPlainText(), "keep me");

    std::filesystem::remove(dir.file("Memo.dat"));
    memo->SpB_Edit->click();
    memo->SpB_Edit->click();  // the next save tries again
    EXPECT_EQ(dir.read("Memo.dat"), "keep me\r\n");

    // A failure at the program's end is reported, not thrown.
    std::filesystem::remove(dir.file("Memo.dat"));
    std::filesystem::create_directory(dir.file("Memo.dat"));
    seam.clear();
    memo.reset();
    EXPECT_EQ(boxTexts(), QStringList{error});
}

// Damaged memo files at start: what the user is told, what the memo shows, and that a later
// save never replaces a file the memo did not load.
TEST_F(Memo, DamagedMemoFilesAreReportedAndNeverOverwrittenUnread)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string huge = "line\r\n" + std::string(1024 * 1024, 'x');
    dir.write("Memo.dat", huge);
    startMemo();
    EXPECT_EQ(boxTexts(), QStringList{"ファイル " + path("Memo.dat") +
                                      " は大きすぎるため読み込みません（上限 1 MiB）。ファイルはそのままです。"});
    EXPECT_EQ(memo->Memo1->toPlainText(), "");
    toggle();
    memo->SpB_Edit->click();
    type("new note");
    seam.clear();
    memo->SpB_Close->click();
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains("上書きしません")) << boxTexts()[0].toStdString();
    EXPECT_EQ(dir.read("Memo.dat"), huge);
    EXPECT_EQ(memo->Memo1->toPlainText(), "new note");  // the text is kept in the window
    seam.clear();
    memo.reset();  // the program's end: reported again, the file still untouched
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(dir.read("Memo.dat"), huge);

    // Mixed encodings, an undefined byte and a NUL: readable lines stay, the user is told once.
    const std::string mixed = "お茶\r\n\x82\xa8\x92\x83\r\nbad\xA0\r\nnul" + std::string(1, '\0') + "\r";
    dir.write("Memo.dat", mixed);
    seam.clear();
    startMemo();
    EXPECT_EQ(memo->Memo1->toPlainText().toStdString(), "お茶\nお茶\nbad" + fffd + "\nnul" + fffd);
    EXPECT_EQ(boxTexts(), QStringList{"ファイル " + path("Memo.dat") + " の 3, 4 行目に読めない文字があります。\n読めない文字は " +
                                      QString::fromStdString(fffd) + " として読み込みます。"});
    EXPECT_EQ(dir.read("Memo.dat"), mixed);
}

TEST_F(Memo, OpensBesideTheMainWindowAndTogglesClosed)
{
    startMemo();
    int endedStayOnTop = 0;
    TMemoCaptions english{"Memo", "Edit", "Close"};
    memo->ToggleBeside(main, english, [&] { ++endedStayOnTop; });
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->frameGeometry().topLeft(), QPoint(100 + main.frameGeometry().width(), 50));
    EXPECT_EQ(memo->frameGeometry().width(), 220);
    EXPECT_EQ(memo->height(), main.height());
    EXPECT_EQ(memo->windowTitle(), "Memo");
    EXPECT_EQ(memo->SpB_Edit->caption(), "Edit");
    EXPECT_EQ(memo->SpB_Close->caption(), "Close");
    EXPECT_EQ(endedStayOnTop, 1);

    memo->ToggleBeside(main, english, [&] { ++endedStayOnTop; });
    EXPECT_FALSE(memo->isVisible());
    EXPECT_EQ(endedStayOnTop, 1);

    main.setGeometry(300, 20, 700, 600);  // the main window moved meanwhile
    memo->ToggleBeside(main, TMemoCaptions{});
    EXPECT_EQ(memo->frameGeometry().topLeft(), QPoint(300 + main.frameGeometry().width(), 20));
    EXPECT_EQ(memo->height(), 600);
    EXPECT_EQ(memo->windowTitle(), "メモ帳");
    EXPECT_EQ(memo->SpB_Edit->caption(), "編集");
}

// ---- help window ----

class Help : public Windows {
protected:
    void SetUp() override
    {
        main.setGeometry(30, 40, 645, 510);
        std::string readme, history;
        for (int i = 0; i < 300; ++i) {
            readme += "readme line " + std::to_string(i) + "\r\n";
            history += "history line " + std::to_string(i) + "\n";
        }
        readme += std::string(500, 'w') + "\r\n";  // a line far wider than the window
        dir.write("Readme.txt", readme);
        dir.write("History.txt", history);
        help = std::make_unique<TF_Help>();
    }
    QString firstLine() const { return help->Memo1->document()->firstBlock().text(); }
    void scrollDown() { help->Memo1->verticalScrollBar()->setValue(120); }

    QWidget main;
    std::unique_ptr<TF_Help> help;
};

TEST_F(Help, OpensOverTheMainWindowWithTheGuideFromItsFirstLine)
{
    help->ShowOver(main);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->frameGeometry().topLeft(), main.frameGeometry().topLeft());
    EXPECT_EQ(help->size(), main.size());
    EXPECT_EQ(firstLine(), "readme line 0");
    EXPECT_EQ(help->Memo1->document()->blockCount(), 301);
    EXPECT_EQ(help->FirstVisibleLine(), 0);
    EXPECT_GT(help->Memo1->horizontalScrollBar()->maximum(), 0);  // long lines are not wrapped
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Help, EachButtonReloadsItsFileFromTheStart)
{
    help->ShowOver(main);
    for (int round = 0; round < 2; ++round) {
        scrollDown();
        ASSERT_GT(help->FirstVisibleLine(), 0);
        help->SpB_Help_History->click();
        EXPECT_EQ(firstLine(), "history line 0");
        EXPECT_EQ(help->FirstVisibleLine(), 0);
        scrollDown();
        help->SpB_Help_Readme->click();
        EXPECT_EQ(firstLine(), "readme line 0");
        EXPECT_EQ(help->FirstVisibleLine(), 0);
    }
}

TEST_F(Help, ShowingAgainKeepsTheFileButMovesAndScrollsToTheTop)
{
    help->ShowOver(main);
    help->SpB_Help_History->click();
    scrollDown();
    main.setGeometry(200, 100, 800, 600);
    help->ShowOver(main);
    EXPECT_EQ(firstLine(), "history line 0");
    EXPECT_EQ(help->FirstVisibleLine(), 0);
    EXPECT_EQ(help->frameGeometry().topLeft(), QPoint(200, 100));
    EXPECT_EQ(help->size(), QSize(800, 600));

    help->SpB_Close->click();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(help->Memo1->toPlainText(), "");
    help->ShowOver(main);  // from hidden: the guide again
    EXPECT_EQ(firstLine(), "readme line 0");
}

TEST_F(Help, MissingFileIsReportedAndLeavesAnEmptyWindow)
{
    std::filesystem::remove(dir.file("Readme.txt"));
    help->ShowOver(main);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Memo1->toPlainText(), "");
    EXPECT_EQ(boxTexts(), QStringList{"ファイル " + path("Readme.txt") + " は開けません"});

    help->SpB_Help_History->click();
    EXPECT_EQ(firstLine(), "history line 0");
}

TEST_F(Help, ShipsAGuideAndAHistoryBesideTheProgram)
{
    files::TFileNameEx::OverrideProgramFolder(PLOVENIX_BUILD_ROOT);
    help->ShowOver(main);
    EXPECT_TRUE(seam.shown().empty()) << boxTexts().join("\n").toStdString();
    const QString guide = help->Memo1->toPlainText();
    EXPECT_TRUE(guide.contains("Plovenix"));
    EXPECT_LT(guide.indexOf("カウントダウン"), guide.indexOf("Countdown"));  // Japanese first, then English
    EXPECT_FALSE(guide.contains(QChar(0xFFFD)));                             // read as UTF-8, not CP932
    help->SpB_Help_History->click();
    EXPECT_TRUE(help->Memo1->toPlainText().contains("Ver.1.21"));
    EXPECT_TRUE(seam.shown().empty());
}

}  // namespace

// One application object for the whole run, made before and destroyed after every window.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
