#include "platform/qt/controls/TabControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/Readable.h"

namespace platform {

namespace {
constexpr int FrameWidth = 2;    // border of the display area in the ordinary style
constexpr int TextPadding = 6;   // left and right of a caption inside its tab
constexpr int ButtonGap = 3;     // between tabs drawn as buttons, across and down
constexpr int SelectedGrow = 2;  // the selected tab stands out by this much in the ordinary style
constexpr int ShapeMargin = 4;   // around a kept picture of a tab's shape
constexpr int ArrowWidth = 17;   // each of the two row arrows, side by side right of the rows
}  // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent)
{
    captions_.setFont(font());
    accessible::install();
    // Tab reaches the control, a click on a tab gives it the keyboard; a click on the page below
    // (a speed button, say) leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // The arrows of rows that scroll; the keys Up and Down do the same from the keyboard.
    const auto arrow = [this](Qt::ArrowType type, const char* name, const QString& accessible, int by) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setAutoRepeat(true);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, by] { scrollRows(by); });
        return b;
    };
    rowsUp_ = arrow(Qt::UpArrow, "TabRowsUp", QStringLiteral("前のタブ行 (Previous tab row)"), -1);
    rowsDown_ = arrow(Qt::DownArrow, "TabRowsDown", QStringLiteral("次のタブ行 (Next tab row)"), +1);
}

void TabControl::tabsChanged()
{
    ++captionsSeen_;
    if (hot_ >= count()) hot_ = -1;
    bringSelectedIntoSight();
    placeArrows();
    update();
    accessible::itemsChanged(this);
    emit layoutChanged();
}

void TabControl::setMaxRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == maxRows_) return;
    maxRows_ = rows;
    tabsChanged();
}

int TabControl::shownRows() const { return layoutFor(width()).shown; }

void TabControl::scrollRows(int by)
{
    const Layout before = layoutFor(width());
    if (!before.scrolls) return;
    firstRow_ = std::clamp(before.first + by, 0, before.rows - before.shown);
    if (firstRow_ == before.first) return;
    hot_ = -1;
    placeArrows();
    update();
}

void TabControl::showSelected()
{
    const int before = firstRow_;
    bringSelectedIntoSight();
    if (firstRow_ == before) return;
    hot_ = -1;
    placeArrows();
    update();
}

void TabControl::bringSelectedIntoSight()
{
    const Layout layout = layoutFor(width());
    if (!layout.scrolls || index_ < 0) {
        firstRow_ = layout.first;
        return;
    }
    const int row = layout.rowOf[index_];
    if (row < layout.first)
        firstRow_ = row;
    else if (row >= layout.first + layout.shown)
        firstRow_ = row - layout.shown + 1;
    else
        firstRow_ = layout.first;
}

void TabControl::placeArrows()
{
    const Layout layout = layoutFor(width());
    rowsUp_->setVisible(layout.scrolls);
    rowsDown_->setVisible(layout.scrolls);
    if (!layout.scrolls) return;
    const int top = topMargin();
    const int h = layout.shown * rowPitch();
    rowsUp_->setGeometry(width() - 2 * ArrowWidth, top, ArrowWidth, h);
    rowsDown_->setGeometry(width() - ArrowWidth, top, ArrowWidth, h);
    rowsUp_->setEnabled(layout.first > 0);
    rowsDown_->setEnabled(layout.first + layout.shown < layout.rows);
}

QRect TabControl::textRectOf(QRect tab, int index) const
{
    const bool selected = index == index_;
    if (style_ == Style::Tabs && selected) tab.adjust(-SelectedGrow, -SelectedGrow, SelectedGrow, 1);
    QRect textRect = tab.adjusted(2, 0, -2, 0);
    if (style_ == Style::Buttons && selected) textRect.translate(1, 1);
    return textRect;
}

