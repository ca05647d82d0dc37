#pragma once
// How every text and line of the windows gets a colour that reads on what lies behind it.
//
// A control asks for a colour (the caption colours of the layout, or the desktop's text
// colour) and paints with readableOn(wanted, background, ratio): a colour that already stands
// out from its background by the ratio is used as it is, so the designed colours stay exactly
// as they are on a light desktop. Otherwise the colour keeps its hue and saturation and only
// its lightness moves, darker on a light background and lighter on a dark one, just as far as
// the ratio needs; where no lightness of that hue is enough, black or white, whichever stands
// out more. Black, white and greys (the desktop's text colour, a black caption) have no hue to
// keep and become black or white, whichever stands out more. The ratio is the contrast ratio of web
// accessibility: 4.5:1 for text, 3:1 for bold or large text and for lines and marks that are not text.
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace platform::colors {

// Relative luminance, 0 (black) to 1 (white).
double luminance(const QColor& c);
// From 1 (the same luminance) to 21 (black on white); the same either way round.
double contrast(const QColor& a, const QColor& b);

inline constexpr double TextContrast = 4.5;
inline constexpr double LargeTextContrast = 3.0;
inline constexpr double MarkContrast = 3.0;

// A desktop palette set for reading: a dark face (its text lighter than the face), or a face of
// pure black or white under text that stands out from it by 15:1 or more (a high-contrast theme).
// There every caption reads at 4.5:1, bold or large ones too, and a button held down gets a solid
// face instead of the dithered one, which such a face turns into a fine checkerboard.
bool readingPalette(const QPalette& palette);

// 3:1 for bold text and text of 18 pixels or more, 4.5:1 for other text; 4.5:1 for all text
// under a reading palette of the application.
double neededContrast(const QFont& font);

// The solid face of a button held down on a dark face: darker than the face (a black face a little
// lighter, towards the text), so that the state still shows.
QColor heldFace(const QPalette& palette);
// Whether a button held down gets heldFace instead of the dithered face: under a reading palette
// whose face is dark. (On a white face the dither's light shade is the face itself and shows nothing.)
bool solidHeldFace(const QPalette& palette);

// wanted, or the nearest colour of its hue that stands out from background by ratio (see above;
// a changed colour aims 8 % above the ratio, for the lighter edges of glyphs).
QColor readableOn(const QColor& wanted, const QColor& background, double ratio);
// For lines: wanted, or the nearest lightness of it (greys too) that stands out from background by
// the ratio for marks, so a black frame line becomes a grey one between a dark face and a white box.
QColor readableMark(const QColor& wanted, const QColor& background);
// wanted, or the nearest colour of its hue that stands out by ratio from both backgrounds (a
// dithered face, a tab drawn in two shades); black or white where none does.
QColor readableOnBoth(const QColor& wanted, const QColor& first, const QColor& second, double ratio);
// The same for a text in font.
inline QColor readableText(const QColor& wanted, const QColor& background, const QFont& font)
{
    return readableOn(wanted, background, neededContrast(font));
}

// The colour drawn behind a widget that paints no background of its own: the colour of the
// nearest panel or box it lies on, else the window's face.
QColor backgroundOf(const QWidget* w);

// Gives an edit box or list a fixed colour behind its text (a pale green memo, a white list),
// and a text colour that reads on it, from the desktop's text colour; the text of a selected
// line is made to read on the desktop's selection colour.
void setFixedBase(QWidget* w, const QColor& base);

}  // namespace platform::colors
