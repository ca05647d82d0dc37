#pragma once
// The main window in a private program folder, with message boxes answered by the seam.
#include <QStringList>
#include <ostream>

#include "mainwindow/MainWindowFixture.h"
#include "platform/qt/controls/MessageBox.h"
#include "timer/TimerL.h"

// Failures read as text, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace timer {
inline void PrintTo(const TTimerRec& r, std::ostream* os) { *os << EncodeTimerLine(r); }
}  // namespace timer

class MainWindowFiles : public MainWindowTest {
protected:
    platform::BoxSeam boxes;

    // Ends the window (which writes its settings) and starts the next one in the same folder.
    void restart()
    {
        window.reset();
        window = std::make_unique<TF_Timer>();
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto& b : seam.shown()) texts << b.text;
        return texts;
    }

    platform::BoxSeam& seam = boxes;
};
