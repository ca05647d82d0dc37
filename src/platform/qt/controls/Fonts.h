#pragma once
// The two typefaces and the named colours of the windows.
//
// The windows were laid out for "ＭＳ Ｐゴシック" (proportional) and "ＭＳ ゴシック" (fixed
// pitch); IPAPGothic and IPAGothic have the same metrics class and stand in for them, and
// without them the desktop's sans-serif and monospace faces are used. Sizes are in pixels
// (the em height), as the layout was measured in pixels.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

namespace platform {

enum class FontFace {
    Proportional,  // "ＭＳ Ｐゴシック": captions, labels, the window font
    Fixed,         // "ＭＳ ゴシック": digits, lists that line up in columns
};

QFont uiFont(FontFace face, int pixelSize, bool bold = false);
inline QFont proportionalFont(int pixelSize, bool bold = false)
{
    return uiFont(FontFace::Proportional, pixelSize, bold);
}
inline QFont fixedFont(int pixelSize, bool bold = false) { return uiFont(FontFace::Fixed, pixelSize, bold); }

// The font itself when text (lines split at '\n') fits in box; otherwise the same face a pixel
// size smaller, as far as needed (not below 8 pixels), so no caption is cut at a control's edge.
QFont fittingFont(const QFont& font, const QString& text, QSize box);

// Makes the proportional face the application's, at the desktop's size. Every text not given a font
// of its own (boxes, the other windows) is then in the face the windows use, and no other face is
// loaded: an edit box lays out its empty text in the application's font before it takes its own.
void useProportionalFaceForApplication();

// The family actually used for face after fallback (for diagnostics and tests).
QString resolvedFamily(FontFace face);

// Colours given as RGB, with the classic names the layout uses.
namespace colors {
inline QColor rgb(int r, int g, int b) { return QColor(r, g, b); }
inline const QColor Black{0, 0, 0};
inline const QColor Maroon{128, 0, 0};
inline const QColor Green{0, 128, 0};
inline const QColor Olive{128, 128, 0};
inline const QColor Navy{0, 0, 128};
inline const QColor Purple{128, 0, 128};
inline const QColor Teal{0, 128, 128};
inline const QColor Gray{128, 128, 128};
inline const QColor Silver{192, 192, 192};
inline const QColor Red{255, 0, 0};
inline const QColor Lime{0, 255, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Blue{0, 0, 255};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor Aqua{0, 255, 255};
inline const QColor White{255, 255, 255};
inline const QColor PaleYellow{255, 255, 225};
inline const QColor PaleGreen{240, 255, 217};
inline const QColor SkyBlue{166, 202, 240};

// The face colour of buttons and the colour of window text in the desktop's scheme.
QColor buttonFace();
QColor windowText();
}  // namespace colors

}  // namespace platform
