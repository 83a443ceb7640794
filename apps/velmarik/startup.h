// The editor's start from the command line.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace velmarik {

class MainWindow;

// Opens the diagram named on the command line. When it cannot be read the editor stays empty, the
// status bar says why, and the reason is returned for the terminal; nullopt when it opened.
std::optional<std::string> OpenFromCommandLine(MainWindow& window, const QString& file);

}  // namespace velmarik
