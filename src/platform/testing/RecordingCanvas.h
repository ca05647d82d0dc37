#pragma once
// A canvas and an image control that draw nothing but remember every drawing call, with
// the pen and brush in force at that moment, so tests can check what a painter drew.
#include <vector>

#include "platform/Canvas.h"

namespace platform {

struct CanvasOp {
    enum class Kind { FillRect, Ellipse, MoveTo, LineTo };
    Kind kind = Kind::MoveTo;
    Rect rect;       // FillRect, Ellipse
    Point from;      // LineTo: the pen position before the line
    Point to;        // MoveTo, LineTo
    Color penColor;  // the state in force when the call was made
    int penWidth = 1;
    Color brushColor;
};

class RecordingCanvas final : public Canvas {
public:
    void setPenColor(Color c) override { pen_ = c; }
    void setPenWidth(int width) override { penWidth_ = width; }
    void setBrushColor(Color c) override { brush_ = c; }
    void fillRect(const Rect& r) override;
    void ellipse(const Rect& r) override;
    void moveTo(Point p) override;
    void lineTo(Point p) override;

    const std::vector<CanvasOp>& ops() const { return ops_; }
    // The LineTo calls only, in drawing order.
    std::vector<CanvasOp> lines() const;
    void clear() { ops_.clear(); }

private:
    CanvasOp op(CanvasOp::Kind kind) const;

    std::vector<CanvasOp> ops_;
    Color pen_{0};
    int penWidth_ = 1;
    Color brush_{0xFFFFFF};
    Point pos_;
};

class RecordingImage final : public ImageControl {
public:
    RecordingImage(int width, int height) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void setWidth(int w) override { width_ = w; }
    int clientWidth() const override { return width_; }
    Rect clientRect() const override { return Rect{0, 0, width_, height_}; }
    Canvas& canvas() override { return canvas_; }
    RecordingCanvas& recorder() { return canvas_; }

private:
    int width_;
    int height_;
    RecordingCanvas canvas_;
};

}  // namespace platform
