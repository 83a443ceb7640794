#include "apps/velmarik/timetablegridview.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "editorcore/timetablegridlayout.h"

namespace velmarik {

namespace {
constexpr int kLabelColumns = TimetableGridLayout::kLabelColumnCount;
}  // namespace

TimetableGridView::TimetableGridView(QAbstractItemModel* model, QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this)) {
    setModel(model);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);

    frozen_->setObjectName("FrozenLabelColumns");
    frozen_->setModel(model);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(NoEditTriggers);
    frozen_->setSelectionMode(ExtendedSelection);
    frozen_->setSelectionBehavior(SelectItems);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    frozen_->setWordWrap(false);
    // A right click on the label columns opens the grid's own menu.
    frozen_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frozen_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        emit customContextMenuRequested(viewport()->mapFrom(this, frozen_->viewport()->mapTo(this, pos)));
    });
    frozen_->setStyleSheet("QTableView { border: none; border-right: 1px solid palette(mid); }");
    viewport()->stackUnder(frozen_);

    // Row heights, label widths and the vertical position follow the grid.
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { frozen_->setRowHeight(row, size); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < kLabelColumns) {
            frozen_->setColumnWidth(column, size);
            UpdateFrozenGeometry();
        }
    });
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { UpdateFrozenColumns(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { UpdateFrozenColumns(); });
    UpdateFrozenColumns();
    frozen_->show();
}

void TimetableGridView::SetLabelColumnWidths(int line, int station, int kind) {
    const int widths[kLabelColumns] = {line, station, kind};
    for (int c = 0; c < kLabelColumns; ++c) {
        setColumnWidth(c, widths[c]);
        frozen_->setColumnWidth(c, widths[c]);
    }
    UpdateFrozenGeometry();
}

void TimetableGridView::UpdateFrozenColumns() {
    const int columns = model() ? model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) frozen_->setColumnHidden(c, c >= kLabelColumns);
    for (int c = 0; c < kLabelColumns && c < columns; ++c) frozen_->setColumnWidth(c, columnWidth(c));
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    UpdateFrozenGeometry();
}

int TimetableGridView::FrozenWidth() const {
    int width = 0;
    const int columns = model() ? std::min(model()->columnCount(), kLabelColumns) : 0;
    for (int c = 0; c < columns; ++c) width += columnWidth(c);
    return width;
}

void TimetableGridView::UpdateFrozenGeometry() {
    // The train headers have two lines: the label header takes their height so the rows line up.
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int header = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    frozen_->setGeometry(header + frameWidth(), frameWidth(), FrozenWidth() + 1,
                         viewport()->height() + horizontalHeader()->height());
}

void TimetableGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
}

QModelIndex TimetableGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A train cell moved to under the label columns scrolls into the open part.
    if (cursorAction == MoveLeft && current.column() >= kLabelColumns &&
        visualRect(current).topLeft().x() < FrozenWidth()) {
        const int offset = visualRect(current).topLeft().x() - FrozenWidth();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + offset);
    }
    return current;
}

void TimetableGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The label columns are always in view: scrolling to them would only hide trains.
    if (index.column() < kLabelColumns) return;
    QTableView::scrollTo(index, hint);
    // The table counts a cell at the viewport's left edge as visible, but there it lies under the
    // label columns: bring it out to their right edge.
    const int hidden = FrozenWidth() - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

}  // namespace velmarik
