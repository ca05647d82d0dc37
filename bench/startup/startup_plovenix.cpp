// The program itself, started the way main() starts it, reporting its first shown main window.
#include "ProbeReport.h"
#include "mainwindow/ProgramEntry.h"
#include "mainwindow/Timer.h"

int main(int argc, char** argv)
{
    const probe::Options options = probe::parse(argc, argv);
    plovenix::EntryHooks hooks;
    hooks.afterShow = [options](TF_Timer& window) { probe::watch(window, options); };
    return plovenix::RunPlovenix(argc, argv, hooks);
}
