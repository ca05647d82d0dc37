// Plovenix, a desktop multi-timer.
#include "mainwindow/ProgramEntry.h"

int main(int argc, char** argv) { return plovenix::RunPlovenix(argc, argv); }
