// "ダイヤグラム設定": the diagram's drawing settings.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoredialogs.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmarik {

class IMessageBox;

class FormDiagramSetting : public QDialog {
    Q_OBJECT

public:
    // Writes into orgSetting only when OK is pressed. kindNames fill the list of new trains' kind.
    FormDiagramSetting(DiagramSettingValues& orgSetting, const std::vector<std::string>& kindNames,
                       IMessageBox& messages, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The hour fields' check for the field being left; false after showing the message.
    bool CheckHours(QSpinBox* left);
    void OnOK();

    DiagramSettingValues& setting_;
    IMessageBox& messages_;
    QComboBox* scale_ = nullptr;
    QSpinBox* zoom_ = nullptr;
    QSpinBox* startHour_ = nullptr;
    QSpinBox* endHour_ = nullptr;
    QComboBox* defaultTrainType_ = nullptr;
    QCheckBox* carMgmt_ = nullptr;
    QCheckBox* subCarMgmt_ = nullptr;
    QCheckBox* smallTrnID_ = nullptr;
    QCheckBox* smallStopCircle_ = nullptr;
    QCheckBox* siding_ = nullptr;
    QCheckBox* hourDrawing_ = nullptr;
    bool checking_ = false;
    bool refocusing_ = false;
    // Set once leaving an hour field has shown the hours' message, until the hours change or OK
    // is pressed: the OK click that left the field does not say it again.
    bool reported_ = false;
};

}  // namespace velmarik
