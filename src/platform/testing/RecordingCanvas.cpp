/*
 * Each drawing call becomes a CanvasOp stamped with the current pen, brush and pen position,
 * appended to ops_ in call order.
 */
#include "platform/testing/RecordingCanvas.h"

namespace platform {

CanvasOp RecordingCanvas::op(CanvasOp::Kind kind) const
{
    CanvasOp o;
    o.kind = kind;
    o.penColor = pen_;
    o.penWidth = penWidth_;
    o.brushColor = brush_;
    o.from = pos_;
    return o;
}

void RecordingCanvas::fillRect(const Rect& r)
{
    CanvasOp o = op(CanvasOp::Kind::FillRect);
    o.rect = r;
    ops_.push_back(o);
}

void RecordingCanvas::ellipse(const Rect& r)
{
    CanvasOp o = op(CanvasOp::Kind::Ellipse);
    o.rect = r;
    ops_.push_back(o);
}

void RecordingCanvas::moveTo(Point p)
{
    CanvasOp o = op(CanvasOp::Kind::MoveTo);
    o.to = p;
    ops_.push_back(o);
    // Moved after recording, so a LineTo's from is where the previous MoveTo or LineTo ended.
    pos_ = p;
}

void RecordingCanvas::lineTo(Point p)
{
    CanvasOp o = op(CanvasOp::Kind::LineTo);
    o.to = p;
    ops_.push_back(o);
    pos_ = p;
}

std::vector<CanvasOp> RecordingCanvas::lines() const
{
    std::vector<CanvasOp> out;
    for (const CanvasOp& o : ops_)
        if (o.kind == CanvasOp::Kind::LineTo) out.push_back(o);
    return out;
}

}  // namespace platform
