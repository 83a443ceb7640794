#include "chartcore/dialogs/qtchartcoredialogs.h"

#include "chartcore/dialogs/formlines.h"
#include "chartcore/dialogs/formselecttrain.h"
#include "chartcore/dialogs/formstationdrawing.h"
#include "chartcore/dialogs/formstations.h"
#include "chartcore/dialogs/formsubcarassignment.h"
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

DialogResult QtChartCoreDialogs::EditLines(LineList& lines) {
    FormLines form(lines, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

DialogResult QtChartCoreDialogs::EditStations(LineList& lines) {
    StationRenames renames;
    return EditStationsAndRenames(lines, renames);
}

DialogResult QtChartCoreDialogs::EditStationsAndRenames(LineList& lines, StationRenames& renames) {
    FormStations form(lines, Messages(), Files(), parent_);
    const bool ok = form.exec() == QDialog::Accepted;
    renames = ok ? form.Editor().GetStationRenames() : StationRenames{};
    return ok ? DialogResult::OK : DialogResult::Cancel;
}

void QtChartCoreDialogs::ShowStationDrawing(const std::string& stnname, const std::string& path) {
    auto* window = new FormStationDrawing(stnname, path, parent_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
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

}  // namespace velmarik
