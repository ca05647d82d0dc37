#include "platform/qt/controls/MenuItem.h"

namespace platform {

// The caption "-" makes a separator. It keeps no text: the style would draw it at the
// separator's left end.
MenuItem::MenuItem(const QString& caption, QObject* parent)
    : QAction(caption == QLatin1String("-") ? QString() : caption, parent)
{
    if (caption == QLatin1String("-")) setSeparator(true);
}

}  // namespace platform
