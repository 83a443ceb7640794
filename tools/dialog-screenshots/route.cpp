// Renders the route dialogs (lines, name, stations, bulk edit, track layout) on a diagram into
// PNG files named after their classes.
// Usage: dialog-screenshots-route <diagram.xml> <output folder>
// Runs on the offscreen platform unless another one is asked for.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "chartcore/dialogs/formlines.h"
#include "chartcore/dialogs/formname.h"
#include "chartcore/dialogs/formstationdrawing.h"
#include "chartcore/dialogs/formstationmodification.h"
#include "chartcore/dialogs/formstations.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/facade/silentports.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

namespace {

// Dialogs are shown, grabbed and hidden one after another, and the first picture that cannot be
// written ends the program with status 1. main opens the diagram with silent ports, so no question
// waits for an answer, and gives the line dialog and the station dialog separate copies of the
// lines, which keeps their edits away from the core and from each other. Because Save only hides a
// dialog, the station dialog can be switched to another line and saved again under a second name.
bool Save(QWidget& dialog, const QString& out, const char* name) {
    dialog.show();
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QString::fromLatin1(name) + ".png");
    if (!dialog.grab().save(path)) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    dialog.hide();
    return true;
}

// The list owns its lines through unique pointers and so cannot simply be assigned; a new line is
// made for each entry and filled from the old one. Order is kept, so an index means the same line
// in both lists.
velmarik::LineList Copy(const velmarik::LineList& lines) {
    velmarik::LineList copy;
    for (const auto& line : lines) {
        copy.push_back(std::make_unique<velmarik::LineInfo>());
        copy.back()->CopyAllItems(line.get());
    }
    return copy;
}

// A small track layout: two main tracks and a passing loop.
QString DrawTrackLayout(const QTemporaryDir& dir) {
    QImage image(520, 200, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(20, 80, 500, 80);
    p.drawLine(20, 120, 500, 120);
    // The loop leaves the lower track at x 120, runs along y 160 from 170 to 350 and rejoins at
    // 400.
    p.drawLine(120, 120, 170, 160);
    p.drawLine(170, 160, 350, 160);
    p.drawLine(350, 160, 400, 120);
    p.fillRect(180, 60, 160, 12, QColor(120, 120, 120));
    p.fillRect(180, 128, 160, 24, QColor(120, 120, 120));
    // Ends painting before the image is written to the file.
    p.end();
    const QString path = dir.filePath("track-layout.png");
    image.save(path);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    velmarik::screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = velmarik::screenshots::Prepare(app, argc, argv, "dialog-screenshots-route <diagram.xml> <output folder>");
    if (status != 0) return status;
    const QString out = QString::fromLocal8Bit(argv[2]);
    velmarik::ChartCoreInterface core;
    velmarik::SilentMessageBox messages;
    velmarik::SilentFileDialog files;
    velmarik::SilentDialogs dialogs;
    core.SetPlatform(velmarik::ChartCorePlatform{&messages, nullptr, &dialogs, &files});
    if (!core.OnOpenFile(argv[1])) {
        std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
        return 1;
    }

    velmarik::LineList lines = Copy(core.GetLineInfoList());
    velmarik::FormLines formLines(lines, messages);
    // The second line is preferred; a diagram with a single line falls back to index 0.
    formLines.findChild<QComboBox*>("LineComboBox")->setCurrentIndex(lines.size() > 1 ? 1 : 0);
    if (!Save(formLines, out, "FormLines")) return 1;

    velmarik::FormName formName(lines.size() > 1 ? lines[1]->Name() : lines[0]->Name());
    if (!Save(formName, out, "FormName")) return 1;

    // A fresh copy, since the previous dialog was handed the first one to edit.
    velmarik::LineList stations = Copy(core.GetLineInfoList());
    velmarik::FormStations formStations(stations, messages, files);
    formStations.findChild<QTableWidget*>("dataGridView1")->setCurrentCell(2, 1);
    if (!Save(formStations, out, "FormStations")) return 1;
    // The same dialog is reused for a second picture, which exists only when there is a second
    // line.
    if (stations.size() > 1) {
        formStations.findChild<QComboBox*>("LineComboBox")->setCurrentIndex(1);
        if (!Save(formStations, out, "FormStations-branch")) return 1;
    }

    velmarik::FormStationModification formModification;
    if (!Save(formModification, out, "FormStationModification")) return 1;

    // Its folder is deleted when it is destroyed, so it is declared before the drawing dialog and
    // outlives it.
    QTemporaryDir dir;
    // Index 2 needs at least three stations; with two or fewer the literal name is used.
    const std::string name = stations[0]->GetStationInfo().GetStationCount() > 2
                                 ? stations[0]->GetStationInfo().GetStationNames()[2]
                                 : std::string("駅");
    velmarik::FormStationDrawing formDrawing(name, DrawTrackLayout(dir).toStdString());
    formDrawing.resize(600, 320);
    if (!Save(formDrawing, out, "FormStationDrawing")) return 1;
    return 0;
}
