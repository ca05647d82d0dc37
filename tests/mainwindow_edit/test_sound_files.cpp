// The user's sound files in the alarm list, the volume and the fade-in: what the user picks, what
// "Plovenix.ini" keeps, what the player is given at the time-up and what the user is told.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QListView>
#include <QMenu>
#include <filesystem>

#include "EditFixture.h"
#include "files/IniFile.h"
#include "files/Settings.h"
#include "platform/qt/controls/TabControl.h"
#include "sound/AlarmFiles.h"
#include "sound/SoundFiles.h"

namespace {

using Step = platform::RecordingToneOutput::Step;
constexpr int kRate = platform::ToneOutput::kSampleRate;

class SoundFileTest : public EditTest {
public:
    SoundFileTest()
    {
        tone = testsound::sine(440, 0.1, kRate, 20000);
        a = (dir / "目覚まし 440.wav").string();
        b = (dir / "b.wav").string();
        testsound::writeFile(a, testsound::wavBytes(tone, kRate));
        testsound::writeFile(b, testsound::wavBytes(testsound::sine(880, 0.1, kRate), kRate));
    }

    // Chooses "音声ファイルを追加…" and answers the file dialog with `path` (nothing: cancelled).
    void addThroughTheList(std::optional<std::string> path)
    {
        boxes.answerInput(path ? std::optional<QString>(QString::fromStdString(*path)) : std::nullopt);
        w().Comb_Alam->pickByUser(w().AddSoundFileIndex());
        // Read on the decoding thread; the window takes the outcome on its next look.
        w().AlarmFiles->WaitForDecodes();
        w().SoundFileWatchTick();
    }
    files::TSoundSettings saved() const
    {
        files::TSoundSettings s;
        s.Read(files::TIniFile(files::SettingsFileName()));
        return s;
    }
    QStringList items() const { return window->Comb_Alam->items(); }
    // Logged lines that end with `text`.
    int told(const QString& text) const
    {
        int n = 0;
        for (const QString& line : debug->lines())
            if (line.endsWith(text)) ++n;
        return n;
    }

    testsound::Folder dir;
    std::vector<std::int16_t> tone;
    std::string a, b;
};

TEST_F(SoundFileTest, AnAddedFileIsListedByNameChosenForTheTimerAndKept)
{
    EXPECT_EQ(items().size(), 13);
    EXPECT_EQ(items().last(), QStringLiteral("音声ファイルを追加…"));
    addThroughTheList(a);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].type, platform::ShownBox::Type::OpenFile);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("アラームの音声ファイル"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("*.opus")));

    ASSERT_EQ(items().size(), 14);
    EXPECT_EQ(items()[12], QStringLiteral("目覚まし 440.wav"));
    EXPECT_EQ(w().Comb_Alam->itemData(12, Qt::ToolTipRole).toString(), QString::fromStdString(a));
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 12);
    EXPECT_EQ(record(0).AlarmType, 12);
    EXPECT_EQ(saved().AlarmFiles, std::vector<std::string>{a});

    // The same file again is not listed twice; a second one goes after it.
    addThroughTheList(a);
    addThroughTheList(b);
    EXPECT_EQ(items().size(), 15);
    EXPECT_EQ(record(0).AlarmType, 13);
    EXPECT_EQ(saved().AlarmFiles, (std::vector<std::string>{a, b}));

    // Another language keeps the files and renames the last item.
    w().SetLanguage(1);
    EXPECT_EQ(items()[1], QStringLiteral("Beep1"));
    EXPECT_EQ(items()[12], QStringLiteral("目覚まし 440.wav"));
    EXPECT_EQ(items().last(), QStringLiteral("Add sound file…"));
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 13);
}

TEST_F(SoundFileTest, RefusedOrCancelledFilesLeaveTheListAndTheTimerAsTheyWere)
{
    const std::string text = (dir / "note.wav").string();
    testsound::writeFile(text, "just text\n");
    // A named pipe with no writer: opening it for reading would wait for ever.
    const std::string pipe = (dir / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string longFile = (dir / "long.wav").string();
    testsound::writeFile(longFile, testsound::wavBytes(std::vector<std::int16_t>(2 * 3600 * 1000, 128), 1000, 1, 8));
    const struct {
        std::optional<std::string> path;
        const char* reason;  // nullptr: no box
    } cases[] = {
        {std::nullopt, nullptr},
        {text, "音声として読めません"},
        {longFile, "10分を超えています"},
        {(dir / "gone.wav").string(), "ファイルがありません"},
        {pipe, "通常のファイルではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.value_or("cancelled"));
        boxes.clear();
        addThroughTheList(c.path);
        EXPECT_EQ(items().size(), 13);
        EXPECT_EQ(w().Comb_Alam->itemIndex(), 2) << "the timer's own sound shows again";
        EXPECT_EQ(record(0).AlarmType, 2);
        EXPECT_TRUE(saved().AlarmFiles.empty());
        if (!c.reason) {
            EXPECT_EQ(boxes.shown().size(), 1U);
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 2U);
        const QString box = boxes.shown()[1].text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("音声ファイルを使えません: "))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromStdString(*c.path))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.reason))) << box.toStdString();
    }
}

