#include "chartcore/dialogs/qtchartcoredialogs.h"

#include "chartcore/dialogs/formselecttrain.h"
#include "chartcore/dialogs/formsubcarassignment.h"
#include "chartcore/dialogs/form_tootherline.h"
#include "chartcore/dialogs/formdiagramsetting.h"
#include "chartcore/dialogs/formtimetablesetting.h"
#include "chartcore/dialogs/formtrain.h"
#include "chartcore/dialogs/formtrainsetting.h"
#include "qt/qtports.h"

namespace velmarik {

QtChartCoreDialogs::QtChartCoreDialogs(QWidget* parent, IMessageBox* messages) : parent_(parent), messages_(messages) {
    if (!messages_) {
        ownMessages_ = std::make_unique<qt::QtMessageBox>(parent);
        messages_ = ownMessages_.get();
    }
}

QtChartCoreDialogs::~QtChartCoreDialogs() = default;

std::optional<int> QtChartCoreDialogs::SelectTrain(const std::vector<TrainItem*>& trains) {
    FormSelectTrain form(trains, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.SelectedIndex();
}

std::optional<SubCarAssignment> QtChartCoreDialogs::AssignSubCars(const TrainItem& t1, const TrainItem& t2,
                                                                 const CarManagementInfo& rosters,
                                                                 const TrainSplitMergeInfo& splitmerge) {
    FormSubCarAssignment form(t1, t2, rosters, splitmerge, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return SubCarAssignment{form.nSelectedCarIndex1, form.nSelectedCarIndex2};
}

DialogResult QtChartCoreDialogs::EditTrainTypes(std::vector<TrainTypeSetting>& kinds) {
    FormTrainSetting form(kinds, *messages_, parent_);
    if (form.exec() != QDialog::Accepted) return DialogResult::Cancel;
    kinds = form.TrainTypes();
    return DialogResult::OK;
}

bool QtChartCoreDialogs::EditTrain(const std::vector<std::string>& ids, const std::vector<std::string>& kindNames,
                                   TrainProperties& values) {
    FormTrain form(ids, values, kindNames, *messages_, parent_);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.Values();
    return true;
}

bool QtChartCoreDialogs::EditTrains(const std::vector<std::string>& kindNames, TrainProperties& values) {
    FormTrain form(kindNames, *messages_, parent_);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.Values();
    return true;
}

std::optional<ToOtherLineFlags> QtChartCoreDialogs::EditToOtherLine(const ToOtherLineFlags& flags) {
    Form_ToOtherLine form(flags, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Flags();
}

DialogResult QtChartCoreDialogs::EditDiagramSetting(const std::vector<std::string>& kindNames,
                                                    DiagramSettingValues& values) {
    FormDiagramSetting form(values, kindNames, *messages_, parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

bool QtChartCoreDialogs::EditTimetableSetting(TimetableSetting& setting) {
    FormTimetableSetting form(setting, parent_);
    return form.exec() == QDialog::Accepted;
}

}  // namespace velmarik
