// "列車情報変更": the properties of one train, or the common properties of several trains.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "chartcore/facade/trainpropertieseditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmarik {

class IMessageBox;

class FormTrain : public QDialog {
    Q_OBJECT

public:
    // One train: ids are all train numbers of the diagram, tps the kind names.
    FormTrain(const std::vector<std::string>& ids, const TrainProperties& item, const std::vector<std::string>& tps,
              IMessageBox& messages, QWidget* parent = nullptr);
    // Several trains: kind, power, transportation type and operating days only.
    FormTrain(const std::vector<std::string>& tps, IMessageBox& messages, QWidget* parent = nullptr);

    // The values given, or the edited ones after OK.
    const TrainProperties& Values() const { return editor_.Values(); }

private:
    void Build(const std::vector<std::string>& tps);
    void ShowFields(const TrainPropertiesEditor::Fields& fields);
    void OnTransportationChanged(int index);
    void OnToOtherSetting();
    void OnOK();

    TrainPropertiesEditor editor_;
    IMessageBox& messages_;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    QSpinBox* nameNum_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* power_ = nullptr;
    QComboBox* transportation_ = nullptr;
    QComboBox* operationDate_ = nullptr;
    QLineEdit* toOther_ = nullptr;
    QPushButton* toOtherButton_ = nullptr;
    std::vector<QWidget*> singleTrainOnly_;
};

}  // namespace velmarik
