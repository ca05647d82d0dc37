// Cost of choosing a readable colour at every paint: a colour that already reads (the light
// palette: two luminances), one that must be moved (the dark palette: the search for the
// nearest lightness), and a whole time-left box painted once a second on either palette.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Readable.h"
#include "platform/qt/controls/StaticText.h"

namespace {

const QColor LightFace(239, 239, 239);
const QColor DarkFace(53, 53, 53);

void BM_ReadableKept(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::colors::readableOn(platform::colors::Purple, LightFace, 3.0));
}
BENCHMARK(BM_ReadableKept);

void BM_ReadableMoved(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::colors::readableOn(platform::colors::Purple, DarkFace, 3.0));
}
BENCHMARK(BM_ReadableMoved);

// state.range(0): 0 light palette, 1 dark palette.
void BM_PaintTimeLeftBox(benchmark::State& state)
{
    const QPalette before = QApplication::palette();
    if (state.range(0) == 1) {
        QPalette dark(DarkFace);
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
    }
    QWidget parent;
    auto* box = new platform::StaticText(&parent);
    box->setGeometry(0, 0, 25, 21);
    box->setFont(platform::proportionalFont(17, true));
    box->setFontColor(platform::colors::Purple);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QImage image(25, 21, QImage::Format_RGB32);
    int n = 0;
    for (auto _ : state) {
        box->setCaption(QString::number(n++ % 60).rightJustified(2, QLatin1Char('0')));
        box->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    QApplication::setPalette(before);
}
BENCHMARK(BM_PaintTimeLeftBox)->Arg(0)->Arg(1);

}  // namespace
