// The sleep-prevention window: its controls as designed, creation, showing and closing.
// The list handlers are in Hdd_NoSleepLists.cpp, the run and its settings in Hdd_NoSleepRun.cpp.
#include "nosleep/Hdd_NoSleep.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/Readable.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"

TF_Hdd_NoSleep* F_Hdd_NoSleep = nullptr;

namespace {

// Designed as 687 x 480 with the frame of the desktop it was made for (38 pixels of caption
// and borders); here the size is the client's, so nothing is squeezed whatever the frame.
constexpr int DesignedWidth = 687;
constexpr int DesignedHeight = 480 - 38;
constexpr int TopStrip = 17;
constexpr int StatusBarHeight = 20;
constexpr int SideBarWidth = 47;
constexpr int HeadingHeight = 21;
constexpr int HeadingTop = 4;  // of the heading labels inside their 21-pixel strip

const QColor StoppedColor = platform::colors::rgb(255, 128, 192);

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

platform::SpeedButton* speedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* b = named(new platform::SpeedButton(parent), name);
    b->setCaption(caption);
    b->setGeometry(geometry);
    return b;
}

// An arrow button beside a list: bold fixed-pitch arrows.
platform::SpeedButton* arrowButton(QWidget* parent, const char* name, const QString& arrow, QRect geometry, int px)
{
    auto* b = speedButton(parent, name, arrow, geometry);
    b->setFont(platform::fixedFont(px, true));
    return b;
}

platform::Label* label(QWidget* parent, const char* name, const QString& caption, QPoint pos)
{
    auto* l = named(new platform::Label(caption, parent), name);
    l->move(pos);
    return l;
}

platform::Panel* panel(QWidget* parent, const char* name)
{
    auto* p = named(new platform::Panel(parent), name);
    p->setColor(platform::colors::buttonFace());
    return p;
}

// Draws a drive line where the headings above the list expect its columns: the text starts
// 2 pixels from the left edge, or right after a 13-pixel check box, with no further margins
// (the style's own margins would push every column off its heading).
class DriveLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int Left = 2;
    static constexpr int Check = 13;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QWidget* widget = o.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, widget);
        int x = o.rect.left() + Left;
        if (o.features & QStyleOptionViewItem::HasCheckIndicator) {
            QStyleOptionViewItem c(o);
            c.rect = checkRect(o.rect);
            c.state &= ~QStyle::State_HasFocus;
            c.state |= o.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &c, painter, widget);
            x += Check + 1;
        }
        const bool selected = o.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = (o.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(x, o.rect.top(), o.rect.right() - x + 1, o.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, o.text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool check = o.features & QStyleOptionViewItem::HasCheckIndicator;
        const QFontMetrics fm(o.font);
        return {Left + (check ? Check + 1 : 0) + fm.horizontalAdvance(o.text) + Left,
                std::max(fm.height(), check ? Check : 12)};
    }

    // A click on the check box, or the space bar, switches the mark (only while the list is enabled).
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled)) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease: {
                const auto* me = static_cast<QMouseEvent*>(event);
                if (me->button() != Qt::LeftButton || !checkRect(option.rect).contains(me->position().toPoint()))
                    return false;
                if (event->type() != QEvent::MouseButtonRelease) return true;  // the release switches it
                break;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
                break;
            }
            default:
                return false;
        }
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QRect checkRect(const QRect& item)
    {
        return {item.left() + Left, item.top() + (item.height() - Check) / 2, Check, Check};
    }
};

// The lists show fixed-column lines: a fixed-pitch font, one drive per line, never cut.
QListWidget* driveList(QWidget* parent, const char* name)
{
    auto* l = named(new QListWidget(parent), name);
    l->setItemDelegate(new DriveLineDelegate(l));
    l->setFont(platform::fixedFont(12));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::accessible::followFocusIntoItems(l);
    l->setTextElideMode(Qt::ElideNone);
    l->setUniformItemSizes(true);
    l->setSpacing(0);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    platform::colors::setFixedBase(l, platform::colors::White);
    return l;
}

// A page of the window: the heading panel across the top (its heading strip kept at its foot),
// below it the list with the side bar of buttons at its right.
void layOutPage(QWidget* page, platform::Panel* top, platform::Panel* headings, QListWidget* list,
                platform::Panel* sideBar)
{
    auto* topLayout = new QVBoxLayout(top);  // manages the heading strip only; the rest stays where placed
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addStretch(1);
    topLayout->addWidget(headings);

    headings->setBevelOuter(platform::Panel::BevelKind::Lowered);
    headings->setFixedHeight(HeadingHeight);
    sideBar->setFixedWidth(SideBarWidth);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(list, 1);
    row->addWidget(sideBar);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addLayout(row, 1);
}

}  // namespace

