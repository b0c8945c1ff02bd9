#pragma once

#include "BaselineRatio.h"

#include <QApplication>
#include <QTemporaryDir>

// The main of a benchmark that builds screens: an offscreen application (unless a
// platform is chosen) with settings of its own, so the user's are never touched.
#define TAVRI_SCREEN_BENCHMARK_MAIN()                                                                             \
    int main(int argc, char **argv)                                                                               \
    {                                                                                                             \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                       \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                              \
        QTemporaryDir config;                                                                                     \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                                  \
        QApplication app(argc, argv);                                                                             \
        return runBenchmarks(argc, argv);                                                                         \
    }
