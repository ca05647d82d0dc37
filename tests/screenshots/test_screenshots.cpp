// Screenshots of every window on a real X server (with a window manager where one is present),
// in both languages and the main window's key states, on the light desktop palette, a dark one
// and odd ones (black face, white face, high contrast), at the scale the run was started with
// (QT_SCALE_FACTOR: the script runs it at 100 % and at 150 %). Each is kept as a PNG and checked
// by what it shows: the red mode captions of a running timer, every text's contrast against
// its background, no caption cut at its control's edge, and all four sides of every frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/MainWindowFixture.h"
#include "nosleep/DiskDriveL.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/testing/FakeDriveQuery.h"
#include "screenshots/Pixels.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace {

// Red as the eye names it: red on a light face, a lighter red on a dark one.
int countRed(const QImage& img, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() >= 180 && c.green() * 2 < c.red() && c.blue() * 2 < c.red()) ++n;
        }
    return n;
}

// The desktop palettes a run is made on. "light" is the desktop's own.
struct Look {
    const char* name;
    QColor face;  // window and buttons
    QColor text;  // window text and text in boxes
    QColor base;  // behind text in boxes and lists
    bool frames;  // the frames' sides are checked (a face as white as the bevel's light side has none to see)
    // A palette set for reading (dark, or high contrast): every caption, bold or not, held down
    // or not, reads at 4.5:1 against every colour behind it.
    bool reading;
    // The bevels' light shade, where the palette sets its own (a high-contrast theme makes it the
    // text colour); otherwise the one Qt derives from the face.
    QColor light = {};
};
const Look Looks[] = {
    {"light", {}, {}, {}, true, false},
    {"dark", QColor(53, 53, 53), QColor(255, 255, 255), QColor(35, 35, 35), true, true},
    {"black", QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 0), false, true},
    {"white", QColor(255, 255, 255), QColor(0, 0, 0), QColor(255, 255, 255), false, true},
    {"contrast", QColor(0, 0, 0), QColor(255, 255, 0), QColor(0, 0, 0), false, true},
    {"highcontrast", QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 0), false, true, QColor(255, 255, 255)},
};

QPalette paletteOf(const Look& look, const QPalette& desktop)
{
    if (!look.face.isValid()) return desktop;
    QPalette p(look.face);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, look.face);
        p.setColor(g, QPalette::Button, look.face);
        p.setColor(g, QPalette::WindowText, look.text);
        p.setColor(g, QPalette::ButtonText, look.text);
        p.setColor(g, QPalette::Text, look.text);
        p.setColor(g, QPalette::Base, look.base);
        p.setColor(g, QPalette::AlternateBase, look.base);
        if (look.light.isValid()) p.setColor(g, QPalette::Light, look.light);
    }
    return p;
}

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

// The screen pixels of an area given in the window's own units (which the scale enlarges).
QRect onScreen(QWidget* top, const QRect& r)
{
    const qreal k = top->devicePixelRatioF();
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).toAlignedRect();
}
// The pixels of a control, optionally less a margin (in the window's units) all round.
QRect in(QWidget* top, QWidget* c, int margin = 0)
{
    const QRect r(c->mapTo(top, QPoint(0, 0)), c->size());
    const qreal k = top->devicePixelRatioF();
    const QRectF f(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    const qreal m = margin * k;
    // Whole pixels only, inside the margin.
    return QRect(QPoint(qCeil(f.left() + m), qCeil(f.top() + m)),
                 QPoint(qFloor(f.right() - m) - 1, qFloor(f.bottom() - m) - 1));
}
QRect in(QWidget* top, QWidget* c, const QRect& part)
{
    return onScreen(top, QRect(c->mapTo(top, part.topLeft()), part.size()));
}

// The sides of a frame whose line is missing, drawn over a width of margin pixels inward from
// each edge of box: a side is there when nearly every pixel along it has, within that band, a
// pixel that is neither the colour inside the frame nor the colour around it.
std::string missingSides(const QImage& img, const QRect& box, const QColor& inside, const QColor& around, int band)
{
    const auto other = [&](int x, int y) {
        if (!img.rect().contains(x, y)) return false;
        const QColor c = img.pixelColor(x, y);
        return pixels::distance(c, inside) > 40 && pixels::distance(c, around) > 40;
    };
    const auto side = [&](bool horizontal, int at, int inward) {
        const int from = horizontal ? box.left() + band : box.top() + band;
        const int to = horizontal ? box.right() - band : box.bottom() - band;
        int seen = 0, all = 0;
        for (int i = from; i <= to; ++i, ++all) {
            bool line = false;
            for (int d = -1; d < band && !line; ++d) {
                const int j = at + inward * d;
                line = horizontal ? other(i, j) : other(j, i);
            }
            if (line) ++seen;
        }
        return all > 0 && seen * 10 >= all * 9;
    };
    std::string missing;
    if (!side(true, box.top(), +1)) missing += " top";
    if (!side(true, box.bottom(), -1)) missing += " bottom";
    if (!side(false, box.left(), +1)) missing += " left";
    if (!side(false, box.right(), -1)) missing += " right";
    return missing;
}

// The colour around a control: the commonest in a strip just outside its four sides.
QColor around(const QImage& img, const QRect& box, int width)
{
    QHash<QRgb, int> seen;
    const QRect outer = box.adjusted(-width, -width, width, width);
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!box.contains(x, y) && img.rect().contains(x, y)) ++seen[img.pixel(x, y) | 0xff000000u];
    return pixels::mostSeen(seen);
}

