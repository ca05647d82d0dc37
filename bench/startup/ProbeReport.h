#pragma once
// The start-up probes tell the benchmark when their window was first painted: one byte on the
// pipe named by "--report-fd N". With "--stay" they keep running afterwards (the benchmark
// reads their resident size and ends them); otherwise they end at once, without cleaning up.
#include <unistd.h>

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace probe {

struct Options {
    int reportFd = -1;
    bool stay = false;
};

inline Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report-fd") == 0 && i + 1 < argc) o.reportFd = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--stay") == 0) o.stay = true;
    }
    return o;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(Options o) : options_(o) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            if (options_.reportFd >= 0) {
                const char byte = 1;
                [[maybe_unused]] const auto n = ::write(options_.reportFd, &byte, 1);
            }
            if (!options_.stay) ::_exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Options options_;
    bool reported_ = false;
};

inline void watch(QWidget& window, Options o) { window.installEventFilter(new FirstPaint(o)); }

}  // namespace probe
