// The controls of the timer page (Panel_Gamen) at their designed places, sizes, fonts and
// colours. Positions are relative to the control's container, in pixels.
#include <QLineEdit>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/QtCanvas.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"

using namespace platform;

// Shared by the create functions below: the object name is read as Latin-1 from the member's name,
// and the caller stores the returned pointer in that member.
SpeedButton* TF_Timer::newSpeedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* b = new SpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setGeometry(geometry);
    return b;
}

StaticText* TF_Timer::newStaticText(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* t = new StaticText(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setCaption(caption);
    t->setGeometry(geometry);
    return t;
}

// Unlike the other factories, a label gets only a position and no size, and its caption is set
// after the move.
Label* TF_Timer::newLabel(QWidget* parent, const char* name, const QString& caption, QPoint pos)
{
    auto* l = new Label(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(pos);
    l->setCaption(caption);
    return l;
}

Panel* TF_Timer::newPanel(QWidget* parent, const char* name, QRect geometry)
{
    auto* p = new Panel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(geometry);
    return p;
}

namespace {

// Builds the four lists on the page. rows is how many items the open list shows at once, so a
// value at least the item count, such as Comb_Hour's 24 for 24 hours, shows every item.
DropDownList* newList(QWidget* parent, const char* name, QRect geometry, const QFont& font, int rows,
                      const QStringList& items)
{
    auto* l = new DropDownList(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setGeometry(geometry);
    l->setDropDownCount(rows);
    l->setItems(items);
    return l;
}

// Two-digit captions from from to to in steps of step: twoDigits(0, 55, 5) gives "00", "05" …
// "55", twelve items. A from above to gives an empty list.
QStringList twoDigits(int from, int to, int step)
{
    QStringList items;
    // arg pads with zeros to a width of at least two: 5 becomes "05", while 100 would stay "100".
    for (int v = from; v <= to; v += step) items.append(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
    return items;
}

}  // namespace

// Builds the top row of Panel_Gamen: the title field, its edit toggle, the three stopwatch buttons
// and the state text. createRightColumn raises St_TimerState, so this must run before it.
void TF_Timer::createTitleRow()
{
    Label_Title = newLabel(Panel_Gamen, "Label_Title", QStringLiteral("タイトル"), {24, 3});

    Ed_Title = new QLineEdit(Panel_Gamen);
    Ed_Title->setObjectName(QStringLiteral("Ed_Title"));
    Ed_Title->setGeometry(24, 17, 161, 22);
    Ed_Title->setFont(proportionalFont(16));
    Ed_Title->setReadOnly(true);
    Ed_Title->setMaxLength(timer::MaxTitleLength);  // a longer title could not be read back from "Timer.dat"
    Ed_Title->setFrame(true);
    // The field starts read-only on pale green. SpB_Title_EditClick turns Base white while editing
    // and back to pale green when editing ends.
    QPalette pal = Ed_Title->palette();
    pal.setColor(QPalette::Base, colors::PaleGreen);
    pal.setColor(QPalette::Text, colors::Black);
    Ed_Title->setPalette(pal);

    // Group 20 holds only this button, and AllowAllUp lets it come up again. It acts as a toggle
    // whose down state SpB_Title_EditClick reads to begin or end editing.
    SpB_Title_Edit = newSpeedButton(Panel_Gamen, "SpB_Title_Edit", QStringLiteral("編集"), {185, 15, 40, 25});
    SpB_Title_Edit->setGroupIndex(20);
    SpB_Title_Edit->setAllowAllUp(true);

    Label_StopWatch = newLabel(Panel_Gamen, "Label_StopWatch", QStringLiteral("ストップウォッチ"), {260, 1});
    // Each stopwatch starts 80 pixels right of the one before and is 81 wide, so neighbours share
    // a one-pixel edge: 257, 337, 417.
    const struct {
        SpeedButton** button;
        const char* name;
        int left;
        int tag;
    } watches[] = {{&SpB_StopWatch1, "SpB_StopWatch1", 257, 1},
                   {&SpB_StopWatch2, "SpB_StopWatch2", 337, 2},
                   {&SpB_StopWatch3, "SpB_StopWatch3", 417, 3}};
    for (const auto& w : watches) {
        SpeedButton* b = newSpeedButton(Panel_Gamen, w.name, QStringLiteral("00:00:00"), {w.left, 15, 81, 25});
        b->setFont(fixedFont(15));
        b->setFontColor(colors::Black);
        // All three are connected to SpB_StopWatch1Click with the button passed in; the tag
        // carries the stopwatch number, 1 to 3.
        b->setTag(w.tag);
        // Groups 11, 12 and 13 give each stopwatch a group of its own, so with AllowAllUp each one
        // toggles apart from the others.
        b->setGroupIndex(10 + w.tag);
        b->setAllowAllUp(true);
        *w.button = b;
    }

    // Placed inside the box that createRightColumn draws as Bevel2 (left 525, top 8, 78 by 159).
    St_TimerState = newStaticText(Panel_Gamen, "St_TimerState", QStringLiteral("新規"), {532, 15, 64, 22});
    St_TimerState->setAlignment(Qt::AlignCenter);
    St_TimerState->setFont(proportionalFont(19, true));
    St_TimerState->setFontColor(colors::Black);
    St_TimerState->setColor(colors::PaleYellow);
}

// The mode buttons sit in a borderless panel whose tops line up with the two mode panels: 52 + 0
// is Panel_Timer's top, and 52 + 140 = 192 is Panel_Mezamasi's.
void TF_Timer::createModeButtons()
{
    Panel_Timer_Mezamasi_ModeChangi = newPanel(Panel_Gamen, "Panel_Timer_Mezamasi_ModeChangi", {25, 52, 71, 200});
    Panel_Timer_Mezamasi_ModeChangi->setBevelOuter(Panel::BevelKind::None);
    SpB_Timer =
        newSpeedButton(Panel_Timer_Mezamasi_ModeChangi, "SpB_Timer", QStringLiteral("タイマー"), {0, 0, 71, 118});
    SpB_Mezamasi =
        newSpeedButton(Panel_Timer_Mezamasi_ModeChangi, "SpB_Mezamasi", QStringLiteral("時刻指定"), {0, 140, 71, 53});
    for (SpeedButton* b : {SpB_Timer, SpB_Mezamasi}) {
        b->setFont(proportionalFont(13, true));
        b->setFontColor(colors::Blue);
        // Sharing group 3 without AllowAllUp, the two work as a pair with one down. SpB_TimerClick
        // turns SpB_Timer's down state into the record's mode.
        b->setGroupIndex(3);
    }
    // The page opens in timer mode, which matches Panel_Mezamasi being made disabled in
    // createMezamasiPanel.
    SpB_Timer->setDown(true);
}

// Panel_Timer starts at left 96, right after the mode panel's 25 + 71. Inside it, Panel4 ends at
// 20 + 333 = 353, where the start and stop buttons begin.
void TF_Timer::createTimerPanel()
{
    Panel_Timer = newPanel(Panel_Gamen, "Panel_Timer", {96, 52, 403, 118});
    Panel_Timer->setColor(colors::Blue);

    Panel3 = newPanel(Panel_Timer, "Panel3", {2, 2, 351, 16});
    Label_Timer_SetData = newLabel(Panel3, "Label_Timer_SetData", QStringLiteral("設定値"), {22, 1});
    Label_Timer_TimeAdd =
        newLabel(Panel3, "Label_Timer_TimeAdd", QStringLiteral("時間増減  \"00\"はクリアー"), {112, 1});
    Label_Timer_Nokori = newLabel(Panel3, "Label_Timer_Nokori", QStringLiteral("残り"), {314, 1});

    Panel2 = newPanel(Panel_Timer, "Panel2", {2, 18, 18, 99});
    Panel4 = newPanel(Panel_Timer, "Panel4", {20, 18, 333, 99});

    // One row per unit: the unit label, the set value, the adjust buttons, the time left.
    const QColor unitColors[3] = {colors::Purple, colors::Blue, colors::Green};
    const QColor buttonColors[3] = {colors::Purple, colors::Blue, colors::Teal};
    // Each 21-high digit box sits four pixels below its row's 29-high buttons, so both centres
    // fall at the same height: 5 + 14.5 = 9 + 10.5.
    const int rowTops[3] = {5, 35, 65};
    const int digitTops[3] = {9, 39, 69};

    Label** unitLabels[3] = {&Label_Timer_h, &Label_Timer_m, &Label_Timer_s};
    const char* unitNames[3] = {"Label_Timer_h", "Label_Timer_m", "Label_Timer_s"};
    const char* unitCaptions[3] = {"時", "分", "秒"};
    StaticText** setDigits[3] = {&St_Set_Hour, &St_Set_Min, &St_Set_Sec};
    const char* setNames[3] = {"St_Set_Hour", "St_Set_Min", "St_Set_Sec"};
    StaticText** leftDigits[3] = {&St_Hour, &St_Min, &St_Sec};
    const char* leftNames[3] = {"St_Hour", "St_Min", "St_Sec"};

    for (int row = 0; row < 3; ++row) {
        // Unit labels sit two pixels below their digits, at 11, 41 and 71.
        Label* unit = newLabel(Panel2, unitNames[row], QString::fromUtf8(unitCaptions[row]), {2, digitTops[row] + 2});
        unit->setFont(proportionalFont(13, true));
        unit->setFontColor(unitColors[row]);
        *unitLabels[row] = unit;

        // false makes the set value at left 10 on white; true makes the time left at left 294 on
        // the button face colour. Only the hours' time left is one pixel lower, at 10.
        for (bool left : {false, true}) {
            StaticText* t = newStaticText(Panel4, left ? leftNames[row] : setNames[row], QStringLiteral("00"),
                                          {left ? 294 : 10, digitTops[row] + (left && row == 0 ? 1 : 0), 25, 21});
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setFont(proportionalFont(17, true));
            t->setFontColor(unitColors[row]);
            t->setColor(left ? colors::buttonFace() : colors::White);
            *(left ? leftDigits[row] : setDigits[row]) = t;
        }
    }

    // Buttons step 40 pixels and are 41 wide, and the hours row leaves the slot at 44 empty. The
    // row field picks only the top and the colour. The unit comes from connectEditHandlers, which
    // wires SpeedButton17 to 21 to hours, 2 to 7 to minutes and 8 to 12 to seconds. stepOf turns
    // the caption into the step, so "+30" on the minutes row adds 1800 seconds.
    const struct {
        SpeedButton** button;
        const char* name;
        const char* caption;
        int row;
        int left;
    } adjust[] = {
        {&SpeedButton17, "SpeedButton17", "+10", 0, 84}, {&SpeedButton18, "SpeedButton18", "+5", 0, 124},
        {&SpeedButton19, "SpeedButton19", "+1", 0, 164}, {&SpeedButton20, "SpeedButton20", "00", 0, 204},
        {&SpeedButton21, "SpeedButton21", "-1", 0, 244}, {&SpeedButton2, "SpeedButton2", "+30", 1, 44},
        {&SpeedButton3, "SpeedButton3", "+10", 1, 84},   {&SpeedButton4, "SpeedButton4", "+5", 1, 124},
        {&SpeedButton5, "SpeedButton5", "+1", 1, 164},   {&SpeedButton6, "SpeedButton6", "00", 1, 204},
        {&SpeedButton7, "SpeedButton7", "-1", 1, 244},   {&SpeedButton8, "SpeedButton8", "+30", 2, 84},
        {&SpeedButton9, "SpeedButton9", "+10", 2, 124},  {&SpeedButton10, "SpeedButton10", "+5", 2, 164},
        {&SpeedButton11, "SpeedButton11", "00", 2, 204}, {&SpeedButton12, "SpeedButton12", "-10", 2, 244},
    };
    for (const auto& a : adjust) {
        const QString caption = QString::fromLatin1(a.caption);
        // stepOf reads "00" as 0, and AdjustTimer treats 0 as a clear, so this button is drawn red
        // in every row.
        const bool clear = caption == QLatin1String("00");
        SpeedButton* b = newSpeedButton(Panel4, a.name, caption, {a.left, rowTops[a.row], 41, 29});
        b->setFont(proportionalFont(16, true));
        b->setFontColor(clear ? colors::Red : buttonColors[a.row]);
        *a.button = b;
    }

    // Both buttons are in group 1 without AllowAllUp, and stop is set down, so the pair starts in
    // the stopped position.
    SpB_TimerStart = newSpeedButton(Panel_Timer, "SpB_TimerStart", QStringLiteral("開始"), {353, 2, 48, 58});
    SpB_TimerStop = newSpeedButton(Panel_Timer, "SpB_TimerStop", QStringLiteral("中止"), {353, 59, 48, 58});
    SpB_TimerStart->setGroupIndex(1);
    SpB_TimerStop->setGroupIndex(1);
    SpB_TimerStop->setDown(true);
}

void TF_Timer::createMezamasiPanel()
{
    // Gray and disabled at first, since the page opens in timer mode.
    Panel_Mezamasi = newPanel(Panel_Gamen, "Panel_Mezamasi", {96, 192, 403, 53});
    Panel_Mezamasi->setColor(colors::Gray);
    Panel_Mezamasi->setEnabled(false);

    Label_Mezamasi_h = newLabel(Panel_Mezamasi, "Label_Mezamasi_h", QStringLiteral("時"), {42, 4});
    Label_Mezamasi_m = newLabel(Panel_Mezamasi, "Label_Mezamasi_m", QStringLiteral("分"), {106, 4});
    Label_Mezamasi_nokori = newLabel(Panel_Mezamasi, "Label_Mezamasi_nokori", QStringLiteral("残り時間"), {186, 4});
    Label_Mezamasi_h->setFont(proportionalFont(12, true));
    Label_Mezamasi_h->setFontColor(colors::Purple);
    Label_Mezamasi_m->setFont(proportionalFont(12, true));
    Label_Mezamasi_m->setFontColor(colors::Blue);

    // The lists hold 24 hours and twelve five-minute steps, each tall enough for all its items.
    // numberOf reads the text back, so "07" and "30" give 7 * 3600 + 30 * 60 = 27000 seconds in
    // SpB_MezamasiStartClick.
    Comb_Hour = newList(Panel_Mezamasi, "Comb_Hour", {30, 23, 49, 24}, proportionalFont(16), 24, twoDigits(0, 23, 1));
    Comb_Min = newList(Panel_Mezamasi, "Comb_Min", {98, 23, 49, 24}, proportionalFont(16), 12, twoDigits(0, 55, 5));
    // A screen reader names a list by the label above it.
    Label_Mezamasi_h->setBuddy(Comb_Hour);
    Label_Mezamasi_m->setBuddy(Comb_Min);

    St_Mezamasi = newStaticText(Panel_Mezamasi, "St_Mezamasi", QStringLiteral("00:00:00"), {170, 26, 85, 20});
    St_Mezamasi->setAlignment(Qt::AlignCenter);
    St_Mezamasi->setFont(fixedFont(17));
    St_Mezamasi->setColor(colors::PaleYellow);

    // A toggle whose down state StartMezamasi and SpB_Mezamasi_KurikaesiClick copy into
    // rec.Kurikaesi.
    SpB_Mezamasi_Kurikaesi =
        newSpeedButton(Panel_Mezamasi, "SpB_Mezamasi_Kurikaesi", QStringLiteral("繰返し"), {277, 2, 52, 50});
    SpB_Mezamasi_Kurikaesi->setGroupIndex(3);
    SpB_Mezamasi_Kurikaesi->setAllowAllUp(true);
    SpB_MezamasiStart = newSpeedButton(Panel_Mezamasi, "SpB_MezamasiStart", QStringLiteral("開始"), {328, 2, 74, 25});
    SpB_MezamasiStop = newSpeedButton(Panel_Mezamasi, "SpB_MezamasiStop", QStringLiteral("中止"), {328, 26, 73, 25});
    // Group 2 pairs start and stop, with stop down. SpB_MezamasiStartClick acts only when start is
    // down after the click.
    SpB_MezamasiStart->setGroupIndex(2);
    SpB_MezamasiStop->setGroupIndex(2);
    SpB_MezamasiStop->setDown(true);
}

void TF_Timer::createAlarmPanels()
{
    // The 17-high caption strip ends at 264 + 17 = 281, where Panel_Alarm begins. Its labels stand
    // over the controls they name: 28 over Comb_Alam, and 416 near St_Alarm_Nokori at 409.
    Panel_Alarm_msg = newPanel(Panel_Gamen, "Panel_Alarm_msg", {25, 264, 473, 17});
    Panel_Alarm_msg->setBevelOuter(Panel::BevelKind::None);
    Label_Alarm_Select =
        newLabel(Panel_Alarm_msg, "Label_Alarm_Select", QStringLiteral("アラーム選択 （マザーボード）"), {28, 2});
    Label_Alarm_Time = newLabel(Panel_Alarm_msg, "Label_Alarm_Time", QStringLiteral("アラーム時間(秒)"), {280, 2});
    Label_Alarm_nokori = newLabel(Panel_Alarm_msg, "Label_Alarm_nokori", QStringLiteral("残り"), {416, 2});

    Panel_Alarm = newPanel(Panel_Gamen, "Panel_Alarm", {25, 281, 473, 29});
    // The designed sound list; the language switch fills it with the captions of the chosen
    // language at every start.
    QStringList sounds;
    // One item per alarm type from 0 to AlarmTypeCount - 1, so an item's index is its type.
    // StoreTimerSettings writes that index straight into rec.AlarmType.
    for (int type = 0; type < captions::AlarmTypeCount; ++type)
        sounds.append(QString::fromUtf8(captions::AlarmCaption(type, false)));
    Comb_Alam = newList(Panel_Alarm, "Comb_Alam", {28, 2, 241, 24}, fixedFont(16), 15, sounds);
    // Alarm lengths in seconds. StoreTimerSettings stores the chosen text as a number, so "300"
    // becomes 300 in rec.AlarmTime.
    Comb_AlamStopTime = newList(Panel_Alarm, "Comb_AlamStopTime", {292, 2, 69, 24}, proportionalFont(16), 10,
                                {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("60"),
                                 QStringLiteral("300"), QStringLiteral("600")});
    Label_Alarm_Select->setBuddy(Comb_Alam);
    Label_Alarm_Time->setBuddy(Comb_AlamStopTime);
    St_Alarm_Nokori = newStaticText(Panel_Alarm, "St_Alarm_Nokori", QStringLiteral("000"), {409, 5, 41, 20});
    St_Alarm_Nokori->setAlignment(Qt::AlignCenter);
    St_Alarm_Nokori->setFont(fixedFont(17));
    St_Alarm_Nokori->setColor(colors::PaleYellow);
}

// Uses St_TimerState, so createTitleRow must already have run.
void TF_Timer::createRightColumn()
{
    // The bevels first, so the buttons lie on top of them.
    Bevel2 = new Bevel(Panel_Gamen, Bevel::Shape::Box, Bevel::Style::Lowered);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(525, 8, 78, 159);
    Bevel3 = new Bevel(Panel_Gamen, Bevel::Shape::Box, Bevel::Style::Lowered);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel3->setGeometry(525, 173, 78, 70);
    Bevel4 = new Bevel(Panel_Gamen, Bevel::Shape::Box, Bevel::Style::Lowered);
    Bevel4->setObjectName(QStringLiteral("Bevel4"));
    Bevel4->setGeometry(525, 249, 78, 70);
    // St_TimerState was made before the bevels and would lie beneath Bevel2; raise puts it back on
    // top.
    St_TimerState->raise();

    SpB_Tab_Move_Left = newSpeedButton(Panel_Gamen, "SpB_Tab_Move_Left", QStringLiteral("←"), {532, 42, 31, 28});
    SpB_Tab_Move_Right = newSpeedButton(Panel_Gamen, "SpB_Tab_Move_Right", QStringLiteral("→"), {566, 42, 31, 28});
    for (SpeedButton* b : {SpB_Tab_Move_Left, SpB_Tab_Move_Right}) {
        b->setFont(fixedFont(19, true));
        b->setFontColor(colors::Black);
    }

    // Tops are 30 pixels apart with buttons 28 high, in three sets that fall inside the three
    // bevels: 72 to 132 in Bevel2 (8 to 167), 179 and 209 in Bevel3 (173 to 243), and 255 and 285
    // in Bevel4 (249 to 319).
    const struct {
        SpeedButton** button;
        const char* name;
        const char* caption;
        int top;
    } column[] = {
        {&SpB_TimerAdd, "SpB_TimerAdd", "新規追加", 72},
        {&SpB_TimerInitialize, "SpB_TimerInitialize", "初期値", 102},
        {&SpB_TimerDelete, "SpB_TimerDelete", "削除", 132},
        {&SpB_FormLock, "SpB_FormLock", "画面ﾛｯｸ", 179},
        {&SpB_Jihou, "SpB_Jihou", "時報", 209},
        {&SpB_TimerAllStart, "SpB_TimerAllStart", "全開始", 255},
        {&SpB_TimerAllStop, "SpB_TimerAllStop", "全停止", 285},
    };
    for (const auto& c : column) {
        *c.button = newSpeedButton(Panel_Gamen, c.name, QString::fromUtf8(c.caption), {532, c.top, 65, 28});
    }
    // Two toggles, each alone in its group: a click puts it down, the next one up again.
    SpB_FormLock->setGroupIndex(4);
    SpB_FormLock->setAllowAllUp(true);
    SpB_Jihou->setGroupIndex(5);
    SpB_Jihou->setAllowAllUp(true);
}

void TF_Timer::createBottomRow()
{
    SpB_Stop = newSpeedButton(Panel_Gamen, "SpB_Stop", QStringLiteral("アラーム音停止"), {24, 332, 177, 57});
    SpB_Stop->setFont(proportionalFont(16));
    // SpB_Min spans 232 to 569 across and 332 to 389 down. SpB_Min2 starts at 568, one pixel
    // inside it.
    SpB_Min = newSpeedButton(Panel_Gamen, "SpB_Min", QStringLiteral("画面の非表示"), {232, 332, 337, 57});
    SpB_Min->setFont(proportionalFont(16));

    // The clock lies on the right end of SpB_Min, so it is made after it.
    Image_AnalogClock = new QtImage(Panel_Gamen);
    Image_AnalogClock->setObjectName(QStringLiteral("Image_AnalogClock"));
    // The clock covers 510 to 557 across and 336 to 383 down, inside SpB_Min's area.
    Image_AnalogClock->setGeometry(510, 336, 47, 47);

    // Has no caption.
    SpB_Min2 = newSpeedButton(Panel_Gamen, "SpB_Min2", QString(), {568, 332, 33, 57});
}
