#pragma once
// Text drawn again every second with only its digits changed: a running timer's tab caption,
// the clock on the status bar. Shaping a caption afresh costs tens of microseconds; with 50
// timers running that is most of what the program does while it waits. Here every run of
// characters other than digits and colons is laid out once and kept, and the runs of digits and
// colons are put together from the font's glyphs, which needs no shaping at all.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

class QPainter;

namespace platform {

class TickingText {
public:
    // The font to draw in, given by the owner at its creation and at each change of its font;
    // a new font lays everything out again.
    void setFont(const QFont& font);

    // The advance of text in the font, as far as the pen moves when it is drawn.
    qreal width(const QString& text);
    // Whether a and b are as wide for certain without measuring either: they differ only in
    // digits, and every digit of the font is as wide as the others (as is usual).
    bool sameWidth(const QString& a, const QString& b);
    // Draws text with the top of its line at topLeft, in the painter's pen colour. Only the glyphs
    // near the span from fromX to toX are drawn: a paint clipped to a few changed digits need not
    // send the others to the paint engine only to have them clipped away.
    void draw(QPainter& painter, QPointF topLeft, const QString& text, qreal fromX = -1e9, qreal toX = 1e9);
    // The height of a line of the font.
    qreal lineHeight();

private:
    struct Piece {
        QStringView text;
        bool digits = false;
    };
    using Pieces = QVarLengthArray<Piece, 8>;
    // A piece laid out on its own: its glyphs with their places from the top-left of its line,
    // and how far the pen moves over it (trailing blanks included).
    struct LaidOut {
        QString text;
        QList<QGlyphRun> runs;
        qreal advance = 0;
    };
    void ensureFont();
    static Pieces split(QStringView text);
    const LaidOut& laidOut(QStringView piece);
    qreal digitsWidth(QStringView piece) const;

    QFont font_;
    bool ready_ = false;
    bool glyphsUsable_ = false;  // the font has a glyph for every digit and the colon
    bool digitsEven_ = false;    // and every digit advances the pen as far
    QRawFont raw_;
    quint32 glyph_[11] = {};  // '0'..'9', ':'
    qreal advance_[11] = {};
    qreal baseline_ = 0;  // of the digits, from the top of the line
    qreal height_ = 0;
    // By the hash of their text, so that looking a piece up makes no copy of it.
    QHash<size_t, LaidOut> pieces_;
};

}  // namespace platform