// Every framed box and bevel of a window has its four sides on the screenshot.
void checkFrames(QWidget* top, const QImage& shot)
{
    const int band = qCeil(top->devicePixelRatioF()) + 1;
    for (platform::StaticText* t : shown<platform::StaticText>(top)) {
        if (!t->border()) continue;
        const QRect box = in(top, t);
        const std::string missing = missingSides(shot, box, t->color(), around(shot, box, band), band);
        EXPECT_EQ(missing, "") << t->objectName().toStdString() << ": sides missing";
    }
    for (platform::Bevel* b : shown<platform::Bevel>(top)) {
        if (b->shape() != platform::Bevel::Shape::Box) continue;
        const QRect box = in(top, b);
        const QColor face = around(shot, box, band);
        const std::string missing = missingSides(shot, box, face, face, band);
        EXPECT_EQ(missing, "") << b->objectName().toStdString() << ": sides missing";
    }
}

// The text of the controls the style draws (edit boxes, lists, drop-down lists, check boxes,
// tabs) and of the status bar, read off the screenshot where the text lies.
void checkOtherTexts(QWidget* top, const QImage& shot)
{
    std::vector<std::pair<std::string, QRect>> areas;
    const auto add = [&](QWidget* w, const QString& what, const QRect& part) {
        if (w->isEnabled())
            areas.push_back({w->objectName().toStdString() + " \"" + what.toStdString() + "\"", in(top, w, part)});
    };
    for (QLineEdit* e : shown<QLineEdit>(top))
        if (!e->text().isEmpty() && !qobject_cast<QComboBox*>(e->parentWidget()))
            add(e, e->text(), e->rect().adjusted(3, 3, -3, -3));
    for (QPlainTextEdit* e : shown<QPlainTextEdit>(top))
        if (!e->toPlainText().isEmpty()) add(e, e->toPlainText().left(20), e->viewport()->geometry());
    for (QListWidget* l : shown<QListWidget>(top))
        if (l->count() > 0) add(l, l->item(0)->text().left(20), l->viewport()->geometry());
    for (QComboBox* c : shown<QComboBox>(top)) {
        if (c->currentText().isEmpty()) continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        add(c, c->currentText(), c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c));
    }
    for (QCheckBox* b : shown<QCheckBox>(top)) {
        if (b->text().isEmpty()) continue;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        add(b, b->text(), b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b));
    }
    for (QTabBar* t : shown<QTabBar>(top))
        for (int i = 0; i < t->count(); ++i) add(t, t->tabText(i), t->tabRect(i).adjusted(4, 4, -4, -4));
    for (platform::TabControl* t : shown<platform::TabControl>(top))
        for (int i = 0; i < t->count(); ++i)
            if (!t->tabRect(i).isEmpty()) add(t, t->tabText(i), t->tabRect(i).adjusted(3, 3, -3, -2));
    for (platform::StatusBar* b : shown<platform::StatusBar>(top))
        for (int i = 0; i < b->panelCount(); ++i)
            if (!b->panelText(i).trimmed().isEmpty()) add(b, b->panelText(i), b->panelRect(i).adjusted(1, 1, -1, -1));
    for (const auto& [name, area] : areas) {
        const pixels::TextLook look = pixels::readText(shot, area);
        EXPECT_GE(look.ratio, 4.5) << name << ": " << look.ink.name().toStdString() << " on "
                                   << look.background.name().toStdString();
    }
}

