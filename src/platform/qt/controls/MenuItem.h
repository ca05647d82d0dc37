#pragma once
// A menu entry with a Tag: an integer the program keeps on the entry (an interval, a setting).
// The caption "-" makes a separator.
#include <QAction>

namespace platform {

class MenuItem : public QAction {
    Q_OBJECT
public:
    explicit MenuItem(const QString& caption, QObject* parent);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    int tag_ = 0;
};

}  // namespace platform
