/*
 * Opens the Qt dialogs for the model facade and turns their outcome into return values. Apart from
 * the station drawing window, a dialog is a local object run with exec(), so the call blocks until
 * it is closed and results must be read before the method returns. Some methods hand the caller's
 * object to the form and report only how it was closed; others copy the result out after OK and
 * leave the caller's values alone on Cancel. Messages() and Files() supply the ports, creating Qt
 * ones on first use.
 */
#include "chartcore/dialogs/qtchartcoredialogs.h"

#include "chartcore/dialogs/formautomatictrainlinesetting.h"
#include "chartcore/dialogs/formautomatictraintrainsetting.h"
#include "chartcore/dialogs/formautotrainid.h"
#include "chartcore/dialogs/formcarmgmtedit.h"
#include "chartcore/dialogs/formcsvtrainimport.h"
#include "chartcore/dialogs/formlines.h"
#include "chartcore/dialogs/formpatterndiagram.h"
#include "chartcore/dialogs/formselecttrain.h"
#include "chartcore/dialogs/formstationdrawing.h"
#include "chartcore/dialogs/formstations.h"
#include "chartcore/dialogs/formsubcarassignment.h"
#include "chartcore/dialogs/form_tootherline.h"
#include "chartcore/dialogs/formdiagramsetting.h"
#include "chartcore/dialogs/formtimemodification.h"
#include "chartcore/dialogs/formtimetablesetting.h"
#include "chartcore/dialogs/formtrain.h"
#include "chartcore/dialogs/formtraincount.h"
#include "chartcore/dialogs/formtrainhandling.h"
#include "chartcore/dialogs/formtrainsequence.h"
#include "chartcore/dialogs/formtrainsequenceonstation.h"
#include "chartcore/dialogs/formtrainsetting.h"
#include "chartcore/dialogs/formtrainsplitmergeedit.h"
#include "chartcore/dialogs/formviewtrainsplitmerge.h"
#include "qt/qtports.h"