TEST_F(SoundFileTest, ATimeUpPlaysTheFileDecodedBeforeAtTheSetVolume)
{
    addThroughTheList(a);
    w().MM_Volume50->trigger();
    EXPECT_EQ(saved().Volume, 50);
    EXPECT_TRUE(w().MM_Volume50->isChecked());
    EXPECT_FALSE(w().MM_Volume100->isChecked());

    timer::TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
    rec.AlarmType = 12;
    setRecord(0, rec);
    nextSecond();
    w().AlarmFiles->WaitForDecodes();
    ASSERT_TRUE(w().AlarmFiles->IsReady(12)) << "read before the time-up";
    nextSecond();  // time-up
    ASSERT_TRUE(tones.waitForSteps(5));
    click("SpB_Stop");
    ASSERT_TRUE(soundEnds());
    const std::vector<std::int16_t> heard = tones.heardSamples();
    ASSERT_GE(heard.size(), tone.size() + 10);
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_LE(std::abs(2 * heard[i] - tone[i % tone.size()]), 1) << "sample " << i;
}

TEST_F(SoundFileTest, AFileGoneBeforeTheTimeUpRingsTheBuiltInSoundAndTellsWhichAndWhy)
{
    tickDebug(true);
    addThroughTheList(a);
    timer::TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
    rec.AlarmType = 12;
    setRecord(0, rec);
    nextSecond();
    std::filesystem::remove(a);
    nextSecond();  // time-up
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(tones.steps().front(), (Step{Step::Tone, 2000, 50}));  // Beep1
    EXPECT_EQ(told(QStringLiteral("音を鳴らせません: ") + QString::fromStdString(a) +
                   QStringLiteral(": ファイルがありません (No such file or directory)（代わりに内蔵のアラーム音）")),
              1);
    click("SpB_Stop");
    ASSERT_TRUE(soundEnds());

    // A type beyond the list (a copy that does not know the file) rings the built-in sound and says so.
    tones.clear();
    rec = runningCountdown(w().TimerList->TickNow, 1);
    rec.AlarmType = 20;
    setRecord(0, rec);
    nextSecond();
    EXPECT_TRUE(w().StayOnTopFlag);
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(tones.steps().front(), (Step{Step::Tone, 2000, 50}));
    EXPECT_EQ(told(QStringLiteral("File9: 一覧のこの番号に音声ファイルがありません（代わりに内蔵のアラーム音）")), 1);
    click("SpB_Stop");
    ASSERT_TRUE(soundEnds());
}