// Whether checkTexts also checks the frames (not on palettes whose bevels cannot show).
bool checkFramesToo = true;
// Whether the run's palette is one set for reading (Look::reading).
bool readingLook = false;

// The contrast a caption in font needs on the run's palette.
double neededHere(const QFont& f) { return readingLook ? 4.5 : neededContrast(f); }

// Every caption of a window read off its screenshot: enough contrast where the control takes
// input (an inactive control need not stand out), and the ink inside its control.
void checkTexts(QWidget* top, const QString& shotName)
{
    SCOPED_TRACE(shotName.toStdString());
    const QImage with = shoot(top);
    ASSERT_FALSE(with.isNull());
    ASSERT_TRUE(with.save(shotFolder() + QLatin1Char('/') + shotName + QStringLiteral(".png")));
    if (checkFramesToo) checkFrames(top, with);
    checkOtherTexts(top, with);

    for (platform::Label* l : shown<platform::Label>(top)) {
        const std::string name = l->objectName().toStdString() + " \"" + l->caption().toStdString() + "\"";
        if (l->caption().trimmed().isEmpty()) continue;
        // The label lies within its panel, so none of it is cut away.
        EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry())) << name;
        if (!l->isEnabled()) continue;
        const pixels::TextLook look = pixels::readText(with, in(top, l));
        EXPECT_GE(look.ratio, neededHere(l->font()))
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
            pixels::readText(with, in(top, c.control, c.edge));
        EXPECT_GE(look.ratio, neededHere(c.control->font()))
            << name << ": " << look.ink.name().toStdString() << " on " << look.background.name().toStdString();
    }
    for (const Caption& c : captions) c.control->setProperty("caption", QString());
    const QImage without = shoot(top);
    for (const Caption& c : captions) c.control->setProperty("caption", c.text);
    if (readingLook) {
        // Against every colour behind it, as a face of two shades (a dithered one) has: the
        // colours of the control drawn alone without its caption, inside its bevel or border and
        // the focus mark that lies just inside it.
        for (const Caption& c : captions) {
            if (!c.control->isEnabled()) continue;
            const std::string name = c.control->objectName().toStdString() + " \"" + c.text.toStdString() + "\"";
            c.control->setProperty("caption", QString());
            const QImage bare = c.control->grab().toImage();
            c.control->setProperty("caption", c.text);
            const qreal k = bare.devicePixelRatio();
            const int m = qCeil((c.edge + 2) * k);
            const std::vector<QColor> behind = pixels::coloursBehind(bare.copy(bare.rect().adjusted(m, m, -m, -m)));
            const pixels::InkBehind look = pixels::inkAgainstAll(with, in(top, c.control, c.edge + 2), behind);
            EXPECT_GE(look.ratio, 4.5) << name << ": " << look.ink.name().toStdString() << " on "
                                       << look.weakest.name().toStdString();
        }
    }
    for (const Caption& c : captions) {
        const std::string name = c.control->objectName().toStdString() + " \"" + c.text.toStdString() + "\"";
        const QRect box = in(top, c.control);
        const QRect ink = pixels::inkBounds(with, without, box);
        EXPECT_FALSE(ink.isEmpty()) << name << ": nothing drawn";
        EXPECT_TRUE(in(top, c.control, c.edge).contains(ink))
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

// A language and a palette.
struct Run {
    bool english;
    int look;  // into Looks
};

class Screenshots : public MainWindowFixture, public testing::WithParamInterface<Run> {
public:
    Screenshots() : MainWindowFixture({.recordTones = true, .debugWindow = true, .firstTick = true}) {}

    void SetUp() override
    {
        // The palette comes before the windows, as a desktop's does.
        desktop = QApplication::palette();
        const Look& look = Looks[GetParam().look];
        QApplication::setPalette(paletteOf(look, desktop));
        checkFramesToo = look.frames;
        readingLook = look.reading;
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        english = GetParam().english;
        if (english) w().MM_Language1Click();
        w().move(20, 20);
        showWindow();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QApplication::setPalette(desktop);
        checkFramesToo = true;
        readingLook = false;
    }
    // The language, then the palette and the scale where they are not the desktop's own.
    QString lang() const
    {
        QString name = english ? QStringLiteral("en") : QStringLiteral("ja");
        if (GetParam().look != 0) name += QLatin1Char('-') + QLatin1String(Looks[GetParam().look].name);
        const int percent = qRound(window->devicePixelRatioF() * 100);
        if (percent != 100) name += QLatin1Char('-') + QString::number(percent);
        return name;
    }

    bool english = false;
    QPalette desktop;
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
            const int red = countRed(shot, in(window.get(), b, 3));
            if (running)
                EXPECT_GT(red, 20) << b->objectName().toStdString();
            else
                EXPECT_EQ(red, 0) << b->objectName().toStdString();
        }
        // The mode captions and the state word are drawn antialiased, like every other text.
        for (QWidget* c : {static_cast<QWidget*>(w().SpB_Timer), static_cast<QWidget*>(w().SpB_Mezamasi),
                           static_cast<QWidget*>(w().St_TimerState)}) {
            const QRect box = in(window.get(), c, 3);
            const pixels::TextLook look = pixels::readText(shot, box);
            EXPECT_GE(pixels::blended(shot, box, look.ink, look.background), 8) << c->objectName().toStdString();
        }
        checkTexts(window.get(), QStringLiteral("main-%1-%2").arg(QString::fromLatin1(s.name), lang()));
    }
}

