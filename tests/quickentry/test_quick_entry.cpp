// Ctrl+N, a phrase typed, Enter: a running timer with that title, and nothing else touched. The
// preview under the line is checked as drawn (the box's pixels against a label showing the expected
// text) and as a screen reader hears it.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "mainwindow/QuickEntry.h"
#include "mainwindow_shell/ShellFixture.h"
#include "platform/qt/controls/MenuItem.h"
#include "screenshots/Pixels.h"

namespace {

class QuickEntryTest : public ShellTest {
public:
    TQuickEntry& box() { return *w().QuickEntry; }

    void pressCtrlN()
    {
        QApplication::setActiveWindow(window.get());
        w().TabControl1->setFocus();
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
    void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    }

    // The preview as the box draws it, and as a label of the same font and size draws `text`.
    QImage drawnPreview()
    {
        const QImage whole = box().grab().toImage();
        return whole.copy(box().Preview->geometry());
    }
    QImage labelDrawing(const QString& text)
    {
        QLabel probe;
        probe.setFont(box().Preview->font());
        probe.setPalette(box().Preview->palette());
        probe.setText(text);
        probe.resize(box().Preview->size());
        return probe.grab().toImage();
    }
    QString spoken()
    {
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(box().Line);
        return line ? line->text(QAccessible::Description) : QString();
    }
};

}  // namespace

TEST_F(QuickEntryTest, KeyboardOnlyMakesARunningTimerWithItsTitle)
{
    showWindow();
    ASSERT_EQ(count(), 1);
    pressCtrlN();
    ASSERT_TRUE(box().isVisible());
    EXPECT_FALSE(box().isModal());
    EXPECT_EQ(QApplication::focusWidget(), box().Line);
    EXPECT_EQ(box().Line->accessibleName(), QStringLiteral("クイック入力"));
    const QImage prompt = drawnPreview();

    type("tea 3 min");
    const QString expected = QStringLiteral("カウントダウン 3:00 「tea」");
    EXPECT_EQ(spoken(), expected);
    const QImage drawn = drawnPreview();
    // The words are drawn: the same pixels as a label showing them, readable, and not the prompt.
    EXPECT_EQ(drawn, labelDrawing(expected));
    EXPECT_NE(drawn, prompt);
    EXPECT_GE(pixels::readText(drawn, drawn.rect()).ratio, 4.5);
    EXPECT_FALSE(pixels::inkBounds(drawn, labelDrawing(QString()), drawn.rect()).isEmpty());

    key(Qt::Key_Return);
    EXPECT_FALSE(box().isVisible());
    ASSERT_EQ(count(), 2);
    const timer::TTimerRec rec = record(0);
    EXPECT_EQ(rec.Title, "tea");
    EXPECT_FALSE(rec.Mezamasi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.Duration, 180);
    EXPECT_EQ(w().TabControl1->tabIndex(), 0);

    // A time of day, every day.
    pressCtrlN();
    ASSERT_TRUE(box().isVisible());
    EXPECT_TRUE(box().Line->text().isEmpty());
    type("standup 9:15am every day");
    EXPECT_EQ(spoken(), QStringLiteral("時刻指定 9:15 毎日 「standup」"));
    key(Qt::Key_Enter);
    ASSERT_EQ(count(), 3);
    EXPECT_TRUE(record(0).Mezamasi);
    EXPECT_TRUE(record(0).Kurikaesi);
    EXPECT_EQ(record(0).SetTime, 9 * 3600 + 15 * 60);
    EXPECT_EQ(record(0).TimerState, 1);
}

TEST_F(QuickEntryTest, ARefusedPhraseOrEscMakesNothing)
{
    showWindow();
    const auto before = w().TimerList->TimerL.Lines;
    pressCtrlN();
    type("meeting 25:00");
    const QString refusal = QString::fromStdString(
        phrase::Explain(phrase::Read("meeting 25:00").refusal, phrase::Language::Japanese));
    EXPECT_TRUE(refusal.contains(QStringLiteral("25:00")));
    EXPECT_EQ(spoken(), refusal);
    EXPECT_EQ(drawnPreview(), labelDrawing(refusal));
    key(Qt::Key_Return);
    EXPECT_TRUE(box().isVisible());  // the user mends the phrase
    EXPECT_EQ(w().TimerList->TimerL.Lines, before);

    key(Qt::Key_Escape);
    EXPECT_FALSE(box().isVisible());
    EXPECT_EQ(w().TimerList->TimerL.Lines, before);

    // The screen lock put on while the box is open: Enter makes nothing, and the preview says why.
    pressCtrlN();
    type("tea 3 min");
    click("SpB_FormLock");
    QTest::keyClick(box().Line, Qt::Key_Return);
    EXPECT_EQ(w().TimerList->TimerL.Lines, before);
    EXPECT_TRUE(box().isVisible());
    EXPECT_TRUE(spoken().contains(QStringLiteral("画面ロック"))) << spoken().toStdString();
    EXPECT_EQ(drawnPreview(), labelDrawing(spoken()));
}

TEST_F(QuickEntryTest, InTheFileAndTrayMenusAndInEnglish)
{
    const auto fileMenu = w().MM_File->menu<QMenu*>()->actions();
    EXPECT_TRUE(fileMenu.contains(w().MM_QuickEntry));
    EXPECT_TRUE(w().TrayMenu->actions().contains(w().MM_QuickEntry));
    EXPECT_EQ(w().MM_QuickEntry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(w().MM_QuickEntry->text(), QStringLiteral("クイック入力..."));
    w().SetLanguage(1);
    EXPECT_EQ(w().MM_QuickEntry->text(), QStringLiteral("Quick entry..."));
    showWindow();
    w().MM_QuickEntry->trigger();  // as from the tray menu
    ASSERT_TRUE(box().isVisible());
    EXPECT_EQ(box().windowTitle(), QStringLiteral("Quick entry"));
    QTest::keyClicks(box().Line, QStringLiteral("3 min tea"));
    EXPECT_EQ(spoken(), QStringLiteral("Countdown 3:00 “tea”"));
    EXPECT_EQ(drawnPreview(), labelDrawing(QStringLiteral("Countdown 3:00 “tea”")));
}
