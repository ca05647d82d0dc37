#include "platform/qt/controls/DesktopStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPalette>

#include <algorithm>

namespace platform {

namespace {

QString& baseStyleName()
{
    static QString name;
    return name;
}

// Two chevrons, pointing right (the menus that did not fit are to the right) or down, in the
// colour of button text: readable on every palette, high contrast included.
class ChevronIcon : public QIconEngine {
public:
    explicit ChevronIcon(Qt::Orientation orientation) : orientation_(orientation) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        const int side = std::min(rect.width(), rect.height());
        if (side < 6) return;
        // On whole pixels, so that the small sizes stay sharp: each chevron h high and h / 2 wide,
        // the second one gap to the right of the first (turned a quarter for the vertical arrow).
        const int h = std::max(4, side / 4 * 2);
        const int w = h / 2;
        const int gap = std::max(2, w);
        const int pen = std::max(1, side / 12);
        const QPoint origin = rect.center() - QPoint((w + gap) / 2, h / 2);
        const auto at = [&](int along, int across) {
            return orientation_ == Qt::Horizontal ? origin + QPoint(along, across) : origin + QPoint(across, along);
        };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(QApplication::palette().color(group, QPalette::ButtonText), pen, Qt::SolidLine,
                             Qt::SquareCap, Qt::MiterJoin));
        for (const int x : {0, gap}) {
            const QPoint stroke[] = {at(x, 0), at(x + w, w), at(x, h)};
            painter->drawPolyline(stroke, 3);
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new ChevronIcon(orientation_); }
    QString key() const override { return QStringLiteral("PlovenixChevron"); }

private:
    Qt::Orientation orientation_;
};

}  // namespace

DesktopStyle::DesktopStyle(const QString& styleName) : QProxyStyle(styleName) {}

QIcon DesktopStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton) return QIcon(new ChevronIcon(Qt::Horizontal));
    if (icon == SP_ToolBarVerticalExtensionButton) return QIcon(new ChevronIcon(Qt::Vertical));
    return QProxyStyle::standardIcon(icon, option, widget);
}

void useDesktopStyle()
{
    baseStyleName() = QApplication::style()->name();
    QApplication::setStyle(new DesktopStyle(baseStyleName()));
}

QString desktopStyleName()
{
    return baseStyleName().isEmpty() ? QApplication::style()->name() : baseStyleName();
}

}  // namespace platform
