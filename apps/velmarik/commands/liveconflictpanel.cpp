/*
 * Keeps the crossing findings in step with the diagram through a small state machine in which
 * debounce_, job_ and pending_ say whether a run is due, under way or to be repeated. Edits, a
 * change of line type and showing the panel lead to Schedule, the timer leads to Start, and the
 * worker's end leads to OnFinished, which hands the result to ShowFindings. The worker touches
 * nothing but its Job, while findings_ and the widgets belong to the user-interface thread. Tree
 * rows refer to findings_ by index, so the tree has to be filled again whenever findings_ is
 * replaced.
 */
#include "apps/velmarik/commands/liveconflictpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <pugixml.hpp>

#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

namespace {

// Holds a finding's index in findings_. Headings and the "なし" rows have no value under this role,
// which is how the click handler tells them from findings.
constexpr int kFindingRole = Qt::UserRole + 1;

}  // namespace

// One run: the document it reads, the line type, and what it found (written by the worker, read
// after the thread has finished).
struct LiveConflictPanel::Job {
    // Owned by the job, so the worker can go on reading it while the live diagram is being edited.
    std::unique_ptr<pugi::xml_document> doc;
    bool bisurban = true;
    // Set by the panel's destructor on one thread and read by the analysis on another, hence
    // atomic.
    std::atomic<bool> cancel{false};
    // Stays empty until the analysis has returned. OnFinished leaves the earlier findings in place
    // when it finds no value here.
    std::optional<std::vector<CrossingFinding>> result;
};

LiveConflictPanel::LiveConflictPanel(MainWindow& window)
    : QDockWidget(ToQString("列車交差の随時分析"), &window), window_(window) {
    setObjectName("LiveConflictPanel");
    auto* body = new QWidget(this);
    LineTypeComboBox_ = new QComboBox(body);
    LineTypeComboBox_->setObjectName("LineTypeComboBox");
    LineTypeComboBox_->addItems({ToQString("都会路線"), ToQString("地方路線")});
    StatusLabel_ = new QLabel(body);
    StatusLabel_->setObjectName("StatusLabel");
    FindingsTree_ = new QTreeWidget(body);
    FindingsTree_->setObjectName("FindingsTree");
    FindingsTree_->setHeaderHidden(true);
    FindingsTree_->setRootIsDecorated(false);
    // The order of the headings has to match the values of CrossingFinding::Kind, because
    // ShowFindings casts a heading's row number back to the kind.
    for (auto kind : {CrossingFinding::Kind::TooNear, CrossingFinding::Kind::IncorrectSiding,
                      CrossingFinding::Kind::IncorrectExchange}) {
        auto* heading = new QTreeWidgetItem(FindingsTree_, {ToQString(GetCrossingFindingHeading(kind))});
        heading->setForeground(0, QColor(0, 0, 255));
        heading->setFlags(Qt::ItemIsEnabled);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQString("路線タイプ"), body));
    top->addWidget(LineTypeComboBox_, 1);
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(top);
    layout->addWidget(StatusLabel_);
    layout->addWidget(FindingsTree_, 1);
    setWidget(body);

    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(kDebounceMilliseconds);
    connect(debounce_, &QTimer::timeout, this, &LiveConflictPanel::Start);
    connect(&window_, &MainWindow::diagramEdited, this, &LiveConflictPanel::Schedule);
    connect(LineTypeComboBox_, &QComboBox::currentIndexChanged, this, &LiveConflictPanel::Schedule);
    connect(FindingsTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant v = item->data(0, kFindingRole);
        if (v.isValid()) JumpTo(findings_.at(v.toUInt()));
    });
    // Puts the "なし" rows and the status text in place before the first run. It also reaches into
    // the window's diagram view, which therefore has to exist before this panel is built.
    ShowFindings();
}

// Asks a running analysis to stop and then blocks until its thread has ended, so no worker
// outlives the panel.
LiveConflictPanel::~LiveConflictPanel() {
    if (job_) job_->cancel = true;
    if (thread_) thread_->wait();
}

bool LiveConflictPanel::IsBusy() const { return job_ != nullptr || pending_ || debounce_->isActive(); }

void LiveConflictPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    Schedule();
}

// Restarting the timer pushes the run back: edits at 0, 100 and 200 ms give one run at 450 ms.
// During a run the request is just noted in pending_, and OnFinished starts the timer for it.
void LiveConflictPanel::Schedule() {
    // A hidden panel costs nothing; it catches up when it is shown again.
    if (!isVisible()) return;
    if (job_) {
        pending_ = true;
        return;
    }
    debounce_->start();
}

