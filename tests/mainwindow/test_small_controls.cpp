// Drop-down lists, the status bar, window timers, texts and panels.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenu>
#include <QTest>

#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "screenshots/Pixels.h"

using namespace platform;

// Only pickByUser raises change: setItemIndex moves the selection silently, so the counter is
// still 0 after two calls made from code.
TEST(DropDownList, OnlyTheUsersPickRaisesChange)
{
    DropDownList list;
    int changes = 0;
    QObject::connect(&list, &DropDownList::change, [&] { ++changes; });
    list.setItems({QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("60")});
    // Right after setItems nothing is selected: the index is -1 and selectedText gives an empty
    // string, so a reader of the selection must handle that case.
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(list.selectedText(), QString());
    list.setItemIndex(1);
    // Index 9 is past the three items and is dropped, so the earlier pick of index 1 ("30") still
    // stands.
    list.setItemIndex(9);  // out of range: ignored
    EXPECT_EQ(list.selectedText(), QStringLiteral("30"));
    EXPECT_EQ(changes, 0);

    list.pickByUser(2);
    EXPECT_EQ(list.itemIndex(), 2);
    // A second pick of the item already shown still raises change, bringing the count to 2, so a
    // handler cannot assume the value differs.
    list.pickByUser(2);  // the item already shown counts too
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.indexOf(QStringLiteral("10")), 0);
    // indexOf matches whole item texts: "1" is only the start of "10" and gives -1.
    EXPECT_EQ(list.indexOf(QStringLiteral("1")), -1);
    EXPECT_FALSE(list.isEditable());

    // While the list is disabled a user pick raises nothing, and the count stays at 2.
    list.setEnabled(false);
    list.pickByUser(0);
    EXPECT_EQ(changes, 2);
}

// The popup view takes the control's font when it is opened, and a later setFont on the control
// reaches that view without reopening it.
TEST(DropDownList, TheListOpensInTheFontOfTheControl)
{
    QWidget window;
    auto* list = new DropDownList(&window);
    list->setItems({QStringLiteral("00"), QStringLiteral("05")});
    QFont big = list->font();
    big.setPixelSize(16);
    list->setFont(big);
    window.show();
    list->showPopup();
    EXPECT_EQ(list->view()->font().pixelSize(), 16);
    list->hidePopup();
    // A later change reaches the list that is already made.
    big.setPixelSize(20);
    list->setFont(big);
    EXPECT_EQ(list->view()->font().pixelSize(), 20);
}

// setRowHidden leaves rows out of the open list without removing the items, and it can be called
// before the view exists.
TEST(DropDownList, RowsLeftOutBeforeAndAfterTheListIsMade)
{
    QWidget window;
    auto* list = new DropDownList(&window);
    list->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    window.show();
    // Marked before the list exists: the list is not made for it.
    list->setRowHidden(1, true);
    list->setRowHidden(7, true);  // no such item: ignored
    // Marking rows must not build the item view: no QAbstractItemView child exists until the popup
    // first opens.
    EXPECT_EQ(list->findChild<QAbstractItemView*>(), nullptr);
    list->showPopup();
    QAbstractItemView* view = list->view();
    // top gives the y of a row's upper edge in the open view, which is used to check that a hidden
    // row takes no height.
    const auto top = [&](int row) { return view->visualRect(list->model()->index(row, 0)).top(); };
    // In the open list "c" follows "a" directly: "b" takes no line.
    EXPECT_TRUE(view->visualRect(list->model()->index(1, 0)).isEmpty());
    // Row 2 begins one pixel below the bottom of row 0, so hidden row 1 takes no space between
    // them.
    EXPECT_EQ(top(2), view->visualRect(list->model()->index(0, 0)).bottom() + 1);
    list->hidePopup();
    // Once the list is made, marks reach it at once, both ways.
    list->setRowHidden(1, false);
    // After the view exists, unhiding row 1 and hiding row 3 both show on the next open.
    list->setRowHidden(3, true);
    list->showPopup();
    EXPECT_EQ(top(1), view->visualRect(list->model()->index(0, 0)).bottom() + 1);
    EXPECT_TRUE(view->visualRect(list->model()->index(3, 0)).isEmpty());
    list->hidePopup();
    EXPECT_EQ(list->count(), 4);  // the items themselves stay
}

