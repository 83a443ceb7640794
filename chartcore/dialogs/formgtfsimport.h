// "GTFSインポート": the choices of a GTFS import — the feed (a zip archive or a folder), the routes
// of the main line and of its branch lines from the feed's list, the service date within the
// dates the feed's calendar covers, the kinds by stopping pattern or by route — with a preview of
// the stations and the trains of each direction the import would bring. The import itself is
// GtfsImport's; the dialog only gathers its options.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "chartcore/exchange/gtfsimport.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace velmarik {

class FormGtfsImport : public QDialog {
    Q_OBJECT

public:
    explicit FormGtfsImport(QWidget* parent = nullptr);

    // Reads the feed's routes and the dates of its calendar into the dialog; false, with the
    // reason in the dialog, when the feed cannot be read.
    bool LoadFeed(const QString& path);
    // The feed loaded last, and the options as the dialog shows them.
    const std::string& FeedPath() const { return feedPath_; }
    GtfsImportOptions Options() const;
    // Runs the import on a diagram of its own and shows what it would bring in.
    GtfsImportResult UpdatePreview();

private:
    void ChooseFeed(bool folder);
    void OnOK();
    static void FillRoutes(QListWidget& list, const GtfsSummary& summary);

    QLineEdit* feedPathBox_ = nullptr;
    QListWidget* routeList_ = nullptr;
    QListWidget* branchRouteList_ = nullptr;
    QCalendarWidget* serviceDate_ = nullptr;
    QRadioButton* kindsByPattern_ = nullptr;
    QRadioButton* kindsByRoute_ = nullptr;
    QCheckBox* expandFrequencies_ = nullptr;
    QLabel* feedLabel_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    std::string feedPath_;
};

}  // namespace velmarik
