// "駅情報": the stations of every line in an eight-column grid, on the facade's copy of the line
// list (StationGridEditor holds the rules). Messages and file choices go through the ports.
#pragma once

#include <QDialog>
#include <vector>

#include "chartcore/facade/stationgrideditor.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace velmarik {

class IFileDialog;
class IMessageBox;

class FormStations : public QDialog {
    Q_OBJECT

public:
    FormStations(LineList& lines, IMessageBox& messages, IFileDialog& files, QWidget* parent = nullptr);

    // The edited lines: their number and the line at an index (nullptr outside).
    int ResultCount() const;
    LineInfo* GetLineInfo(int index) const;
    const StationGridEditor& Editor() const { return editor_; }

private:
    void UpdateGridView();
    void UpdateButtons();
    void OnCellChanged(QTableWidgetItem* item);
    void OnCellClicked(int row, int column);
    // The distinct rows of the selected cells.
    std::vector<int> SelectedRows() const;
    std::optional<int> CurrentRow() const;
    void OnAdd();
    void OnDelete();
    void OnSort();
    void OnAllMod();
    void OnCSVImport();
    void OnStationDrawing();
    void OnOK();
    void ShowCellError(const std::string& text);

    LineList& lines_;
    StationGridEditor editor_;
    IMessageBox& messages_;
    IFileDialog& files_;
    QComboBox* lineCombo_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* drawingButton_ = nullptr;
};

}  // namespace velmarik