TF_Hdd_NoSleep::TF_Hdd_NoSleep(THddNoSleepMainView mainView, QWidget* parent)
    : QWidget(parent, Qt::Window), MainView(std::move(mainView))
{
    if (F_Hdd_NoSleep == nullptr) F_Hdd_NoSleep = this;
    setObjectName(QStringLiteral("F_Hdd_NoSleep"));
    setWindowTitle(QStringLiteral("Hdd Sleep防止"));
    setFont(platform::proportionalFont(12));
    setMinimumSize(DesignedWidth, DesignedHeight);
    resize(DesignedWidth, DesignedHeight);

    // The sleep prevention runs from here whether or not the controls are ever made.
    Timer1 = named(new platform::WindowTimer(this, 6 * MinuteMs, false), "Timer1");
    connect(Timer1, &platform::WindowTimer::timer, this, &TF_Hdd_NoSleep::Timer1Timer);

    FormCreate();
}

void TF_Hdd_NoSleep::BuildControls()
{
    if (ControlsBuilt()) return;
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    createNowPCPage();
    createHddListPage();
    createPopupMenu();

    StatusBar1 = named(new platform::StatusBar(this), "StatusBar1");
    for (int w : {250, 100, 100}) StatusBar1->addPanel(w);
    StatusBar1->setFixedHeight(StatusBarHeight);
    nameForScreenReaders();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, TopStrip, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);

    connectHandlers();
    showState();
    connectView();
}

void TF_Hdd_NoSleep::showState()
{
    PageControl1->setCurrentIndex(0);
    showAutoStart(State.AutoStart());
    showRun(State.Running());
    showInterval(State.Interval());
    showAccessType(State.AccessType());
    StatusBar1->setPanelText(0, State.StatusText());
    fillDriveList();
    // The first line selected unless a damaged line cut the list short, as when it was read.
    if (fillSavedList(-1) && ListBox_NoSleepHddList->count() > 0) ListBox_NoSleepHddList->setCurrentRow(0);
}

void TF_Hdd_NoSleep::connectView()
{
    // State to the controls.
    connect(&State, &THddNoSleepState::drivesChanged, this, &TF_Hdd_NoSleep::fillDriveList);
    connect(&State, &THddNoSleepState::chosenChanged, this, [this](int line, bool on) {
        if (QListWidgetItem* item = CheckListBox_DriveList->item(line))
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(&State, &THddNoSleepState::savedListChanged, this, &TF_Hdd_NoSleep::fillSavedList);
    connect(&State, &THddNoSleepState::autoStartChanged, this, &TF_Hdd_NoSleep::showAutoStart);
    connect(&State, &THddNoSleepState::runningChanged, this, &TF_Hdd_NoSleep::showRun);
    connect(&State, &THddNoSleepState::intervalChanged, this, &TF_Hdd_NoSleep::showInterval);
    connect(&State, &THddNoSleepState::accessTypeChanged, this, &TF_Hdd_NoSleep::showAccessType);
    connect(&State, &THddNoSleepState::statusTextChanged, StatusBar1,
            [this](const QString& text) { StatusBar1->setPanelText(0, text); });
    // A mark the user sets in the check list (its check box, or a test's hand) back into State.
    connect(CheckListBox_DriveList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        State.SetChosen(CheckListBox_DriveList->row(item), item->checkState() == Qt::Checked);
    });
}

void TF_Hdd_NoSleep::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        BuildControls();
        // Filled before the first paint, so the list is never seen empty or stale.
        if (SurveyOwed) reporting([this] { ShowDriveList(); });
    }
    QWidget::setVisible(visible);
}

TF_Hdd_NoSleep::~TF_Hdd_NoSleep()
{
    Timer1->setEnabled(false);
    if (F_Hdd_NoSleep == this) F_Hdd_NoSleep = nullptr;
}

