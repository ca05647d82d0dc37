#pragma once
// Containers and decorations: the panel (a coloured area with a bevelled edge whose enabled
// state also disables everything on it) and the bevel (a sunken or raised box or line).
#include <QColor>
#include <QWidget>

class QPainter;

namespace platform {

// A control on a disabled panel takes no input but keeps its look; only a control that was
// disabled itself is drawn greyed. True for the latter.
bool showsDisabled(const QWidget* w);
// For controls the style draws (lists, labels): their disabled colours follow showsDisabled.
// Called from the control's change event on every change of its enabled state.
void followOwnEnabledState(QWidget* w);

// The four one-pixel edges of box (its outermost pixels): top and left in one colour, bottom and
// right (with the corners they share) in another. Drawn as fills of whole pixels, so that at a fractional scale every
// edge covers at least one screen pixel inside the widget (a line there can fall just outside it).
void drawEdges(QPainter& p, const QRect& box, const QColor& topLeft, const QColor& bottomRight);

class Panel : public QWidget {
    Q_OBJECT
public:
    enum class BevelKind { None, Lowered, Raised };

    explicit Panel(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& c);
    BevelKind bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(BevelKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    BevelKind bevelOuter_ = BevelKind::Raised;
};

class Bevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine };
    enum class Style { Lowered, Raised };

    explicit Bevel(QWidget* parent = nullptr, Shape shape = Shape::Box, Style style = Style::Lowered);

    Shape shape() const { return shape_; }
    void setShape(Shape s);
    Style bevelStyle() const { return style_; }
    void setBevelStyle(Style s);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    Style style_;
};

}  // namespace platform
