// "列車種別設定": the train kinds, one tab per kind with its colour, line type and stop/pass mark.
#pragma once

#include <QDialog>
#include <vector>

#include "chartcore/facade/traintypesettingeditor.h"

class QTabWidget;

namespace velmarik {

class IMessageBox;

class FormTrainSetting : public QDialog {
    Q_OBJECT

public:
    FormTrainSetting(const std::vector<TrainTypeSetting>& trntypes, IMessageBox& messages, QWidget* parent = nullptr);

    // The edited kinds after OK: one per tab, in tab order.
    const std::vector<TrainTypeSetting>& TrainTypes() const { return traintypes_; }
    const TrainTypeSettingEditor& Editor() const { return editor_; }

private:
    // Makes the tab pages show the editor's tabs, and selects one.
    void Refresh(int selected);
    void FillPage(int tab);
    int Selected() const;
    void OnAdd();
    void OnDelete();
    void OnNameChange();
    void OnMove(bool bRight);
    void OnColor();
    void OnLineType();
    void OnStopPass();
    void OnOK();

    TrainTypeSettingEditor editor_;
    IMessageBox& messages_;
    std::vector<TrainTypeSetting> traintypes_;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace velmarik