void TF_Hdd_NoSleep::createNowPCPage()
{
    TabSheet_NowPC = named(new QWidget, "TabSheet_NowPC");
    PageControl1->addTab(TabSheet_NowPC, QStringLiteral("現在のHDD接続状況"));

    Panel2 = panel(TabSheet_NowPC, "Panel2");
    Panel2->setFixedHeight(141);
    Bevel1 = named(new platform::Bevel(Panel2), "Bevel1");
    Bevel1->setGeometry(4, 8, 201, 81);
    Label1 = label(Panel2, "Label1", QStringLiteral("HDDアクセス間隔"), {12, 17});
    Label4 = label(Panel2, "Label4", QStringLiteral("最大 99 （分）"), {20, 31});
    St_Time = named(new platform::StaticText(Panel2), "St_Time");
    St_Time->setGeometry(32, 46, 45, 33);
    St_Time->setFont(platform::proportionalFont(29));
    St_Time->setAlignment(Qt::AlignCenter);
    St_Time->setBorder(true);
    St_Time->setColor(platform::colors::White);
    St_Time->setCaption(QStringLiteral("06"));
    St_Time->setContextMenuPolicy(Qt::CustomContextMenu);
    SpB_TimeUp = arrowButton(Panel2, "SpB_TimeUp", QStringLiteral("↑"), {116, 16, 65, 29}, 19);
    SpB_TimeDown = arrowButton(Panel2, "SpB_TimeDown", QStringLiteral("↓"), {116, 52, 65, 29}, 19);

    SpB_DriveUpdate = speedButton(Panel2, "SpB_DriveUpdate", QStringLiteral("ドライブ情報を更新"), {224, 16, 141, 33});
    SpB_StartUp_NoSleep =
        speedButton(Panel2, "SpB_StartUp_NoSleep", QStringLiteral("自動スタート（起動時）"), {224, 56, 141, 33});
    SpB_StartUp_NoSleep->setGroupIndex(2);  // a group of its own that may be all up: a toggle
    SpB_StartUp_NoSleep->setAllowAllUp(true);
    // Bold: a small regular caption in red does not stand out enough from the button face.
    SpB_StartUp_NoSleep->setFont(platform::proportionalFont(12, true));
    SpB_StartUp_NoSleep->setFontColor(platform::colors::Red);
    SpB_HddNoSleepRun =
        speedButton(Panel2, "SpB_HddNoSleepRun", QStringLiteral("スリープ防止を開始"), {388, 16, 161, 73});
    SpB_HddNoSleepRun->setGroupIndex(1);
    SpB_HddNoSleepRun->setAllowAllUp(true);
    SpB_HddNoSleepRun->setFont(platform::proportionalFont(15, true));
    SpB_HddNoSleepRun->setFontColor(platform::colors::Red);

    StaticText_State = named(new platform::StaticText(Panel2), "StaticText_State");
    StaticText_State->setGeometry(568, 16, 85, 20);
    StaticText_State->setFont(platform::proportionalFont(16, true));
    StaticText_State->setAlignment(Qt::AlignCenter);
    StaticText_State->setBorder(true);
    StaticText_State->setColor(StoppedColor);
    StaticText_State->setCaption(QStringLiteral("停止"));
    Button1 = named(new QPushButton(QStringLiteral("閉じる"), Panel2), "Button1");
    Button1->setGeometry(568, 44, 87, 45);
    Label14 = label(Panel2, "Label14",
                    QStringLiteral("【注意】 １つのHDDで複数の論理ドライブがある場合は、どれか１つのドライブのみを"
                                   "指定して下さい。"),
                    {12, 104});

    // The heading strip along the bottom of Panel2, over the columns of the check list.
    Panel4 = panel(Panel2, "Panel4");
    Label2 = label(Panel4, "Label2", QStringLiteral("ボリューム名"), {64, HeadingTop});
    Label3 = label(Panel4, "Label3", QStringLiteral("サイズ"), {192, HeadingTop});
    Label7 = label(Panel4, "Label7", QStringLiteral("使用量"), {280, HeadingTop});
    Label13 = label(Panel4, "Label13", QStringLiteral("空き"), {372, HeadingTop});
    Label5 = label(Panel4, "Label5", QStringLiteral("ファイルシステム"), {432, HeadingTop});
    Label6 = label(Panel4, "Label6", QStringLiteral("シリアルNO."), {540, HeadingTop});

    CheckListBox_DriveList = driveList(TabSheet_NowPC, "CheckListBox_DriveList");
    Panel7 = panel(TabSheet_NowPC, "Panel7");
    SpB_DriveList_Up = arrowButton(Panel7, "SpB_DriveList_Up", QStringLiteral("↑"), {6, 12, 37, 69}, 27);
    SpB_DriveList_Down = arrowButton(Panel7, "SpB_DriveList_Down", QStringLiteral("↓"), {6, 80, 37, 69}, 27);
    SpB_DriveList_Chreck = speedButton(Panel7, "SpB_DriveList_Chreck", QStringLiteral("ﾁｪｯｸ"), {6, 168, 37, 45});

    layOutPage(TabSheet_NowPC, Panel2, Panel4, CheckListBox_DriveList, Panel7);
}

