/*
 * Measures and draws captions in which only digits and colons change from one call to the next.
 * `split` cuts a text into alternating runs of those characters and of the others. The other runs
 * are shaped once by `shapeLine` and kept in `pieces_`. Runs of digits and colons are measured and
 * drawn from the glyph indexes and advances that `ensureFont` reads off one shaped line of
 * "0123456789:". `ensureFont` runs at the start of every public call and redoes its work only
 * after `setFont` has marked the font stale.
 */
#include "platform/qt/controls/TickingText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace platform {

namespace {

bool isTicking(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':'); }

// Maps '0'..'9' to slots 0..9 and ':' to slot 10; callers pass only characters `isTicking`
// accepts.
int slot(QChar c) { return c == QLatin1Char(':') ? 10 : c.unicode() - '0'; }

// text shaped as one line in font, its glyphs placed from the top-left of the line.
QList<QGlyphRun> shapeLine(const QString& text, const QFont& font, qreal* advance)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        *advance = 0;
        return {};
    }
    *advance = line.horizontalAdvance();
    return layout.glyphRuns();
}

}  // namespace

void TickingText::setFont(const QFont& font)
{
    // Checking `ready_` makes the first call always take effect, even when the font equals the
    // default `font_`.
    if (ready_ && font == font_) return;
    font_ = font;
    ready_ = false;
}

void TickingText::ensureFont()
{
    if (ready_) return;
    ready_ = true;
    pieces_.clear();
    height_ = QFontMetricsF(font_).height();
    // The font the digits are actually drawn in (a fallback when the chosen one lacks them),
    // with their glyphs and advances as a line of them is laid out.
    qreal advance = 0;
    const QList<QGlyphRun> runs = shapeLine(QStringLiteral("0123456789:"), font_, &advance);
    // One run of 11 glyphs means every character got its own glyph from a single font. Otherwise
    // `width` and `draw` fall back to whole-text metrics and `drawText`, and `sameWidth` answers
    // false.
    glyphsUsable_ = runs.size() == 1 && runs[0].glyphIndexes().size() == 11;
    if (!glyphsUsable_) return;
    raw_ = runs[0].rawFont();
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    baseline_ = positions[0].y();
    for (int i = 0; i < 11; ++i) {
        glyph_[i] = glyphs[i];
        // A glyph's advance is the gap to the next glyph's x; the colon, last, takes the rest of
        // the line's advance. With x at 0, 7, 14, digit '0' advances 7.
        advance_[i] = (i + 1 < 11 ? positions[i + 1].x() : advance) - positions[i].x();
    }
    // Only the ten digits are compared, since `sameWidth` lets nothing but digits differ.
    digitsEven_ = std::all_of(advance_, advance_ + 10, [&](qreal a) { return a == advance_[0]; });
}

TickingText::Pieces TickingText::split(QStringView text)
{
    Pieces pieces;
    // For example, "12:05 left" splits into "12:05" (ticking) and " left".
    for (qsizetype i = 0; i < text.size();) {
        const bool digits = isTicking(text[i]);
        qsizetype end = i + 1;
        while (end < text.size() && isTicking(text[end]) == digits) ++end;
        pieces.append(Piece{text.mid(i, end - i), digits});
        i = end;
    }
    return pieces;
}

const TickingText::LaidOut& TickingText::laidOut(QStringView piece)
{
    const size_t key = qHash(piece);
    // The key is only a hash, so the text is compared too. On a collision, `insert` replaces the
    // older piece.
    if (const auto it = pieces_.constFind(key); it != pieces_.constEnd() && it->text == piece) return *it;
    // Only the parts between the digits are kept: a few per caption, whatever the time.
    if (pieces_.size() > 256) pieces_.clear();
    LaidOut laid;
    laid.text = piece.toString();
    laid.runs = shapeLine(laid.text, font_, &laid.advance);
    return *pieces_.insert(key, laid);
}

qreal TickingText::digitsWidth(QStringView piece) const
{
    qreal w = 0;
    for (QChar c : piece) w += advance_[slot(c)];
    return w;
}

qreal TickingText::width(const QString& text)
{
    ensureFont();
    if (!glyphsUsable_) return QFontMetricsF(font_).horizontalAdvance(text);
    qreal w = 0;
    for (const Piece& p : split(text)) w += p.digits ? digitsWidth(p.text) : laidOut(p.text).advance;
    return w;
}

bool TickingText::sameWidth(const QString& a, const QString& b)
{
    ensureFont();
    // For example, "1:05" and "1:09" pass; "1:05" and "10:5" fail, because a colon meets a digit.
    if (!glyphsUsable_ || !digitsEven_ || a.size() != b.size()) return false;
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(digit(a[i]) && digit(b[i]))) return false;
    return true;
}

qreal TickingText::lineHeight()
{
    ensureFont();
    return height_;
}

void TickingText::draw(QPainter& painter, QPointF topLeft, const QString& text, qreal fromX, qreal toX)
{
    ensureFont();
    if (!glyphsUsable_) {
        painter.save();
        painter.setFont(font_);
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(font_).ascent()), text);
        painter.restore();
        return;
    }
    // A glyph's ink may reach a little past its advance on either side.
    const qreal reach = height_ / 2;
    // A span is drawn when it lies within `reach` of the range from `fromX` to `toX` on either
    // side.
    const auto near = [&](qreal left, qreal right) { return right + reach >= fromX && left - reach <= toX; };
    qreal x = topLeft.x();
    for (const Piece& p : split(text)) {
        if (!p.digits) {
            const LaidOut& laid = laidOut(p.text);
            if (near(x, x + laid.advance))
                for (const QGlyphRun& run : laid.runs) painter.drawGlyphRun(QPointF(x, topLeft.y()), run);
            x += laid.advance;
            continue;
        }
        QVarLengthArray<quint32, 16> glyphs;
        QVarLengthArray<QPointF, 16> positions;
        qreal at = 0;
        for (QChar c : p.text) {
            const qreal advance = advance_[slot(c)];
            if (near(x + at, x + at + advance)) {
                glyphs.append(glyph_[slot(c)]);
                // Positions are relative to the run's start x, and `baseline_` is measured from
                // the top of the line, because the run is drawn at `topLeft.y`.
                positions.append(QPointF(at, baseline_));
            }
            at += advance;
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw_);
            run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
            painter.drawGlyphRun(QPointF(x, topLeft.y()), run);
        }
        // The pen moves past skipped glyphs as well, so the pieces after them keep their places.
        x += at;
    }
}

}  // namespace platform
