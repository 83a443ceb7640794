// Renders the operations dialogs (automatic trains, rosters and the box diagram, split/merge) on
// a diagram into PNG files named after their classes.
// Usage: dialog-screenshots-operations <diagram.xml> <output folder>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QTableWidget>
#include <cstdio>
#include <functional>

#include "chartcore/dialogs/formautomatictrain.h"
#include "chartcore/dialogs/formautomatictrainlinesetting.h"
#include "chartcore/dialogs/formautomatictraintrainsetting.h"
#include "chartcore/dialogs/formautotrainmodification.h"
#include "chartcore/dialogs/formcarmgmtedit.h"
#include "chartcore/dialogs/formcarmgmttrnselect.h"
#include "chartcore/dialogs/formtrainhandling.h"
#include "chartcore/dialogs/formtrainsplitmergeedit.h"
#include "chartcore/dialogs/formtrainsplitmergemodification.h"
#include "chartcore/dialogs/formviewtrainsplitmerge.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/facade/silentports.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/carmgmtrunlookup.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

using namespace velmarik;

namespace {

// Dialogs are built one block at a time from the opened core, given a selection where they need
// one, and passed to Save, which shows, grabs and closes them. Dialogs that edit rosters or
// split/merge items receive copies, while the viewing ones read the core's own data. A failed
// write only clears the running result, so the remaining dialogs are still rendered and the exit
// status becomes 1. The split/merge block is the exception: it ends the program early when no
// train suits it.
QString out;

// Events are processed between show and grab so that layout and painting have happened. close()
// hides the widget without destroying it, so the caller can show it again, as the box diagram step
// does.
bool Save(QWidget& widget, const char* name) {
    widget.show();
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QString("%1.png").arg(name));
    const bool saved = widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
    if (!saved) std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
    widget.close();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = screenshots::Prepare(app, argc, argv, "dialog-screenshots-operations <diagram.xml> <output folder>");
    if (status != 0) return status;
    out = QString::fromLocal8Bit(argv[2]);
    ChartCoreInterface core;
    if (!core.OnOpenFile(argv[1])) {
        std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
        return 1;
    }
    // Nothing is asked while the pictures are taken.
    SilentMessageBox messages;
    // This and the next line are references into the core, not copies.
    const LineList& lines = core.GetLineInfoList();
    CarManagementLib& cars = core.CarMgmtLib();
    // Updated with &=, which evaluates its right side even when the value is already false; with a
    // short-circuiting && in front of Save, one failure would skip all later pictures.
    bool ok = true;

    {
        FormAutomaticTrainLineSetting form(lines, core.ATrnInfo(), messages);
        form.findChild<QTableWidget*>("dataGridView1")->selectRow(3);
        ok &= Save(form, "FormAutomaticTrainLineSetting");
    }
    {
        FormAutoTrainModification form;
        ok &= Save(form, "FormAutoTrainModification");
    }
    {
        FormAutomaticTrainTrainSetting form(lines, core.dgSetting().GetTrainTypeSettings(), core.ATrnInfo(), messages);
        form.findChild<QComboBox*>("TrainTypeComboBox")->setCurrentIndex(1);
        ok &= Save(form, "FormAutomaticTrainTrainSetting");
    }
    {
        FormAutomaticTrain form(true, core.dgSetting().GetTrainTypes(), AutomaticTrainInfo::GetLineStationNames(lines, 0));
        ok &= Save(form, "FormAutomaticTrain");
    }
    {
        // On a copy: the list dialog works on the rosters it is given.
        CarManagementInfo rosters;
        rosters.CopyAllInfo(cars.CarMgmtInfo());
        FormCarMgmtEdit form(rosters, core.GetTrainInfo(), cars.TrnSplitMergeInfo(), messages);
        form.findChild<QListWidget*>("CarMgmtListBox")->setCurrentRow(0);
        ok &= Save(form, "FormCarMgmtEdit");
        // The lookup is built from the same roster copy as the edit dialog, so both pictures rest
        // on the same rosters.
        FormCarMgmtTrnSelect select(CarMgmtRunLookup(core.GetTrainInfo(), rosters, cars.TrnSplitMergeInfo()).SortedIDs());
        ok &= Save(select, "FormCarMgmtTrnSelect");
    }
    {
        const StationMap stations = core.GetStationsDic();
        FormTrainHandling form(cars.CarMgmtInfo(), core.GetTrainInfo(), lines, stations, core.ExFuncLib(),
                               cars.TrnSplitMergeInfo());
        form.resize(900, 520);
        form.findChild<QListWidget*>("CarMgmtListBox")->setCurrentRow(0);
        ok &= Save(form, "FormTrainHandling");
        // Save has closed the dialog, so it is shown again and its events are run before the child
        // widget is grabbed on its own.
        form.show();
        QApplication::processEvents();
        QWidget* picture = form.findChild<QWidget*>("BoxDiagramPictureBox");
        const QString path = QDir(out).filePath("BoxDiagram.png");
        ok &= picture->grab().save(path);
        std::printf("%s\n", qPrintable(path));
        form.close();
    }
    {
        const TrainSplitMergeInfo& splitmerge = cars.TrnSplitMergeInfo();
        const TrainItem* train = nullptr;
        // Takes the first entry that has items and whose train is found. The assignment sits
        // behind &&, so an entry without items leaves train null: with A empty, B with 2 items but
        // not found and C with 1 item and found, the loop stops at C. If nothing matches, train is
        // still null afterwards.
        for (const auto& [id, item] : splitmerge.GetTrnSplitMergeItemsDic()) {
            if (item.GetItemCount() > 0 && (train = core.GetTrainInfo().FindTrain(id))) break;
        }
        if (!train) {
            std::fprintf(stderr, "error: the diagram has no train with sub-consists\n");
            return 1;
        }
        // The edit dialog gets this copy; the two dialogs after it read the original.
        TrainSplitMergeInfo copy;
        copy.CopyAllItems(splitmerge);
        FormTrainSplitMergeEdit edit(*train, lines, copy, messages);
        edit.findChild<QListWidget*>("SplitMergeListBox")->setCurrentRow(0);
        ok &= Save(edit, "FormTrainSplitMergeEdit");
        // Item 0 can be asked for because the search accepted only a train with at least one item.
        FormTrainSplitMergeModification modification(*train, lines, splitmerge.GetStartStnName(train->ID(), 0),
                                                     splitmerge.GetEndStnName(train->ID(), 0));
        ok &= Save(modification, "FormTrainSplitMergeModification");
        FormViewTrainSplitMerge view(core.GetTrainInfo(), splitmerge);
        auto* ids = view.findChild<QListWidget*>("TrainIDListBox");
        // The list holds the down trains first and the up trains after them, while the index
        // counts within one direction. With 120 down trains, down train 5 is row 5 and up train 5
        // is row 125.
        const int downCount = core.GetTrainInfo().GetTrainCount(true);
        const int index = core.GetTrainInfo().GetTrainID(train->IsDown(), train);
        ids->setCurrentRow(train->IsDown() ? index : downCount + index);
        ok &= Save(view, "FormViewTrainSplitMerge");
    }
    return ok ? 0 : 1;
}