void TF_Hdd_NoSleep::createHddListPage()
{
    TabSheet_NoSleepHddList = named(new QWidget, "TabSheet_NoSleepHddList");
    PageControl1->addTab(TabSheet_NoSleepHddList, QStringLiteral(" Sleep防止 HDDリスト （記録）"));

    Panel3 = panel(TabSheet_NoSleepHddList, "Panel3");
    Panel3->setFixedHeight(33);
    Panel5 = panel(Panel3, "Panel5");
    Label9 = label(Panel5, "Label9", QStringLiteral("ボリューム名"), {56, HeadingTop});
    Label8 = label(Panel5, "Label8", QStringLiteral("サイズ"), {164, HeadingTop});
    Label11 = label(Panel5, "Label11", QStringLiteral("ファイルシステム"), {244, HeadingTop});
    Label10 = label(Panel5, "Label10", QStringLiteral("シリアルNO."), {360, HeadingTop});
    Label12 = label(Panel5, "Label12", QStringLiteral("取得日時"), {512, HeadingTop});

    ListBox_NoSleepHddList = driveList(TabSheet_NoSleepHddList, "ListBox_NoSleepHddList");
    Panel6 = panel(TabSheet_NoSleepHddList, "Panel6");
    SpB_NoSleepHddList_Up = arrowButton(Panel6, "SpB_NoSleepHddList_Up", QStringLiteral("↑"), {6, 20, 37, 69}, 27);
    SpB_NoSleepHddList_Down = arrowButton(Panel6, "SpB_NoSleepHddList_Down", QStringLiteral("↓"), {6, 88, 37, 69}, 27);
    SpeedButton1 = speedButton(Panel6, "SpeedButton1", QStringLiteral("削除"), {6, 172, 37, 45});
    SpB_NoSleepList_Save = speedButton(Panel6, "SpB_NoSleepList_Save", QStringLiteral("保存"), {6, 244, 37, 44});
    SpB_NoSleepList_Load = speedButton(Panel6, "SpB_NoSleepList_Load", QStringLiteral("読込"), {6, 292, 37, 45});

    layOutPage(TabSheet_NoSleepHddList, Panel3, Panel5, ListBox_NoSleepHddList, Panel6);
}

void TF_Hdd_NoSleep::createPopupMenu()
{
    PopupMenu_HddNoSleep = named(new QMenu(this), "PopupMenu_HddNoSleep");
    auto* group = new QActionGroup(PopupMenu_HddNoSleep);
    group->setExclusive(true);
    auto item = [&](const char* name, const QString& caption, int type) {
        auto* m = named(new platform::MenuItem(caption, PopupMenu_HddNoSleep), name);
        m->setCheckable(true);
        m->setTag(type);
        group->addAction(m);
        PopupMenu_HddNoSleep->addAction(m);
        return m;
    };
    PM_NoSleepAccessType1 =
        item("PM_NoSleepAccessType1", QStringLiteral("NoSleep AccessType1 （フォルダ作成、削除）"), 1);
    PM_NoSleepAccessType2 =
        item("PM_NoSleepAccessType2", QStringLiteral("NoSleep AccessType2 （ファイル作成、削除）"), 2);
    PM_NoSleepAccessType3 =
        item("PM_NoSleepAccessType3", QStringLiteral("NoSleep AccessType3 （ファイル上書き作成）"), 3);
    PM_NoSleepAccessType1->setChecked(true);
}

