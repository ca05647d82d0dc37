// Cost of redrawing the whole clock face, done once a second while the window is shown:
// on a recording canvas (the painter alone) and into the toolkit's image control.
#include <benchmark/benchmark.h>


#include "clock/AnalogClock.h"
#include "platform/qt/controls/QtCanvas.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/RecordingCanvas.h"

namespace {

void BM_PaintRecorded(benchmark::State& state)
{
    platform::FakeClock clock;
    clock.set(2013, 6, 10, 10, 8, 0);
    platform::RecordingImage image(47, 47);
    analogclock::TAnalogClock painter(image);
    for (auto _ : state) {
        image.recorder().clear();
        painter.Paint();
        clock.advance(1);
        benchmark::DoNotOptimize(image.recorder().ops().data());
    }
}
BENCHMARK(BM_PaintRecorded);

void BM_PaintOnImage(benchmark::State& state)
{
    platform::FakeClock clock;
    clock.set(2013, 6, 10, 10, 8, 0);
    platform::QtImage image;
    image.resize(47, 47);
    analogclock::TAnalogClock painter(image);
    for (auto _ : state) {
        painter.Paint();
        clock.advance(1);
        benchmark::DoNotOptimize(image.picture().constBits());
    }
}
BENCHMARK(BM_PaintOnImage);

}  // namespace
