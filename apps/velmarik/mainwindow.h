// The editor's main window: the down timetable, the up timetable and the diagram on three tabs,
// the file and edit commands, and the menus whose states follow the engine's menu rules.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "apps/velmarik/commands/commandgroup.h"
#include "chartcore/model/diagramenums.h"

class QAction;
class QMenu;
class QSettings;
class QTabWidget;
class QTableView;

namespace velmarik {

class ChartCoreDialogs;
class ChartCoreInterface;
class DiagramView;
class DocumentSession;
class IClipboard;
class IFileDialog;
class IBusyIndicator;
class IMessageBox;
class RunAuditDialogs;
class RunAuditInterface;
class TempChartCoreInterface;
class TimetableGridModel;
class TrainItem;
class SelectionMemo;
class UndoHistory;

// The platform the window works with. A port left null is the Qt one; tests pass fakes.
// The menus of the menu bar that command groups place their actions into.
enum class EditorMenu { File, Edit, View, Settings, Train, Analysis };

struct EditorPorts {
    IMessageBox* messages = nullptr;
    IFileDialog* files = nullptr;
    IClipboard* clipboard = nullptr;
    ChartCoreDialogs* dialogs = nullptr;
    // Where the recent files are kept: empty for the user's settings, else an INI file.
    QString settingsFile;
    RunAuditDialogs* auditDialogs = nullptr;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The tabs, in the order the menu rules know them.
    enum Tab { DownTab = 0, UpTab = 1, DiagramTab = 2 };

