/*
 * Edits the run and stop times of one line, train kind and direction at a time, with editor_
 * holding the data and the grid showing it. A change in one of the three boxes goes through
 * Reselect, which tells the editor the new page and refills the grid. Cell edits and the three
 * buttons change the editor and then call FillGrid, so the texts shown come from the editor.
 * filling_ keeps those writes from coming back through OnCellChanged as edits.
 */
#include "chartcore/dialogs/formautomatictraintrainsetting.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "chartcore/dialogs/operationformparts.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using namespace operationform;
using qt::FromQString;
using qt::ToQString;

namespace {

// A null kind becomes an empty name instead of being left out, so that an index in the kind box
// still matches the position in kinds. The constructor calls this in its initialiser list, as
// editor_ needs the names when it is built.
std::vector<std::string> KindNames(const std::vector<TrainTypeSetting*>& kinds) {
    std::vector<std::string> names;
    for (const TrainTypeSetting* k : kinds) names.push_back(k ? k->Type() : std::string());
    return names;
}

}  // namespace

FormAutomaticTrainTrainSetting::FormAutomaticTrainTrainSetting(const LineList& lines,
                                                               const std::vector<TrainTypeSetting*>& kinds,
                                                               const AutomaticTrainInfo& settings,
                                                               IMessageBox& messages, QWidget* parent)
    : QDialog(parent), editor_(lines, KindNames(kinds), settings), messages_(messages) {
    setWindowTitle(ToQString("自動列車追加 - 列車"));
    setModal(true);

    std::vector<std::string> lineNames;
    for (const auto& line : lines) lineNames.push_back(line ? line->Name() : std::string());
    lineComboBox_ = MakeListComboBox(this, "LineComboBox", lineNames);
    trainTypeComboBox_ = MakeListComboBox(this, "TrainTypeComboBox", editor_.KindNames());
    updownComboBox_ = MakeListComboBox(this, "UpdownComboBox", {"下り", "上り"});
    // All three boxes share one handler, since Reselect reads all of them whichever one changed.
    // They are connected after being filled, while grid_ does not exist yet.
    for (QComboBox* combo : {lineComboBox_, trainTypeComboBox_, updownComboBox_})
        connect(combo, &QComboBox::currentIndexChanged, this, &FormAutomaticTrainTrainSetting::Reselect);

    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("dataGridView1");
    grid_->setHorizontalHeaderLabels({ToQString("駅名"), ToQString("所要時間"), ToQString("停車時間")});
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(grid_, &QTableWidget::cellChanged, this, &FormAutomaticTrainTrainSetting::OnCellChanged);

    QPushButton* passage = MakeButton(this, "PassageButton", "通過");
    QPushButton* copy = MakeButton(this, "CopyButton", "コピー");
    QPushButton* remove = MakeButton(this, "DeleteButton", "削除");
    connect(passage, &QPushButton::clicked, this, [this] {
        // The grid is refilled only when SetPassage reports true for the selected rows.
        if (editor_.SetPassage(SelectedRows(*grid_))) FillGrid();
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        // Any answer other than Yes, including closing the question, leaves the editor untouched.
        if (messages_.Show(editor_.CopyQuestion(), kCopyCaption, MessageButtons::YesNo, MessageIcon::Question) !=
            DialogResult::Yes)
            return;
        editor_.CopyFromOtherDirection();
        FillGrid();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!messages_.ConfirmDelete(kDeletePageQuestion)) return;
        editor_.DeleteAll();
        FillGrid();
    });

    const OKCancel buttons = MakeOKCancel(this);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(ToQString("路線"), this), 0, 0);
    choices->addWidget(lineComboBox_, 0, 1);
    choices->addWidget(new QLabel(ToQString("列車種別"), this), 1, 0);
    choices->addWidget(trainTypeComboBox_, 1, 1);
    choices->addWidget(new QLabel(ToQString("下り/上り"), this), 2, 0);
    choices->addWidget(updownComboBox_, 2, 1);
    auto* side = new QVBoxLayout;
    for (QWidget* b : {passage, copy, remove}) side->addWidget(b);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(middle, 1);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
    resize(420, 600);
    // Selects the page for the starting positions of the boxes and fills the grid for the first
    // time; it needs the boxes and grid_ to exist.
    Reselect();
}

void FormAutomaticTrainTrainSetting::Reselect() {
    // The third argument is true for index 0 (下り) and also for -1, when nothing is chosen; index 1
    // (上り) gives false.
    editor_.Select(lineComboBox_->currentIndex(), trainTypeComboBox_->currentIndex(),
                   updownComboBox_->currentIndex() <= 0);
    FillGrid();
}

void FormAutomaticTrainTrainSetting::FillGrid() {
    filling_ = true;
    // Growing the table adds rows without items, and shrinking it deletes the items of the dropped
    // rows. Going from 5 to 8 rows, the loop creates items for rows 5, 6 and 7 only and rewrites
    // the texts of all eight.
    grid_->setRowCount(editor_.RowCount());
    for (int r = 0; r < editor_.RowCount(); ++r) {
        // The items stay (one may be the cell being edited); only their texts change.
        if (!grid_->item(r, 0)) {
            grid_->setItem(r, 0, ReadOnlyItem({}));
            grid_->setItem(r, 1, new QTableWidgetItem);
            grid_->setItem(r, 2, new QTableWidgetItem);
        }
        grid_->item(r, 0)->setText(ToQString(editor_.StationName(r)));
        grid_->item(r, 1)->setText(ToQString(editor_.TimeText(r)));
        grid_->item(r, 2)->setText(ToQString(editor_.StopText(r)));
    }
    filling_ = false;
}

void FormAutomaticTrainTrainSetting::OnCellChanged(int row, int column) {
    // Column 0 holds the station name, which is not an edit. Of the other two, column 2 is the
    // stop time and column 1 the run time, which is what the bool passed to EditCell tells apart.
    if (filling_ || column < 1) return;
    const std::string text = FromQString(grid_->item(row, column)->text());
    const auto message = editor_.EditCell(row, column == 2, text);
    if (message) messages_.ShowError(*message);
    // Refills every row and not just this cell; after a refusal this puts the editor's text back
    // in place of the typed one.
    FillGrid();
}

}  // namespace velmarik
