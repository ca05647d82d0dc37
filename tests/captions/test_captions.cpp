/*
 * Checks the caption and hint tables against a window built from the tables themselves. Each named
 * control is made, with the caption "designed", as the kind of object its name prefix selects. The
 * tests then check that ApplyLanguage and ApplyHints replace those captions, the tooltips and the
 * alarm list's items. SetUp gives the alarm list fourteen items and a selection, so the tests can
 * see it rebuilt to AlarmTypeCount items while keeping its selection. The table-only tests check
 * lookups, unknown names and uniqueness without a window, and main makes the single QApplication
 * that every widget needs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolButton>
#include <cstring>
#include <memory>
#include <set>

#include "mainwindow/Captions.h"

namespace {

// The tables hold UTF-8 bytes, so expected texts are decoded as UTF-8; decoding them as Latin-1
// would garble the Japanese.
QString qs(const char* s) { return QString::fromUtf8(s); }

// A window holding every control of the caption and hint tables, of the kinds the main window
// uses: speed buttons, labels, drop-down lists, the title box, submenus and menu items.
class CaptionWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        auto* central = new QWidget(window.get());
        window->setCentralWidget(central);
        const QStringList submenus = {"MM_File", "MM_Set", "MM_Jihou", "MM_Help"};
        // A name may appear in both tables, so the lookup skips it the second time and findChild
        // later meets one object only; searching from the window also covers the menus and actions
        // under the menu bar.
        auto add = [&](const char* name) {
            const QString n = QString::fromLatin1(name);
            if (central->findChild<QObject*>(n) || window->findChild<QObject*>(n)) return;
            QObject* o;
            // The four submenu names become QMenus, so captionOf reads their title; any other MM_
            // name becomes a QAction, and names with no known prefix become tool buttons.
            if (submenus.contains(n))
                o = window->menuBar()->addMenu(QStringLiteral("designed"));
            else if (n.startsWith("MM_"))
                o = new QAction(QStringLiteral("designed"), window->menuBar());
            else if (n.startsWith("Label_"))
                o = new QLabel(QStringLiteral("designed"), central);
            else if (n.startsWith("Comb_"))
                o = new QComboBox(central);
            else if (n.startsWith("Ed_"))
                o = new QLineEdit(central);
            else
                o = new QToolButton(central);
            o->setObjectName(n);
        };
        for (const auto& c : captions::CaptionTable) add(c.Name);
        for (const auto& h : captions::HintTable) add(h.Name);
        // SetUp relies on Comb_Alam being named in one of the tables; findChild returns nullptr
        // otherwise.
        alarms = central->findChild<QComboBox*>("Comb_Alam");
        // As designed: twelve Japanese items, item 7 ending in ideographic blanks, then an empty
        // item and a single blank.
        for (int i = 0; i < captions::AlarmTypeCount; ++i) alarms->addItem(qs(captions::AlarmCaption(i, false)));
        alarms->setItemText(7, alarms->itemText(7) + QString(4, QChar(0x3000)));
        alarms->addItem(QString());
        alarms->addItem(QStringLiteral(" "));
        // Index 2 is the selection the next test expects to survive the shrink from fourteen items
        // to twelve.
        alarms->setCurrentIndex(2);
    }

    // Actions, labels, line edits and tool buttons all hold their caption in the "text" property;
    // a QMenu keeps it as its title instead.
    QString captionOf(const char* name) const
    {
        QObject* o = window->findChild<QObject*>(QString::fromLatin1(name));
        if (auto* menu = qobject_cast<QMenu*>(o)) return menu->title();
        return o->property("text").toString();
    }

    std::unique_ptr<QMainWindow> window;
    QComboBox* alarms = nullptr;
};

TEST_F(CaptionWindow, SwitchingTheLanguageSwitchesEveryCaption)
{
    // {language asked for, language applied}
    const std::pair<int, int> cases[] = {{1, 1}, {0, 0}, {1, 1}, {7, 0}, {-1, 0}, {2, 0}};
    for (const auto& [asked, applied] : cases) {
        EXPECT_EQ(captions::ApplyLanguage(window.get(), asked), applied);
        const bool english = applied == 1;
        for (const auto& c : captions::CaptionTable)
            EXPECT_EQ(captionOf(c.Name), qs(english ? c.English : c.Japanese)) << c.Name << " language " << asked;
        // ASSERT ends the test here, so the item loop never indexes a list of the wrong size.
        ASSERT_EQ(alarms->count(), captions::AlarmTypeCount);
        for (int i = 0; i < captions::AlarmTypeCount; ++i)
            EXPECT_EQ(alarms->itemText(i), qs(captions::AlarmCaption(i, english))) << i;
    }
    // Speed-button captions keep their carriage returns for the button to break the line at.
    EXPECT_EQ(captionOf("SpB_Timer"), QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝ\r\rタイマー"));
}

TEST_F(CaptionWindow, AlarmListKeepsItsSelectionWithoutAChangeEvent)
{
    QSignalSpy changes(alarms, &QComboBox::currentIndexChanged);
    captions::ApplyLanguage(window.get(), 0);  // the designed 14 items become 12
    EXPECT_EQ(alarms->currentIndex(), 2);
    for (int language : {1, 0, 1}) {
        // The selection is set before the spy is cleared, so only signals from ApplyLanguage
        // itself are counted.
        alarms->setCurrentIndex(9);
        changes.clear();
        captions::ApplyLanguage(window.get(), language);
        EXPECT_EQ(alarms->currentIndex(), 9);
        EXPECT_EQ(alarms->currentText(), qs(captions::AlarmCaption(9, language == 1)));
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST_F(CaptionWindow, HintsFollowTheLanguage)
{
    // ApplyHints runs once; each later ApplyLanguage call has to switch the tooltips by itself.
    captions::ApplyHints(window.get());
    for (int language : {1, 0, 1}) {
        captions::ApplyLanguage(window.get(), language);
        for (const auto& h : captions::HintTable) {
            QObject* o = window->findChild<QObject*>(QString::fromLatin1(h.Name));
            EXPECT_EQ(o->property("toolTip").toString(), qs(language == 1 ? h.English : h.Hint)) << h.Name;
        }
    }
    // Every hint has both texts, and the English one is English.
    for (const auto& h : captions::HintTable) {
        EXPECT_GT(std::strlen(h.Hint), 0u) << h.Name;
        EXPECT_GT(std::strlen(h.English), 0u) << h.Name;
        // Rejecting bytes below 0x20 catches control characters, and the Latin-1 round trip fails
        // for any character outside Latin-1, such as a Japanese one.
        for (const char* c = h.English; *c; ++c) EXPECT_GE(static_cast<unsigned char>(*c), 0x20) << h.Name;
        EXPECT_EQ(QString::fromUtf8(h.English).toLatin1(), QByteArray(h.English)) << h.Name;
    }
    EXPECT_STREQ(captions::HintOf("SpeedButton20"), "タイマー値をクリアーする");
    EXPECT_STREQ(captions::HintOf("SpeedButton20", true), "Clears the timer value");
    EXPECT_EQ(captions::HintOf("SpB_Min"), std::string("画面を隠します。"));
    // A control without a hint gives nullptr rather than an empty string, in both languages.
    EXPECT_EQ(captions::HintOf("MM_Language"), nullptr);
    EXPECT_EQ(captions::HintOf("MM_Language", true), nullptr);
}

TEST(CaptionTexts, StateWordsAndLookups)
{
    EXPECT_STREQ(captions::StateWord(3, true), "完了");
    EXPECT_STREQ(captions::StateWord(4, true), "END");
    // Out-of-range indices (5, -1, and alarm type 12 of twelve) give an empty string, not nullptr.
    EXPECT_STREQ(captions::StateWord(5, false), "");
    EXPECT_STREQ(captions::StateWord(-1, true), "");
    EXPECT_STREQ(captions::AlarmCaption(12, false), "");
    EXPECT_STREQ(captions::CaptionOf("MM_Help_Form", 1), "Help");
    // Language 5 falls back to Japanese, the same way ApplyLanguage does.
    EXPECT_STREQ(captions::CaptionOf("MM_Help_Form", 5), "使い方");
    EXPECT_EQ(captions::CaptionOf("MM_Language0", 0), nullptr);
}

TEST(CaptionTexts, TablesNameEveryControlOnce)
{
    std::set<std::string> names;
    // insert returns false for a name already seen. The set is cleared between the tables because
    // one name may be in both.
    for (const auto& c : captions::CaptionTable) EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
    names.clear();
    for (const auto& h : captions::HintTable) EXPECT_TRUE(names.insert(h.Name).second) << h.Name;
    // The alarm captions line their brackets up at the fourteenth cell of a fixed-pitch font.
    for (int i : {1, 2, 3, 4, 7, 8, 9, 10, 11}) {
        const QString c = qs(captions::AlarmCaption(i, false));
        int cells = 0;
        // Characters from U+3000 up to, but not including, the half-width katakana at U+FF61 take
        // two cells, and all others take one. Thirteen cells before the full-width bracket U+FF08
        // therefore put the bracket in the fourteenth cell.
        for (QChar ch : c.left(c.indexOf(QChar(0xFF08))))
            cells += ch.unicode() >= 0x3000 && ch.unicode() < 0xFF61 ? 2 : 1;
        EXPECT_EQ(cells, 13) << i;
    }
}

}  // namespace

// One application object for the whole run, made before and destroyed after every window.
int main(int argc, char** argv)
{
    // The offscreen platform lets widgets be made without a display; a platform already set in the
    // environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