    explicit MainWindow(EditorPorts ports = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    ChartCoreInterface& Core() { return *core_; }
    TempChartCoreInterface& Temp() { return *temp_; }
    DocumentSession& Session() { return *session_; }
    UndoHistory& History() { return *history_; }
    QTabWidget* Tabs() const { return tabs_; }
    QTableView* Grid(bool bIsDown) const { return bIsDown ? downGrid_ : upGrid_; }
    TimetableGridModel* GridModel(bool bIsDown) const { return bIsDown ? downModel_ : upModel_; }
    DiagramView* Diagram() const { return diagram_; }
    QMenu* DiagramContextMenu() const { return diagramMenu_; }
    // The items handed to the main-menu and context-menu rules, in their agreed order.
    const std::vector<QAction*>& MainMenuItems() const { return mainItems_; }
    const std::vector<QAction*>& ContextMenuItems() const { return contextItems_; }

    // Opens a diagram (asking about unsaved changes first); false when nothing was opened.
    bool OpenFile(const QString& path);
    // Sets the menu states by the menu rules for the tab shown, and the title.
    void UpdateMenus();
    // Sets the context-menu items' visibility for the diagram's selection.
    void UpdateContextMenu();

    // ---- For the command groups ----
    QMenu* Menu(EditorMenu menu) const;
    // Puts an action into the file menu, above 終了.
    void InsertIntoFileMenu(QAction* action);
    // The timetable grids' context menu.
    QMenu* GridContextMenu() const { return gridMenu_; }
    // The diagram's context-menu item of the given rule index; activating it enables it and runs
    // the handler when it is chosen.
    QAction* ContextItem(int index) const { return contextItems_.at(static_cast<std::size_t>(index)); }
    void ActivateContextItem(int index, std::function<void()> handler);
    // A disabled item for a command whose dialog does not exist yet.
    QAction* AddUnavailable(QMenu* menu, const char* text);
    IMessageBox& Messages() const { return *messages_; }
    IFileDialog& Files() const { return *files_; }
    ChartCoreDialogs& Dialogs() const { return *dialogs_; }
    // The analyses, on the diagram of the window, and the dialogs they open.
    RunAuditInterface& Audit() const { return *audit_; }
    RunAuditDialogs& AuditDialogs() const { return *auditDialogs_; }
    bool HasDiagram() const;
    // The direction of the grid tab shown, or nullopt on the diagram tab.
    std::optional<bool> CurrentGridDirection() const;

    // Runs one command: the body calls the engine and says what it changed; the host duties for
    // that change follow. stepName names the command for the user (the undo step).
    void RunCommand(const QString& stepName, const std::function<CommandEffect()>& body);
    // Host duties for a change.
    void ApplyEffect(const CommandEffect& effect);
    void AfterDiagramReplaced();
    void AfterTrainsChanged(bool bIsDown, const std::vector<int>& indexes);
    void AfterTrainListChanged();
    // After the route, stations, kinds or settings changed: grids, diagram and TempChartCore anew.
    void AfterDiagramChanged();

    // Commands, as the menus call them. The grid commands work on the grid of the tab shown.
    void NewDiagram();
    void OpenDiagram();
    void OpenRecent(const QString& path);
    bool SaveDiagram();
    bool SaveDiagramAs();
    void CloseDiagram();
    void AddTrain();
    void DeleteTrain();
    void MoveTrain(bool bForward);
    void TimeCopy();
    void TimePaste();
    void TimeDelete();
    void TimeClear();
    void ModifyStopType(StopType type);
    void MergeTrains();
    void DeleteTrainsFromDiagram();
    void ConnectTrainsFromDiagram();
    void ShowTrainInTimetable();
    void ZoomIn();
    void ZoomOut();
    void Redraw();
    // 元に戻す / やり直し: the diagram as it was before the last command, or after the next one.
    void UndoStep();
    void RedoStep();

signals:
    // After a command changed the diagram, after an undo or redo, and after a diagram was opened,
    // created or closed.
    void diagramEdited();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    QTableView* MakeGrid(TimetableGridModel* model);
    void SyncDrawingSwitches();
    void OnTimeTyped(bool bIsDown, int row, int column);
    // The trains selected in a grid become the diagram's selection when the diagram is shown.
    void TakeGridSelectionToDiagram(bool bIsDown);
    std::unique_ptr<QSettings> OpenSettings() const;
    void LoadRecentFiles();
    void StoreRecentFiles();
    void FillRecentMenu();
    void UpdateStatus();
    // The train's index in its direction's list, -1 when it is not there.
    int TrainIndex(const TrainItem& train) const;
    // After an undo or redo replaced the diagram's objects: everything anew, the selection and the
    // grids' current cells kept where they still make sense.
    void AfterHistoryStep(bool restored, const SelectionMemo& memo);
    void UpdateUndoActions();

    std::unique_ptr<ChartCoreInterface> core_;
    std::unique_ptr<TempChartCoreInterface> temp_;
    std::unique_ptr<IMessageBox> ownMessages_;
    std::unique_ptr<IFileDialog> ownFiles_;
    std::unique_ptr<IClipboard> ownClipboard_;
    std::unique_ptr<ChartCoreDialogs> ownDialogs_;
    IMessageBox* messages_ = nullptr;
    IFileDialog* files_ = nullptr;
    ChartCoreDialogs* dialogs_ = nullptr;
    std::unique_ptr<RunAuditDialogs> ownAuditDialogs_;
    std::unique_ptr<IBusyIndicator> ownBusy_;
    RunAuditDialogs* auditDialogs_ = nullptr;
    std::unique_ptr<RunAuditInterface> audit_;
    std::unique_ptr<DocumentSession> session_;
    std::unique_ptr<UndoHistory> history_;
    // Commands run inside commands record one step, the outermost.
    int commandDepth_ = 0;
    QString settingsFile_;
    int lastTab_ = DownTab;

    QTabWidget* tabs_ = nullptr;
    TimetableGridModel* downModel_ = nullptr;
    TimetableGridModel* upModel_ = nullptr;
    QTableView* downGrid_ = nullptr;
    QTableView* upGrid_ = nullptr;
    DiagramView* diagram_ = nullptr;

    QMenu* recentMenu_ = nullptr;
    QMenu* stopTypeMenu_ = nullptr;
    QMenu* drawingMenu_ = nullptr;
    QMenu* diagramMenu_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    std::vector<QAction*> mainItems_;
    std::vector<QAction*> contextItems_;
    std::vector<QAction*> gridOnlyExtras_;
    std::vector<std::unique_ptr<CommandGroup>> groups_;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    QMenu* trainMenu_ = nullptr;
    QMenu* analysisMenu_ = nullptr;
    QAction* quitSeparator_ = nullptr;
    QAction* actNew_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actQuit_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    QAction* actAutoComplete_ = nullptr;
    QAction* actSidingDrawing_ = nullptr;
    QAction* actHourDrawing_ = nullptr;
    QAction* actCarMgmtDrawing_ = nullptr;
    QAction* actSubCarMgmtDrawing_ = nullptr;
};

}  // namespace velmarik
