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

    // Reads the CP932 file and imports it. A missing, unreadable or UTF-8 file logs the reason
    // and changes nothing. True when the trains were added to the diagram.
    bool ExecuteCSVImport(const std::string& strCSVPath);
    // The same on lines already read (UTF-8).
    bool ExecuteCSVImport(const std::vector<std::string>& lines);

    const std::vector<std::string>& GetLog() const { return log_; }
    // The numbers read from line 2, also when a later step stopped the import.
    const std::vector<std::string>& GetAddedTrainIDs() const { return addedtrnids_; }

    // Why the last run stopped (one of its log lines), and where: the 1-based line and column of
    // the CSV file, 0 when the reason concerns no single line or column. Empty after a success.
    const std::string& GetStopReason() const { return stopReason_; }
    int GetStopLine() const { return stopLine_; }
    int GetStopColumn() const { return stopColumn_; }

private:
    // Logs the reason and where the import stopped; returns false for the caller to return.
    bool Stop(const std::string& reason, int line, int column = 0);

    ChartCoreInterface& core_;
    bool bIsDown_;
    IMessageBox& messages_;
    std::vector<std::string> log_;
    std::vector<std::string> addedtrnids_;
    std::string stopReason_;
    int stopLine_ = 0;
    int stopColumn_ = 0;
};

// Splits a CSV line at every comma; no quoting.
std::vector<std::string> SplitCsvFields(const std::string& line);

// The number of columns that hold trains: the fields of line 1 from column 3 on, without the
// trailing columns that are empty on every line (the trailing comma spreadsheets write).
std::size_t CountTrainColumns(const std::vector<std::vector<std::string>>& lines);

}  // namespace velmarik