void TF_Hdd_NoSleep::connectHandlers()
{
    auto onClick = [this](platform::SpeedButton* b, void (TF_Hdd_NoSleep::*handler)()) {
        connect(b, &platform::SpeedButton::clicked, this, handler);
    };
    onClick(SpB_DriveUpdate, &TF_Hdd_NoSleep::SpB_DriveUpdateClick);
    onClick(SpB_NoSleepList_Load, &TF_Hdd_NoSleep::SpB_NoSleepList_LoadClick);
    onClick(SpB_NoSleepList_Save, &TF_Hdd_NoSleep::SpB_NoSleepList_SaveClick);
    onClick(SpeedButton1, &TF_Hdd_NoSleep::SpeedButton1Click);
    onClick(SpB_DriveList_Up, &TF_Hdd_NoSleep::SpB_DriveList_UpClick);
    onClick(SpB_DriveList_Down, &TF_Hdd_NoSleep::SpB_DriveList_DownClick);
    onClick(SpB_DriveList_Chreck, &TF_Hdd_NoSleep::SpB_DriveList_ChreckClick);
    onClick(SpB_NoSleepHddList_Up, &TF_Hdd_NoSleep::SpB_NoSleepHddList_UpClick);
    onClick(SpB_NoSleepHddList_Down, &TF_Hdd_NoSleep::SpB_NoSleepHddList_DownClick);
    onClick(SpB_HddNoSleepRun, &TF_Hdd_NoSleep::SpB_HddNoSleepRunClick);
    onClick(SpB_TimeUp, &TF_Hdd_NoSleep::SpB_TimeUpClick);
    onClick(SpB_TimeDown, &TF_Hdd_NoSleep::SpB_TimeDownClick);
    onClick(SpB_StartUp_NoSleep, &TF_Hdd_NoSleep::SpB_StartUp_NoSleepClick);
    connect(Button1, &QPushButton::clicked, this, &TF_Hdd_NoSleep::Button1Click);
    connect(PM_NoSleepAccessType1, &QAction::triggered, this, &TF_Hdd_NoSleep::PM_NoSleepAccessType1Click);
    connect(PM_NoSleepAccessType2, &QAction::triggered, this, &TF_Hdd_NoSleep::PM_NoSleepAccessType2Click);
    connect(PM_NoSleepAccessType3, &QAction::triggered, this, &TF_Hdd_NoSleep::PM_NoSleepAccessType3Click);
    connect(St_Time, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu_HddNoSleep->popup(St_Time->mapToGlobal(pos)); });
    // The same menu from the keyboard (the interval takes no focus of its own): below the interval,
    // with the chosen access type under the keys.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!St_Time->isVisible()) return;
            QAction* chosen = nullptr;
            for (QAction* a : PopupMenu_HddNoSleep->actions())
                if (a->isChecked()) chosen = a;
            PopupMenu_HddNoSleep->popup(St_Time->mapToGlobal(QPoint(0, St_Time->height())));
            if (chosen) PopupMenu_HddNoSleep->setActiveAction(chosen);
        });
    }
}

void TF_Hdd_NoSleep::FormCreate()
{
    // The first page comes to the front when the controls are made (showState) and at every showing.
    DummyFileLines.clear();
    // A saved list that cannot be read or decoded stops here, before the survey, the settings
    // and the automatic start; the error box says why.
    reporting([this] {
        LoadNoSleepList();
        // The survey waits until the drive list is looked at (the window shown) or needed (a
        // start): most runs never open this window, and the survey reads the mount table and
        // probes every disk.
        SurveyOwed = true;
        LoadNoSleepSettings();
        if (State.AutoStart()) State.SetRunning(true);
        RunOrStop();
    });
}

void TF_Hdd_NoSleep::FormShow()
{
    // From showEvent: the controls were made by setVisible before.
    PageControl1->setCurrentIndex(0);
}

void TF_Hdd_NoSleep::showEvent(QShowEvent* event)
{
    // In the middle of the screen the first time; afterwards where the user left it.
    if (!Placed && !event->spontaneous()) {
        Placed = true;
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
    }
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TF_Hdd_NoSleep::ShowWindow()
{
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

bool TF_Hdd_NoSleep::reporting(const std::function<void()>& op)
{
    try {
        op();
        return true;
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
    return false;
}

void TF_Hdd_NoSleep::showError(const QString& text)
{
    if (auto* app = platform::Application::instance())
        app->showError(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

void TF_Hdd_NoSleep::nameForScreenReaders()
{
    // The controls whose caption is an arrow or a number; "%1" stands for the shown caption.
    const struct {
        QWidget* control;
        const char* name;
    } names[] = {
        {St_Time, "HDDアクセス間隔 %1 分"},
        {SpB_TimeUp, "アクセス間隔を1分延ばす"},
        {SpB_TimeDown, "アクセス間隔を1分縮める"},
        {StaticText_State, "状態 %1"},
        {SpB_DriveList_Up, "前のドライブ"},
        {SpB_DriveList_Down, "次のドライブ"},
        {SpB_DriveList_Chreck, "ドライブのチェックを切り替え"},
        {SpB_NoSleepHddList_Up, "記録の前の行"},
        {SpB_NoSleepHddList_Down, "記録の次の行"},
        {StatusBar1, "ステータスバー"},
    };
    for (const auto& n : names) n.control->setAccessibleName(QString::fromUtf8(n.name));
    platform::accessible::nameTextArea(CheckListBox_DriveList, QStringLiteral("現在のHDD接続状況"),
                                       QStringLiteral("Hard disks connected now"));
    platform::accessible::nameTextArea(ListBox_NoSleepHddList, QStringLiteral("Sleep防止 HDDリスト"),
                                       QStringLiteral("Hard disks kept from sleeping"));
}
