#pragma once
// The small analog clock face of the main window: a ring, twelve hour marks and the
// hour, minute and second hands, redrawn whole for the current local time.
#include <cstdint>

#include "platform/Canvas.h"

// Not "clock": that name is taken by the C library's clock() in the global namespace.
namespace analogclock {

class TAnalogClock {
public:
    // Keeps the image and takes its drawing surface; draws nothing. Neither is owned, and
    // both must outlive the painter.
    explicit TAnalogClock(platform::ImageControl& image);
    TAnalogClock(const TAnalogClock&) = delete;
    TAnalogClock& operator=(const TAnalogClock&) = delete;

    // Redraws the whole face for the local time of platform::clock(). Makes the image
    // square first (its width becomes its height). Milliseconds are ignored.
    void Paint();

private:
    // The background, the ring and the hour marks: the same every second at one size.
    void PaintFace(int cx, int cy);
    void PaintHands(int cx, int cy, int half);

    platform::ImageControl& Image;
    platform::Canvas& Canvas;
};

}  // namespace analogclock
