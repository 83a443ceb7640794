/*
 * Fills the analysis menu and starts each analysis on an audit object. Six entries run directly on
 * the window's own audit object; the total analysis instead builds its own over a snapshot.
 * Install creates the actions and the panel, and UpdateMenus then enables or disables the
 * collected actions as a diagram opens or closes.
 */
#include "apps/velmarik/commands/analysiscommands.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>

#include "apps/velmarik/commands/liveconflictpanel.h"
#include "apps/velmarik/commands/threadedanalysisrunner.h"
#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramsnapshot.h"
#include "qt/qtports.h"
#include "runaudit/runauditinterface.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {

// The window removes its command groups first, while its views still exist: the panel goes with
// its group, and waits for a run still under way.
AnalysisCommands::~AnalysisCommands() { delete panel_; }

void AnalysisCommands::Install() {
    QMenu* analysis = window_.Menu(EditorMenu::Analysis);
    auto add = [this, analysis](const char* name, const char* text, auto run) {
        QAction* a = analysis->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, run] {
            // Checked again at the moment of triggering, since the enabled state is only as fresh
            // as the last UpdateMenus.
            if (window_.HasDiagram()) run();
        });
        actions_.push_back(a);
    };
    // The slots capture the object this reference names, not the local, so they stay valid after
    // Install returns for as long as the window keeps its audit object.
    RunAuditInterface& audit = window_.Audit();
    add("actionTrainCrossingAnalysis", "列車交差分析...", [&audit] { audit.OnTrainCrossingAnalysis(); });
    add("actionStopTimeAnalysis", "停車時間分析...", [&audit] { audit.OnStopTimeAnalysis(); });
    add("actionSpecialRunAudit", "優等列車分析...", [&audit] { audit.OnSpecialRunAudit(); });
    add("actionTripAnalysis", "乗車機会分析...", [&audit] { audit.OnTripAnalysis(); });
    add("actionTripChanceSpeedAnalysis", "乗車機会速度分析...", [&audit] { audit.OnTripChanceSpeedAnalysis(); });
    add("actionCrowdedTimeAnalysis", "混雑時間分析...", [&audit] { audit.OnCrowdedTimeAnalysis(); });
    add("actionTotalAnalysis", "総合分析...", [this] { TotalAnalysis(); });

    window_.ActivateContextItem(7, [this, &audit] {
        if (window_.HasDiagram()) audit.OnTrainCrossingAnalysisForTwoTrains(window_.Diagram()->Selection().trains);
    });

    panel_ = new LiveConflictPanel(window_);
    window_.addDockWidget(Qt::RightDockWidgetArea, panel_);
    panel_->hide();
    // Qt keeps this action's check mark in step with the panel's visibility. It is not put into
    // actions_, so it stays usable with no diagram open.
    QAction* toggle = panel_->toggleViewAction();
    toggle->setObjectName("actionLiveConflictPanel");
    window_.Menu(EditorMenu::View)->addSeparator();
    window_.Menu(EditorMenu::View)->addAction(toggle);
}

void AnalysisCommands::UpdateMenus() {
    const bool open = window_.HasDiagram();
    for (QAction* a : actions_) a->setEnabled(open);
}

void AnalysisCommands::TotalAnalysis() {
    // The analysis reads a copy: the diagram stays as it is whatever happens meanwhile.
    std::unique_ptr<DiagramSnapshot> snapshot;
    qt::QtBusyIndicator busy(&window_);
    {
        // The wait cursor covers only the copying; the scope ends before the analysis starts.
        WaitCursorScope wait(busy);
        snapshot = DiagramSnapshot::Take(window_.Core());
    }
    if (!snapshot) return;
    snapshot->Core().SetPlatform(ChartCorePlatform{&window_.Messages(), nullptr, nullptr, nullptr});
    // The audit refers to the snapshot, busy and runner, so it is declared after them and
    // destroyed before them.
    RunAuditInterface audit(snapshot->Core(), snapshot->Temp(), snapshot->Core().ExFuncLib());
    ThreadedAnalysisRunner runner(&window_);
    audit.SetPlatform(RunAuditPlatform{&window_.AuditDialogs(), &busy, &runner});
    audit.OnTotalAnalysis();
}

}  // namespace velmarik
