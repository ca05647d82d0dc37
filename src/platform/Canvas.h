#pragma once
// A small drawing surface and the image control that owns it, so that painters in the
// logic folders draw without knowing the widget toolkit. Coordinates are whole pixels,
// x to the right and y downwards from the image's top-left corner.
#include <cstdint>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Left and top inclusive, right and bottom exclusive (a 47 x 47 image is (0, 0, 47, 47)).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour value as the toolkit writes it: blue in the high byte, red in the low byte
// ($C08080 is red 128, green 128, blue 192). Values with the top byte 0xFF name a colour
// of the desktop's scheme instead, resolved by the surface when it draws.
struct Color {
    std::uint32_t value = 0;
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return Color{static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
                     static_cast<std::uint32_t>(b) << 16};
    }
    constexpr bool isSystem() const { return (value >> 24) == 0xFF; }
    constexpr std::uint8_t red() const { return value & 0xFF; }
    constexpr std::uint8_t green() const { return (value >> 8) & 0xFF; }
    constexpr std::uint8_t blue() const { return (value >> 16) & 0xFF; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The face colour of buttons in the desktop's scheme.
inline constexpr Color ButtonFaceColor{0xFF00000F};

// A drawing surface with a pen (lines and outlines), a brush (fills) and a pen position.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void setPenColor(Color c) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setBrushColor(Color c) = 0;
    // Fills r with the brush; no outline.
    virtual void fillRect(const Rect& r) = 0;
    // The ellipse inscribed in the bounding box r, outlined with the pen and filled with the brush.
    virtual void ellipse(const Rect& r) = 0;
    // Moves the pen position without drawing.
    virtual void moveTo(Point p) = 0;
    // A line with the pen from the pen position to p; the pen position becomes p.
    virtual void lineTo(Point p) = 0;

    // A picture whose first part stays the same from one drawing to the next (a clock's face
    // under its hands) can have that part kept by the surface. The first part begins with a
    // fill of the whole image and is drawn between beginLayer(key) and endLayer(); key names
    // everything that part depends on. beginLayer returns true when the caller must draw the
    // part now, and false when the surface has put back the pixels it kept under the same key
    // (then endLayer is not called). A surface that keeps nothing always returns true.
    virtual bool beginLayer(std::uint64_t key)
    {
        (void)key;
        return true;
    }
    virtual void endLayer() {}
};

// The image control a painter draws into. The client area is the whole control (no frame).
class ImageControl {
public:
    virtual ~ImageControl() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Resizes the control and its drawing surface.
    virtual void setWidth(int w) = 0;
    virtual int clientWidth() const = 0;
    virtual Rect clientRect() const = 0;
    // The control's drawing surface; it lives as long as the control.
    virtual Canvas& canvas() = 0;
};

}  // namespace platform
