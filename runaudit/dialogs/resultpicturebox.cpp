/*
 * Supplies the shared building blocks of the result dialogs: a painted picture and functions that
 * make labels, buttons and grids. The picture stores a drawing function and replays it on each
 * repaint through Render, which accepts any canvas, so the screen and other targets get the same
 * drawing.
 */
#include "runaudit/dialogs/resultpicturebox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

ResultPictureBox::ResultPictureBox(const char* objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    // paintEvent fills the whole surface itself, so Qt need not do it beforehand.
    setAutoFillBackground(false);
}

// The drawer is kept and called again on later repaints, so whatever it captures by reference must
// live until it is replaced or the widget is gone. update() only schedules the repaint.
void ResultPictureBox::SetDrawer(Drawer drawer) {
    drawer_ = std::move(drawer);
    update();
}

void ResultPictureBox::SetPictureSize(int width, int height) { setFixedSize(width, height); }

void ResultPictureBox::Render(ICanvas& canvas) const {
    if (drawer_) drawer_(canvas);
}

void ResultPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The white fill comes first and the border last, so the drawing can cover neither the other
    // way round; without a drawer the picture stays plain white.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    qt::QtCanvas canvas(painter);
    Render(canvas);
    if (bordered_) {
        painter.setPen(Qt::gray);
        // A one-pixel outline reaches one pixel past the rectangle's width and height. For a 100 x
        // 50 widget the 99 x 49 rectangle ends on pixels 99 and 49, just inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QScrollArea* ResultPictureBox::InPanel(const char* panelName, ResultPictureBox* picture, QWidget* parent) {
    auto* panel = new QScrollArea(parent);
    panel->setObjectName(panelName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setBackgroundRole(QPalette::Base);
    // The scroll area takes ownership of the picture. Not being resizable, the picture keeps its
    // own size and is scrolled when larger than the panel.
    panel->setWidget(picture);
    panel->setWidgetResizable(false);
    return panel;
}

QLabel* MakeResultLabel(const char* objectName, const char* text, QWidget* parent, bool bold) {
    auto* label = new QLabel(qt::ToQString(text), parent);
    label->setObjectName(objectName);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QPushButton* MakeCloseButton(QDialog* dialog) {
    auto* close = new QPushButton(qt::ToQString("閉じる"), dialog);
    close->setObjectName("CloseButton");
    // reject() makes exec() return something other than Accepted, which the settings callers turn
    // into nullopt.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return close;
}

QHBoxLayout* MakeButtonRow(QDialog* dialog, std::initializer_list<QWidget*> buttons) {
    QHBoxLayout* row = ButtonRow(buttons);
    row->addWidget(MakeCloseButton(dialog));
    return row;
}

QTableWidget* MakeResultGrid(const char* objectName, const std::vector<const char*>& headers,
                             const std::vector<int>& widths, const std::vector<std::string>& rows, QWidget* parent) {
    const int columns = static_cast<int>(headers.size());
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), columns, parent);
    grid->setObjectName(objectName);
    QStringList labels;
    for (const char* h : headers) labels << qt::ToQString(h);
    grid->setHorizontalHeaderLabels(labels);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns beyond the end of widths keep Qt's default width, and surplus widths are ignored.
    for (int c = 0; c < columns && c < static_cast<int>(widths.size()); ++c) grid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(qt::ToQString(rows[static_cast<std::size_t>(r)])));
        // An unset cell would give a null item(), and FillGrid in the urban result dialog writes
        // through that pointer unchecked, so empty cells get an item too.
        for (int c = 1; c < columns; ++c) grid->setItem(r, c, new QTableWidgetItem);
    }
    return grid;
}

}  // namespace velmarik
