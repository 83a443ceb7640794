/*
 * Answers a table view from the facade's live trains: columns below kOffset show label texts
 * cached by BuildRows, later columns ask the layout for a train's text when the view reads them.
 * Row and train counts are held from the last rebuild, so RefreshTrains and RefreshAll only
 * announce new contents and a changed count needs Rebuild. Typed text never reaches a train here:
 * setData keeps it as pending text and emits timeTyped, and the cell shows it until
 * ClearPendingText or Rebuild drops it.
 */
#include "apps/velmarik/timetablegridmodel.h"

#include <QColor>

#include <algorithm>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {
constexpr int kOffset = TimetableGridLayout::kTrainColumnOffset;
// The row-label columns stand apart from the train cells by a light grey.
const QColor kLabelBackground(240, 240, 240);
}  // namespace

TimetableGridModel::TimetableGridModel(ChartCoreInterface& core, bool bIsDown, QObject* parent)
    : QAbstractTableModel(parent), core_(core), bIsDown_(bIsDown) {
    BuildRows();
}

void TimetableGridModel::BuildRows() {
    // The layout comes first, because the label cache takes its size from the layout's row count.
    layout_.Build(core_, bIsDown_);
    trainCount_ = core_.GetTrainInfo().GetTrainCount(bIsDown_);
    labels_.assign(static_cast<std::size_t>(layout_.RowCount()), {});
    for (int row = 0; row < layout_.RowCount(); ++row) {
        for (int column = 0; column < kOffset; ++column)
            labels_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                qt::ToQString(layout_.LabelText(row, column));
    }
}

void TimetableGridModel::Rebuild() {
    beginResetModel();
    // Pending text goes without a cell signal: its row and column may mean another cell after the
    // rebuild, and the reset makes the view read everything again.
    pendingText_.reset();
    pendingRow_ = -1;
    pendingColumn_ = -1;
    BuildRows();
    endResetModel();
}

void TimetableGridModel::RefreshTrains(const std::vector<int>& indexes) {
    // The smaller of the announced and the live count is the bound: a train added since the last
    // rebuild has no column in the view yet.
    const int count = std::min(trainCount_, core_.GetTrainInfo().GetTrainCount(bIsDown_));
    std::vector<int> sorted;
    sorted.reserve(indexes.size());
    for (int i : indexes) {
        if (i >= 0 && i < count) sorted.push_back(i);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const int rows = rowCount();
    // Each pass announces one run of neighbouring columns. With 2, 3, 4, 7 the first pass covers
    // kOffset + 2 to kOffset + 4 and the second kOffset + 7 alone. The run test looks for a step
    // of exactly 1, so it relies on the list being sorted and free of duplicates.
    for (std::size_t k = 0; k < sorted.size();) {
        std::size_t end = k;
        while (end + 1 < sorted.size() && sorted[end + 1] == sorted[end] + 1) ++end;
        const int first = kOffset + sorted[k];
        const int last = kOffset + sorted[end];
        if (rows > 0) emit dataChanged(index(0, first), index(rows - 1, last));
        emit headerDataChanged(Qt::Horizontal, first, last);
        k = end + 1;
    }
}

void TimetableGridModel::RefreshAll() {
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows > 0 && columns > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    if (columns > 0) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

void TimetableGridModel::ClearPendingText() {
    if (!pendingText_) return;
    // The position is copied and the state cleared before the signal, so a view that reads the
    // cell in response gets the train's own text.
    const int row = pendingRow_;
    const int column = pendingColumn_;
    pendingText_.reset();
    pendingRow_ = -1;
    pendingColumn_ = -1;
    EmitCellChanged(row, column);
}

void TimetableGridModel::EmitCellChanged(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

int TimetableGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : layout_.RowCount();
}

int TimetableGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kOffset + trainCount_;
}

QVariant TimetableGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const int row = index.row();
    const int column = index.column();
    if (row < 0 || row >= layout_.RowCount()) return QVariant();

    if (column < kOffset) {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return labels_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            case Qt::BackgroundRole: return kLabelBackground;
            default: return QVariant();
        }
    }

    const TrainItem* train = core_.GetTrainInfo().GetTrain(bIsDown_, column - kOffset);
    // The announced column count can be older than the train list, so a column without a train
    // reads as empty.
    if (!train) return QVariant();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (IsPendingCell(row, column)) return qt::ToQString(*pendingText_);
            const std::optional<std::string> text = layout_.CellText(*train, row, core_.TSetting());
            if (!text) return QVariant();
            return qt::ToQString(*text);
        }
        case Qt::ForegroundRole: {
            const Color c = core_.dgSetting().GetTrainColor(train->Type());
            return QColor(c.r, c.g, c.b, c.a);
        }
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        default: return QVariant();
    }
}

QVariant TimetableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
        case 0: return QStringLiteral("線区");
        case 1: return QStringLiteral("駅名");
        case 2: return QString(QLatin1String(""));
        default: break;
    }
    const TrainItem* train = core_.GetTrainInfo().GetTrain(bIsDown_, section - kOffset);
    if (!train) return QVariant();
    return qt::ToQString(train->ID() + "\n" + core_.dgSetting().GetTrainTypeString(train->Type()));
}

Qt::ItemFlags TimetableGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() < kOffset) return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool TimetableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int row = index.row();
    const int column = index.column();
    if (column < kOffset || row < 0 || row >= rowCount() || column >= columnCount()) return false;
    const int oldRow = pendingRow_;
    const int oldColumn = pendingColumn_;
    const bool hadPending = pendingText_.has_value();
    pendingText_ = qt::FromQString(value.toString());
    pendingRow_ = row;
    pendingColumn_ = column;
    // Typing into a second cell takes the pending text from the first, which then needs its own
    // signal to show the train's text again. The same cell typed twice is announced once.
    if (hadPending && (oldRow != row || oldColumn != column)) EmitCellChanged(oldRow, oldColumn);
    EmitCellChanged(row, column);
    // Emitted last, so a directly connected slot finds the pending text in place and may clear it.
    emit timeTyped(row, column);
    // True means the text was taken, not that the train accepted it.
    return true;
}

}  // namespace velmarik