// Panels sit left to right at their given widths, so their lefts are 0, 170, 290 (170+120) and 420
// (290+130). The last one instead reaches the right edge: on a 645 px bar its right is 645-2-1 =
// 642, giving it 223 px rather than 50.
TEST(StatusBar, PanelsOfFixedWidthsTheLastToTheEdge)
{
    StatusBar bar;
    bar.resize(645, 20);
    for (int w : {170, 120, 130, 50}) bar.addPanel(w);
    EXPECT_EQ(bar.panelRect(0).left(), 0);
    EXPECT_EQ(bar.panelRect(1).left(), 170);
    EXPECT_EQ(bar.panelRect(2).left(), 290);
    EXPECT_EQ(bar.panelRect(3).left(), 420);
    EXPECT_EQ(bar.panelRect(3).right(), 645 - 2 - 1);
    // Index 9 is past the four panels: setting it is ignored and reading it gives an empty string.
    bar.setPanelText(9, QStringLiteral("ignored"));
    EXPECT_EQ(bar.panelText(9), QString());

    // A text wider than its panel pushes the later panels right only when asked to.
    bar.setPanelText(0, QString(60, QLatin1Char('W')));
    // Without auto-widen, a 60-character text overflows its panel and panel 1 stays at 170.
    EXPECT_EQ(bar.panelRect(1).left(), 170);
    // With auto-widen on, panel 1 moves right of the text's drawn width, while panel 2 still
    // follows panel 1 at its own width of 120; only positions shift.
    bar.setAutoWiden(true);
    EXPECT_GT(bar.panelRect(1).left(), bar.fontMetrics().horizontalAdvance(bar.panelText(0)));
    EXPECT_EQ(bar.panelRect(2).left() - bar.panelRect(1).left(), 120);
    // A short text brings panel 1 back to 170, so widening follows the current text rather than
    // sticking.
    bar.setPanelText(0, QStringLiteral("short"));
    EXPECT_EQ(bar.panelRect(1).left(), 170);
}

TEST(WindowTimer, FiresOnlyWhileEnabled)
{
    // Built disabled with a 20 ms interval, the timer fires nothing over 80 ms until
    // setEnabled(true); after that, two firings are awaited for up to 2 s.
    WindowTimer t(nullptr, 20, false);
    int fired = 0;
    QObject::connect(&t, &WindowTimer::timer, [&] { ++fired; });
    QTest::qWait(80);
    EXPECT_EQ(fired, 0);
    t.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 2; }, 2000));
    t.setEnabled(false);
    const int stopped = fired;
    QTest::qWait(80);
    EXPECT_EQ(fired, stopped);
    // Changing the interval while stopped does not restart the timer.
    t.setInterval(500);
    EXPECT_EQ(t.interval(), 500);
    EXPECT_FALSE(t.enabled());
}

