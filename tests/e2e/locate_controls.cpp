// Prints where named controls of a freshly made main window sit: one line "name x y" per name,
// the control's centre relative to the window's top-left corner. The end-to-end scripts run it
// on their own X server, so the layout (fonts, menu height) is the one the program gets there.
//
//     locate_controls <scratch folder> SpeedButton10 SpB_Stop ...
#include <QTextStream>
#include <QWidget>
#include <cstdio>

#include "files/FileNameEx.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Application.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <scratch folder> <control name>...\n", argv[0]);
        return 2;
    }
    platform::Application app(argc, argv);
    // The window reads and writes its settings file; keep it out of the build folder.
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/') folder += '/';
    files::TFileNameEx::OverrideProgramFolder(folder);
    int code = 0;
    {
        TF_Timer window;
        QTextStream out(stdout);
        for (int i = 2; i < argc; ++i) {
            const QString name = QString::fromLocal8Bit(argv[i]);
            auto* control = window.findChild<QWidget*>(name);
            if (control == nullptr) {
                std::fprintf(stderr, "no control named %s\n", argv[i]);
                code = 1;
                continue;
            }
            const QPoint centre = control->mapTo(&window, control->rect().center());
            out << name << ' ' << centre.x() << ' ' << centre.y() << '\n';
        }
    }
    return code;
}
