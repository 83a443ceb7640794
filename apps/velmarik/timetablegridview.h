// A timetable grid whose row-label columns stay in place while the train columns scroll: a second
// table view over the same model and selection shows columns 0 to 2 on top of the grid's left edge.
#pragma once

#include <QTableView>

namespace velmarik {

class TimetableGridView : public QTableView {
    Q_OBJECT
public:
    explicit TimetableGridView(QAbstractItemModel* model, QWidget* parent = nullptr);

    // The view that shows the label columns.
    QTableView* FrozenView() const { return frozen_; }
    // Sets the widths of the label columns in both views.
    void SetLabelColumnWidths(int line, int station, int kind);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void UpdateFrozenColumns();
    void UpdateFrozenGeometry();
    int FrozenWidth() const;

    QTableView* frozen_;
};

}  // namespace velmarik
