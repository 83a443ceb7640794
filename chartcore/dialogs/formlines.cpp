/*
 * Edits the line list through editor_ while the dialog is open: each addition, renaming, deletion
 * or junction choice goes to the editor at once, and OK and cancel only set the dialog's result.
 * The index in lineCombo_ is also the line's index in the editor, so FillLines rebuilds the combo
 * after every change to the lines. FillLines ends in OnLineSelected, which shows the junctions of
 * the selected line and enables what a branch line allows. Signals are blocked while the code
 * itself changes the combos, so only the user's choices are stored.
 */
#include "chartcore/dialogs/formlines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "chartcore/dialogs/formname.h"
#include "qt/qtports.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

FormLines::FormLines(LineList& lines, IMessageBox& messages, QWidget* parent)
    : QDialog(parent), editor_(lines), messages_(messages) {
    setWindowTitle(ToQString("路線設定"));
    setModal(true);

    lineCombo_ = new QComboBox(this);
    lineCombo_->setObjectName("LineComboBox");
    lineCombo_->setMinimumWidth(200);
    auto* add = new QPushButton(ToQString("支線追加"), this);
    add->setObjectName("AddButton");
    auto* rename = new QPushButton(ToQString("名称変更"), this);
    rename->setObjectName("ChangeNameButton");
    deleteButton_ = new QPushButton(ToQString("支線削除"), this);
    deleteButton_->setObjectName("DeleteButton");

    // Both junction boxes offer the same candidates, read once here; later changes to the lines do
    // not refill them.
    auto junctionList = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        for (const std::string& item : editor_.GetJunctionCandidates()) box->addItem(ToQString(item));
        return box;
    };
    startCombo_ = junctionList("StartStationComboBox");
    endCombo_ = junctionList("EndStationComboBox");

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQString("キャンセル"), this);
    cancel->setObjectName("CancelButton");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQString("路線選択"), this), 0, 0);
    grid->addWidget(lineCombo_, 0, 1);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(add);
    lineButtons->addWidget(rename);
    lineButtons->addWidget(deleteButton_);
    grid->addLayout(lineButtons, 1, 1);
    grid->addWidget(new QLabel(ToQString("開始側接続駅"), this), 2, 0);
    grid->addWidget(startCombo_, 2, 1);
    grid->addWidget(new QLabel(ToQString("終了側接続駅"), this), 3, 0);
    grid->addWidget(endCombo_, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // The connections come after the junction boxes are filled. The first addItem makes its entry
    // current, and a connected handler would store that as a choice.
    connect(lineCombo_, &QComboBox::currentIndexChanged, this, &FormLines::OnLineSelected);
    // The choice is stored for whichever line is selected at that moment. An index of -1 means no
    // entry is current and is stored as an empty name.
    connect(startCombo_, &QComboBox::currentIndexChanged, this, [this](int at) {
        editor_.SetStartStnName(lineCombo_->currentIndex(), at < 0 ? std::string() : FromQString(startCombo_->itemText(at)));
    });
    connect(endCombo_, &QComboBox::currentIndexChanged, this, [this](int at) {
        editor_.SetEndStnName(lineCombo_->currentIndex(), at < 0 ? std::string() : FromQString(endCombo_->itemText(at)));
    });
    connect(add, &QPushButton::clicked, this, &FormLines::OnAdd);
    connect(rename, &QPushButton::clicked, this, &FormLines::OnChangeName);
    connect(deleteButton_, &QPushButton::clicked, this, &FormLines::OnDelete);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Called last because OnLineSelected uses the delete button and both junction boxes.
    FillLines(0);
}

void FormLines::FillLines(int select) {
    {
        // clear() and the first addItem change the current index, which would run OnLineSelected
        // on a half-filled list. The inner scope ends the block before the one deliberate call
        // below, which is needed because no signal announces the new selection.
        const QSignalBlocker block(lineCombo_);
        lineCombo_->clear();
        for (const std::string& name : editor_.GetLineNames()) lineCombo_->addItem(ToQString(name));
        lineCombo_->setCurrentIndex(select);
    }
    OnLineSelected(lineCombo_->currentIndex());
}

// Only a branch line can be deleted or given junctions; for other lines the controls are disabled
// but still show a value.
void FormLines::OnLineSelected(int index) {
    const bool branch = editor_.IsBranchLine(index);
    deleteButton_->setEnabled(branch);
    startCombo_->setEnabled(branch);
    endCombo_->setEnabled(branch);
    const LineInfo* line = editor_.GetLine(index);
    // Showing the line's junctions is no choice of the user: nothing is stored.
    const QSignalBlocker b1(startCombo_), b2(endCombo_);
    // findText looks for the exact name and gives -1 when it is not among the candidates. The box
    // then shows entry 0, while the line keeps the name it has.
    auto show = [](QComboBox* box, const std::string& name) {
        const int at = box->findText(ToQString(name));
        box->setCurrentIndex(at >= 0 ? at : 0);
    };
    show(startCombo_, line ? line->StartStnName() : std::string());
    show(endCombo_, line ? line->EndStnName() : std::string());
}

std::optional<std::string> FormLines::AskName(const std::string& text) {
    FormName form(text, this);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // A value from CheckName is the text of the refusal. The user is not asked again; the name has
    // to be entered anew from the button.
    if (auto refusal = editor_.CheckName(form.Text())) {
        messages_.Show(*refusal, kLineNameCaption, MessageButtons::OK, MessageIcon::Error);
        return std::nullopt;
    }
    return form.Text();
}

void FormLines::OnAdd() {
    const auto name = AskName("");
    // A true result from AddLine also ends the operation, leaving the combo as it was.
    if (!name || editor_.AddLine(*name)) return;
    // Selects the last line: with 3 lines after the addition, index 2.
    FillLines(editor_.GetLineCount() - 1);
}

void FormLines::OnChangeName() {
    const int index = lineCombo_->currentIndex();
    const LineInfo* line = editor_.GetLine(index);
    if (!line) return;
    const auto name = AskName(line->Name());
    if (!name || editor_.RenameLine(index, *name)) return;
    // The combo holds copies of the names, so it is rebuilt to show the new one, with the same
    // line selected.
    FillLines(index);
}

void FormLines::OnDelete() {
    const int index = lineCombo_->currentIndex();
    // The branch test comes first, so the question is not asked for a line that cannot be deleted.
    if (!editor_.IsBranchLine(index) || !messages_.ConfirmDelete(kDeleteLineQuestion)) return;
    editor_.DeleteLine(index);
    // The deleted index may now belong to another line or to none, so the selection returns to the
    // first line.
    FillLines(0);
}

}  // namespace velmarik
