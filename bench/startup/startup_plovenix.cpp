// The program itself, started the way main() starts it, reporting its first shown main window.
#include <cstring>
#include <vector>

#include "ProbeReport.h"
#include "mainwindow/ProgramEntry.h"
#include "mainwindow/Timer.h"

int main(int argc, char** argv)
{
    const probe::Options options = probe::parse(argc, argv);
    // The probe's own options are not the program's: it would refuse them as bad arguments.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report-fd") == 0 && i + 1 < argc) {
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--stay") == 0) continue;
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    plovenix::EntryHooks hooks;
    hooks.beforeShow = [options](TF_Timer& window) { probe::watch(window, options); };
    return plovenix::RunPlovenix(count, args.data(), hooks);
}