QRect TabControl::changedPart(const Layout& layout, int index, const QString& now) const
{
    const QRect whole = layout.rects[index].adjusted(-SelectedGrow, -SelectedGrow, SelectedGrow, 1);
    const QString& was = tabs_[index];
    // Most seconds change a digit or two of a caption: only the place of those is drawn again,
    // which costs a few glyphs instead of the whole tab. That needs the caption drawn in full
    // (not elided) at the same place before and after, which equal widths give.
    if (layout.rects[index].isEmpty() || !captions_.sameWidth(was, now)) return whole;
    const QRect textRect = textRectOf(layout.rects[index], index);
    const qreal textWidth = captions_.width(now);
    if (textWidth > textRect.width()) return whole;
    qsizetype first = 0, last = now.size();
    while (first < now.size() && was[first] == now[first]) ++first;
    while (last > first && was[last - 1] == now[last - 1]) --last;
    const qreal left = textRect.left() + (textRect.width() - textWidth) / 2;
    const qreal from = left + captions_.width(now.left(first));
    const qreal to = left + captions_.width(now.left(last));
    // Room for a glyph's edge that reaches past its advance, and for the smoothing of its outline.
    const int spill = 2 + qCeil(captions_.lineHeight() / 4);
    const QRect part(qFloor(from) - spill, whole.top(), qCeil(to) - qFloor(from) + 2 * spill, whole.height());
    return part.intersected(whole);
}

void TabControl::setTabs(const QStringList& texts)
{
    if (texts.size() == tabs_.size() && sameWidths(texts)) {
        // The same tabs with new captions, as every second of a countdown brings: the rows stay
        // as they are, and only the tabs whose caption changed are painted again.
        const Layout layout = layoutFor(width());
        QRegion dirty;
        const QStringList before = tabs_;
        for (int i = 0; i < count(); ++i)
            if (texts[i] != tabs_[i]) dirty += changedPart(layout, i, texts[i]);
        tabs_ = texts;
        if (!dirty.isEmpty()) update(dirty);
        for (int i = 0; i < count(); ++i)
            if (texts[i] != before[i]) accessible::textChanged(this, before[i], texts[i], i);
        return;
    }
    tabs_ = texts;
    if (tabs_.isEmpty())
        index_ = -1;
    else
        index_ = std::clamp(index_, 0, count() - 1);
    tabsChanged();
}

void TabControl::insertTab(int index, const QString& text)
{
    index = std::clamp(index, 0, count());
    tabs_.insert(index, text);
    if (index_ < 0)
        index_ = 0;
    else if (index <= index_)
        ++index_;
    tabsChanged();
}

void TabControl::deleteTab(int index)
{
    if (index < 0 || index >= count()) return;
    tabs_.removeAt(index);
    if (index < index_) --index_;
    index_ = std::min(index_, count() - 1);  // -1 when no tab is left
    tabsChanged();
}

void TabControl::setTabText(int index, const QString& text)
{
    if (index < 0 || index >= count() || tabs_[index] == text) return;
    tabs_[index] = text;
    tabsChanged();
}

void TabControl::clearTabs()
{
    tabs_.clear();
    index_ = -1;
    tabsChanged();
}

void TabControl::setTabIndex(int index)
{
    if (index < 0 || index >= count() || index == index_) return;
    index_ = index;
    // The rows may rotate or scroll, which moves tabs but not the display area.
    bringSelectedIntoSight();
    placeArrows();
    update();
    accessible::selectionChanged(this, index_);
}

bool TabControl::selectByUser(int index)
{
    if (index < 0 || index >= count() || index == index_) return false;
    bool allow = true;
    emit changing(allow);
    if (!allow) return false;
    setTabIndex(index);
    emit change();
    return true;
}

void TabControl::setTabHeight(int height)
{
    tabHeight_ = std::max(1, height);
    tabsChanged();
}

void TabControl::setTabWidth(int width)
{
    tabWidth_ = std::max(0, width);
    tabsChanged();
}

void TabControl::setTabStyle(Style style)
{
    if (style == style_) return;
    style_ = style;
    tabsChanged();
}

void TabControl::setHotTrack(bool on)
{
    hotTrack_ = on;
    if (!on) hot_ = -1;
    update();
}

bool TabControl::sameWidths(const QStringList& texts) const
{
    if (tabWidth_ > 0) return true;  // every tab has the set width
    for (int i = 0; i < count(); ++i)
        if (texts[i] != tabs_[i] && !captions_.sameWidth(texts[i], tabs_[i]) &&
            naturalWidth(texts[i]) != naturalWidth(tabs_[i]))
            return false;
    return true;
}

int TabControl::naturalWidth(const QString& text) const
{
    return qRound(captions_.width(text)) + 2 * TextPadding;
}

