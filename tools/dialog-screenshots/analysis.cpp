// Renders the analysis dialogs on a diagram, and the live crossing findings panel, to PNG files
// named after their classes. Usage: dialog-screenshots-analysis <diagram.xml> <output folder>
// The crossing result and the live panel are shown on mnr_harlem.xml beside the diagram when it is
// there, since it has findings to show.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "apps/velmarik/commands/liveconflictpanel.h"
#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "runaudit/analyses/ruralrushanalysis.h"
#include "runaudit/analyses/specialrunaudit.h"
#include "runaudit/analyses/stoptimeanalysis.h"
#include "runaudit/analyses/totalanalysis.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/analyses/urbanrushanalysis.h"
#include "runaudit/dialogs/formlinetypeselection.h"
#include "runaudit/dialogs/formruralrushanalysis.h"
#include "runaudit/dialogs/formruralrushanalysisresult.h"
#include "runaudit/dialogs/formspecialrunaudit.h"
#include "runaudit/dialogs/formstoptimeanalysisresult.h"
#include "runaudit/dialogs/formtotalanalysisresult.h"
#include "runaudit/dialogs/formtraincrossinganalysis.h"
#include "runaudit/dialogs/formtripanalysis.h"
#include "runaudit/dialogs/formtripanalysisresult.h"
#include "runaudit/dialogs/formtripchancespeedanalysis.h"
#include "runaudit/dialogs/formurbanrushanalysis.h"
#include "runaudit/dialogs/formurbanrushanalysisresult.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

using namespace velmarik;

namespace {

// Each dialog gets a block of its own that runs the analysis it needs on the opened diagram, puts
// the widget into a telling state and hands it to Save. The blocks rely on main having prepared
// the output folder, opened the diagram and initialised the temporary core first. Save and main
// share the output folder and the failure flag, so a failed write is noted while the remaining
// dialogs are still rendered. The last block bypasses Save: it opens a whole main window, waits
// for the panel's findings and grabs the window itself.
QString out;
// Once set it is never cleared, so a single picture that could not be written makes the exit
// status 1 even if all later ones succeed.
bool failed = false;

void Save(QWidget& w, const char* name) {
    w.show();
    // Showing a widget queues layout and paint work, and handling one event can post further ones,
    // so the queue is run several times before the grab.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString path = QDir(out).filePath(QString(name) + ".png");
    // grab() renders the widget into a pixmap instead of reading the screen, which is why it works
    // on the offscreen platform. The .png suffix selects the image format.
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        failed = true;
        return;
    }
    std::printf("%s\n", qPrintable(path));
    w.hide();
}