TEST_F(SoundFileTest, RemovingAFileKeepsTheNumbersSoEveryTimerAndSavedListKeepsItsFile)
{
    const std::string c = (dir / "c.wav").string();
    const std::vector<std::int16_t> toneC = testsound::sine(1320, 0.1, kRate, 20000);
    testsound::writeFile(c, testsound::wavBytes(toneC, kRate));
    addThroughTheList(a);
    addThroughTheList(b);
    addThroughTheList(c);
    makeTimers(4);
    for (const auto& [index, type] : {std::pair{0, 12}, {1, 13}, {2, 14}, {3, 3}}) {
        timer::TTimerRec rec = record(index);
        rec.AlarmType = type;
        setRecord(index, rec);
    }
    w().ShowTimerSettings();  // the panel shows the selected timer as it is now
    QMenu* menu = w().MM_AlarmFileRemove->menu<QMenu*>();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("b.wav"));
    menu->actions()[1]->trigger();

    EXPECT_EQ(record(0).AlarmType, 12);
    EXPECT_EQ(record(1).AlarmType, sound::kFileFallbackType) << "its own file is gone";
    EXPECT_EQ(record(2).AlarmType, 14);
    EXPECT_EQ(record(3).AlarmType, 3);
    EXPECT_EQ(saved().AlarmFiles, (std::vector<std::string>{a, "", c}));
    EXPECT_EQ(files::TIniFile(files::SettingsFileName()).ReadString("AlarmFiles", "File2", "?"), "");
    // The emptied place keeps its item, out of sight in the open list; the menu offers the two files left.
    // The list itself is made only when it first drops down.
    EXPECT_EQ(w().Comb_Alam->findChild<QAbstractItemView*>(), nullptr);
    w().Comb_Alam->showPopup();
    auto* view = qobject_cast<QListView*>(w().Comb_Alam->view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isRowHidden(13));
    EXPECT_FALSE(view->isRowHidden(14));
    w().Comb_Alam->hidePopup();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("c.wav"));

    // A timer list saved before the removal: File1 and File3 still play their own files, File2 rings the
    // fallback with the notice.
    tickDebug(true);
    const std::pair<int, const std::vector<std::int16_t>*> plays[] = {{12, &tone}, {14, &toneC}, {13, nullptr}};
    for (const auto& [type, expectFile] : plays) {
        SCOPED_TRACE(type);
        tones.clear();
        timer::TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
        rec.AlarmType = type;
        setRecord(0, rec);
        nextSecond();
        w().AlarmFiles->WaitForDecodes();
        nextSecond();  // time-up
        ASSERT_TRUE(tones.waitForSteps(3));
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
        if (expectFile == nullptr) {
            EXPECT_EQ(tones.steps().front(), (Step{Step::Tone, 2000, 50}));
            EXPECT_EQ(
                told(QStringLiteral("File2: 一覧のこの番号に音声ファイルがありません（代わりに内蔵のアラーム音）")), 1);
            continue;
        }
        const std::vector<std::int16_t> heard = tones.heardSamples();
        ASSERT_GE(heard.size(), 100U);
        for (std::size_t i = 0; i < 100; ++i) ASSERT_LE(std::abs(heard[i] - (*expectFile)[i]), 1) << "sample " << i;
    }

    // Taking the last two off leaves no file to remove.
    emit menu->aboutToShow();
    menu->actions()[0]->trigger();
    emit menu->aboutToShow();
    menu->actions()[0]->trigger();
    EXPECT_FALSE(w().MM_AlarmFileRemove->isEnabled());
    EXPECT_EQ(saved().AlarmFiles, (std::vector<std::string>{"", "", ""}));
}

TEST_F(SoundFileTest, TheSoundGroupFollowsTheNoticeGroupInTheSetupMenuAndFadeInIsKept)
{
    const QList<QAction*> entries = w().MM_Set->menu<QMenu*>()->actions();
    const qsizetype warn = entries.indexOf(w().MM_Warn1Min);
    ASSERT_GE(warn, 0);
    ASSERT_GE(entries.size(), warn + 5);
    QStringList group;
    for (qsizetype i = warn; i < warn + 5; ++i) group << entries[i]->objectName();
    EXPECT_EQ(group, (QStringList{"MM_Warn1Min", "N10", "MM_Volume", "MM_FadeIn", "MM_AlarmFileRemove"}));
    EXPECT_TRUE(entries[warn + 1]->isSeparator());
    // Whatever follows comes behind a separator of its own.
    if (entries.size() > warn + 5) {
        EXPECT_TRUE(entries[warn + 5]->isSeparator());
    }
    EXPECT_EQ(w().MM_Volume->text(), QStringLiteral("音量"));
    EXPECT_EQ(w().MM_FadeIn->text(), QStringLiteral("徐々に大きく"));
    EXPECT_TRUE(w().MM_Volume100->isChecked()) << "full volume at first";

    w().MM_FadeIn->trigger();
    EXPECT_TRUE(w().BeepAlarm->FadeIn);
    EXPECT_TRUE(saved().FadeIn);
    w().SetLanguage(1);
    EXPECT_EQ(w().MM_Volume->text(), QStringLiteral("Volume"));
    EXPECT_EQ(w().MM_FadeIn->text(), QStringLiteral("Fade in"));
}

}  // namespace

TEST_F(SoundFileTest, SteppingOntoTheAddItemWithTheKeysOpensNoFileBox)
{
    // The last built-in sound chosen, then Down and End on the closed list, and the wheel.
    setRecord(0, [] {
        timer::TTimerRec r;
        r.AlarmType = 11;
        return r;
    }());
    w().ShowTimerSettings();
    w().Comb_Alam->setFocus();
    QTest::keyClick(w().Comb_Alam, Qt::Key_Down);
    QTest::keyClick(w().Comb_Alam, Qt::Key_End);
    QWheelEvent wheel(QPointF(5, 5), w().Comb_Alam->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w().Comb_Alam, &wheel);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 11);
    EXPECT_EQ(record(0).AlarmType, 11);

    // Up steps to another sound as before; picked from the open list, the item opens the box.
    QTest::keyClick(w().Comb_Alam, Qt::Key_Up);
    EXPECT_EQ(record(0).AlarmType, 10);
    addThroughTheList(std::nullopt);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].type, platform::ShownBox::Type::OpenFile);
    EXPECT_EQ(record(0).AlarmType, 10);
}