void LiveConflictPanel::Start() {
    // The panel may have been hidden while the timer was counting down, so visibility is checked
    // again here. The test of job_ keeps it to one run at a time.
    if (job_ || !isVisible()) return;
    pending_ = false;
    if (!window_.HasDiagram()) {
        findings_.clear();
        ShowFindings();
        return;
    }
    // Shared between job_ and the worker's lambda, so the document and the result live until both
    // have let go of them.
    auto job = std::make_shared<Job>();
    // The snapshot is taken here, on the user-interface thread, before the worker exists. Taking
    // it in the worker would read the model while it may be changing.
    job->doc = DiagramSnapshot::TakeDocument(window_.Core());
    job->bisurban = LineTypeComboBox_->currentIndex() == 0;
    job_ = job;
    StatusLabel_->setText(ToQString("分析中..."));
    thread_ = QThread::create([job] { job->result = RunCrossingCheck(*job->doc, job->bisurban, &job->cancel); });
    // The signal comes from the worker thread and the panel lives in the user-interface thread, so
    // Qt queues the call and OnFinished may touch widgets.
    connect(thread_, &QThread::finished, this, &LiveConflictPanel::OnFinished);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    thread_->start();
}

void LiveConflictPanel::OnFinished() {
    // Emptying job_ comes first: ShowFindings writes the count into the status label only when no
    // job is set, and Start refuses to run while one is.
    const std::shared_ptr<Job> job = std::move(job_);
    thread_ = nullptr;
    if (job && job->result) findings_ = std::move(*job->result);
    if (pending_) {
        // The diagram changed meanwhile: these findings may be stale, the next run follows.
        pending_ = false;
        debounce_->start();
    }
    ShowFindings();
    emit findingsUpdated();
}

void LiveConflictPanel::ShowFindings() {
    std::vector<std::string> marked;
    for (int k = 0; k < FindingsTree_->topLevelItemCount(); ++k) {
        QTreeWidgetItem* heading = FindingsTree_->topLevelItem(k);
        // takeChildren hands ownership of the rows to the caller, so they have to be deleted here.
        qDeleteAll(heading->takeChildren());
        const auto kind = static_cast<CrossingFinding::Kind>(k);
        for (std::size_t i = 0; i < findings_.size(); ++i) {
            const CrossingFinding& f = findings_[i];
            if (f.kind != kind) continue;
            auto* item = new QTreeWidgetItem(heading, {ToQString(f.Text())});
            item->setForeground(0, QColor(255, 0, 0));
            item->setData(0, kFindingRole, static_cast<unsigned>(i));
            // A train in several findings is marked once: findings for A and B, then for A and C,
            // mark A, B and C.
            for (const std::string* id : {&f.id1, &f.id2})
                if (std::find(marked.begin(), marked.end(), *id) == marked.end()) marked.push_back(*id);
        }
        if (heading->childCount() == 0) new QTreeWidgetItem(heading, {ToQString("なし")});
        heading->setExpanded(true);
    }
    // During a run the label keeps its "分析中..." text.
    if (!job_) {
        StatusLabel_->setText(findings_.empty() ? ToQString("問題なし")
                                                : ToQString("%1ヶ所発生").arg(findings_.size()));
    }
    window_.Diagram()->SetMarkedTrains(std::move(marked));
}

// The finding holds names rather than pointers, since the trains may have been deleted or
// renumbered after the run. Without the first train nothing happens; without the second the first
// is still selected.
void LiveConflictPanel::JumpTo(const CrossingFinding& finding) {
    ChartCoreInterface& core = window_.Core();
    TrainItem* first = core.GetTrainInfo().FindTrain(finding.id1);
    if (!first) return;
    DiagramSelection selection;
    selection.trains.push_back(first);
    if (TrainItem* second = core.GetTrainInfo().FindTrain(finding.id2)) selection.trains.push_back(second);
    selection.stations.push_back(finding.name1);
    window_.Diagram()->SetSelection(std::move(selection));

    const bool down = first->IsDown();
    const TrainList& list = core.GetTrainInfo().GetTrains(down);
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == first) index = static_cast<int>(i);
    if (index < 0) return;
    TimetableGridModel* model = window_.GridModel(down);
    // Row 0 serves when the station is not in this timetable's layout. When a station takes up
    // several rows, the first of them is used.
    int row = 0;
    for (int r = 0; r < model->Layout().RowCount(); ++r) {
        if (model->Layout().Row(r).stnname == finding.name1) {
            row = r;
            break;
        }
    }
    window_.Tabs()->setCurrentIndex(down ? MainWindow::DownTab : MainWindow::UpTab);
    QTableView* view = window_.Grid(down);
    // A train's position in its direction's list becomes its grid column once the columns in front
    // of the trains are added.
    const QModelIndex cell = model->index(row, index + TimetableGridLayout::kTrainColumnOffset);
    view->setCurrentIndex(cell);
    view->scrollTo(cell, QAbstractItemView::PositionAtCenter);
    view->setFocus();
}

}  // namespace velmarik