// Setting the "text" property by name reaches the caption of a Label, a StaticText and a
// SpeedButton alike.
TEST(Texts, CaptionsSetByNameReachEveryKind)
{
    QWidget parent;
    auto* label = new Label(QStringLiteral("時"), &parent);
    const int narrow = label->width();
    label->setProperty("text", QStringLiteral("Minute"));
    EXPECT_EQ(label->caption(), QStringLiteral("Minute"));
    EXPECT_GT(label->width(), narrow);  // fitted to the new caption

    auto* box = new StaticText(&parent);
    box->setProperty("text", QStringLiteral("00:00:00"));
    EXPECT_EQ(box->caption(), QStringLiteral("00:00:00"));

    auto* button = new SpeedButton(&parent);
    // The carriage return inside the caption is kept as given, both in caption() and in the
    // property read back.
    button->setProperty("text", QStringLiteral("Time\rSignal"));
    EXPECT_EQ(button->caption(), QStringLiteral("Time\rSignal"));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Time\rSignal"));

    // Rich-text lookalikes are shown as typed.
    label->setCaption(QStringLiteral("<b>x</b>"));
    // The label is in plain-text format, so tags are shown as characters.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// Disabling the outer panel disables a button two levels down, and a click on it is not counted
// until the panel is enabled again.
TEST(Panel, DisablingAPanelDisablesWhatIsOnIt)
{
    Panel panel;
    auto* inner = new Panel(&panel);
    auto* button = new SpeedButton(inner);
    int clicks = 0;
    QObject::connect(button, &SpeedButton::clicked, [&] { ++clicks; });
    panel.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    button->click();
    EXPECT_EQ(clicks, 0);
    panel.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(clicks, 1);
    panel.setColor(QColor(0, 0, 255));
    EXPECT_EQ(panel.color(), QColor(0, 0, 255));
}

// What a control on a disabled panel looks like, drawn: as on an enabled one. Only a control
// disabled itself is greyed.
TEST(Panel, ControlsOnADisabledPanelKeepTheirLookUnlessDisabledThemselves)
{
    const QColor red(255, 0, 0), blue(0, 0, 255);
    Panel panel;
    panel.resize(300, 60);
    auto* button = new SpeedButton(&panel);
    button->setGeometry(0, 0, 70, 30);
    button->setCaption(QStringLiteral("タイマー"));
    button->setFont(proportionalFont(13, true));
    button->setFontColor(red);
    auto* digits = new StaticText(&panel);
    digits->setGeometry(80, 0, 40, 21);
    digits->setFont(proportionalFont(17, true));
    digits->setFontColor(blue);
    digits->setColor(colors::White);
    digits->setCaption(QStringLiteral("00"));
    auto* label = new Label(QStringLiteral("分"), &panel);
    label->move(130, 0);
    label->setFont(proportionalFont(12, true));
    label->setFontColor(blue);
    auto* list = new DropDownList(&panel);
    list->setGeometry(160, 0, 60, 24);
    list->setItems({QStringLiteral("07")});
    list->setItemIndex(0);

    // drawn counts pixels within a distance of 60 of the given colour in the widget's own picture.
    const auto drawn = [](QWidget* w, const QColor& c) {
        const QImage img = w->grab().toImage();
        return pixels::countNear(img, img.rect(), c, 60);
    };
    // listText reads the list's text with 2 px trimmed from each edge and another 20 px from the
    // right, then returns its ratio.
    const auto listText = [&] {
        const QImage img = list->grab().toImage();
        return pixels::readText(img, img.rect().adjusted(2, 2, -20, -2)).ratio;
    };
    // The ratio is scaled by 10 and truncated, so the later comparison needs only the first
    // decimal to match.
    const int enabledList = static_cast<int>(listText() * 10);

    panel.setEnabled(false);
    // With only the panel disabled, each control still draws its own colour as when enabled, and
    // the list's text reads the same.
    EXPECT_GT(drawn(button, red), 15);
    EXPECT_GT(drawn(digits, blue), 15);
    EXPECT_GT(drawn(label, blue), 5);
    EXPECT_EQ(static_cast<int>(listText() * 10), enabledList);

    panel.setEnabled(true);
    // Disabling the controls themselves leaves no pixel near their font colours.
    button->setEnabled(false);
    digits->setEnabled(false);
    EXPECT_EQ(drawn(button, red), 0);
    EXPECT_EQ(drawn(digits, blue), 0);
}

// A caption too big for its control is drawn smaller, never cut at the edge; one that fits
// keeps the designed size.
TEST(SpeedButton, ACaptionThatDoesNotFitIsDrawnSmallerInsideTheBevel)
{
    const struct {
        const char* caption;
        QSize size;
        int px;
    } cases[] = {
        {"Time\rSignal", {65, 28}, 12},
        {"時報", {65, 28}, 12},
        {"Alarm stop , Release\rof forced display ", {177, 57}, 16},
        {"Specify\rtime", {71, 53}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget parent;
        auto* b = new SpeedButton(&parent);
        b->resize(c.size);
        b->setFont(proportionalFont(c.px, true));
        // The picture without a caption is the base that inkBounds compares against to find the
        // caption's pixels.
        const QImage empty = b->grab().toImage();
        b->setCaption(QString::fromUtf8(c.caption));
        const QImage with = b->grab().toImage();
        const QRect ink = pixels::inkBounds(with, empty, with.rect());
        ASSERT_FALSE(ink.isEmpty());
        // The caption's ink must stay at least 2 px inside every edge of the button.
        EXPECT_TRUE(with.rect().adjusted(2, 2, -2, -2).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    // fittingFont keeps 12 px for a caption that fits 59x22 but chooses a smaller size for the
    // two-line one.
    EXPECT_EQ(fittingFont(proportionalFont(12), QStringLiteral("時報"), {59, 22}).pixelSize(), 12);
    EXPECT_LT(fittingFont(proportionalFont(12), QStringLiteral("Time\nSignal"), {59, 22}).pixelSize(), 12);
}

TEST(MenuItem, ADashCaptionMakesAPlainSeparator)
{
    // Drawn exactly as a separator the toolkit makes: no stray dash at its left end.
    QMenu withDash, plain;
    for (QMenu* m : {&withDash, &plain}) m->addAction(new MenuItem(QStringLiteral("Load"), m));
    // A MenuItem whose caption is "-" becomes a separator.
    auto* dash = new MenuItem(QStringLiteral("-"), &withDash);
    withDash.addAction(dash);
    plain.addSeparator();
    for (QMenu* m : {&withDash, &plain}) m->addAction(new MenuItem(QStringLiteral("Exit"), m));
    EXPECT_TRUE(dash->isSeparator());
    const QImage a = withDash.grab().toImage(), b = plain.grab().toImage();
    // Both menus must be the same size before comparing; an empty inkBounds means no pixel
    // differs.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(pixels::inkBounds(a, b, a.rect()).isEmpty());
}
