/*
 * Works directly on the caller's rosters: renaming and deleting take effect at once, and closing
 * the dialog confirms nothing further. A row of the roster list serves as the index into rosters_,
 * so FillRosters must run after each change to keep the two in step. Selecting a row calls
 * ShowSelectedRoster, which fills the number box and the list of runs, using runs_ for the text of
 * each run. The search ends by selecting a row and so takes the same path.
 */
#include "chartcore/dialogs/formcarmgmtedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "chartcore/dialogs/formcarmgmttrnselect.h"
#include "chartcore/dialogs/operationformparts.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::FromQString;
using qt::ToQString;

// rosters is kept as a reference, so it must outlive the dialog.
FormCarMgmtEdit::FormCarMgmtEdit(CarManagementInfo& rosters, const TrainInfo& trains,
                                 const TrainSplitMergeInfo& splitmerge, IMessageBox& messages, QWidget* parent)
    : QDialog(parent), rosters_(rosters), runs_(trains, rosters, splitmerge), messages_(messages) {
    setWindowTitle(ToQString("車両運用番号変更"));
    setModal(true);

    carMgmtListBox_ = new QListWidget(this);
    carMgmtListBox_->setObjectName("CarMgmtListBox");
    carMgmtListBox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(carMgmtListBox_, &QListWidget::itemSelectionChanged, this, &FormCarMgmtEdit::ShowSelectedRoster);
    mgmtNumberTextBox_ = new QLineEdit(this);
    mgmtNumberTextBox_->setObjectName("MgmtNumberTextBox");
    trainsListBox_ = new QListWidget(this);
    trainsListBox_->setObjectName("TrainsListBox");

    QPushButton* modify = MakeButton(this, "ModifyButton", "変更");
    QPushButton* remove = MakeButton(this, "DeleteButton", "削除");
    QPushButton* search = MakeButton(this, "SearchButton", "検索");
    QPushButton* close = MakeButton(this, "CloseButton", "閉じる");
    connect(modify, &QPushButton::clicked, this, &FormCarMgmtEdit::OnModify);
    connect(remove, &QPushButton::clicked, this, &FormCarMgmtEdit::OnDelete);
    connect(search, &QPushButton::clicked, this, &FormCarMgmtEdit::OnSearch);
    // Ends with Accepted, as there is no cancelling: the edits are already in the rosters.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQString("車両運用"), this), 0, 0);
    grid->addWidget(carMgmtListBox_, 1, 0, 3, 1);
    grid->addWidget(new QLabel(ToQString("運用番号"), this), 0, 1);
    auto* number = new QHBoxLayout;
    number->addWidget(mgmtNumberTextBox_, 1);
    number->addWidget(modify);
    grid->addLayout(number, 1, 1);
    grid->addWidget(new QLabel(ToQString("列車情報"), this), 2, 1);
    grid->addWidget(trainsListBox_, 3, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    // The two buttons are inserted at positions 0 and 1 of the row already holding 閉じる, which puts
    // 削除 first and 検索 second.
    auto* buttons = ButtonRow({close});
    buttons->insertWidget(0, remove);
    buttons->insertWidget(1, search);
    layout->addLayout(buttons);
    resize(640, 420);
    FillRosters();
}

void FormCarMgmtEdit::FillRosters() {
    // Without the block, emptying and refilling the list could call ShowSelectedRoster halfway
    // through. As no signal comes out, the callers bring the number box and the run list up to
    // date themselves.
    const QSignalBlocker block(carMgmtListBox_);
    FillList(*carMgmtListBox_, rosters_.GetCarManagementNumbers());
}

void FormCarMgmtEdit::ShowSelectedRoster() {
    const std::vector<int> rows = SelectedRows(*carMgmtListBox_);
    trainsListBox_->clear();
    // With nothing selected the run list is emptied but the number box keeps its text. With
    // several rows selected, only the first one returned is shown.
    if (rows.empty()) return;
    mgmtNumberTextBox_->setText(ToQString(rosters_.GetCarManagementNumber(rows.front())));
    // A null result means there are no IDs to show, and the list stays empty.
    if (const std::vector<std::string>* ids = rosters_.GetTrainIDs(rows.front())) {
        for (const std::string& id : *ids) trainsListBox_->addItem(ToQString(runs_.RunText(id)));
    }
}

void FormCarMgmtEdit::OnModify() {
    const std::string text = FromQString(mgmtNumberTextBox_->text());
    // The empty text is reported before the selection is looked at, so the message appears even
    // when no roster is selected.
    if (text.empty()) {
        messages_.ShowError(kNoNumberTextMessage);
        return;
    }
    const std::vector<int> rows = SelectedRows(*carMgmtListBox_);
    if (rows.empty()) return;
    // Refilling the list loses the scroll position, and setCurrentRow may scroll to bring the row
    // into view, so the saved value is put back last. Selecting the row again also runs
    // ShowSelectedRoster, since the signals are no longer blocked by then.
    const int scroll = carMgmtListBox_->verticalScrollBar()->value();
    rosters_.ModifyManagementNumber(rows.front(), text);
    FillRosters();
    carMgmtListBox_->setCurrentRow(rows.front());
    carMgmtListBox_->verticalScrollBar()->setValue(scroll);
}

void FormCarMgmtEdit::OnDelete() {
    const std::vector<int> rows = SelectedRows(*carMgmtListBox_);
    if (rows.empty() || !messages_.ConfirmDelete(kDeleteRostersQuestion)) return;
    // The numbers are gathered before the first deletion, because rows stop matching the rosters
    // once one is gone. With A, B and C and rows 1 and 2 selected, removing B first would move C
    // to row 1, and row 2 would no longer find it.
    std::vector<std::string> numbers;
    for (int row : rows) numbers.push_back(rosters_.GetCarManagementNumber(row));
    for (const std::string& number : numbers) rosters_.DeleteCarManagementInfo(number);
    FillRosters();
    // FillRosters sends no selection signal, so the details of the deleted roster are cleared by
    // hand.
    trainsListBox_->clear();
    mgmtNumberTextBox_->clear();
}

void FormCarMgmtEdit::OnSearch() {
    FormCarMgmtTrnSelect form(runs_.SortedIDs(), this);
    if (form.exec() != QDialog::Accepted) return;
    // An empty ID, meaning that no run was chosen, is not looked up and ends in the same message
    // as a run without a roster.
    const CarManagementItem* roster =
        form.SelectedTrainID().empty() ? nullptr : rosters_.FindCarManagementItem(form.SelectedTrainID());
    if (!roster) {
        messages_.ShowError(kNoRosterFoundMessage);
        return;
    }
    const QList<QListWidgetItem*> found =
        carMgmtListBox_->findItems(ToQString(roster->CarMgmtNumber()), Qt::MatchExactly);
    if (found.isEmpty()) return;
    // The list allows several selected rows, so the old selection is dropped first; otherwise
    // ShowSelectedRoster might show one of those rows instead of the one found.
    carMgmtListBox_->clearSelection();
    carMgmtListBox_->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

}  // namespace velmarik
