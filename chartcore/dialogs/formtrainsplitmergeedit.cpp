/*
 * Lists one train's split/merge entries and lets the user add, delete or change them. The handlers
 * write straight into the copy_ object given by the caller and then call FillList, which rebuilds
 * the list from it and resets the buttons. A list row doubles as the index of the entry within the
 * train, so the texts must come in the same order as the entries. Station names come from
 * FormTrainSplitMergeModification, opened as a child dialog. Cancel does not take back changes
 * already made in copy_; the caller decides by the dialog result whether to use it.
 */
#include "chartcore/dialogs/formtrainsplitmergeedit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "chartcore/dialogs/formtrainsplitmergemodification.h"
#include "chartcore/dialogs/operationformparts.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "chartcore/operations/trainsplitmergestations.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

// The train, lines, copy and messages are kept as references, so they must outlive the dialog.
FormTrainSplitMergeEdit::FormTrainSplitMergeEdit(const TrainItem& train, const LineList& lines,
                                                 TrainSplitMergeInfo& copy, IMessageBox& messages, QWidget* parent)
    : QDialog(parent), train_(train), lines_(lines), copy_(copy), messages_(messages) {
    setWindowTitle(ToQString("分割/併合情報"));
    setModal(true);
    auto* name = new QLineEdit(ToQString(GetTrainDisplayName(train)), this);
    name->setObjectName("TrainIDTextBox");
    name->setEnabled(false);
    splitMergeListBox_ = new QListWidget(this);
    splitMergeListBox_->setObjectName("SplitMergeListBox");
    // Several rows can be selected at once, for deletion in one step.
    splitMergeListBox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    splitMergeListBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(splitMergeListBox_, &QListWidget::itemSelectionChanged, this, &FormTrainSplitMergeEdit::UpdateButtons);

    QPushButton* add = MakeButton(this, "AddButton", "追加");
    deleteButton_ = MakeButton(this, "DeleteButton", "削除");
    modifyButton_ = MakeButton(this, "ModifyButton", "変更");
    // An empty handler makes OK simply accept the dialog: by then copy_ already holds the changes.
    const OKCancel buttons = MakeOKCancel(this, {}, "CloseButton");
    connect(add, &QPushButton::clicked, this, &FormTrainSplitMergeEdit::OnAdd);
    connect(deleteButton_, &QPushButton::clicked, this, &FormTrainSplitMergeEdit::OnDelete);
    connect(modifyButton_, &QPushButton::clicked, this, &FormTrainSplitMergeEdit::OnModify);

    auto* fields = new QFormLayout;
    fields->addRow(ToQString("列車番号："), name);
    fields->addRow(ToQString("分割/併合情報："), splitMergeListBox_);
    auto* edits = ButtonRow({add, deleteButton_, modifyButton_});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(edits);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
    resize(420, 320);
    // Comes last because it ends in UpdateButtons, which needs the list and both buttons to exist.
    FillList();
}

void FormTrainSplitMergeEdit::FillList() {
    // The qualification is needed: inside the class, the plain name finds the member function of
    // the same name first.
    operationform::FillList(*splitMergeListBox_, GetSubConsistTexts(copy_, train_.ID()));
    // A freshly filled list has no selection, and at construction no signal has reported that, so
    // the buttons are set here.
    UpdateButtons();
}

// With no row selected both buttons are off, with one row both are on, and with three rows only
// deletion stays on.
void FormTrainSplitMergeEdit::UpdateButtons() {
    const auto selected = splitMergeListBox_->selectedItems().size();
    deleteButton_->setEnabled(selected >= 1);
    modifyButton_->setEnabled(selected == 1);
}

void FormTrainSplitMergeEdit::OnAdd() {
    FormTrainSplitMergeModification form(train_, lines_, {}, {}, this);
    if (form.exec() != QDialog::Accepted) return;
    // OK can be pressed before both stations are chosen; then nothing is added.
    if (form.StartStnName().empty() || form.EndStnName().empty()) return;
    copy_.AddNewItem(train_.ID(), form.StartStnName(), form.EndStnName());
    FillList();
}

void FormTrainSplitMergeEdit::OnDelete() {
    std::vector<int> rows = SelectedRows(*splitMergeListBox_);
    // The question is asked only when something is selected, and a refusal leaves copy_ as it was.
    if (rows.empty() || !messages_.ConfirmDelete(kDeleteSubConsistsQuestion)) return;
    // Removes from the highest row down so that the remaining indexes stay valid. With rows 1 and
    // 3, removing 1 first would move entry 3 to index 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) copy_.RemoveAt(train_.ID(), *it);
    FillList();
}

void FormTrainSplitMergeEdit::OnModify() {
    const std::vector<int> rows = SelectedRows(*splitMergeListBox_);
    if (rows.size() != 1) return;
    const int k = rows.front();
    // The present names of entry k are passed in so that the form opens with them selected.
    FormTrainSplitMergeModification form(train_, lines_, copy_.GetStartStnName(train_.ID(), k),
                                         copy_.GetEndStnName(train_.ID(), k), this);
    if (form.exec() != QDialog::Accepted) return;
    copy_.ModifyItem(train_.ID(), k, form.StartStnName(), form.EndStnName());
    FillList();
}

}  // namespace velmarik
