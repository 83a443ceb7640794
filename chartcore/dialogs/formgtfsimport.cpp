/*
 * Gathers the choices of a GTFS import and keeps them in step with the feed they belong to.
 * LoadFeed reads a feed's summary, reached from either browse button or from a typed path, and
 * fills both route lists and the calendar from it. feedPath_ is empty until a feed has been read
 * and again after a failed read, so UpdatePreview and OnOK take it as the sign that a feed is
 * there. The widgets are the only store of the choices: Options reads them afresh on each call.
 * Refusals appear in previewLabel_, and the dialog stays open.
 */
#include "chartcore/dialogs/formgtfsimport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chartcore/dialogs/dialogbuttons.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::FromQString;
using qt::ToQString;

namespace {

// One format for both directions: FeedDate parses the feed's dates with it and Options writes the
// chosen date with it.
constexpr const char* kDateFormat = "yyyyMMdd";

// Text that does not fit the format gives an invalid QDate, which LoadFeed tests before it limits
// the calendar.
QDate FeedDate(const std::string& yyyymmdd) {
    return QDate::fromString(QString::fromStdString(yyyymmdd), kDateFormat);
}

// The ids come in list order, which is the order of the summary's routes, not the order of
// ticking. No tick gives an empty vector.
std::vector<std::string> CheckedIds(const QListWidget& list) {
    std::vector<std::string> ids;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) ids.push_back(FromQString(list.item(i)->data(Qt::UserRole).toString()));
    return ids;
}

}  // namespace

FormGtfsImport::FormGtfsImport(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString("GTFSインポート"));
    setModal(true);

    feedPathBox_ = new QLineEdit(this);
    feedPathBox_->setObjectName("FeedPathBox");
    feedPathBox_->setMinimumWidth(360);
    auto* zip = new QPushButton(ToQString("ZIPファイル..."), this);
    zip->setObjectName("BrowseZipButton");
    auto* folder = new QPushButton(ToQString("フォルダ..."), this);
    folder->setObjectName("BrowseFolderButton");
    connect(zip, &QPushButton::clicked, this, [this] { ChooseFeed(false); });
    connect(folder, &QPushButton::clicked, this, [this] { ChooseFeed(true); });
    // editingFinished comes on Return and also when the box merely loses the focus. The comparison
    // keeps an unchanged path from being read again, which would clear the ticks already made in
    // the route lists.
    connect(feedPathBox_, &QLineEdit::editingFinished, this, [this] {
        if (FromQString(feedPathBox_->text()) != feedPath_) LoadFeed(feedPathBox_->text());
    });
    feedLabel_ = new QLabel(this);
    feedLabel_->setObjectName("FeedLabel");
    feedLabel_->setWordWrap(true);

    routeList_ = new QListWidget(this);
    routeList_->setObjectName("RouteList");
    branchRouteList_ = new QListWidget(this);
    branchRouteList_->setObjectName("BranchRouteList");
    for (QListWidget* list : {routeList_, branchRouteList_}) list->setMinimumWidth(230);
    serviceDate_ = new QCalendarWidget(this);
    serviceDate_->setObjectName("ServiceDateCalendar");
    serviceDate_->setGridVisible(true);

    kindsByPattern_ = new QRadioButton(ToQString("停車パターンで分ける（各駅に停まる列車は普通、通過のある列車は急行）"), this);
    kindsByPattern_->setObjectName("KindsByPatternRadio");
    // One of the two radio buttons is on from the start, so Options needs to read only
    // kindsByRoute_.
    kindsByPattern_->setChecked(true);
    kindsByRoute_ = new QRadioButton(ToQString("路線ごとに一つ（路線の色で）"), this);
    kindsByRoute_->setObjectName("KindsByRouteRadio");
    expandFrequencies_ = new QCheckBox(ToQString("運行間隔で示された列車（frequencies.txt）を1本ずつ置く"), this);
    expandFrequencies_->setObjectName("ExpandFrequenciesCheck");
    expandFrequencies_->setChecked(true);

    auto* preview = new QPushButton(ToQString("プレビュー"), this);
    preview->setObjectName("PreviewButton");
    connect(preview, &QPushButton::clicked, this, [this] { UpdatePreview(); });
    previewLabel_ = new QLabel(this);
    previewLabel_->setObjectName("PreviewLabel");
    previewLabel_->setWordWrap(true);
    previewLabel_->setMinimumHeight(40);

    auto* layout = new QVBoxLayout(this);
    auto* feedRow = new QHBoxLayout;
    feedRow->addWidget(new QLabel(ToQString("フィード"), this));
    feedRow->addWidget(feedPathBox_, 1);
    feedRow->addWidget(zip);
    feedRow->addWidget(folder);
    layout->addLayout(feedRow);
    layout->addWidget(feedLabel_);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(ToQString("本線の路線"), this), 0, 0);
    choices->addWidget(new QLabel(ToQString("支線の路線"), this), 0, 1);
    choices->addWidget(new QLabel(ToQString("運行日"), this), 0, 2);
    choices->addWidget(routeList_, 1, 0);
    choices->addWidget(branchRouteList_, 1, 1);
    choices->addWidget(serviceDate_, 1, 2);
    layout->addLayout(choices);

    auto* kinds = new QGroupBox(ToQString("列車種別"), this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    // Adding the radio buttons to this layout makes the group box their parent. Sharing one parent
    // is what makes them exclude each other.
    kindsLayout->addWidget(kindsByPattern_);
    kindsLayout->addWidget(kindsByRoute_);
    layout->addWidget(kinds);
    layout->addWidget(expandFrequencies_);

    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(preview);
    previewRow->addWidget(previewLabel_, 1);
    layout->addLayout(previewRow);
    layout->addLayout(AddOKCancelButtons(*this, [this] { OnOK(); }));
}