int TabControl::rowPitch() const { return style_ == Style::Buttons ? tabHeight_ + ButtonGap : tabHeight_; }

int TabControl::topMargin() const { return style_ == Style::Buttons ? 0 : SelectedGrow; }

const TabControl::Layout& TabControl::layoutFor(int width) const
{
    const LayoutKey key{width, index_, firstRow_, tabHeight_, tabWidth_, maxRows_, style_, captionsSeen_};
    if (!layout_ || layout_->first != key) layout_.emplace(key, computeLayout(width));
    return layout_->second;
}

TabControl::Layout TabControl::computeLayout(int width) const
{
    Layout layout;
    const int n = count();
    layout.rects.resize(n);
    layout.rowOf.resize(n);
    if (n == 0) return layout;

    const int margin = style_ == Style::Buttons ? 0 : FrameWidth;
    const int gap = style_ == Style::Buttons ? ButtonGap : 0;
    int avail = std::max(1, width - 2 * margin);
    // Rows that scroll leave room for the two arrows at their right end.
    for (int pass = 0; pass < 2; ++pass) {
        // Fill rows from the first tab on, as many tabs to a row as fit.
        QVector<int> widths(n);
        for (int i = 0; i < n; ++i) widths[i] = std::min(avail, tabWidth_ > 0 ? tabWidth_ : naturalWidth(tabs_[i]));
        QVector<QVector<int>> rows(1);
        int used = 0;
        for (int i = 0; i < n; ++i) {
            const int need = rows.back().isEmpty() ? widths[i] : used + gap + widths[i];
            if (!rows.back().isEmpty() && need > avail) {
                rows.append(QVector<int>());
                used = widths[i];
            } else {
                used = need;
            }
            rows.back().append(i);
        }
        layout.rows = static_cast<int>(rows.size());
        layout.scrolls = maxRows_ > 0 && layout.rows > maxRows_;
        if (!layout.scrolls || pass == 1) {
            layout.shown = layout.scrolls ? maxRows_ : layout.rows;
            layout.first = layout.scrolls ? std::clamp(firstRow_, 0, layout.rows - layout.shown) : 0;
            return finishLayout(layout, rows, widths, avail, margin, gap);
        }
        avail = std::max(1, width - 2 * margin - 2 * ArrowWidth);
    }
    return layout;
}

TabControl::Layout TabControl::finishLayout(Layout& layout, const QVector<QVector<int>>& rows,
                                            const QVector<int>& widths, int avail, int margin, int gap) const
{
    // With more than one row, tabs sized to their captions are stretched so every row spans
    // the whole width, as the classic control does.
    const bool justify = layout.rows > 1 && tabWidth_ == 0;

    // The row that holds the selected tab; in the ordinary style it sits next to the display
    // area and the rows after it follow upwards.
    int selectedRow = 0;
    for (int r = 0; r < layout.rows; ++r)
        if (rows[r].contains(index_)) selectedRow = r;

    for (int r = 0; r < layout.rows; ++r) {
        const QVector<int>& row = rows[r];
        for (int i : row) layout.rowOf[i] = r;
        if (layout.scrolls && (r < layout.first || r >= layout.first + layout.shown)) continue;  // out of sight
        int y;
        if (layout.scrolls) {
            // In their own order, the first shown row at the top.
            y = topMargin() + (r - layout.first) * rowPitch();
        } else if (style_ == Style::Buttons) {
            y = r * rowPitch();
        } else {
            const int fromBottom = (r - selectedRow + layout.rows) % layout.rows;
            y = topMargin() + (layout.rows - 1 - fromBottom) * tabHeight_;
        }
        int total = gap * (static_cast<int>(row.size()) - 1);
        for (int i : row) total += widths[i];
        int extra = justify ? std::max(0, avail - total) : 0;
        int x = margin;
        for (int k = 0; k < row.size(); ++k) {
            const int i = row[k];
            const int share = extra / static_cast<int>(row.size() - k);
            extra -= share;
            const int w = widths[i] + share;
            layout.rects[i] = QRect(x, y, w, tabHeight_);
            x += w + gap;
        }
    }
    return layout;
}

