// Renders the timetable tool dialogs on a diagram into PNG files for the documentation:
// FormCSVTrainImport, FormTrainCount, FormTimeModification, FormTrainSequence,
// FormTrainSequenceOnStation, FormPatternDiagram and FormAutoTrainID.
// Usage: dialog-screenshots-timetabletools <diagram.xml> <output folder>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "chartcore/dialogs/formautotrainid.h"
#include "chartcore/dialogs/formcsvtrainimport.h"
#include "chartcore/dialogs/formpatterndiagram.h"
#include "chartcore/dialogs/formtimemodification.h"
#include "chartcore/dialogs/formtraincount.h"
#include "chartcore/dialogs/formtrainsequence.h"
#include "chartcore/dialogs/formtrainsequenceonstation.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/facade/silentports.h"
#include "qt/qtports.h"
#include "utilkit/cp932file.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

using namespace velmarik;

namespace {

// The optional prepare step fills in the dialog after show() and before the events are processed,
// so its changes are drawn by the time grab() runs. An empty function tests false and is skipped.
// The dialog is hidden before the result is checked, so both outcomes leave it hidden.
bool Save(QDialog& dialog, const QString& out, const char* name, const std::function<void(QDialog&)>& prepare = {}) {
    dialog.show();
    if (prepare) prepare(dialog);
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QString(name) + ".png");
    const bool saved = dialog.grab().save(path);
    dialog.hide();
    if (!saved) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = screenshots::Prepare(app, argc, argv, "dialog-screenshots-timetabletools <diagram.xml> <output folder>");
    if (status != 0) return status;
    const QString out = QString::fromLocal8Bit(argv[2]);
    ChartCoreInterface core;
    SilentMessageBox messages;
    SilentDialogs dialogs;
    SilentFileDialog files;
    // The core is given the addresses of these locals, so they have to stay in scope for as long
    // as it is used.
    core.SetPlatform(ChartCorePlatform{&messages, nullptr, &dialogs, &files});
    if (!core.OnOpenFile(argv[1])) {
        std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::string>& stations = *core.GetStationNamesForThisLineID(0);
    bool ok = true;

    // Two trains from a spreadsheet export, at the first three stations of the main line.
    QTemporaryDir tmp;
    // The folder is deleted when tmp is destroyed at the end of main, so the file is still there
    // while the import form uses it.
    const std::string csv = tmp.filePath("import.csv").toStdString();
    // Each row has five fields: a label, an arrival mark, one column per train and an empty last
    // field. The second station takes two rows: 9001M arrives at 6:05:30 and has 6:06 in the row
    // below, while 9003M has the passing mark レ. Times come in three forms: 6:00, 6:05:30 and 612
    // without a colon.
    const std::string text = "種別,,普通,急行,\r\n列車番号,,9001M,9003M,\r\n列車名,,,はやせ,\r\n号数,,,5,\r\n" +
                             stations[0] + ",,6:00,6:10,\r\n" + stations[1] + ",着,6:05:30,レ,\r\n,,6:06,,\r\n" +
                             stations[2] + ",,612,6:18:15,\r\n";
    // The text is UTF-8 in memory and is written as CP932, so a station name that CP932 cannot
    // hold ends the run here.
    if (!cp932::WriteAllText(csv, text).ok()) return 1;
    {
        FormCSVTrainImport form(core, csv, true);
        // &= does not short-circuit, so every dialog is rendered even after a failed one, and ok
        // remains false from the first failure on.
        ok &= Save(form, out, "FormCSVTrainImport");
    }
    {
        FormTrainCount form(core);
        // findChild looks widgets up by type and object name and gives null when nothing matches,
        // so these strings have to follow any renaming in the forms. The line is selected before
        // the button is clicked, and click() emits its signal before it returns, ahead of the
        // grab.
        ok &= Save(form, out, "FormTrainCount", [](QDialog& d) {
            d.findChild<QComboBox*>("LineNameComboBox")->setCurrentIndex(0);
            d.findChild<QPushButton*>("ExecuteButton")->click();
        });
    }
    {
        FormTimeModification form;
        ok &= Save(form, out, "FormTimeModification", [](QDialog& d) {
            d.findChild<QSpinBox*>("MinuteNumericUpDown")->setValue(5);
            d.findChild<QRadioButton*>("TimeDownRadioButton")->setChecked(true);
        });
    }
    {
        // Runs before the form is built, because the form is handed the same train info that this
        // call works on.
        core.GetTrainInfo().SetupStartStopStationsInfo(core.GetLineInfoList());
        FormTrainSequence form(true, core.GetLineInfoList(), core.GetTrainInfo());
        form.resize(900, 260);
        ok &= Save(form, out, "FormTrainSequence");
    }
    {
        FormTrainSequenceOnStation form(core.GetAllStationNames());
        ok &= Save(form, out, "FormTrainSequenceOnStation");
    }
    {
        FormPatternDiagram form;
        ok &= Save(form, out, "FormPatternDiagram", [](QDialog& d) {
            d.findChild<QSpinBox*>("PatternMinuteNumericUpDown")->setValue(15);
            d.findChild<QSpinBox*>("RepetitionNumericUpDown")->setValue(3);
        });
    }
    {
        FormAutoTrainID form(messages);
        ok &= Save(form, out, "FormAutoTrainID", [](QDialog& d) {
            d.findChild<QLineEdit*>("NumberTextBox")->setText("9101");
            d.findChild<QLineEdit*>("AlphabetTextBox")->setText("M");
        });
    }
    // The exit code is 1 if any picture could not be written.
    return ok ? 0 : 1;
}
