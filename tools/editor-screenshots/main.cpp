// Renders the editor's three tabs on a diagram into PNG files, as the documentation shows them.
// Usage: editor-screenshots <diagram.xml> <output folder>
// Runs on the offscreen platform unless another one is asked for.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

int main(int argc, char** argv) {
    velmarik::screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = velmarik::screenshots::Prepare(app, argc, argv, "editor-screenshots <diagram.xml> <output folder>");
    if (status != 0) return status;
    const QString out = QString::fromLocal8Bit(argv[2]);
    // A settings file of its own, so the user's recent files are left alone.
    velmarik::EditorPorts ports;
    ports.settingsFile = QDir(out).filePath(".editor-screenshots.ini");
    velmarik::MainWindow window(ports);
    window.resize(1400, 860);
    window.show();
    if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
        return 1;
    }
    const char* names[] = {"editor-down-timetable.png", "editor-up-timetable.png", "editor-diagram.png"};
    for (int tab = 0; tab < 3; ++tab) {
        window.Tabs()->setCurrentIndex(tab);
        if (tab == velmarik::MainWindow::DiagramTab) {
            // The morning peak, from the top of the route.
            velmarik::DiagramView* view = window.Diagram();
            const int start = window.Core().dgSetting().StartHour();
            const float x = view->Drawing().XOfHours(static_cast<float>(7 - start));
            view->horizontalScrollBar()->setValue(static_cast<int>(x - velmarik::DiagramDrawing::kLeftMargin - 30));
        } else {
            // Scrolled a little into the day: the station columns stay in place.
            QTableView* grid = window.Grid(tab == 0);
            grid->setCurrentIndex(grid->model()->index(0, 3));
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum() / 4);
        }
        QApplication::processEvents();
        const QString path = QDir(out).filePath(names[tab]);
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    QFile::remove(ports.settingsFile);
    return 0;
}
