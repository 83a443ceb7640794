// An editor window on fake ports with no diagram open, for tests that start from nothing.
#pragma once

#include <QTemporaryDir>

#include "apps/velmarik/mainwindow.h"
#include "support/fakes.h"

namespace velmarik::testing {

struct EmptyEditor {
    QTemporaryDir dir;
    FakeMessageBox messages;
    FakeFileDialog files;
    MainWindow window{EditorPorts{&messages, &files, nullptr, nullptr, dir.filePath("settings.ini")}};
};

}  // namespace velmarik::testing
