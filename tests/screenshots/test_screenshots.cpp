// Screenshots of every window on a real X server (with a window manager where one is present),
// in both languages and the main window's key states. Each is kept as a PNG and checked by
// what it shows: the red mode captions of a running timer, every text's contrast against its
// background, and no caption cut at its control's edge.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/MainWindowFixture.h"
#include "nosleep/DiskDriveL.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/qt/MenuItem.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Panels.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/StaticText.h"
#include "platform/qt/StatusBar.h"
#include "platform/qt/TabControl.h"
#include "platform/testing/FakeDriveQuery.h"
#include "screenshots/Pixels.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace {

const QColor Red(255, 0, 0);

QString shotFolder()
{
    const QString dir = qEnvironmentVariable("PLOVENIX_SHOTS", QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

// Lets the window be drawn and reach the X server.
void settle(QWidget* w)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(40);
    }
    w->repaint();
    QTest::qWait(40);
}

// What the X server holds for the window's client area.
QImage shoot(QWidget* w)
{
    settle(w);
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Large or bold text reads at 3:1, other text at 4.5:1.
double neededContrast(const QFont& f) { return f.bold() || f.pixelSize() >= 18 ? 3.0 : 4.5; }

template <typename T>
std::vector<T*> shown(QWidget* top)
{
    std::vector<T*> out;
    for (T* c : top->findChildren<T*>())
        if (c->isVisibleTo(top) && c->window() == top) out.push_back(c);
    return out;
}

QRect in(QWidget* top, QWidget* c) { return QRect(c->mapTo(top, QPoint(0, 0)), c->size()); }

// Every caption of a window read off its screenshot: enough contrast where the control takes
// input (an inactive control need not stand out), and the ink inside its control.
void checkTexts(QWidget* top, const QString& shotName)
{
    SCOPED_TRACE(shotName.toStdString());
    const QImage with = shoot(top);
    ASSERT_FALSE(with.isNull());
    ASSERT_TRUE(with.save(shotFolder() + QLatin1Char('/') + shotName + QStringLiteral(".png")));

    for (platform::Label* l : shown<platform::Label>(top)) {
        const std::string name = l->objectName().toStdString() + " \"" + l->caption().toStdString() + "\"";
        if (l->caption().trimmed().isEmpty()) continue;
        // The label lies within its panel, so none of it is cut away.
        EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry())) << name;
        if (!l->isEnabled()) continue;
        const pixels::TextLook look = pixels::readText(with, in(top, l));
        EXPECT_GE(look.ratio, neededContrast(l->font()))
            << name << ": " << look.ink.name().toStdString() << " on " << look.background.name().toStdString();
    }

    // Captions of buttons and boxes: read, then drawn again without them to find their ink.
    struct Caption {
        QWidget* control;
        QString text;
        int edge;  // the bevel or border the ink must stay inside
    };
    std::vector<Caption> captions;
    for (platform::SpeedButton* b : shown<platform::SpeedButton>(top))
        if (!b->caption().trimmed().isEmpty()) captions.push_back({b, b->caption(), 2});
    for (platform::StaticText* t : shown<platform::StaticText>(top))
        if (!t->caption().trimmed().isEmpty()) captions.push_back({t, t->caption(), t->border() ? 1 : 0});
    for (const Caption& c : captions) {
        if (!c.control->isEnabled()) continue;
        const std::string name = c.control->objectName().toStdString() + " \"" + c.text.toStdString() + "\"";
        const pixels::TextLook look =
            pixels::readText(with, in(top, c.control).adjusted(c.edge, c.edge, -c.edge, -c.edge));
        EXPECT_GE(look.ratio, neededContrast(c.control->font()))
            << name << ": " << look.ink.name().toStdString() << " on " << look.background.name().toStdString();
    }
    for (const Caption& c : captions) c.control->setProperty("caption", QString());
    const QImage without = shoot(top);
    for (const Caption& c : captions) c.control->setProperty("caption", c.text);
    for (const Caption& c : captions) {
        const std::string name = c.control->objectName().toStdString() + " \"" + c.text.toStdString() + "\"";
        const QRect box = in(top, c.control);
        const QRect ink = pixels::inkBounds(with, without, box);
        EXPECT_FALSE(ink.isEmpty()) << name << ": nothing drawn";
        EXPECT_TRUE(box.adjusted(c.edge, c.edge, -c.edge, -c.edge).contains(ink))
            << name << ": ink " << ink.x() - box.x() << "," << ink.y() - box.y() << " " << ink.width() << "x"
            << ink.height() << " in " << box.width() << "x" << box.height();
    }
    settle(top);
}

