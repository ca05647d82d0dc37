/*
 * A QAction built from a caption and a parent, nothing more.
 */
#include "platform/qt/MenuItem.h"

namespace platform {

MenuItem::MenuItem(const QString& caption, QObject* parent) : QAction(caption, parent) {}

}  // namespace platform
