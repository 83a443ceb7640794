// "分割/併合情報": the sub-consists of one train, added, changed and removed on a copy of all
// split/merge entries.
#pragma once

#include <QDialog>

#include "chartcore/model/lineinfo.h"
#include "chartcore/model/traininfo.h"

class QListWidget;
class QPushButton;

namespace velmarik {

class ExternalFuncLib;
class IMessageBox;
class TrainItem;
class TrainSplitMergeInfo;

inline constexpr const char* kDeleteSubConsistsQuestion = "選択中の項目を削除します。よろしいですか?";

// Changes go into the caller's object at once, not on OK, so the caller should pass a working copy
// and drop it when the dialog is cancelled.
class FormTrainSplitMergeEdit : public QDialog {
    Q_OBJECT

public:
    FormTrainSplitMergeEdit(const TrainItem& train, const LineList& lines, TrainSplitMergeInfo& copy,
                            IMessageBox& messages, QWidget* parent = nullptr);

    // The same object that was passed to the constructor, also after Cancel.
    TrainSplitMergeInfo& GetTempTrainSplitMergeInfo() { return copy_; }

private:
    void FillList();
    void UpdateButtons();
    void OnAdd();
    void OnDelete();
    void OnModify();

    const TrainItem& train_;
    const LineList& lines_;
    TrainSplitMergeInfo& copy_;
    IMessageBox& messages_;
    // This widget and the two buttons are children of the dialog, which deletes them.
    QListWidget* splitMergeListBox_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* modifyButton_ = nullptr;
};

}  // namespace velmarik