timer::TTimerRec countdown(int state, timer::Sec now, timer::Sec duration, timer::Sec remaining)
{
    timer::TTimerRec r;
    r.TimerState = state;
    r.StartTime = now - (duration - remaining);
    r.Duration = duration;
    r.Remaining = remaining;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}

struct State {
    const char* name;
    std::function<void(MainWindowFixture&, timer::Sec now)> apply;
};

const State States[] = {
    {"new", [](MainWindowFixture&, timer::Sec) {}},
    {"running",
     [](MainWindowFixture& f, timer::Sec now) {
         f.setRecord(0, countdown(1, now, 300, 250));
         f.w().SpB_TimerStart->setDown(true);
     }},
    {"alarm",
     [](MainWindowFixture& f, timer::Sec now) {
         timer::TTimerRec r = countdown(3, now, 300, 0);
         r.AlarmState = 1;
         r.AlarmRemaining = 25;
         f.setRecord(0, r);
     }},
    {"ended", [](MainWindowFixture& f, timer::Sec now) { f.setRecord(0, countdown(4, now, 300, 0)); }},
    {"time-of-day",
     [](MainWindowFixture& f, timer::Sec now) {
         timer::TTimerRec r = countdown(1, now, 3600, 3000);
         r.Mezamasi = true;
         r.SetTime = 8 * 3600;
         r.Title = "Wake";
         f.setRecord(0, r);
     }},
    {"locked",
     [](MainWindowFixture& f, timer::Sec now) {
         f.setRecord(0, countdown(1, now, 300, 250));
         f.w().SpB_FormLock->click();
     }},
};

class Screenshots : public MainWindowFixture, public testing::WithParamInterface<int> {
public:
    Screenshots() : MainWindowFixture({.recordTones = true, .debugWindow = true, .firstTick = true}) {}

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        english = GetParam() == 1;
        if (english) w().MM_Language1Click();
        w().move(20, 20);
        showWindow();
    }
    QString lang() const { return english ? QStringLiteral("en") : QStringLiteral("ja"); }

    bool english = false;
    platform::BoxSeam boxes;
};

TEST_P(Screenshots, MainWindowInEveryKeyState)
{
    for (const State& s : States) {
        SCOPED_TRACE(s.name);
        if (w().SpB_FormLock->down()) w().SpB_FormLock->click();
        setRecord(0, {});
        w().InitializeTimer();
        s.apply(*this, w().TimerList->TickNow);
        w().ShowTimerSettings();
        w().ShowTimer();
        const QImage shot = shoot(window.get());
        const bool running = record(0).TimerState == 1;
        // The mode captions are red exactly while the timer runs, locked or not.
        for (platform::SpeedButton* b : {w().SpB_Timer, w().SpB_Mezamasi}) {
            const int red = pixels::countNear(shot, in(window.get(), b).adjusted(3, 3, -3, -3), Red);
            if (running)
                EXPECT_GT(red, 20) << b->objectName().toStdString();
            else
                EXPECT_EQ(red, 0) << b->objectName().toStdString();
        }
        // The mode captions and the state word are drawn antialiased, like every other text.
        for (QWidget* c : {static_cast<QWidget*>(w().SpB_Timer), static_cast<QWidget*>(w().SpB_Mezamasi),
                           static_cast<QWidget*>(w().St_TimerState)}) {
            const QRect box = in(window.get(), c).adjusted(3, 3, -3, -3);
            const pixels::TextLook look = pixels::readText(shot, box);
            EXPECT_GE(pixels::blended(shot, box, look.ink, look.background), 8) << c->objectName().toStdString();
        }
        checkTexts(window.get(), QStringLiteral("main-%1-%2").arg(QString::fromLatin1(s.name), lang()));
    }
}

