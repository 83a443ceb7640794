// "列車交差の随時分析": a dockable panel that runs the train crossing analysis of the whole diagram
// again after every edit, lists the findings in the words of the crossing result dialog, marks the
// trains concerned on the diagram and jumps to a finding's train and station on a click.
//
// The analysis runs off the user-interface thread on a snapshot of the diagram (its document,
// read into a model of its own), a short while after the last edit: typing goes on undisturbed,
// and an edit made while a run is under way starts one more run when it ends.
#pragma once

#include <QDockWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "editorcore/diagramsnapshot.h"

class QComboBox;
class QLabel;
class QThread;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmarik {

class MainWindow;

class LiveConflictPanel : public QDockWidget {
    Q_OBJECT

public:
    // How long the panel waits after an edit before it starts a run.
    static constexpr int kDebounceMilliseconds = 250;

    explicit LiveConflictPanel(MainWindow& window);
    ~LiveConflictPanel() override;

    // The findings of the last finished run (empty before the first).
    const std::vector<CrossingFinding>& Findings() const { return findings_; }
    bool IsRunning() const { return job_ != nullptr; }
    // A run is due or under way.
    bool IsBusy() const;
    // Goes to the finding's first train at its (first) station in that train's timetable, and
    // selects both trains on the diagram.
    void JumpTo(const CrossingFinding& finding);

signals:
    // A run finished and its findings are shown.
    void findingsUpdated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Job;
    void Schedule();
    void Start();
    void OnFinished();
    void ShowFindings();

    MainWindow& window_;
    QComboBox* LineTypeComboBox_ = nullptr;
    QLabel* StatusLabel_ = nullptr;
    QTreeWidget* FindingsTree_ = nullptr;
    QTimer* debounce_ = nullptr;
    std::shared_ptr<Job> job_;
    QThread* thread_ = nullptr;
    bool pending_ = false;
    std::vector<CrossingFinding> findings_;
};

}  // namespace velmarik
