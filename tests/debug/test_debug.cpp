// The debug window: the "debug" gate, the line forms, and the window's own buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <climits>

#include "platform/testing/FakeClock.h"
#include "windows/Debug.h"

namespace {

// Declares the clock before the window, so members build in that order: the fake clock is in place
// before the window exists and is destroyed after it.
class DebugWindowTest : public ::testing::Test {
protected:
    void tick(bool on)
    {
        // Clicks only when the box differs from the wanted state, so calling tick(true) twice
        // leaves logging on instead of toggling it off.
        if (debug.CheckBox1->isChecked() != on) QTest::mouseClick(debug.CheckBox1, Qt::LeftButton);
        ASSERT_EQ(debug.logging(), on);
    }

    platform::FakeClock clock;
    TF_Debug debug;
};

}  // namespace

TEST_F(DebugWindowTest, CreatedAsTheOneHiddenDebugWindow)
{
    // The global window pointer is set to this fixture's window when it is constructed.
    EXPECT_EQ(F_Debug, &debug);
    EXPECT_FALSE(debug.isVisible());
    EXPECT_EQ(debug.windowTitle(), "Debug");
    EXPECT_EQ(debug.size(), QSize(285, 293));
    const Qt::WindowFlags f = debug.windowFlags();
    EXPECT_TRUE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(debug.CheckBox1->text(), "debug");
    EXPECT_FALSE(debug.CheckBox1->isChecked()) << "every start begins with logging off";
    EXPECT_EQ(debug.Button1->text(), "Clear");
    EXPECT_EQ(debug.Button2->text(), "Close");
    EXPECT_EQ(debug.Panel1->height(), 29);
    EXPECT_EQ(debug.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(debug.Memo1->isReadOnly());
    EXPECT_FALSE(debug.Memo1->tabChangesFocus());
    for (const char* name : {"Panel1", "CheckBox1", "Button1", "Button2", "Memo1"})
        EXPECT_NE(debug.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(debug.lines().isEmpty());
}

TEST_F(DebugWindowTest, NothingIsLoggedUnlessTicked)
{
    // With the box unticked, a stamped line, a multi-line text and a value line all leave the log
    // empty.
    debug.DebugLog(LogStamp() + "最小化ボタン");
    debug.DebugLog("\"1\",\"a\"\r\n\"2\",\"b\"\r\n");
    debug.DebugLogValue("Timer.interval=", 5, "");
    EXPECT_TRUE(debug.lines().isEmpty());

    tick(true);
    debug.DebugLog("one");
    tick(false);
    debug.DebugLog("two");
    debug.DebugLogValue("n=", 1, "");
    EXPECT_EQ(debug.lines(), QStringList{"one"}) << "un-ticking stops logging but keeps the log";
}

TEST_F(DebugWindowTest, LinesBeginWithTheStampAndNoBlankUnlessTheEventHasOne)
{
    tick(true);
    // The stamp is the date and time with no separator after it, so "最小化ボタン" follows "12:34:56"
    // directly.
    clock.set(2013, 6, 10, 12, 34, 56);
    debug.DebugLog(LogStamp() + "最小化ボタン");
    clock.set(2013, 6, 10, 12, 0, 0);
    // This blank comes from the event text, not from the stamp.
    debug.DebugLog(LogStamp() + " 時報");
    // The 499 milliseconds are dropped, so the stamp reads 03:04:05.
    clock.set(2026, 1, 2, 3, 4, 5, 499);
    debug.DebugLog(LogStamp() + "WindowTopView");
    // The stamp is the wall clock's second: late in the last second of a year it is still that year.
    clock.set(2025, 12, 31, 23, 59, 59, 700);
    debug.DebugLog(LogStamp() + "ApplicationEvents1Restore");

    EXPECT_EQ(debug.lines(),
              (QStringList{"2013/06/10 12:34:56最小化ボタン", "2013/06/10 12:00:00 時報",
                           "2026/01/02 03:04:05WindowTopView", "2025/12/31 23:59:59ApplicationEvents1Restore"}));
}

TEST_F(DebugWindowTest, LineBreaksMakeSeveralLines)
{
    tick(true);
    struct Case {
        QString text;
        QStringList added;
    };
    const Case cases[] = {
        {"\"a\",\"1\"\r\n\"b\",\"2\"\r\n\"c\",\"3\"\r\n", {"\"a\",\"1\"", "\"b\",\"2\"", "\"c\",\"3\""}},
        {"x\ry\nz", {"x", "y", "z"}},
        {"tab\there", {"tab\there"}},
        {"blank\r\n\r\nline", {"blank", "", "line"}},
        {"----------------", {"----------------"}},
    };
    // Clicking Clear before each case leaves lines() holding only that case's lines. A lone CR or
    // a lone LF each splits, CRLFCRLF keeps one empty line, and a trailing CRLF adds no empty last
    // line.
    for (const Case& c : cases) {
        debug.Button1Click();
        debug.DebugLog(c.text);
        EXPECT_EQ(debug.lines(), c.added) << c.text.toStdString();
    }
}

TEST_F(DebugWindowTest, ValueLinesJoinLabelNumberAndSuffix)
{
    tick(true);
    debug.DebugLogValue("Timer.interval=", 60000, "ms");
    debug.DebugLogValue("x", -7, "");
    // The empty label puts the number first, and INT32_MIN prints in full as -2147483648.
    debug.DebugLogValue("", INT32_MIN, " min");
    debug.DebugLogValue("max=", INT32_MAX, "");
    EXPECT_EQ(debug.lines(), (QStringList{"Timer.interval=60000ms", "x-7", "-2147483648 min", "max=2147483647"}));
}

TEST_F(DebugWindowTest, CloseHidesButLoggingGoesOnAndClearEmpties)
{
    debug.ShowWindow();
    ASSERT_TRUE(debug.isVisible());
    tick(true);
    debug.DebugLog("before");

    // Close only hides the window; the log and the tick survive, and entries made while hidden
    // show once it is shown again.
    QTest::mouseClick(debug.Button2, Qt::LeftButton);
    EXPECT_FALSE(debug.isVisible());
    EXPECT_TRUE(debug.CheckBox1->isChecked()) << "the tick stays";
    debug.DebugLog("while hidden");

    debug.ShowWindow();
    EXPECT_TRUE(debug.isVisible());
    EXPECT_EQ(debug.lines(), (QStringList{"before", "while hidden"}));

    // Clear empties the text but leaves logging on.
    QTest::mouseClick(debug.Button1, Qt::LeftButton);
    EXPECT_TRUE(debug.lines().isEmpty());
    EXPECT_TRUE(debug.logging());
    debug.DebugLog("after");
    EXPECT_EQ(debug.lines(), QStringList{"after"});
}

TEST_F(DebugWindowTest, UserTextInTheMemoDoesNotSwallowTheNextEntry)
{
    tick(true);
    debug.DebugLog("first");
    // Putting the cursor at the start makes the user's text go in front of "first"; the next entry
    // is still appended after the last line.
    debug.Memo1->moveCursor(QTextCursor::Start);
    debug.Memo1->insertPlainText("note: ");  // the memo is editable
    debug.DebugLog("second");
    EXPECT_EQ(debug.lines(), (QStringList{"note: first", "second"})) << "entries always go to the end";
}

TEST(DebugWindowLifeTest, GlobalFollowsTheWindow)
{
    // No window exists here, so the global is null.
    EXPECT_EQ(F_Debug, nullptr);
    {
        TF_Debug first;
        // The window constructed first keeps the global; once both are destroyed at the brace it
        // is null again.
        TF_Debug second;  // a stray second window does not take over
        EXPECT_EQ(F_Debug, &first);
    }
    EXPECT_EQ(F_Debug, nullptr);
}

int main(int argc, char** argv)
{
    // Chooses the offscreen platform so the widgets run without a display, unless the environment
    // already names a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before any fixture builds its window.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
