// "CSVインポート": imports the trains of a CSV file into one direction as the dialog opens and
// shows the log of what was recognised. The import is CsvTrainImport's.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace velmarik {

class ChartCoreInterface;

class FormCSVTrainImport : public QDialog {
    Q_OBJECT

public:
    // Runs the import at once; its question about numbers already in the diagram goes to the
    // facade's message box.
    FormCSVTrainImport(ChartCoreInterface& dgInfoIntfc, const std::string& strCSVPath, bool bIsDown,
                       QWidget* parent = nullptr);

    const std::vector<std::string>& GetAddedTrainIDs() const { return addedtrnids_; }
    // Whether the trains were added to the diagram.
    bool IsImported() const { return imported_; }

    // The trains are in the diagram already, however the dialog is closed: the close box and
    // Escape close it as "閉じる" does, with the OK result.
    void reject() override { accept(); }

private:
    QListWidget* listBox1_ = nullptr;
    std::vector<std::string> addedtrnids_;
    bool imported_ = false;
};

}  // namespace velmarik
