// "車両運用番号変更": the roster list on the live rosters, with renaming, deletion and the search
// for the roster of a run.
#pragma once

#include <QDialog>

#include "chartcore/operations/carmgmtrunlookup.h"

class QLineEdit;
class QListWidget;

namespace velmarik {

class CarManagementInfo;
class IMessageBox;
class TrainSplitMergeInfo;

inline constexpr const char* kNoNumberTextMessage = "文字列が指定されていません";
inline constexpr const char* kNoRosterFoundMessage = "車両運用が発見できません";
inline constexpr const char* kDeleteRostersQuestion = "選択中の情報が削除されます。よろしいですか?";

class FormCarMgmtEdit : public QDialog {
    Q_OBJECT

public:
    FormCarMgmtEdit(CarManagementInfo& rosters, const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge,
                    IMessageBox& messages, QWidget* parent = nullptr);

private:
    void FillRosters();
    void ShowSelectedRoster();
    void OnModify();
    void OnDelete();
    void OnSearch();

    CarManagementInfo& rosters_;
    CarMgmtRunLookup runs_;
    IMessageBox& messages_;
    QListWidget* carMgmtListBox_ = nullptr;
    QLineEdit* mgmtNumberTextBox_ = nullptr;
    QListWidget* trainsListBox_ = nullptr;
};

}  // namespace velmarik
