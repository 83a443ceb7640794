// Renders the import dialog into a PNG file for the documentation: FormGtfsImport on a GTFS
// feed, with a main route and a branch route chosen, a service date and the preview shown.
// Usage: dialog-screenshots-import <GTFS feed> <output folder>
//   (the fixture feed tests/data/gtfs/line is the one the documentation shows)
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

#include "chartcore/dialogs/formgtfsimport.h"
#include "tools/dialog-screenshots/screenshotsetup.h"

using namespace velmarik;

int main(int argc, char** argv) {
    screenshots::PreferOffscreen();
    QApplication app(argc, argv);
    const int status = screenshots::Prepare(app, argc, argv, "dialog-screenshots-import <GTFS feed> <output folder>");
    if (status != 0) return status;
    const QString out = QString::fromLocal8Bit(argv[2]);
    FormGtfsImport form;
    if (!form.LoadFeed(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "error: cannot read the feed %s\n", argv[1]);
        return 1;
    }
    form.show();
    auto* routes = form.findChild<QListWidget*>("RouteList");
    auto* branches = form.findChild<QListWidget*>("BranchRouteList");
    if (routes->count() > 0) routes->item(0)->setCheckState(Qt::Checked);
    if (branches->count() > 1) branches->item(1)->setCheckState(Qt::Checked);
    auto* calendar = form.findChild<QCalendarWidget*>("ServiceDateCalendar");
    const QDate wanted(2026, 12, 24);
    if (wanted >= calendar->minimumDate() && wanted <= calendar->maximumDate()) calendar->setSelectedDate(wanted);
    form.findChild<QPushButton*>("PreviewButton")->click();
    QApplication::processEvents();
    const QString path = QDir(out).filePath("FormGtfsImport.png");
    if (!form.grab().save(path)) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
