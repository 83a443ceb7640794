// Imports trains of one direction from a timetable laid out in CSV columns, one train per column,
// writing a log of what it recognised. Lines 1-4 give kinds, numbers, names and name numbers;
// every later line is the times of all trains at one station.
#pragma once

#include <string>
#include <vector>

#include "utilkit/ports/messagebox.h"

namespace velmarik {

class ChartCoreInterface;

class CsvTrainImport {
public:
    // messages answers the question asked when a train number already exists in the diagram.
    CsvTrainImport(ChartCoreInterface& core, bool bIsDown, IMessageBox& messages);

    // Reads the CP932 file and imports it. A missing file does nothing; an unreadable one logs
    // the reason. True when the trains were added to the diagram.
    bool ExecuteCSVImport(const std::string& strCSVPath);
    // The same on lines already read (UTF-8).
    bool ExecuteCSVImport(const std::vector<std::string>& lines);

    const std::vector<std::string>& GetLog() const { return log_; }
    // The numbers read from line 2, also when a later step stopped the import.
    const std::vector<std::string>& GetAddedTrainIDs() const { return addedtrnids_; }

private:
    ChartCoreInterface& core_;
    bool bIsDown_;
    IMessageBox& messages_;
    std::vector<std::string> log_;
    std::vector<std::string> addedtrnids_;
};

// Splits a CSV line at every comma; no quoting.
std::vector<std::string> SplitCsvFields(const std::string& line);

}  // namespace velmarik
