// The language switch of the main window: every caption of the table, the alarm list with the
// current timer's alarm still selected, the key hint of the status bar, the hints, and the spoken
// names of the text areas of the other windows.
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "FilesFixture.h"
#include "mainwindow/Captions.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/StatusBar.h"
#include "windows/Memo.h"

namespace {

QString captionOf(QObject* o)
{
    if (o->metaObject()->indexOfProperty("text") >= 0) return o->property("text").toString();
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu->title();
    return QStringLiteral("<no caption>");
}

class Language : public MainWindowFiles {
protected:
    void expectLanguage(int n)
    {
        const bool english = n == 1;
        EXPECT_EQ(w().IsEnglish(), english);
        EXPECT_EQ(w().MM_Language->tag(), n);
        EXPECT_EQ(w().MM_Language0->isChecked(), !english);
        EXPECT_EQ(w().MM_Language1->isChecked(), english);
        for (const auto& c : captions::CaptionTable) {
            QObject* o = w().findChild<QObject*>(QString::fromLatin1(c.Name));
            ASSERT_NE(o, nullptr) << c.Name;
            EXPECT_EQ(captionOf(o), QString::fromUtf8(english ? c.English : c.Japanese)) << c.Name;
        }
        // The twelve built-in sounds and the item that adds a sound file.
        ASSERT_EQ(w().Comb_Alam->count(), captions::AlarmTypeCount + 1);
        EXPECT_EQ(w().Comb_Alam->itemText(captions::AlarmTypeCount),
                  QString::fromUtf8(captions::Text(captions::TText::AddSoundFile, english)));
        for (int t = 0; t < captions::AlarmTypeCount; ++t)
            EXPECT_EQ(w().Comb_Alam->itemText(t), QString::fromUtf8(captions::AlarmCaption(t, english))) << t;
        EXPECT_EQ(w().StatusBar1->panelText(3),
                  QString::fromUtf8(captions::Text(captions::TText::StatusKeyHint, english)));
        // The captions that stay as designed.
        EXPECT_EQ(w().MM_Language->text(), QStringLiteral("Language"));
        EXPECT_EQ(w().MM_Language0->text(), QStringLiteral("Japanese"));
        EXPECT_EQ(w().MM_Language1->text(), QStringLiteral("English"));
        for (const auto& h : captions::HintTable) {
            QObject* o = w().findChild<QObject*>(QString::fromLatin1(h.Name));
            ASSERT_NE(o, nullptr) << h.Name;
            EXPECT_EQ(o->property("toolTip").toString(), QString::fromUtf8(english ? h.English : h.Hint)) << h.Name;
        }
    }
};

TEST_F(Language, TheMenuSwitchesEveryCaptionAndKeepsTheAlarmChoice)
{
    // The second timer, with alarm 9 and 300 alarm seconds, is the one shown.
    timer::TTimerRec rec;
    rec.AlarmType = 9;
    rec.AlarmTime = 300;
    appendTimer(rec);
    w().TabControl1->setTabIndex(1);
    w().ShowTimerSettings();
    expectLanguage(0);  // the start applied the Japanese set

    for (int n : {1, 0, 1}) {
        SCOPED_TRACE(n);
        (n == 1 ? w().MM_Language1 : w().MM_Language0)->trigger();
        expectLanguage(n);
        EXPECT_EQ(w().Comb_Alam->itemIndex(), 9);
        EXPECT_EQ(w().Comb_AlamStopTime->currentText(), QStringLiteral("300"));
    }
}

TEST_F(Language, TabCaptionsFollowAtTheNextSecond)
{
    w().Timer1Timer();
    w().MM_Language1->trigger();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 新規 00:00:00")) << "not rebuilt by the switch";
    clock.advance(1);
    w().Timer1Timer();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] NEW 00:00:00"));
}

TEST_F(Language, AnyOtherValueMeansJapanese)
{
    w().MM_Language1->trigger();
    for (int n : {2, -1, 7}) {
        SCOPED_TRACE(n);
        w().SetLanguage(1);
        w().SetLanguage(n);
        expectLanguage(0);
    }
}

}  // namespace

TEST_F(Language, TheTextAreasOfTheOtherWindowsFollowTheLanguage)
{
    TF_Memo before;
    const auto expectNames = [](const TF_Memo& memo, const char* name, const char* vertical) {
        EXPECT_EQ(memo.Memo1->accessibleName(), QString::fromUtf8(name));
        EXPECT_EQ(memo.Memo1->verticalScrollBar()->accessibleName(), QString::fromUtf8(vertical));
    };
    expectNames(before, "メモ", "メモ 縦スクロール");
    w().MM_Language1->trigger();
    expectNames(before, "Memo", "Memo vertical scroll bar");
    {
        // A window made after the switch is named in the language of the moment.
        TF_Memo after;
        expectNames(after, "Memo", "Memo vertical scroll bar");
        w().MM_Language0->trigger();
        expectNames(after, "メモ", "メモ 縦スクロール");
    }
    expectNames(before, "メモ", "メモ 縦スクロール");
}
