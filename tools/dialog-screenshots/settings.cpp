// Renders the dialogs of the kind, train-property, through-running and settings commands on a
// diagram into PNG files named after their classes.
// Usage: dialog-screenshots-settings <diagram.xml> <output folder>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <functional>

#include "apps/velmarik/mainwindow.h"
#include "chartcore/dialogs/form_tootherline.h"
#include "chartcore/dialogs/formdiagramsetting.h"
#include "chartcore/dialogs/formlinetype.h"
#include "chartcore/dialogs/formnewname.h"
#include "chartcore/dialogs/formstoppass.h"
#include "chartcore/dialogs/formtimetablesetting.h"
#include "chartcore/dialogs/formtrain.h"
#include "chartcore/dialogs/formtrainsetting.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

namespace {

// Writes the dialog's picture to name.png in the folder and prints the path to stdout, so the
// output lists just the files that were written. On failure it returns before close(), and the
// dialog then goes away when the caller's block ends.
bool Save(QDialog& dialog, const QString& folder, const char* name) {
    dialog.show();
    // show() leaves layout and paint events in the queue; running them here lets the dialog settle
    // before grab() takes the picture.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    if (!dialog.grab().save(path)) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    dialog.close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmarik;
    // Qt picks its platform plugin while QApplication is constructed, so the preference has to be
    // set before that.
    screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    // A nonzero status ends the program as its exit code; argv[1] and argv[2] are read only after
    // this check.
    const int status = screenshots::Prepare(app, argc, argv, "dialog-screenshots-settings <diagram.xml> <output folder>");
    if (status != 0) return status;
    const QString out = QString::fromLocal8Bit(argv[2]);
    EditorPorts ports;
    // The window gets a settings file of its own in the output folder, which is deleted again at
    // the end of the run.
    ports.settingsFile = QDir(out).filePath(".dialog-screenshots.ini");
    MainWindow window(ports);
    if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
        return 1;
    }
    ChartCoreInterface& core = window.Core();
    qt::QtMessageBox messages;
    const std::vector<std::string> kindNames = core.dgSetting().GetTrainTypes();
    std::vector<TrainTypeSetting> kinds;
    // The core hands out pointers; the values are copied so that the form works on a list separate
    // from the diagram's.
    for (const TrainTypeSetting* kind : core.dgSetting().GetTrainTypeSettings()) kinds.push_back(*kind);
    // The train is dereferenced for both FormTrain and Form_ToOtherLine, so a diagram without one
    // stops here, before any picture is made.
    const TrainItem* train = core.GetTrainInfo().GetTrain(true, 0);
    if (!train) {
        std::fprintf(stderr, "error: %s has no down train\n", argv[1]);
        return 1;
    }
    const TrainProperties properties = TrainProperties::FromTrain(*train);
    DiagramSettingValues diagramValues = DiagramSettingValues::FromSetting(core.dgSetting());
    TimetableSetting timetable = core.TSetting();

    bool ok = true;
    {
        FormTrainSetting form(kinds, messages);
        form.resize(460, 260);
        // Save stands left of && so that it runs even after an earlier failure: one bad picture
        // does not hold back the rest, and ok stays false once it is false.
        ok = Save(form, out, "FormTrainSetting") && ok;
    }
    {
        // back() on an empty vector is undefined, so a diagram without train kinds falls back to a
        // fixed line type.
        FormLineType form(kinds.empty() ? LineType::NarrowSolid : kinds.back().LnType());
        ok = Save(form, out, "FormLineType") && ok;
    }
    {
        FormStopPass form(kinds.empty() ? StopPassType::CircleStopPass : kinds.back().StpPsType());
        ok = Save(form, out, "FormStopPass") && ok;
    }
    {
        FormNewName form;
        ok = Save(form, out, "FormNewName") && ok;
    }
    {
        FormTrain form(core.GetTrainInfo().GetTrainIDs(), properties, kindNames, messages);
        ok = Save(form, out, "FormTrain") && ok;
    }
    {
        Form_ToOtherLine form(ToOtherLineFlags::FromTrain(*train));
        ok = Save(form, out, "Form_ToOtherLine") && ok;
    }
    {
        FormDiagramSetting form(diagramValues, kindNames, messages);
        ok = Save(form, out, "FormDiagramSetting") && ok;
    }
    {
        FormTimetableSetting form(timetable);
        ok = Save(form, out, "FormTimetableSetting") && ok;
    }
    QFile::remove(ports.settingsFile);
    return ok ? 0 : 1;
}
