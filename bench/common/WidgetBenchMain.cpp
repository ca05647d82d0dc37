// The entry point of the benchmarks that make windows: the program's own application object,
// offscreen unless a platform is chosen, then the benchmarks asked for on the command line.
#include <benchmark/benchmark.h>

#include "platform/qt/desktop/Application.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
