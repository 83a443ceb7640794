// One direction's timetable as a Qt table model over the facade. Cells are computed when the view
// asks for them, so filling a grid of thousands of trains costs only the visible cells.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editorcore/timetablegridlayout.h"

namespace velmarik {

class ChartCoreInterface;

class TimetableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TimetableGridModel(ChartCoreInterface& core, bool bIsDown, QObject* parent = nullptr);

    bool IsDown() const { return bIsDown_; }
    const TimetableGridLayout& Layout() const { return layout_; }

    // Rebuilds the rows and resets the view (after opening or creating a diagram, after station
    // or line changes, and when trains were added or removed).
    void Rebuild();
    // Tells the view that these trains' columns changed.
    void RefreshTrains(const std::vector<int>& indexes);
    // Tells the view that every cell may have changed (settings, many trains).
    void RefreshAll();

    // The text typed into a cell, shown by the cell while the editor hands it to the facade.
    const std::optional<std::string>& PendingText() const { return pendingText_; }
    void ClearPendingText();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display and edit roles: the label texts, a train cell's text, or no value (an invalid
    // QVariant) where the train has no entry. Foreground: the train kind's colour.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal: the train number and, below it, the kind name. Vertical: none.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A train cell takes the typed text as pending text and emits timeTyped; it never changes the
    // model itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void timeTyped(int row, int column);

private:
    bool IsPendingCell(int row, int column) const {
        return pendingText_ && row == pendingRow_ && column == pendingColumn_;
    }
    void EmitCellChanged(int row, int column);
    void BuildRows();

    ChartCoreInterface& core_;
    bool bIsDown_;
    TimetableGridLayout layout_;
    std::optional<std::string> pendingText_;
    int pendingRow_ = -1;
    int pendingColumn_ = -1;
    // The label texts of every row, converted once per rebuild.
    std::vector<std::array<QString, TimetableGridLayout::kLabelColumnCount>> labels_;
    // The number of trains at the last Rebuild: the view learns of a changed count only through the
    // reset, so the model keeps answering with the count it announced.
    int trainCount_ = 0;
};

}  // namespace velmarik
