/*
 * Tries the window's own open path and, on failure, gives the status bar and the caller one
 * reason, a general text when the engine's error is empty.
 */
#include "apps/velmarik/startup.h"

#include <QStatusBar>

#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {

std::optional<std::string> OpenFromCommandLine(MainWindow& window, const QString& file) {
    if (window.OpenFile(file)) return std::nullopt;
    std::string reason = window.Core().LastDocumentError().Describe();
    if (reason.empty()) reason = file.toStdString() + ": the file was not opened";
    window.statusBar()->showMessage(QString::fromStdString(reason));
    return reason;
}

}  // namespace velmarik