TEST_P(Screenshots, HddWindowBothPages)
{
    platform::FakeDriveQuery drives;
    constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;
    // Two mount points alike but for their ends.
    for (const char* name : {"a", "b"}) {
        const std::string root = programFolder.path() + "disk/" + name + "/";
        QDir().mkpath(QString::fromStdString(root));
        drives.add(platform::FakeDriveQuery::fixedDisk(root, std::string("DATA_") + name, 0x1A2B3C00u + name[0], "ext4",
                                                       500 * GiB, 120 * GiB));
    }
    // Drive a is on the saved list too.
    nosleep::TDiskDriveRec saved;
    saved.Drive = programFolder.path() + "disk/a/";
    saved.DriveType = "HDD";
    saved.IsHdd = true;
    saved.VolumeName = "DATA_a";
    saved.SerialNo = "0x1A2B3C61";
    saved.FileSystem = "ext4";
    saved.TotalSize = static_cast<std::int64_t>(500 * GiB);
    saved.NoSleep = true;
    saved.SurveyTime = 46000.5;
    programFolder.write(TF_Hdd_NoSleep::ListFileName, nosleep::EncodeDriveLine(saved) + "\r\n");

    TF_Hdd_NoSleep hdd(THddNoSleepMainView{});
    hdd.ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hdd));
    {
        // The two mount points differ only at their ends; their first columns must not look alike.
        QListWidget* list = hdd.CheckListBox_DriveList;
        ASSERT_EQ(list->count(), 2);
        list->clearSelection();
        list->setCurrentItem(nullptr);
        const QImage shot = shoot(&hdd);
        const int column1 = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('0')) * 11 + 16;
        const auto line = [&](int i) {
            const QRect r = list->visualItemRect(list->item(i));
            return shot.copy(QRect(list->viewport()->mapTo(&hdd, r.topLeft()), QSize(column1, r.height())));
        };
        const QImage a = line(0), b = line(1);
        int differing = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 16; x < column1; ++x)  // after the check box, which differs anyway
                if (pixels::distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 60) ++differing;
        EXPECT_GT(differing, 10);
    }
    for (int page : {0, 1}) {
        hdd.PageControl1->setCurrentIndex(page);
        checkTexts(&hdd, QStringLiteral("hdd-nosleep-%1-%2").arg(page + 1).arg(lang()));
    }
    // The window came up in the middle of the screen.
    const QRect area = hdd.screen()->availableGeometry();
    EXPECT_LE((hdd.frameGeometry().center() - area.center()).manhattanLength(), 40);
}

TEST_P(Screenshots, MemoHelpAndDebugWindows)
{
    TF_Memo memo;
    w().MM_MemoClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    memo.Memo1->setPlainText(QStringLiteral("牛乳を買う\nCall Ann at 3"));
    // Under a window manager the frame comes a little later; the memo is 220 pixels wide with it.
    if (qEnvironmentVariableIsSet("PLOVENIX_SHOTS_WM")) {
        (void)QTest::qWaitFor([&] { return memo.frameGeometry().width() != memo.width(); }, 3000);
        (void)QTest::qWaitFor([&] { return memo.frameGeometry().width() == 220; }, 1000);
    }
    EXPECT_EQ(memo.frameGeometry().width(), 220);
    checkTexts(&memo, QStringLiteral("memo-%1").arg(lang()));

    debug->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(debug.get()));
    debug->DebugLog(QStringLiteral("12:00:00 Timer 1 ended"));
    checkTexts(debug.get(), QStringLiteral("debug-%1").arg(lang()));

    for (const char* file : {"Readme.txt", "History.txt"}) {
        QFile::copy(QStringLiteral(PLOVENIX_DATA_DIR "/") + QLatin1String(file),
                    QString::fromStdString(programFolder.file(file)));
    }
    TF_Help help;
    w().MM_Help_FormClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    checkTexts(&help, QStringLiteral("help-%1").arg(lang()));
}

INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return i.param ? "English" : "Japanese"; });

}  // namespace
