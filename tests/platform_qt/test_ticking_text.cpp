// Captions drawn from kept pieces and digit glyphs must look exactly like the same text shaped
// whole, in every font the windows use and in a font with proportional digits.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/TickingText.h"

namespace {

// Both the whole-text drawing and the piece drawing start from this same white 360×30 canvas, so
// comparing the two images compares only the ink each one leaves.
QImage blank()
{
    QImage image(360, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

struct FontCase {
    const char* name;
    QFont font;
};

// The three fonts the windows use come from the platform helpers; DejaVu Sans is set by pixel size
// so its metrics do not depend on the screen's resolution.
std::vector<FontCase> fonts()
{
    QFont latin(QStringLiteral("DejaVu Sans"));
    latin.setPixelSize(13);
    return {{"proportional 12", platform::proportionalFont(12)},
            {"fixed 12", platform::fixedFont(12)},
            {"proportional bold 14", platform::proportionalFont(14, true)},
            {"DejaVu Sans 13", latin}};
}

// Mixed scripts, an arrow, a caption that is only a colon and an empty caption, so pieces, digits
// and the spans between them are each tried.
const char* const Texts[] = {
    "[M] 動作 01:44:17", "[T] 新規 00:00:00", " 令08  2026/12/16  22:09:49  水", "経過時間  00:00:00", "12345", ":", "",
    "Alarm 1:07 p.m.",  "9:59:59→10:00:00",
};

}  // namespace

TEST(TickingText, DrawsAndMeasuresLikeTheWholeTextShaped)
{
    for (const FontCase& f : fonts()) {
        platform::TickingText ticking;
        ticking.setFont(f.font);
        // QPainter::drawText takes a baseline point, while TickingText::draw is given the top-left
        // corner, so the whole text goes down by the ascent to land on the same pixels.
        const qreal ascent = QFontMetricsF(f.font).ascent();
        for (const char* utf8 : Texts) {
            const QString text = QString::fromUtf8(utf8);
            // Twice: the second drawing comes from the kept pieces.
            for (int round = 0; round < 2; ++round) {
                QImage whole = blank(), pieces = blank();
                {
                    QPainter p(&whole);
                    p.setFont(f.font);
                    p.setPen(Qt::black);
                    p.drawText(QPointF(4, 5 + ascent), text);
                }
                {
                    QPainter p(&pieces);
                    p.setPen(Qt::black);
                    // No font is set on this painter: the drawing must come from the font given to
                    // setFont.
                    ticking.draw(p, QPointF(4, 5), text);
                }
                // Equality here is pixel-exact, so any shift of a glyph, even by a fraction of a
                // pixel, fails.
                EXPECT_EQ(whole, pieces) << f.name << ": \"" << utf8 << "\" round " << round;
                EXPECT_NEAR(ticking.width(text), QFontMetricsF(f.font).horizontalAdvance(text), 0.01)
                    << f.name << ": \"" << utf8 << "\"";
            }
        }
        // Something was drawn at all: the digits leave ink.
        QImage image = blank();
        QPainter p(&image);
        p.setPen(Qt::black);
        ticking.draw(p, QPointF(4, 5), QStringLiteral("00:00"));
        p.end();
        EXPECT_NE(image, blank()) << f.name;
    }
}

// After setFont(24) both width and line height must follow the larger font, so nothing laid out
// for the 12-pixel font may be reused.
TEST(TickingText, ANewFontLaysOutAgain)
{
    platform::TickingText ticking;
    ticking.setFont(platform::proportionalFont(12));
    const qreal small = ticking.width(QStringLiteral("[T] 新規 00:00:00"));
    ticking.setFont(platform::proportionalFont(24));
    EXPECT_NEAR(ticking.width(QStringLiteral("[T] 新規 00:00:00")),
                QFontMetricsF(platform::proportionalFont(24)).horizontalAdvance(QStringLiteral("[T] 新規 00:00:00")),
                0.01);
    EXPECT_GT(ticking.lineHeight(), QFontMetricsF(platform::proportionalFont(12)).height());
    EXPECT_GT(ticking.width(QStringLiteral("[T] 新規 00:00:00")), small);
}
