// "自動列車追加 - 列車": per line, train kind and direction, the run time of every leg and the
// stop time at its end. Edits a deep copy; the rules live in AutomaticTrainSettingEditor.
#pragma once

#include <QDialog>
#include <vector>

#include "chartcore/facade/automatictrainsettingeditor.h"
#include "chartcore/model/traintypesetting.h"

class QComboBox;
class QTableWidget;

namespace velmarik {

class IMessageBox;

class FormAutomaticTrainTrainSetting : public QDialog {
    Q_OBJECT

public:
    FormAutomaticTrainTrainSetting(const LineList& lines, const std::vector<TrainTypeSetting*>& kinds,
                                   const AutomaticTrainInfo& settings, IMessageBox& messages,
                                   QWidget* parent = nullptr);

    // The edited copy, taken over on OK.
    const AutomaticTrainInfo& GetModifiedAutoTrnInfo() const { return editor_.GetModifiedAutoTrnInfo(); }

private:
    void Reselect();
    void FillGrid();
    void OnCellChanged(int row, int column);

    AutomaticTrainSettingEditor editor_;
    IMessageBox& messages_;
    QComboBox* lineComboBox_ = nullptr;
    QComboBox* trainTypeComboBox_ = nullptr;
    QComboBox* updownComboBox_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};

}  // namespace velmarik