QRect TabControl::displayRect() const
{
    const int rows = shownRows();
    if (style_ == Style::Buttons) {
        const int top = rows * rowPitch();
        return QRect(0, top, width(), std::max(0, height() - top));
    }
    const int top = topMargin() + rows * tabHeight_;
    return QRect(FrameWidth, top + FrameWidth, std::max(0, width() - 2 * FrameWidth),
                 std::max(0, height() - top - 2 * FrameWidth));
}

QRect TabControl::tabRect(int index) const
{
    if (index < 0 || index >= count()) return {};
    QRect r = layoutFor(width()).rects[index];
    if (r.isEmpty()) return {};  // its row is scrolled out of sight
    if (style_ == Style::Tabs && index == index_) r.adjust(-SelectedGrow, -SelectedGrow, SelectedGrow, 1);
    return r;
}

int TabControl::tabAt(const QPoint& pos) const
{
    if (index_ >= 0 && tabRect(index_).contains(pos)) return index_;
    const Layout layout = layoutFor(width());
    for (int i = 0; i < count(); ++i)
        if (!layout.rects[i].isEmpty() && layout.rects[i].contains(pos)) return i;
    return -1;
}

void TabControl::drawShape(QPainter& p, QStyle::ControlElement element, QStyleOption& opt) const
{
    // The style draws each tab with gradients and rounded outlines; every tab of a size and
    // state looks the same, so each look is drawn once and kept as a picture.
    const QRect at = opt.rect;
    const qreal ratio = devicePixelRatioF();
    const ShapeKey key{int(element), quintptr(style()), at.size(), int(opt.state), palette().cacheKey(), ratio};
    auto it = shapes_.constFind(key);
    if (it == shapes_.constEnd()) {
        if (shapes_.size() > 64) shapes_.clear();
        // With a margin: the style draws a little beyond the tab's rectangle at the corners.
        QPixmap picture((QSizeF(at.size() + QSize(2 * ShapeMargin, 2 * ShapeMargin)) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter shape(&picture);
        opt.rect = QRect(QPoint(ShapeMargin, ShapeMargin), at.size());
        style()->drawControl(element, &opt, &shape, this);
        opt.rect = at;
        shape.end();
        it = shapes_.insert(key, picture);
    }
    p.drawPixmap(at.topLeft() - QPoint(ShapeMargin, ShapeMargin), *it);
}

void TabControl::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const Layout layout = layoutFor(width());

    if (style_ == Style::Tabs) {
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        const int top = topMargin() + layout.shown * tabHeight_;
        frame.rect = QRect(0, top, width(), height() - top);
        frame.shape = QTabBar::RoundedNorth;
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
    }

    // The style shades a tab from the button colour to the window colour: the caption reads on both.
    // Worked out once a paint, not once a tab.
    const auto readable = [&](QColor c) {
        return isEnabled() ? colors::readableOnBoth(c, palette().color(QPalette::Button),
                                                    palette().color(QPalette::Window), colors::neededContrast(font()))
                           : c;
    };
    const QColor plainColor =
        readable(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QColor hotColor = hotTrack_ && hot_ >= 0 && isEnabled() ? readable(palette().color(QPalette::Highlight))
                                                                  : plainColor;
    auto drawTab = [&](int i) {
        QRect r = layout.rects[i];
        if (r.isEmpty()) return;  // its row is scrolled out of sight
        const bool selected = i == index_;
        // Only the tabs whose caption changed need painting when a second passes.
        if (!event->region().intersects(r.adjusted(-SelectedGrow, -SelectedGrow, SelectedGrow, 1))) return;
        if (style_ == Style::Tabs) {
            if (selected) r.adjust(-SelectedGrow, -SelectedGrow, SelectedGrow, 1);
            QStyleOptionTab opt;
            opt.initFrom(this);
            opt.rect = r;
            opt.shape = QTabBar::RoundedNorth;
            opt.position = QStyleOptionTab::Middle;
            opt.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
            if (selected) opt.state |= QStyle::State_Selected;
            if (hotTrack_ && i == hot_) opt.state |= QStyle::State_MouseOver;
            drawShape(p, QStyle::CE_TabBarTabShape, opt);
        } else {
            QStyleOptionButton opt;
            opt.initFrom(this);
            opt.rect = r;
            opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
            opt.state |= selected ? (QStyle::State_Sunken | QStyle::State_On) : QStyle::State_Raised;
            if (hotTrack_ && i == hot_) opt.state |= QStyle::State_MouseOver;
            drawShape(p, QStyle::CE_PushButtonBevel, opt);
        }
        const QColor color = hotTrack_ && i == hot_ && isEnabled() ? hotColor : plainColor;
        p.setPen(color);
        const QRect textRect = textRectOf(layout.rects[i], i);
        const qreal textWidth = captions_.width(tabs_[i]);
        QString shownText = tabs_[i];
        QPointF origin;
        if (textWidth <= textRect.width()) {
            origin = QPointF(textRect.left() + (textRect.width() - textWidth) / 2,
                             textRect.top() + (textRect.height() - captions_.lineHeight()) / 2);
            // Only the part of the tab this paint covers: after a second, a digit or two.
            const QRect area = (event->region() & r).boundingRect();
            captions_.draw(p, origin, tabs_[i], area.left(), area.left() + area.width());
        } else {
            shownText = fontMetrics().elidedText(tabs_[i], Qt::ElideRight, textRect.width());
            p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shownText);
            const QFontMetricsF fm(font());
            origin = QPointF(textRect.left() + (textRect.width() - fm.horizontalAdvance(shownText)) / 2,
                             textRect.top() + (textRect.height() - fm.height()) / 2);
        }
        if (selected && hasFocus()) drawFocusMark(p, r, origin, shownText, color);
    };
    // The selected tab last, so that it overlaps its neighbours.
    for (int i = 0; i < count(); ++i)
        if (i != index_) drawTab(i);
    if (index_ >= 0) drawTab(index_);
}

void TabControl::drawFocusMark(QPainter& p, const QRect& tab, QPointF origin, const QString& text,
                               const QColor& color) const
{
    // A dotted box around the caption's ink with a clear pixel between, kept inside the tab's
    // outline; where the tab is too low for that, a dotted line under the caption instead, so
    // the mark never touches the caption.
    const QFontMetricsF fm(font());
    const QRectF ink = fm.tightBoundingRect(text).translated(origin.x(), origin.y() + fm.ascent());
    const QRect inside = tab.adjusted(2, 2, -2, -1);
    QRect box(QPoint(qFloor(ink.left()) - 2, qFloor(ink.top()) - 2),
              QPoint(qCeil(ink.right()) + 1, qCeil(ink.bottom()) + 1));
    box.setLeft(std::max(box.left(), inside.left()));
    box.setRight(std::min(box.right(), inside.right()));
    const auto dots = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; x += 2)
            for (int y = y0; y <= y1; y += 2) p.fillRect(QRect(x, y, 1, 1), color);
    };
    if (box.top() >= inside.top() && box.bottom() <= inside.bottom()) {
        dots(box.left(), box.right(), box.top(), box.top());
        dots(box.left(), box.right(), box.bottom(), box.bottom());
        dots(box.left(), box.left(), box.top(), box.bottom());
        dots(box.right(), box.right(), box.top(), box.bottom());
    } else {
        dots(box.left(), box.right(), std::min(box.bottom(), inside.bottom()), std::min(box.bottom(), inside.bottom()));
    }
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    bringSelectedIntoSight();
    placeArrows();
    emit layoutChanged();
}

void TabControl::wheelEvent(QWheelEvent* event)
{
    if (!layoutFor(width()).scrolls) {
        QWidget::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) scrollRows(-steps);
    event->accept();
}

void TabControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int i = tabAt(event->position().toPoint());
    if (i < 0) return;
    setFocus(Qt::MouseFocusReason);
    selectByUser(i);
}

void TabControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // For a screen reader the keyboard is on the selected tab, not on the row as a whole.
    accessible::focusEntered(this);
}

void TabControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!hotTrack_) return;
    const int i = tabAt(event->position().toPoint());
    if (i != hot_) {
        hot_ = i;
        update();
    }
}

void TabControl::leaveEvent(QEvent* event)
{
    if (hot_ != -1) {
        hot_ = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void TabControl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Left:
            selectByUser(index_ - 1);
            break;
        case Qt::Key_Right:
            selectByUser(index_ + 1);
            break;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            scrollRows(-1);
            break;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            scrollRows(+1);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void TabControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        ++captionsSeen_;
        captions_.setFont(font());
        tabsChanged();
    }
    QWidget::changeEvent(event);
}

}  // namespace platform