void FormGtfsImport::ChooseFeed(bool folder) {
    const QString path = folder ? QFileDialog::getExistingDirectory(this, ToQString("GTFSフィードのフォルダ"))
                                : QFileDialog::getOpenFileName(this, ToQString("GTFSフィード"), QString(),
                                                               ToQString("GTFSフィード (*.zip);;すべてのファイル (*)"));
    // A cancelled file dialog gives an empty path; the feed loaded before and its choices then
    // stay as they are.
    if (path.isEmpty()) return;
    feedPathBox_->setText(path);
    LoadFeed(path);
}

// Used for both lists, so a route can be ticked as main line and as branch line independently.
void FormGtfsImport::FillRoutes(QListWidget& list, const GtfsSummary& summary) {
    list.clear();
    for (const GtfsRouteInfo& r : summary.routes) {
        // Constructing the item with the list as its parent appends it and gives the list
        // ownership; clear() above deletes the items of the former feed.
        auto* item = new QListWidgetItem(ToQString(GtfsRouteLabel(r)), &list);
        // The label is only for reading. The id travels with the item, and CheckedIds takes it
        // from this role.
        item->setData(Qt::UserRole, QString::fromStdString(r.id));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is also what makes the check box appear: an item without one shows none,
        // even when it is checkable.
        item->setCheckState(Qt::Unchecked);
    }
}

bool FormGtfsImport::LoadFeed(const QString& path) {
    // Needed for calls that do not come from the box. setText does not emit editingFinished, so
    // this does not start another load.
    feedPathBox_->setText(path);
    const GtfsSummary summary = GtfsImport::ReadSummary(FromQString(path));
    // The old preview described another feed or a former reading, so it goes whether or not this
    // reading succeeds.
    previewLabel_->clear();
    if (!summary.ok()) {
        // Forgetting the path together with the routes keeps a former feed from being previewed or
        // accepted under the new path's text.
        feedPath_.clear();
        routeList_->clear();
        branchRouteList_->clear();
        feedLabel_->setText(ToQString(summary.error));
        return false;
    }
    feedPath_ = FromQString(path);
    FillRoutes(*routeList_, summary);
    FillRoutes(*branchRouteList_, summary);
    const QDate first = FeedDate(summary.firstDate), last = FeedDate(summary.lastDate);
    if (first.isValid() && last.isValid()) {
        // The range is set before the date because the calendar holds a selection within its
        // current range, which may still be that of the former feed.
        serviceDate_->setDateRange(first, last);
        // Today where the feed covers it, else its first day.
        const QDate today = QDate::currentDate();
        // Both ends count as covered, so a feed whose last day is today still opens on today.
        serviceDate_->setSelectedDate(today >= first && today <= last ? today : first);
        feedLabel_->setText(ToQString(std::to_string(summary.routes.size()) + " 路線、運行日 ") +
                            first.toString("yyyy/MM/dd") + ToQString("～") + last.toString("yyyy/MM/dd"));
    } else {
        // Without this the calendar would keep the limits of the feed loaded before. The selected
        // date is left alone here.
        serviceDate_->setDateRange(QDate(1900, 1, 1), QDate(2199, 12, 31));
        feedLabel_->setText(ToQString(std::to_string(summary.routes.size()) + " 路線（運行日の範囲は不明）"));
    }
    return true;
}

GtfsImportOptions FormGtfsImport::Options() const {
    GtfsImportOptions o;
    o.routes = CheckedIds(*routeList_);
    o.branchRoutes = CheckedIds(*branchRouteList_);
    o.date = FromQString(serviceDate_->selectedDate().toString(kDateFormat));
    o.kindsByRoute = kindsByRoute_->isChecked();
    o.expandFrequencies = expandFrequencies_->isChecked();
    return o;
}

GtfsImportResult FormGtfsImport::UpdatePreview() {
    GtfsImportResult r;
    if (feedPath_.empty()) {
        r.error = "フィードを選んでください";
    } else if (routeList_->count() > 0 && CheckedIds(*routeList_).empty()) {
        r.error = "本線の路線を選んでください";
    } else {
        // Override cursors stack, so this one needs its own restore after the call, which blocks
        // the window while it runs.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        r = GtfsImport::Preview(feedPath_, Options());
        QApplication::restoreOverrideCursor();
    }
    if (!r.ok()) {
        previewLabel_->setText(ToQString(r.error));
        return r;
    }
    previewLabel_->setText(ToQString("駅 " + std::to_string(r.stationCount) + "（" + std::to_string(r.lineCount) +
                                     " 路線）　下り " + std::to_string(r.downTrains) + " 本　上り " +
                                     std::to_string(r.upTrains) + " 本　距離: " + r.distanceSource));
    return r;
}

// Accepts only with a feed loaded and at least one main line route ticked; branch routes may stay
// unticked. Nothing is imported here, and no preview is required first.
void FormGtfsImport::OnOK() {
    if (feedPath_.empty()) {
        previewLabel_->setText(ToQString("フィードを選んでください"));
        return;
    }
    if (CheckedIds(*routeList_).empty()) {
        previewLabel_->setText(ToQString("本線の路線を選んでください"));
        return;
    }
    accept();
}

}  // namespace velmarik
