// Renders the file commands' dialogs on a diagram: the export choice and the print preview.
// Usage: dialog-screenshots-filecommands <diagram.xml> <output folder>
// Runs on the offscreen platform unless another one is asked for.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <cstdio>

#include "apps/velmarik/commands/filecommands.h"
#include "apps/velmarik/mainwindow.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

namespace {

bool Save(QWidget* widget, const QString& file) {
    const bool saved = widget->grab().save(file);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", file.toLocal8Bit().constData());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    velmarik::screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = velmarik::screenshots::Prepare(app, argc, argv, "dialog-screenshots-filecommands <diagram.xml> <output folder>");
    if (status != 0) return status;
    const QDir out(QString::fromLocal8Bit(argv[2]));
    velmarik::EditorPorts ports;
    ports.settingsFile = out.filePath(".dialog-screenshots.ini");
    velmarik::MainWindow window(ports);
    window.resize(1280, 800);
    window.show();
    if (!window.OpenFile(QString::fromLocal8Bit(argv[1]))) return 1;

    bool ok = true;
    {
        velmarik::ExportDialog dialog(&window);
        dialog.show();
        ok = Save(&dialog, out.filePath("ExportDialog.png")) && ok;
    }
    // The print preview of the diagram, grabbed once its pages are laid out.
    window.Tabs()->setCurrentIndex(velmarik::MainWindow::DiagramTab);
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview) {
            ok = false;
            return;
        }
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) {
            pages->updatePreview();
            pages->fitInView();
        }
        QApplication::processEvents();
        ok = Save(preview, out.filePath("PrintPreviewDialog.png")) && ok;
        preview->close();
    });
    window.findChild<QAction*>("actionPrint")->trigger();
    return ok ? 0 : 1;
}
