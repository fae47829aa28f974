#pragma once
// main() of the benchmarks that draw: an offscreen QGuiApplication with the program's fonts, at
// the device pixel ratio the environment gives Qt (QT_SCALE_FACTOR=2, for example).
#include "app/ScaleRounding.h"
#include "bench/BenchmarkMain.h"
#include "platform/qt/Fonts.h"
#include <QGuiApplication>
#include <QScreen>
#include <string>

inline int runGuiBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vandrel::chooseScaleRounding();
    QGuiApplication app(argc, argv);
    vandrel::loadWineFonts();
    benchmark::AddCustomContext(
        "device pixel ratio", std::to_string(QGuiApplication::primaryScreen()->devicePixelRatio()));
    return runBenchmarks(argc, argv);
}
