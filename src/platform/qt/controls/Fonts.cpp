#include "platform/qt/controls/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

// Whether the face is installed, asked by its English name. In a Japanese locale the database lists
// the IPA faces by their Japanese names ("IPA Pゴシック"), and knows the English ones only once it
// has been filled: before that, hasFamily() answers false for an installed face.
bool installed(const QString& family)
{
    static const bool filled = !QFontDatabase::families().isEmpty();
    return filled && QFontDatabase::hasFamily(family);
}

// Looked up once: the font database is slow to query and does not change while we run.
const QString& familyFor(FontFace face)
{
    static const QString proportional = [] {
        return installed(QStringLiteral("IPAPGothic"))
                   ? QStringLiteral("IPAPGothic")
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    static const QString fixed = [] {
        return installed(QStringLiteral("IPAGothic"))
                   ? QStringLiteral("IPAGothic")
                   : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return face == FontFace::Fixed ? fixed : proportional;
}

}  // namespace

QFont uiFont(FontFace face, int pixelSize, bool bold)
{
    QFont f(familyFor(face));
    f.setStyleHint(face == FontFace::Fixed ? QFont::Monospace : QFont::SansSerif);
    f.setFixedPitch(face == FontFace::Fixed);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void useProportionalFaceForApplication()
{
    QFont f = QGuiApplication::font();
    f.setFamilies({familyFor(FontFace::Proportional)});
    QGuiApplication::setFont(f);
}

QFont fittingFont(const QFont& font, const QString& text, QSize box)
{
    QFont f = font;
    if (text.isEmpty() || f.pixelSize() <= 0) return f;
    for (int px = f.pixelSize(); px > 8; --px) {
        f.setPixelSize(px);
        const QRect need = QFontMetrics(f).boundingRect(QRect(QPoint(0, 0), box), Qt::AlignCenter, text);
        if (need.width() <= box.width() && need.height() <= box.height()) return f;
    }
    f.setPixelSize(8);
    return f;
}

QString resolvedFamily(FontFace face) { return familyFor(face); }

namespace colors {

QColor buttonFace()
{
    if (qGuiApp == nullptr) return QColor(240, 240, 240);
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor windowText()
{
    if (qGuiApp == nullptr) return Black;
    return QGuiApplication::palette().color(QPalette::WindowText);
}

}  // namespace colors

}  // namespace platform