// The focus mark on a speed button and on the selected tab, as the screen shows it: there, and
// standing out from the face, in every palette and at every scale the run is made at.
TEST_P(Screenshots, FocusMarks)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    platform::SpeedButton* button = w().SpB_TimerAdd;
    platform::TabControl* tabs = w().TabControl1;
    button->setFocusPolicy(Qt::StrongFocus);  // the window's own focus order is not set here
    tabs->setFocus();
    const QImage tabFocused = shoot(window.get());
    ASSERT_TRUE(tabFocused.save(shotFolder() + QStringLiteral("/focus-tab-%1.png").arg(lang())));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QImage buttonFocused = shoot(window.get());
    ASSERT_TRUE(buttonFocused.save(shotFolder() + QStringLiteral("/focus-%1.png").arg(lang())));
    // The mark is where the two shots differ: on the button in one, on the tab in the other.
    const auto markOn = [&](const QImage& with, const QImage& without, const QRect& area) {
        int pixels = 0;
        double weakest = 21;
        const QColor face = pixels::commonest(without, area);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (pixels::distance(with.pixelColor(x, y), without.pixelColor(x, y)) > 24) {
                    ++pixels;
                    weakest = std::min(weakest, pixels::contrast(with.pixelColor(x, y), face));
                }
        return std::pair{pixels, weakest};
    };
    const auto [onButton, buttonContrast] = markOn(buttonFocused, tabFocused, in(window.get(), button));
    EXPECT_GT(onButton, (button->width() + button->height()) * 2 / 3) << "a dotted box all round";
    EXPECT_GE(buttonContrast, 3.0);
    const auto [onTab, tabContrast] = markOn(tabFocused, buttonFocused, in(window.get(), tabs, tabs->tabRect(0)));
    EXPECT_GT(onTab, 20);
    EXPECT_GE(tabContrast, 3.0);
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
            return shot.copy(
                onScreen(&hdd, QRect(list->viewport()->mapTo(&hdd, r.topLeft()), QSize(column1, r.height()))));
        };
        const QImage a = line(0), b = line(1);
        int differing = 0;
        const int afterCheckBox = qCeil(16 * hdd.devicePixelRatioF());  // the check boxes differ anyway
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = afterCheckBox; x < std::min(a.width(), b.width()); ++x)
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
    // At a fractional scale the frame's screen pixels may round to a unit more or less.
    const bool fractional = memo.devicePixelRatioF() != qRound(memo.devicePixelRatioF());
    EXPECT_NEAR(memo.frameGeometry().width(), 220, fractional ? 1 : 0);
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

// Both languages on the light and the dark palette; the odd palettes (a high-contrast theme's white
// bevel light on a black face among them) in Japanese.
INSTANTIATE_TEST_SUITE_P(Looks, Screenshots,
                         testing::Values(Run{false, 0}, Run{true, 0}, Run{false, 1}, Run{true, 1}, Run{false, 2},
                                         Run{false, 3}, Run{false, 4}, Run{false, 5}),
                         [](const testing::TestParamInfo<Run>& i) {
                             return std::string(i.param.english ? "English" : "Japanese") + "_" +
                                    Looks[i.param.look].name;
                         });

}  // namespace
