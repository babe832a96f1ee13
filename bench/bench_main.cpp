// Shared main of the benchmark programs: an offscreen Qt application at 96 pixels per inch.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/Services.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vevav::Screen::SetPixelsPerInch(96);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
