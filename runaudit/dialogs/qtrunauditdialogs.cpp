/*
 * Turns each dialog request of the analysis facade into a Qt form. Most forms live on the stack
 * and run with exec(), so the call blocks until the user is done and the references passed in need
 * to last only that long. The settings forms give an empty optional unless they were accepted. The
 * train crossing window differs: it is created on the heap, shown without blocking, and owns its
 * analysis.
 */
#include "runaudit/dialogs/qtrunauditdialogs.h"

#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "runaudit/dialogs/formlinetypeselection.h"
#include "runaudit/dialogs/formruralrushanalysis.h"
#include "runaudit/dialogs/formruralrushanalysisresult.h"
#include "runaudit/dialogs/formspecialrunaudit.h"
#include "runaudit/dialogs/formstoptimeanalysisresult.h"
#include "runaudit/dialogs/formtotalanalysisresult.h"
#include "runaudit/dialogs/formtraincrossinganalysis.h"
#include "runaudit/dialogs/formtripanalysis.h"
#include "runaudit/dialogs/formtripchancespeedanalysis.h"
#include "runaudit/dialogs/formurbanrushanalysis.h"
#include "runaudit/dialogs/formurbanrushanalysisresult.h"

namespace velmarik {

std::optional<bool> QtRunAuditDialogs::SelectLineType() {
    FormLineTypeSelection form(parent_);
    // Closing must stay distinct from false, which is a real answer: the rural line type.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.IsUrban();
}

std::optional<UrbanRushSettings> QtRunAuditDialogs::EditUrbanRushSettings(const std::vector<std::string>& stnnames,
                                                                         bool btotal) {
    FormUrbanRushAnalysis form(stnnames, btotal, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    // Copies the settings out before the form, which holds them, is destroyed on return.
    return form.Settings();
}

std::optional<RuralRushSettings> QtRunAuditDialogs::EditRuralRushSettings(const std::vector<std::string>& stnnames,
                                                                         bool btotal) {
    // Unlike the urban form, this one also takes the message box, as it refuses input without any
    // ticked station.
    FormRuralRushAnalysis form(stnnames, btotal, messages_, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Settings();
}

// Casting const away is defined only while the object itself was not created const. The facade
// passes a plain local variable, which meets this.
void QtRunAuditDialogs::ShowUrbanRushAnalysisResult(const UrbanRushAnalysis& analysis) {
    // The facade's own analysis object: the speed scores only cache station positions in it.
    FormUrbanRushAnalysisResult form(const_cast<UrbanRushAnalysis&>(analysis), parent_);
    form.exec();
}

void QtRunAuditDialogs::ShowRuralRushAnalysisResult(const RuralRushAnalysis& analysis) {
    FormRuralRushAnalysisResult form(analysis, dgInfoIntfc_.GetAllStationNames(), parent_);
    form.exec();
}

void QtRunAuditDialogs::ShowTotalAnalysisResult(const TotalAnalysis& analysis,
                                                const std::vector<TrainTypeSetting*>& trntypesettings) {
    FormTotalAnalysisResult form(analysis, trntypesettings, parent_);
    form.exec();
}

void QtRunAuditDialogs::ShowSpecialRunAudit(const SpecialRunAudit& analysis) {
    FormSpecialRunAudit form(dgInfoIntfc_, analysis, parent_);
    form.exec();
}

void QtRunAuditDialogs::ShowStopTimeAnalysisResult(const StopTimeAnalysis& analysis, bool bisurban) {
    FormStopTimeAnalysisResult form(analysis, dgInfoIntfc_, bisurban, parent_);
    form.exec();
}

void QtRunAuditDialogs::ShowTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis> analysis, bool bActivate) {
    // The form takes over the analysis and, with WA_DeleteOnClose, deletes itself when closed. It
    // therefore has to come from new; on the stack it would be destroyed as soon as this method
    // returned.
    auto* form = new FormTrainCrossingAnalysis(std::move(analysis), parent_);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Has to be set before show() to have an effect. It leaves the keyboard focus in the window
    // the user is working in.
    if (!bActivate) form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->show();
    if (bActivate) {
        // raise() puts the window on top of its siblings, and activateWindow() asks for the
        // keyboard focus as well.
        form->raise();
        form->activateWindow();
    }
}

void QtRunAuditDialogs::ShowTripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc) {
    FormTripAnalysis form(dgInfoIntfc, tempDgInfoIntfc, messages_, parent_);
    form.exec();
}

void QtRunAuditDialogs::ShowTripChanceSpeedAnalysis(ChartCoreInterface& dgInfoIntfc,
                                                    TempChartCoreInterface& tempDgInfoIntfc) {
    // Uses the model passed by the caller, because the form needs a modifiable one and the member
    // dgInfoIntfc_ is const.
    FormTripChanceSpeedAnalysis form(dgInfoIntfc, tempDgInfoIntfc, parent_);
    form.exec();
}

}  // namespace velmarik
