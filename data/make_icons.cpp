// Writes the installed icon files from the drawing the program itself shows:
//     plovenix_make_icons <hicolor folder> <icon name>
// gives <hicolor>/<n>x<n>/apps/<name>.png for the usual sizes and
// <hicolor>/scalable/apps/<name>.svg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "platform/qt/desktop/AppIcon.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <hicolor folder> <icon name>\n", argv[0]);
        return 2;
    }
    // Drawing needs no display; the offscreen platform keeps a build machine without one happy.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !platform::appIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString dir = root + QStringLiteral("/scalable/apps");
    QFile svg(dir + QLatin1Char('/') + name + QStringLiteral(".svg"));
    // Drawn at the largest size, where every shape has its full proportions.
    const QByteArray text = platform::appIconSvg(256).toUtf8();
    if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