namespace velmarik {

// Both pointers may be null. The file port starts out null and is set by SetPorts or on first use.
QtChartCoreDialogs::QtChartCoreDialogs(QWidget* parent, IMessageBox* messages)
    : parent_(parent), messages_(messages) {}

// Defined here because the header only forward-declares the port types, and destroying the
// unique_ptr members needs the complete types.
QtChartCoreDialogs::~QtChartCoreDialogs() = default;

// Replaces both ports at once and takes no ownership, so the objects must live as long as they are
// in use here. Passing null for one makes the next use create a Qt port.
void QtChartCoreDialogs::SetPorts(IMessageBox* messages, IFileDialog* files) {
    messages_ = messages;
    files_ = files;
}

// After the first call without a port, messages_ points to the object owned by ownMessages_, so
// later calls return that same one.
IMessageBox& QtChartCoreDialogs::Messages() {
    if (!messages_) {
        ownMessages_ = std::make_unique<qt::QtMessageBox>(parent_);
        messages_ = ownMessages_.get();
    }
    return *messages_;
}

// Works like Messages(): a port that was set wins, otherwise one Qt file dialog port is created
// and kept.
IFileDialog& QtChartCoreDialogs::Files() {
    if (!files_) {
        ownFiles_ = std::make_unique<qt::QtFileDialog>(parent_);
        files_ = ownFiles_.get();
    }
    return *files_;
}

// Nothing is copied back here, so the return value only says whether the form was accepted.
DialogResult QtChartCoreDialogs::EditLines(LineList& lines) {
    FormLines form(lines, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

// Runs the same dialog for callers that do not need the renames, which are dropped.
DialogResult QtChartCoreDialogs::EditStations(LineList& lines) {
    StationRenames renames;
    return EditStationsAndRenames(lines, renames);
}

DialogResult QtChartCoreDialogs::EditStationsAndRenames(LineList& lines, StationRenames& renames) {
    FormStations form(lines, Messages(), Files(), parent_);
    const bool ok = form.exec() == QDialog::Accepted;
    // Written on Cancel too, as an empty set, so that renames the caller had in the variable
    // before are not applied by mistake.
    renames = ok ? form.Editor().GetStationRenames() : StationRenames{};
    return ok ? DialogResult::OK : DialogResult::Cancel;
}

void QtChartCoreDialogs::ShowStationDrawing(const std::string& stnname, const std::string& path) {
    // Allocated on the heap because the window stays open after this method returns.
    auto* window = new FormStationDrawing(stnname, path, parent_);
    // Nobody keeps the pointer, so the window has to delete itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
}

// An empty result means the dialog was cancelled; otherwise the value is the form's selected
// index.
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
    // The first index belongs to t1 and the second to t2, in the order the trains were passed.
    return SubCarAssignment{form.nSelectedCarIndex1, form.nSelectedCarIndex2};
}

DialogResult QtChartCoreDialogs::EditTrainTypes(std::vector<TrainTypeSetting>& kinds) {
    FormTrainSetting form(kinds, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return DialogResult::Cancel;
    // The whole vector is replaced, so its length and order can differ from before. Indexes into
    // the old kinds should not be used after OK.
    kinds = form.TrainTypes();
    return DialogResult::OK;
}

// The values passed in are the form's starting point and are overwritten only after OK.
bool QtChartCoreDialogs::EditTrain(const std::vector<std::string>& ids, const std::vector<std::string>& kindNames,
                                   TrainProperties& values) {
    FormTrain form(ids, values, kindNames, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.Values();
    return true;
}

// Uses the constructor without IDs and starting values, so what values holds beforehand is not
// shown to the user. It is overwritten only after OK.
bool QtChartCoreDialogs::EditTrains(const std::vector<std::string>& kindNames, TrainProperties& values) {
    FormTrain form(kindNames, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.Values();
    return true;
}

// The given flags stay unchanged; the edited set is returned, or nothing on Cancel.
std::optional<ToOtherLineFlags> QtChartCoreDialogs::EditToOtherLine(const ToOtherLineFlags& flags) {
    Form_ToOtherLine form(flags, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Flags();
}

// The form receives values itself and nothing is assigned here after OK.
DialogResult QtChartCoreDialogs::EditDiagramSetting(const std::vector<std::string>& kindNames,
                                                    DiagramSettingValues& values) {
    FormDiagramSetting form(values, kindNames, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

// As with the diagram settings, the form works on the given object and only the way it was closed
// is returned.
bool QtChartCoreDialogs::EditTimetableSetting(TimetableSetting& setting) {
    FormTimetableSetting form(setting, parent_);
    return form.exec() == QDialog::Accepted;
}

CsvImportOutcome QtChartCoreDialogs::RunCsvTrainImport(ChartCoreInterface& core, const std::string& path,
                                                       bool bIsDown) {
    FormCSVTrainImport form(core, path, bIsDown, parent_);
    const bool confirmed = form.exec() == QDialog::Accepted;
    // The import flag and the added train IDs are passed on whichever way the form was closed, so
    // callers should look at them separately from the OK or Cancel result.
    return CsvImportOutcome{confirmed ? DialogResult::OK : DialogResult::Cancel, form.IsImported(),
                            form.GetAddedTrainIDs()};
}

void QtChartCoreDialogs::ShowTrainCount(ChartCoreInterface& core) {
    FormTrainCount form(core, parent_);
    // The form is for viewing only, so its result is ignored.
    form.exec();
}

std::optional<TimeShiftValues> QtChartCoreDialogs::AskTimeShift() {
    FormTimeModification form(parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // Filled by position: the order here must match the order of the fields in TimeShiftValues.
    // The same holds for the other value structs built in this way below.
    return TimeShiftValues{form.Hour(), form.Minute(), form.Second(), form.IsTimeDown()};
}

std::optional<std::vector<int>> QtChartCoreDialogs::EditTrainSequence(bool bIsDown, const LineList& lines,
                                                                      const TrainInfo& trains) {
    FormTrainSequence form(bIsDown, lines, trains, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // The order is returned rather than applied; trains is a const reference, so the reordering is
    // up to the caller.
    return form.GetWorkingOrder();
}

// Cancel gives an empty optional, which differs from an accepted form with an empty name.
std::optional<std::string> QtChartCoreDialogs::ChooseSequenceStation(const std::vector<std::string>& stnnames) {
    FormTrainSequenceOnStation form(stnnames, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.GetStationName();
}

// Needs no input from the model: the user's minute, second and repetition are handed back for the
// caller to use.
std::optional<PatternDiagramValues> QtChartCoreDialogs::AskPatternDiagram() {
    FormPatternDiagram form(parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return PatternDiagramValues{form.Minute(), form.Second(), form.Repetition()};
}

std::optional<AutoTrainIDValues> QtChartCoreDialogs::AskAutoTrainID() {
    FormAutoTrainID form(Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // These are public fields of the form, read while it still exists.
    return AutoTrainIDValues{form.nTrainID_Number, form.strTrainID_Alphabet, form.strTrainName, form.nTrainName_Num};
}

bool QtChartCoreDialogs::EditAutomaticTrainSetting(const LineList& lines, const std::vector<TrainTypeSetting*>& kinds,
                                                   AutomaticTrainInfo& copy) {
    FormAutomaticTrainTrainSetting form(lines, kinds, copy, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return false;
    // The form's modified settings reach the caller's object only here, after OK.
    copy.CopyAllItems(form.GetModifiedAutoTrnInfo());
    return true;
}

// settings is const, so the choices come back as a separate value for the caller to apply.
std::optional<AutomaticLineSettingValues> QtChartCoreDialogs::EditAutomaticLineSetting(
    const LineList& lines, const AutomaticTrainInfo& settings) {
    FormAutomaticTrainLineSetting form(lines, settings, Messages(), parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Values();
}

// The rosters go to the form directly; trains and splitmerge are const and serve as input only.
DialogResult QtChartCoreDialogs::EditCarManagementInfo(CarManagementInfo& rosters, const TrainInfo& trains,
                                                       const TrainSplitMergeInfo& splitmerge) {
    FormCarMgmtEdit form(rosters, trains, splitmerge, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

// All inputs are const references, and the close result is ignored because there is nothing to
// hand back.
void QtChartCoreDialogs::ShowTrainHandling(const CarManagementInfo& rosters, const TrainInfo& trains,
                                           const LineList& lines, const StationMap& stations,
                                           const ExternalFuncLib& funcLib, const TrainSplitMergeInfo& splitmerge) {
    FormTrainHandling form(rosters, trains, lines, stations, funcLib, splitmerge, parent_);
    form.exec();
}

// The two unnamed parameters are required by the overridden signature, but this form does not need
// them. The form changes copy as the user works, so after Cancel it may already differ and should
// be discarded.
DialogResult QtChartCoreDialogs::EditTrainSplitMerge(const TrainItem& train, const TrainInfo&, const LineList& lines,
                                                     const ExternalFuncLib&, TrainSplitMergeInfo& copy) {
    FormTrainSplitMergeEdit form(train, lines, copy, Messages(), parent_);
    return form.exec() == QDialog::Accepted ? DialogResult::OK : DialogResult::Cancel;
}

// The form keeps references to both arguments, which is fine here because exec() returns before
// they can go out of scope.
void QtChartCoreDialogs::ViewTrainSplitMerge(const TrainInfo& trains, const TrainSplitMergeInfo& splitmerge) {
    FormViewTrainSplitMerge form(trains, splitmerge, parent_);
    form.exec();
}

}  // namespace velmarik
