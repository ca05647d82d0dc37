#pragma once
// The style of every window: the one the desktop chose, with the arrow that the menu bar shows
// when its menus do not fit drawn by the program. The style would read it from an image file, and
// reading any image file loads every image format the toolkit knows to probe it; that is a third
// of a megabyte held all day for an arrow that most users never see.
#include <QProxyStyle>

namespace platform {

class DesktopStyle : public QProxyStyle {
public:
    // Over the style of that name (QStyleFactory's names); an unknown name gives the desktop's.
    explicit DesktopStyle(const QString& styleName);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes DesktopStyle, over the style the toolkit chose (the desktop's or -style), the
// application's. Before the first window is made.
void useDesktopStyle();
// The name of the style under it, for a DesktopStyle of one widget's own (before
// useDesktopStyle, the application's style's).
QString desktopStyleName();

}  // namespace platform