// Answers OK at once, so no modal box can halt a run that has nobody to click it. It keeps no
// state, so one instance serves both cores, the dialogs and the main window.
class SilentMessages : public IMessageBox {
public:
    DialogResult Show(const std::string&, const std::string&, MessageButtons, MessageIcon) override {
        return DialogResult::OK;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the QApplication is constructed, so setting the variable
    // any later would have no effect.
    screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = screenshots::Prepare(app, argc, argv, "dialog-screenshots-analysis <diagram.xml> <output folder>");
    if (status != 0) return status;
    // Prepare returned 0, so both arguments exist from here on.
    out = QString::fromLocal8Bit(argv[2]);
    const QString example = QString::fromLocal8Bit(argv[1]);
    // Looked up beside the input, not in the working directory: for examples/a.xml this is
    // examples/mnr_harlem.xml.
    const QString withFindings = QFileInfo(example).dir().filePath("mnr_harlem.xml");
    // Declared before the cores, which are given its address, so that it is destroyed after them.
    SilentMessages messages;
    ChartCoreInterface core;
    core.SetPlatform(ChartCorePlatform{&messages});
    if (!core.OnOpenFile(argv[1])) {
        std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
        return 1;
    }
    // Initialised once, after the diagram is open, and then shared by the blocks that analyse this
    // core.
    TempChartCoreInterface temp(core);
    temp.InitializeTempChartCore();
    // Later blocks index this list directly; names[4] needs a diagram with at least five stations.
    const std::vector<std::string> names = core.GetAllStationNames();
    const DateTime ms = DateTime::OnReferenceDay(7, 30, 0), me = DateTime::OnReferenceDay(8, 30, 0),
                   es = DateTime::OnReferenceDay(18, 0, 0), ee = DateTime::OnReferenceDay(19, 0, 0);

    { FormLineTypeSelection f; Save(f, "FormLineTypeSelection"); }
    { FormUrbanRushAnalysis f(names, false); Save(f, "FormUrbanRushAnalysis"); }
    {
        FormRuralRushAnalysis f(names, false, messages);
        auto* grid = f.findChild<QTableWidget*>("dataGridView1");
        // Rows 0 and 4 with 7:50 use the same indexes and morning time as the rural rush result
        // further down, so the two pictures belong together.
        for (int r : {0, 4}) {
            grid->item(r, FormRuralRushAnalysis::kCheckColumn)->setCheckState(Qt::Checked);
            grid->item(r, FormRuralRushAnalysis::kMorningColumn)->setText("7:50");
        }
        Save(f, "FormRuralRushAnalysis");
    }
    {
        ChartCoreInterface harlem;
        harlem.SetPlatform(ChartCorePlatform{&messages});
        // Opening is attempted right here: on success the reference binds to the second core,
        // otherwise to the diagram from the command line. The crossing analysis then needs a
        // temporary core built on whichever was chosen.
        ChartCoreInterface& crossingCore = harlem.OnOpenFile(withFindings.toStdString()) ? harlem : core;
        TempChartCoreInterface crossingTemp(crossingCore);
        crossingTemp.InitializeTempChartCore();
        // Held by unique_ptr because the dialog takes ownership; the analysis has to run before
        // the pointer is moved away.
        auto analysis = std::make_unique<TrainCrossingAnalysis>(crossingCore, crossingTemp);
        analysis->StartAnalysis(true, nullptr);
        FormTrainCrossingAnalysis f(std::move(analysis));
        Save(f, "FormTrainCrossingAnalysis");
    }
    {
        // Here and in the other result blocks the analysis is run before its form is constructed,
        // and it is declared first so that it outlives the form.
        StopTimeAnalysis analysis(core, temp);
        analysis.StartAnalysis(core.ATrnInfo());
        FormStopTimeAnalysisResult f(analysis, core, true);
        f.resize(560, 520);
        Save(f, "FormStopTimeAnalysisResult");
    }
    {
        SpecialRunAudit analysis(core, core.ExFuncLib());
        analysis.StartAnalysis();
        FormSpecialRunAudit f(core, analysis);
        // An audit may list no trains; the dialog is then still rendered, only without a
        // selection.
        if (auto* trains = f.findChild<QListWidget*>("TrainIDListBox"); trains && trains->count() > 0)
            trains->setCurrentRow(0);
        Save(f, "FormSpecialRunAudit");
    }
    {
        TotalAnalysis analysis(core, temp, core.ExFuncLib());
        analysis.StartAnalysis(true, 0, ms, me, es, ee, {}, {}, {}, nullptr);
        FormTotalAnalysisResult f(analysis, core.dgSetting().GetTrainTypeSettings());
        Save(f, "FormTotalAnalysisResult");
    }
    { FormTripAnalysis f(core, temp, messages); Save(f, "FormTripAnalysis"); }
    {
        TripAnalysis analysis(core, temp);
        analysis.StartAnalysis(true, names.front(), names.back(), 0, 0, 24, 0);
        FormTripAnalysisResult f(analysis);
        Save(f, "FormTripAnalysisResult");
    }
    {
        FormTripChanceSpeedAnalysis f(core, temp);
        // click() emits the signal before it returns, so directly connected work is done when Save
        // starts.
        f.findChild<QPushButton*>("AnalysisButton")->click();
        Save(f, "FormTripChanceSpeedAnalysis");
    }
    {
        UrbanRushAnalysis analysis(0, ms, me, es, ee, core, temp);
        analysis.StartAnalysis();
        FormUrbanRushAnalysisResult f(analysis);
        Save(f, "FormUrbanRushAnalysisResult");
    }
    {
        RuralRushAnalysis analysis(core);
        // The three lists have one entry per chosen station, in the same order.
        analysis.StartAnalysis({names.front(), names[4]}, {DateTime::OnReferenceDay(7, 50, 0), DateTime::OnReferenceDay(7, 50, 0)},
                               {DateTime::OnReferenceDay(15, 30, 0), DateTime::OnReferenceDay(15, 30, 0)});
        FormRuralRushAnalysisResult f(analysis, names);
        f.findChild<QListWidget*>("listBox1")->setCurrentRow(1);
        Save(f, "FormRuralRushAnalysisResult");
    }
    {
        // The live panel beside the diagram, with the trains of the findings marked.
        EditorPorts ports;
        ports.messages = &messages;
        // A settings file just for this run, deleted at the end of the block, so the window does
        // not work with the user's own settings.
        ports.settingsFile = QDir(out).filePath(".dialog-screenshots.ini");
        MainWindow window(ports);
        window.resize(1400, 860);
        window.show();
        if (window.OpenFile(QFileInfo::exists(withFindings) ? withFindings : example)) {
            window.Tabs()->setCurrentIndex(MainWindow::DiagramTab);
            // The morning peak, where the findings are.
            DiagramView* view = window.Diagram();
            // Positions count from the diagram's start hour: with a start hour of 4, 7:00 lies 3
            // hours in. The scroll value then stops short of it by the left margin and 30 more,
            // and the scroll bar clamps values outside its range.
            const float x = view->Drawing().XOfHours(static_cast<float>(7 - window.Core().dgSetting().StartHour()));
            view->horizontalScrollBar()->setValue(static_cast<int>(x - DiagramDrawing::kLeftMargin - 30));
            window.findChild<QAction*>("actionLiveConflictPanel")->trigger();
            // Looked up after the trigger, so it is found even if the action is what creates it.
            auto* panel = window.findChild<LiveConflictPanel*>("LiveConflictPanel");
            QElapsedTimer waited;
            waited.start();
            // Waiting for findings as well as for idleness covers the moment before the work has
            // started, when the panel is not busy yet. A diagram without findings uses up the full
            // 10 seconds and is then grabbed as it is.
            while (waited.elapsed() < 10000 && (panel->IsBusy() || panel->Findings().empty()))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            // Gives the window a chance to lay out and paint the findings that have just arrived.
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            const QString path = QDir(out).filePath("LiveConflictPanel.png");
            if (window.grab().save(path)) std::printf("%s\n", qPrintable(path));
            else failed = true;
        }
        QFile::remove(ports.settingsFile);
    }
    return failed ? 1 : 0;
}
