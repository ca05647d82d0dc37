#pragma once
// A multi-line tab control. Tabs wrap into as many rows as the width needs; every row has
// the same height. In the ordinary style the row of the selected tab sits next to the
// display area (the rows rotate, as on the classic desktop); tabs can also be drawn as
// buttons. The display area below the rows is where the owner places its page.
//
// Changing runs before the user selects another tab and may refuse it; Change runs after.
// Selecting a tab from code raises neither.
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QVector>
#include <QWidget>
#include <optional>
#include <utility>

#include "platform/qt/controls/TickingText.h"

class QToolButton;

namespace platform {

class TabControl : public QWidget {
    Q_OBJECT
public:
    enum class Style { Tabs, Buttons };

    explicit TabControl(QWidget* parent = nullptr);

    int count() const { return static_cast<int>(tabs_.size()); }
    QString tabText(int index) const { return tabs_.value(index); }
    const QStringList& tabs() const { return tabs_; }
    // Replaces every text at once. The selected index stays when it is still valid, else the
    // nearest tab is selected (-1 with no tabs).
    void setTabs(const QStringList& texts);
    // Inserts a tab at index (0 to count); the tab that was selected stays selected.
    void insertTab(int index, const QString& text);
    // Removes tab index; the selection stays on the same position, or the new last tab.
    void deleteTab(int index);
    void setTabText(int index, const QString& text);
    void clearTabs();

    // -1 when there is no tab.
    int tabIndex() const { return index_; }
    // Selects a tab from code: no Changing, no Change. Out of range is ignored.
    void setTabIndex(int index);

    int tabHeight() const { return tabHeight_; }
    void setTabHeight(int height);
    // 0: every tab as wide as its caption; otherwise the width of every tab in pixels.
    int tabWidth() const { return tabWidth_; }
    void setTabWidth(int width);
    Style tabStyle() const { return style_; }
    void setTabStyle(Style style);
    bool hotTrack() const { return hotTrack_; }
    void setHotTrack(bool on);

    // The number of tab rows at the current width (at least 1).
    int rowCount() const { return layoutFor(width()).rows; }
    // The most rows shown at once, 0 for all. With more rows than that the rows keep their order,
    // as many as fit are shown, and the others are reached by the wheel, the Up and Down keys and
    // the two arrows at the right end of the rows; selecting a tab brings its row into sight.
    int maxRows() const { return maxRows_; }
    void setMaxRows(int rows);
    // The rows shown: rowCount(), or maxRows() when that is fewer.
    int shownRows() const;
    // The first row shown (0 unless the rows scroll).
    int firstShownRow() const { return layoutFor(width()).first; }
    // Scrolls the rows by `by` rows (negative: up), within the rows there are.
    void scrollRows(int by);
    // Scrolls so that the selected tab's row is shown (selecting another tab does so by itself).
    void showSelected();
    // The height one more row adds.
    int rowPitch() const;
    // The area below the tabs in the control's coordinates, for the current size.
    QRect displayRect() const;
    // Where tab index is drawn; empty when out of range.
    QRect tabRect(int index) const;
    // The tab under pos, or -1.
    int tabAt(const QPoint& pos) const;
    // The tab under the mouse pointer while hot tracking, or -1.
    int hotIndex() const { return hot_; }

    // Selects tab index as the user does: Changing (which may refuse), then Change.
    // Returns whether the tab was selected.
    bool selectByUser(int index);

signals:
    // Before the user selects another tab; clear allowChange to keep the current one.
    void changing(bool& allowChange);
    // After the user selected another tab.
    void change();
    // The rows or the display area changed (tabs added, removed or renamed, style, width).
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        int rows = 1;
        int first = 0;         // the first row shown
        int shown = 1;         // the rows shown
        bool scrolls = false;  // more rows than are shown
        QVector<QRect> rects;  // one per tab; empty for a tab whose row is out of sight
        QVector<int> rowOf;    // the row of each tab
    };
    // The layout at width, kept for the next call while nothing it depends on changed: the paint,
    // the hit tests and every second's new captions all ask for it.
    const Layout& layoutFor(int width) const;
    Layout computeLayout(int width) const;
    Layout finishLayout(Layout& layout, const QVector<QVector<int>>& rows, const QVector<int>& widths, int avail,
                        int margin, int gap) const;
    int naturalWidth(const QString& text) const;
    // Where the caption of the tab at `tab` (its place in the layout) is centred.
    QRect textRectOf(QRect tab, int index) const;
    // What must be drawn again when the caption of tab index becomes `now` without changing the
    // layout: the span of the characters that changed, or the whole tab.
    QRect changedPart(const Layout& layout, int index, const QString& now) const;
    // The dotted mark of the focus around the caption text drawn at origin (its top left) in tab.
    void drawFocusMark(QPainter& p, const QRect& tab, QPointF origin, const QString& text, const QColor& color) const;
    // Draws a tab's shape or button bevel for opt, from a kept picture of that look.
    void drawShape(QPainter& p, QStyle::ControlElement element, QStyleOption& opt) const;
    // Whether every caption of texts takes as much room as the present one at its place.
    bool sameWidths(const QStringList& texts) const;
    int topMargin() const;
    void tabsChanged();
    // Scrolls so that the selected tab's row is shown.
    void bringSelectedIntoSight();
    void placeArrows();

    QStringList tabs_;
    // The captions of running timers change every second, only in their digits; the layout,
    // the repaint and the width check would each shape every caption again.
    mutable TickingText captions_;
    // What a kept tab look was drawn for.
    struct ShapeKey {
        int element;
        quintptr style;
        QSize size;
        int state;
        qint64 palette;
        qreal ratio;
        friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
        friend size_t qHash(const ShapeKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.element, k.style, k.size.width(), k.size.height(), k.state, k.palette, k.ratio);
        }
    };
    mutable QHash<ShapeKey, QPixmap> shapes_;
    // What the kept layout was made for. The captions' widths are in captionsSeen_, which every
    // change of a caption's width or of the font moves on.
    struct LayoutKey {
        int width, index, firstRow, tabHeight, tabWidth, maxRows;
        Style style;
        quint64 captions;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    mutable std::optional<std::pair<LayoutKey, Layout>> layout_;
    quint64 captionsSeen_ = 0;
    int index_ = -1;
    int tabHeight_ = 18;
    int tabWidth_ = 0;
    Style style_ = Style::Tabs;
    bool hotTrack_ = false;
    int hot_ = -1;
    int maxRows_ = 0;
    int firstRow_ = 0;
    QToolButton* rowsUp_ = nullptr;
    QToolButton* rowsDown_ = nullptr;
};

}  // namespace platform
