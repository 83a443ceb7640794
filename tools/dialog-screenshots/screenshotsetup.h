// The start every screenshot program shares: the offscreen platform unless another one is asked
// for, the two arguments (an input and the output folder), a font that shows Japanese and the
// output folder made.
#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <cstdio>

#include "apps/velmarik/japanesefont.h"

namespace velmarik::screenshots {

// Before the QApplication is made.
inline void PreferOffscreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Checks that there are two arguments (printing "usage: <usage>" when not), sets the Japanese font
// and makes the output folder argv[2]. Returns the exit status to stop with (2 for the usage, 1
// for a folder that cannot be made), or 0 to go on.
inline int Prepare(QApplication& app, int argc, char** argv, const char* usage) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    if (!UseJapaneseFont(app)) std::fprintf(stderr, "warning: no Japanese font is installed\n");
    if (!QDir().mkpath(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "error: cannot create %s\n", argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace velmarik::screenshots
