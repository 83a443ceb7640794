#include "chartcore/dialogs/qtchartcoredialogs.h"

#include "chartcore/dialogs/formautomatictrainlinesetting.h"
#include "chartcore/dialogs/formautomatictraintrainsetting.h"
#include "chartcore/dialogs/formcarmgmtedit.h"
#include "chartcore/dialogs/formselecttrain.h"
#include "chartcore/dialogs/formsubcarassignment.h"
#include "chartcore/dialogs/formtrainhandling.h"
#include "chartcore/dialogs/formtrainsplitmergeedit.h"
#include "chartcore/dialogs/formviewtrainsplitmerge.h"
#include "qt/qtports.h"

namespace velmarik {

QtChartCoreDialogs::QtChartCoreDialogs(QWidget* parent) : parent_(parent) {}

QtChartCoreDialogs::~QtChartCoreDialogs() = default;

void QtChartCoreDialogs::SetPorts(IMessageBox* messages, IFileDialog* files) {
    messages_ = messages;
    files_ = files;
}

IMessageBox& QtChartCoreDialogs::Messages() {
    if (!messages_) {
        ownMessages_ = std::make_unique<qt::QtMessageBox>(parent_);
        messages_ = ownMessages_.get();
    }
    return *messages_;
}

IFileDialog& QtChartCoreDialogs::Files() {
    if (!files_) {
        ownFiles_ = std::make_unique<qt::QtFileDialog>(parent_);
        files_ = ownFiles_.get();
    }
    return *files_;
}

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

bool QtChartCoreDialogs::EditAutomaticTrainSetting(const LineList& lines, const std::vector<TrainTypeSetting*>& kinds,
                                                   AutomaticTrainInfo& copy) {
    FormAutomaticTrainTrainSetting form(lines, kinds, copy, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return false;
    copy.CopyAllItems(form.GetModifiedAutoTrnInfo());
    return true;
}

std::optional<AutomaticLineSettingValues> QtChartCoreDialogs::EditAutomaticLineSetting(
    const LineList& lines, const AutomaticTrainInfo& settings) {
    FormAutomaticTrainLineSetting form(lines, settings, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Values();
}

DialogResult QtChartCoreDialogs::EditCarManagementInfo(CarManagementInfo& rosters, const TrainInfo& trains,
                                                       const TrainSplitMergeInfo& splitmerge) {
    FormCarMgmtEdit form(rosters, trains, splitmerge, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

void QtChartCoreDialogs::ShowTrainHandling(const CarManagementInfo& rosters, const TrainInfo& trains,
                                           const LineList& lines, const StationMap& stations,
                                           const ExternalFuncLib& funcLib, const TrainSplitMergeInfo& splitmerge) {
    FormTrainHandling form(rosters, trains, lines, stations, funcLib, splitmerge, parent_);
    form.exec();
}

DialogResult QtChartCoreDialogs::EditTrainSplitMerge(const TrainItem& train, const TrainInfo&, const LineList& lines,
                                                     const ExternalFuncLib&, TrainSplitMergeInfo& copy) {
    FormTrainSplitMergeEdit form(train, lines, copy, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

void QtChartCoreDialogs::ViewTrainSplitMerge(const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge) {
    FormViewTrainSplitMerge form(trains, splitmerge, parent_);
    form.exec();
}

}  // namespace velmarik
