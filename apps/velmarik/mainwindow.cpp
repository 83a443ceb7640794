/*
 * Builds the editor's main window and carries commands between the Qt widgets and the chart engine
 * held in core_. Most edits run inside RunCommand, which records an undo step and then refreshes
 * whatever the returned CommandEffect names. Creating, opening, closing, undoing and redoing do
 * not use it; they refresh through AfterDiagramReplaced or AfterHistoryStep. The two grids and the
 * diagram read the same engine, so the rebuilding refreshes deal with the diagram's selection of
 * train pointers before UpdateMenus reads it. Set-up follows a fixed order: ports, engine helpers,
 * models and views, actions, menus, then the command groups that fill those menus.
 */
#include "apps/velmarik/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

#include "apps/velmarik/commands/analysiscommands.h"
#include "apps/velmarik/commands/filecommands.h"
#include "apps/velmarik/commands/importcommands.h"
#include "apps/velmarik/commands/operationcommands.h"
#include "apps/velmarik/commands/routecommands.h"
#include "apps/velmarik/commands/settingcommands.h"
#include "apps/velmarik/commands/timetabletoolcommands.h"
#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "apps/velmarik/timetablegridview.h"
#include "chartcore/dialogs/qtchartcoredialogs.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/documentsession.h"
#include "editorcore/undohistory.h"
#include "qt/qtports.h"
#include "runaudit/dialogs/qtrunauditdialogs.h"
#include "runaudit/runauditinterface.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

namespace {

constexpr const char* kRecentFilesKey = "RecentFiles";
// Shown as both tool tip and status tip on disabled placeholder entries; ActivateContextItem wipes
// it once an entry gets a handler.
constexpr const char* kNotYetAvailable = "このコマンドのダイアログはまだ用意されていません";
// The text with which the timetable's own delete command asks, used for deletions on the diagram.
constexpr const char* kDeleteTrainsQuestion = "選択中の列車を削除します。よろしいですか?";

// The literals are plain UTF-8 bytes, so the conversion is spelled out here and does not depend on
// the system's locale.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The actions as the menu rules take them: one port item each, in the same order.
struct MenuItems {
    // The list in items is valid only while this object lives, because the wrappers it points to
    // are owned here. Callers keep it as a local until the menu rules have returned.
    explicit MenuItems(const std::vector<QAction*>& actions) {
        for (QAction* a : actions) {
            wrappers.push_back(std::make_unique<qt::QtMenuItem>(*a));
            items.push_back(wrappers.back().get());
        }
    }
    // Each wrapper sits behind a unique_ptr so that its address stays the same when the vector
    // grows; the raw pointers in items rely on that.
    std::vector<std::unique_ptr<qt::QtMenuItem>> wrappers;
    std::vector<IMenuItem*> items;
};

}  // namespace

// A port left null is replaced by a Qt implementation which the window owns; a port passed in
// stays with the caller and has to last as long as the window. The initialiser of temp_
// dereferences core_, so core_ must be declared before temp_ in the class.
MainWindow::MainWindow(EditorPorts ports, QWidget* parent)
    : QMainWindow(parent),
      core_(std::make_unique<ChartCoreInterface>()),
      temp_(std::make_unique<TempChartCoreInterface>(*core_)),
      settingsFile_(ports.settingsFile) {
    if (!ports.messages) {
        ownMessages_ = std::make_unique<qt::QtMessageBox>(this);
        ports.messages = ownMessages_.get();
    }
    if (!ports.files) {
        ownFiles_ = std::make_unique<qt::QtFileDialog>(this);
        ports.files = ownFiles_.get();
    }
    if (!ports.clipboard) {
        ownClipboard_ = std::make_unique<qt::QtClipboard>();
        ports.clipboard = ownClipboard_.get();
    }
    // This comes after the message and file ports because SetPorts takes both, and by now they are
    // filled in whether they came from the caller or from here.
    if (!ports.dialogs) {
        auto dialogs = std::make_unique<QtChartCoreDialogs>(this);
        dialogs->SetPorts(ports.messages, ports.files);
        ownDialogs_ = std::move(dialogs);
        ports.dialogs = ownDialogs_.get();
    }
    messages_ = ports.messages;
    files_ = ports.files;
    dialogs_ = ports.dialogs;
    // Built after messages_ is set, since the audit dialogs take a reference to it.
    if (!ports.auditDialogs) {
        ownAuditDialogs_ = std::make_unique<QtRunAuditDialogs>(*core_, *messages_, this);
        ports.auditDialogs = ownAuditDialogs_.get();
    }
    auditDialogs_ = ports.auditDialogs;
    ownBusy_ = std::make_unique<qt::QtBusyIndicator>(this);
    audit_ = std::make_unique<RunAuditInterface>(*core_, *temp_, core_->ExFuncLib());
    audit_->SetPlatform(RunAuditPlatform{auditDialogs_, ownBusy_.get()});
    // The engine gets its ports before the session, the models and the views are built on it.
    core_->SetPlatform(ChartCorePlatform{ports.messages, ports.clipboard, ports.dialogs, ports.files});
    session_ = std::make_unique<DocumentSession>(*core_, *temp_, *ports.messages, *ports.files);
    history_ = std::make_unique<UndoHistory>(*core_);

    // The flag fixes the direction of the model: true is down and false is up, the same convention
    // as in the bIsDown parameters throughout this class.
    downModel_ = new TimetableGridModel(*core_, true, this);
    upModel_ = new TimetableGridModel(*core_, false, this);
    downGrid_ = MakeGrid(downModel_);
    upGrid_ = MakeGrid(upModel_);
    diagram_ = new DiagramView(*core_, this);
    diagram_->setObjectName("DiagramView");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("MainTabControl");
    // The order of the pages has to match DownTab, UpTab and DiagramTab, because
    // CurrentGridDirection and the tab handler compare the page index with those values.
    tabs_->addTab(downGrid_, Q("下り時刻表"));
    tabs_->addTab(upGrid_, Q("上り時刻表"));
    tabs_->addTab(diagram_, Q("ダイヤグラム"));
    setCentralWidget(tabs_);

    // Actions come first because BuildMenus places them by index, and menus come before the groups
    // because the groups add their entries to them.
    BuildActions();
    BuildMenus();
    groups_.push_back(std::make_unique<RouteCommands>(*this));
    groups_.push_back(std::make_unique<SettingCommands>(*this));
    groups_.push_back(std::make_unique<TimetableToolCommands>(*this));
    groups_.push_back(std::make_unique<OperationCommands>(*this));
    groups_.push_back(std::make_unique<AnalysisCommands>(*this));
    groups_.push_back(std::make_unique<FileCommands>(*this));
    groups_.push_back(std::make_unique<ImportCommands>(*this));
    // Installation starts only after the whole list of groups has been constructed.
    for (auto& group : groups_) group->Install();

    // Going from a grid to the diagram carries the selected trains over. lastTab_ still holds the
    // page being left when it is tested, so it must be updated after the test and not before.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == DiagramTab && (lastTab_ == DownTab || lastTab_ == UpTab)) {
            TakeGridSelectionToDiagram(lastTab_ == DownTab);
        }
        lastTab_ = index;
        UpdateMenus();
    });
    // A typed time is handed to the engine once the cell editor has closed, so that messages the
    // command shows do not interrupt the editor's own commit.
    connect(downModel_, &TimetableGridModel::timeTyped, this,
            [this](int row, int column) { OnTimeTyped(true, row, column); }, Qt::QueuedConnection);
    connect(upModel_, &TimetableGridModel::timeTyped, this,
            [this](int row, int column) { OnTimeTyped(false, row, column); }, Qt::QueuedConnection);
    connect(diagram_, &DiagramView::selectionChanged, this, [this] { UpdateStatus(); });
    // The position goes to popup unchanged, so it is expected in screen coordinates, unlike the
    // grids' request, which is mapped first. The rules set the visibility of the items before the
    // check below reads it.
    connect(diagram_, &DiagramView::contextMenuRequested, this, [this](const QPoint& pos) {
        UpdateContextMenu();
        // With nothing picked every item is hidden: no empty menu.
        const auto shown = std::any_of(contextItems_.begin(), contextItems_.end(),
                                       [](const QAction* a) { return a->isVisible(); });
        if (shown) diagramMenu_->popup(pos);
    });

    // UpdateStatus finds this label by its type, so a second QLabel under the status bar would
    // make that lookup ambiguous.
    statusBar()->addPermanentWidget(new QLabel(this));
    resize(1280, 800);
    LoadRecentFiles();
    // The window starts by the same path as a replaced diagram, which resets the history, fills
    // the views and puts the menus into their state for no diagram.
    AfterDiagramReplaced();
}

MainWindow::~MainWindow() {
    // The groups were built with a reference to this window, so they go while its widgets and
    // engine still exist.
    groups_.clear();
    // The views and models read the model facade, which the members below own: they go first.
    delete tabs_;
    // As children of the window the models would otherwise be deleted by the QObject base class,
    // after core_ is gone. A child deleted by hand leaves its parent's list, so no second delete
    // follows. The grids and the diagram went with tabs_, which took them over as pages.
    delete downModel_;
    delete upModel_;
}

// Creates the view for one direction. It starts as a child of the window and passes to the tab
// widget when the constructor adds it as a page.
QTableView* MainWindow::MakeGrid(TimetableGridModel* model) {
    auto* view = new TimetableGridView(model, this);
    view->setObjectName(model->IsDown() ? "DownTimetableGrid" : "UpTimetableGrid");
    // A key press on a cell opens the editor at once, so a time can be typed without a double
    // click.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The row labels are in the grid's own leading columns, so the vertical header is hidden; its
    // section size still sets the row height.
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setDefaultSectionSize(58);
    view->setWordWrap(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // gridMenu_ does not exist yet when the grids are made; the handler reads the member when the
    // request arrives, after BuildMenus has set it. The position is relative to the viewport,
    // hence the mapping through it.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { gridMenu_->popup(view->viewport()->mapToGlobal(pos)); });
    // The row labels are wide enough for the names; train columns keep the default width.
    connect(model, &QAbstractItemModel::modelReset, view, [view] { view->SetLabelColumnWidths(70, 110, 30); });
    return view;
}

// Creates the actions without showing them; BuildMenus places them. mainItems_ and contextItems_
// are addressed by position, both by the menu rules and by this class, so their order is part of
// the contract and not a matter of layout.
void MainWindow::BuildActions() {
    auto make = [this](const char* name, const char* text, auto slot) {
        auto* a = new QAction(Q(text), this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actNew_ = make("actionNew", "新規作成(&N)", [this] { NewDiagram(); });
    actNew_->setShortcut(QKeySequence::New);
    actOpen_ = make("actionOpen", "開く(&O)...", [this] { OpenDiagram(); });
    actOpen_->setShortcut(QKeySequence::Open);
    // Quitting goes through close(), so closeEvent still gets to ask about unsaved changes.
    actQuit_ = make("actionQuit", "終了(&X)", [this] { close(); });
    actQuit_->setShortcut(QKeySequence::Quit);
    actUndo_ = make("actionUndo", "元に戻す", [this] { UndoStep(); });
    actUndo_->setShortcut(QKeySequence::Undo);
    actRedo_ = make("actionRedo", "やり直し", [this] { RedoStep(); });
    // Redo answers to two fixed combinations, Ctrl+Y and Ctrl+Shift+Z, instead of the platform's
    // standard key.
    actRedo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // The main-menu items in the order the menu rules address them:
    //  0 save (enabled while modified)        7 merge trains (visible with a diagram)
    //  1 save as                               8 copy times (grid tabs)
    //  2 close                                 9 paste times (grid tabs)
    //  3 zoom in                              10 delete times (grid tabs)
    //  4 zoom out                             11 redraw (visible with a diagram)
    //  5 add train (grid tabs)                12 stop kind, with its drop-down (grid tabs)
    //  6 delete train (grid tabs)             13 drawing options (enabled with a diagram)
    // Items 1 to 4 and 13 are enabled with a diagram.
    auto* save = make("actionSave", "上書き保存(&S)", [this] { SaveDiagram(); });
    save->setShortcut(QKeySequence::Save);
    auto* saveAs = make("actionSaveAs", "名前を付けて保存(&A)...", [this] { SaveDiagramAs(); });
    saveAs->setShortcut(QKeySequence::SaveAs);
    auto* closeDiagram = make("actionClose", "閉じる(&C)", [this] { CloseDiagram(); });
    auto* zoomIn = make("actionZoomIn", "拡大(&I)", [this] { ZoomIn(); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    auto* zoomOut = make("actionZoomOut", "縮小(&U)", [this] { ZoomOut(); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    auto* addTrain = make("actionAddTrain", "列車の追加", [this] { AddTrain(); });
    addTrain->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    auto* deleteTrain = make("actionDeleteTrain", "列車の削除", [this] { DeleteTrain(); });
    deleteTrain->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    auto* merge = make("actionMergeTrains", "列車の合成", [this] { MergeTrains(); });
    auto* copy = make("actionTimeCopy", "時刻のコピー", [this] { TimeCopy(); });
    copy->setShortcut(QKeySequence::Copy);
    auto* paste = make("actionTimePaste", "時刻の貼り付け", [this] { TimePaste(); });
    paste->setShortcut(QKeySequence::Paste);
    auto* timeDelete = make("actionTimeDelete", "時刻の削除", [this] { TimeDelete(); });
    timeDelete->setShortcut(QKeySequence::Delete);
    auto* redraw = make("actionRedraw", "再描画", [this] { Redraw(); });
    redraw->setShortcut(QKeySequence::Refresh);
    // With the window context these keys work while the window is active, not just while a grid
    // has the focus.
    for (QAction* a : {copy, paste, timeDelete, addTrain, deleteTrain}) a->setShortcutContext(Qt::WindowShortcut);

    stopTypeMenu_ = new QMenu(Q("停車種別"), this);
    stopTypeMenu_->setObjectName("StopTypeMenu");
    auto addStop = [this, &make](const char* name, const char* text, StopType type) {
        // The type is captured by value because the slot runs long after addStop has returned.
        stopTypeMenu_->addAction(make(name, text, [this, type] { ModifyStopType(type); }));
    };
    addStop("actionNormalStop", "停車", StopType::NormalStopType);
    addStop("actionOperationalStop", "運転停車", StopType::OperationalStopType);
    addStop("actionPassage", "通過", StopType::PassageType);
    // This entry shares the drop-down but calls TimeClear, not ModifyStopType.
    stopTypeMenu_->addAction(make("actionTimeClear", "通過時刻の消去", [this] { TimeClear(); }));
    // The action that stands for the drop-down in a parent menu serves as main item 12, so when
    // the rules hide it the whole submenu disappears.
    QAction* stopType = stopTypeMenu_->menuAction();
    stopType->setObjectName("actionStopType");

    drawingMenu_ = new QMenu(Q("描画オプション"), this);
    drawingMenu_->setObjectName("DrawingMenu");
    actSidingDrawing_ = drawingMenu_->addAction(Q("待避可能駅を赤線で描画"));
    actSidingDrawing_->setObjectName("actionSidingDrawing");
    actSidingDrawing_->setCheckable(true);
    // Writes the setting and redraws directly, without RunCommand, so no undo step is recorded.
    // The hour-text switch below works the same way.
    connect(actSidingDrawing_, &QAction::toggled, this, [this](bool on) {
        core_->dgSetting().SetbSidingDrawing(on);
        diagram_->Rebuild();
    });
    actHourDrawing_ = drawingMenu_->addAction(Q("描画部分に時刻文字を表示"));
    actHourDrawing_->setObjectName("actionHourDrawing");
    actHourDrawing_->setCheckable(true);
    connect(actHourDrawing_, &QAction::toggled, this, [this](bool on) {
        core_->dgSetting().SetbHourDrawing(on);
        diagram_->Rebuild();
    });
    // The roster drawing is a setting of the diagram (saved with it); the sub-consists switch is
    // not saved and is on offer only while rosters are drawn.
    actCarMgmtDrawing_ = drawingMenu_->addAction(Q("車両運用を描画する"));
    actCarMgmtDrawing_->setObjectName("actionCarManagementDrawing");
    actCarMgmtDrawing_->setCheckable(true);
    actSubCarMgmtDrawing_ = drawingMenu_->addAction(Q("付属編成も含む"));
    actSubCarMgmtDrawing_->setObjectName("actionSubCarManagementDrawing");
    actSubCarMgmtDrawing_->setCheckable(true);
    // Unlike the two switches above, this one runs as a command, so it can be undone, and it marks
    // the diagram as modified. It redraws the diagram itself and returns Nothing, which leaves
    // just the menus to refresh.
    connect(actCarMgmtDrawing_, &QAction::toggled, this, [this](bool on) {
        RunCommand(Q("車両運用を描画する"), [&] {
            core_->dgSetting().SetbCarMgmt(on);
            if (!on) {
                // Without the blocker, clearing the tick would fire the sub-consists handler and
                // rebuild the diagram an extra time. Since that handler is silenced, its setting
                // is written by hand two lines below.
                const QSignalBlocker block(actSubCarMgmtDrawing_);
                actSubCarMgmtDrawing_->setChecked(false);
                core_->dgSetting().SetbSubCarMgmt(false);
            }
            actSubCarMgmtDrawing_->setEnabled(on);
            core_->SetModified(true);
            diagram_->Rebuild();
            return CommandEffect::Nothing();
        });
    });
    connect(actSubCarMgmtDrawing_, &QAction::toggled, this, [this](bool on) {
        core_->dgSetting().SetbSubCarMgmt(on);
        diagram_->Rebuild();
    });
    drawingMenu_->addSeparator();
    QAction* smooth = drawingMenu_->addAction(Q("線を滑らかに描画"));
    smooth->setObjectName("actionSmoothLines");
    smooth->setCheckable(true);
    // Ticked before the handler is connected, so setting the initial state does not call
    // SetSmoothLines.
    smooth->setChecked(true);
    smooth->setStatusTip(Q("オフにすると大きなダイヤグラムの描画が速くなります"));
    connect(smooth, &QAction::toggled, this, [this](bool on) { diagram_->SetSmoothLines(on); });
    QAction* drawing = drawingMenu_->menuAction();
    drawing->setObjectName("actionDrawingOptions");

    // The positions must agree with the table above. BuildMenus also picks by number, so an item
    // inserted after merge (7), for example, would turn mainItems_[8] from copy into something
    // else and shift the items behind it.
    mainItems_ = {save, saveAs, closeDiagram, zoomIn, zoomOut, addTrain, deleteTrain, merge,
                  copy, paste, timeDelete, redraw, stopType, drawing};

    // Host commands outside the rules, shown with the grid commands.
    // Forward moves a train towards the front of the list, which is the left of the grid.
    auto* moveLeft = make("actionMoveTrainForward", "列車を左へ移動", [this] { MoveTrain(true); });
    moveLeft->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    auto* moveRight = make("actionMoveTrainBackward", "列車を右へ移動", [this] { MoveTrain(false); });
    moveRight->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The menu rules know nothing of these two; UpdateMenus shows them while a grid tab is in
    // front and a diagram is open.
    gridOnlyExtras_ = {moveLeft, moveRight};

    // Has no handler of its own: OnTimeTyped reads the tick at the moment a typed time is
    // processed.
    actAutoComplete_ = new QAction(Q("時刻の自動補完"), this);
    actAutoComplete_->setObjectName("actionAutoComplete");
    actAutoComplete_->setCheckable(true);
    actAutoComplete_->setChecked(true);

    // The diagram's context-menu items in the order the context-menu rules address them
    // (s selected stations, t selected trains):
    //  0 edit stations (s > 0)              6 merge trains (t >= 2)
    //  1 track layout drawing (s = 1)       7 crossing analysis of the selection (t >= 2)
    //  2 train order at the station (s = 1) 8 split and merge (t = 1)
    //  3 delete trains (t > 0)              9 connect into a roster (t = 2)
    //  4 train properties (t > 0)          10 clear the selection (t >= 1)
    //  5 through-running settings (t > 0)  11 show in the timetable (t = 1)
    auto unavailable = [this](const char* name, const char* text) {
        // A placeholder has no slot connected. It stays disabled until ActivateContextItem enables
        // it by index.
        auto* a = new QAction(Q(text), this);
        a->setObjectName(name);
        a->setEnabled(false);
        a->setStatusTip(Q(kNotYetAvailable));
        a->setToolTip(Q(kNotYetAvailable));
        return a;
    };
    // Placeholders hold their slots so that later entries keep their numbers: connecting trains
    // stays at 9 even though entries 7 and 8 start without a handler.
    contextItems_ = {
        unavailable("ctxEditStations", "駅の編集..."),
        unavailable("ctxStationDrawing", "配線図の表示..."),
        unavailable("ctxTrainSequenceOnStation", "この駅での列車の並べ替え..."),
        make("ctxDeleteTrains", "列車の削除", [this] { DeleteTrainsFromDiagram(); }),
        unavailable("ctxModifyTrain", "列車情報の変更..."),
        unavailable("ctxToOtherTrain", "直通設定..."),
        make("ctxMergeTrains", "列車の合成", [this] { MergeTrains(); }),
        unavailable("ctxCrossingAnalysis", "選択列車の列車交差分析..."),
        unavailable("ctxTrainSplitMerge", "分割/併合情報..."),
        make("ctxConnectTrains", "車両運用の接続", [this] { ConnectTrainsFromDiagram(); }),
        make("ctxClearSelection", "選択の解除", [this] { diagram_->ClearSelection(); }),
        make("ctxShowInTimetable", "時刻表で表示", [this] { ShowTrainInTimetable(); }),
    };
}

// The same QAction objects are put into several places; train deletion, for example, appears in
// the edit menu, the toolbar and the grid's context menu. Enabling, hiding or renaming an action
// once therefore takes effect wherever it is shown.
void MainWindow::BuildMenus() {
    QMenu* file = fileMenu_ = menuBar()->addMenu(Q("ファイル(&F)"));
    file->addAction(actNew_);
    file->addAction(actOpen_);
    recentMenu_ = file->addMenu(Q("最近使ったファイル(&R)"));
    recentMenu_->setObjectName("RecentFilesMenu");
    file->addSeparator();
    file->addAction(mainItems_[0]);
    file->addAction(mainItems_[1]);
    file->addAction(mainItems_[2]);
    // Kept as the insertion point for InsertIntoFileMenu, so that entries added by the groups land
    // above it and quitting stays last.
    quitSeparator_ = file->addSeparator();
    file->addAction(actQuit_);

    QMenu* edit = editMenu_ = menuBar()->addMenu(Q("編集(&E)"));
    edit->addAction(actUndo_);
    edit->addAction(actRedo_);
    edit->addSeparator();
    edit->addAction(mainItems_[5]);
    edit->addAction(mainItems_[6]);
    for (QAction* a : gridOnlyExtras_) edit->addAction(a);
    edit->addSeparator();
    edit->addAction(mainItems_[8]);
    edit->addAction(mainItems_[9]);
    edit->addAction(mainItems_[10]);
    edit->addAction(mainItems_[12]);
    edit->addAction(actAutoComplete_);
    edit->addSeparator();
    edit->addAction(mainItems_[7]);

    QMenu* view = viewMenu_ = menuBar()->addMenu(Q("表示(&V)"));
    view->addAction(mainItems_[3]);
    view->addAction(mainItems_[4]);
    view->addAction(mainItems_[11]);
    view->addAction(mainItems_[13]);

    // Filled by the command groups.
    settingsMenu_ = menuBar()->addMenu(Q("設定(&S)"));
    settingsMenu_->setObjectName("SettingsMenu");
    trainMenu_ = menuBar()->addMenu(Q("列車(&T)"));
    trainMenu_->setObjectName("TrainMenu");
    analysisMenu_ = menuBar()->addMenu(Q("分析(&A)"));
    analysisMenu_->setObjectName("AnalysisMenu");
    // Qt menus do not show the tool tips of their entries by default; turning them on lets a
    // disabled entry explain itself.
    for (QMenu* menu : {settingsMenu_, trainMenu_, analysisMenu_}) menu->setToolTipsVisible(true);

    QToolBar* bar = addToolBar(Q("標準"));
    bar->setObjectName("MainToolBar");
    bar->addAction(actNew_);
    bar->addAction(actOpen_);
    bar->addAction(mainItems_[0]);
    bar->addSeparator();
    bar->addAction(mainItems_[5]);
    bar->addAction(mainItems_[6]);
    bar->addSeparator();
    bar->addAction(mainItems_[3]);
    bar->addAction(mainItems_[4]);

    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName("GridContextMenu");
    gridMenu_->addAction(mainItems_[8]);
    gridMenu_->addAction(mainItems_[9]);
    gridMenu_->addAction(mainItems_[10]);
    gridMenu_->addAction(mainItems_[12]);
    gridMenu_->addSeparator();
    gridMenu_->addAction(mainItems_[5]);
    gridMenu_->addAction(mainItems_[6]);
    gridMenu_->addAction(mainItems_[7]);

    diagramMenu_ = new QMenu(this);
    diagramMenu_->setObjectName("DiagramContextMenu");
    for (std::size_t i = 0; i < contextItems_.size(); ++i) {
        // A separator goes in front of items 3, 6 and 10, which gives the groups 0 to 2 for
        // stations, 3 to 5 for trains, 6 to 9 for relations between trains, and 10 to 11 for the
        // selection.
        if (i == 3 || i == 6 || i == 10) diagramMenu_->addSeparator();
        diagramMenu_->addAction(contextItems_[i]);
    }
}

// The menus exist once BuildMenus has run, so groups may ask for them from Install onwards. The
// switch has no default, which lets a compiler warn when an enumerator is added without a case.
QMenu* MainWindow::Menu(EditorMenu menu) const {
    switch (menu) {
    case EditorMenu::File: return fileMenu_;
    case EditorMenu::Edit: return editMenu_;
    case EditorMenu::View: return viewMenu_;
    case EditorMenu::Settings: return settingsMenu_;
    case EditorMenu::Train: return trainMenu_;
    case EditorMenu::Analysis: return analysisMenu_;
    }
    // Reached only by a value outside the listed enumerators.
    return nullptr;
}

// Successive calls keep their order, because each new action goes directly in front of the
// separator and so behind the earlier ones. The menu does not take ownership of the action.
void MainWindow::InsertIntoFileMenu(QAction* action) { fileMenu_->insertAction(quitSeparator_, action); }

// Turns a placeholder into a working entry, with the index counted as in the table in
// BuildActions. The call adds a connection and removes none: a second call for the same index, or
// a call for an entry that already has a slot, would make both run on one click.
void MainWindow::ActivateContextItem(int index, std::function<void()> handler) {
    QAction* a = ContextItem(index);
    a->setEnabled(true);
    a->setStatusTip(QString());
    a->setToolTip(QString());
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

// The new action belongs to the menu. It returns the action so that the caller can still name or
// change it.
QAction* MainWindow::AddUnavailable(QMenu* menu, const char* text) {
    QAction* a = menu->addAction(Q(text));
    a->setEnabled(false);
    a->setStatusTip(Q(kNotYetAvailable));
    a->setToolTip(Q(kNotYetAvailable));
    return a;
}

bool MainWindow::HasDiagram() const { return session_->HasDiagram(); }

// The result has three states: true on the down grid, false on the up grid, and empty on another
// tab. Grid commands stop on empty, while MergeTrains takes it to mean the diagram.
std::optional<bool> MainWindow::CurrentGridDirection() const {
    if (tabs_->currentIndex() == DownTab) return true;
    if (tabs_->currentIndex() == UpTab) return false;
    return std::nullopt;
}

// Brings actions, title, groups, undo texts and status into line with the session. Every path that
// changes the diagram ends here, and it reads the diagram's selection through UpdateStatus, so
// stale train pointers must be gone before it is called.
void MainWindow::UpdateMenus() {
    const bool open = session_->HasDiagram();
    qt::QtTabControl tab(*tabs_);
    const MenuItems items(mainItems_);
    // The third argument is true when there is no diagram, hence the negation. The rules change
    // the actions through the wrappers in items.
    UtilKitInterface().MainMenuActivate(tab, items.items, !open, core_->Modified());
    const bool gridOpen = open && CurrentGridDirection().has_value();
    for (QAction* a : gridOnlyExtras_) a->setVisible(gridOpen);
    actAutoComplete_->setVisible(gridOpen);
    setWindowTitle(QString::fromStdString(session_->WindowTitle()));
    for (auto& group : groups_) group->UpdateMenus();
    UpdateUndoActions();
    UpdateStatus();
}

// Passes just the two counts to the rules. With no station and two trains selected, the table in
// BuildActions gives items 3, 4, 5, 6, 7, 9 and 10, and hides 8 and 11, which need exactly one
// train.
void MainWindow::UpdateContextMenu() {
    const DiagramSelection& sel = diagram_->Selection();
    const MenuItems items(contextItems_);
    UtilKitInterface().ContextMenuOpening(static_cast<int>(sel.stations.size()),
                                          static_cast<int>(sel.trains.size()), items.items);
}

void MainWindow::UpdateStatus() {
    auto* label = statusBar()->findChild<QLabel*>();
    if (!label) return;
    if (!session_->HasDiagram()) {
        label->setText(QString());
        return;
    }
    const TrainInfo& trains = core_->GetTrainInfo();
    QString text = Q("下り %1本　上り %2本")
                       .arg(trains.GetTrainCount(true))
                       .arg(trains.GetTrainCount(false));
    const DiagramSelection& sel = diagram_->Selection();
    if (!sel.trains.empty()) {
        QStringList ids;
        // Follows the stored train pointers, which is why the refresh functions clear or resolve
        // the selection before they come here when trains may have been replaced.
        for (const TrainItem* t : sel.trains) ids << QString::fromStdString(t->ID());
        text += Q("　選択: ") + ids.join(", ");
    }
    label->setText(text);
}

// ---- Host duties ----

void MainWindow::RunCommand(const QString& stepName, const std::function<CommandEffect()>& body) {
    // The depth makes nested commands one undo step. An outer command raises it to 1 and an inner
    // one to 2; the inner one returns at 1 and records nothing, the outer one returns at 0 and
    // records the combined change.
    ++commandDepth_;
    CommandEffect effect;
    try {
        effect = body();
    } catch (...) {
        // Restores the depth before passing the exception on; otherwise later commands would look
        // nested and no longer be recorded. No step is recorded and no refresh is made on this
        // path.
        --commandDepth_;
        throw;
    }
    --commandDepth_;
    // Recording comes before the refresh so that the undo action already shows the new step's
    // name. Record is called whatever effect the body returned, because a command such as the
    // roster switch changes a setting and still returns Nothing.
    if (commandDepth_ == 0 && session_->HasDiagram()) history_->Record(stepName.toStdString());
    ApplyEffect(effect);
}

void MainWindow::ApplyEffect(const CommandEffect& effect) {
    switch (effect.kind) {
    // The menus are refreshed even for an empty effect, as the modified state and the undo names
    // may have changed.
    case CommandEffect::Kind::None: UpdateMenus(); break;
    case CommandEffect::Kind::Trains: AfterTrainsChanged(effect.bIsDown, effect.indexes); break;
    case CommandEffect::Kind::TrainList: AfterTrainListChanged(); break;
    case CommandEffect::Kind::Diagram: AfterDiagramChanged(); break;
    }
}

// Copies the engine's settings into the switches with their signals blocked. Without the blockers
// a changed tick would run its handler, and the roster switch would then record a command and mark
// the diagram as modified.
void MainWindow::SyncDrawingSwitches() {
    const QSignalBlocker b1(actSidingDrawing_), b2(actHourDrawing_), b3(actCarMgmtDrawing_),
        b4(actSubCarMgmtDrawing_);
    const DiagramSetting& ds = core_->dgSetting();
    actSidingDrawing_->setChecked(ds.bSidingDrawing());
    actHourDrawing_->setChecked(ds.bHourDrawing());
    actCarMgmtDrawing_->setChecked(ds.bCarMgmt());
    // The sub-consists tick needs both settings: with rosters off it shows as unticked, whatever
    // bSubCarMgmt holds.
    actSubCarMgmtDrawing_->setChecked(ds.bCarMgmt() && ds.bSubCarMgmt());
    actSubCarMgmtDrawing_->setEnabled(ds.bCarMgmt());
}

// Called inside a running command, this keeps the history, and the outermost RunCommand records
// the replacement as an undo step instead of starting afresh.
void MainWindow::AfterDiagramReplaced() {
    // A diagram created, opened or closed starts a history of its own.
    if (commandDepth_ == 0) history_->Reset();
    downModel_->Rebuild();
    upModel_->Rebuild();
    // The selection points to trains of the previous diagram, so it is dropped before the diagram
    // is rebuilt and before the status text is written.
    diagram_->ClearSelection();
    SyncDrawingSwitches();
    diagram_->Rebuild();
    UpdateMenus();
    emit diagramEdited();
}

// The full refresh for a diagram edited in place. Unlike AfterDiagramReplaced it leaves the
// history alone, and it initialises temp_ again.
void MainWindow::AfterDiagramChanged() {
    downModel_->Rebuild();
    upModel_->Rebuild();
    // Stations or trains the selection names may be gone.
    diagram_->ClearSelection();
    SyncDrawingSwitches();
    diagram_->Rebuild();
    temp_->InitializeTempChartCore();
    UpdateMenus();
    emit diagramEdited();
}

// The narrow refresh: it touches one direction and the listed trains and keeps the diagram's
// selection. It therefore suits changes that neither add nor remove trains; those need
// AfterTrainListChanged.
void MainWindow::AfterTrainsChanged(bool bIsDown, const std::vector<int>& indexes) {
    GridModel(bIsDown)->RefreshTrains(indexes);
    diagram_->UpdateTrains(bIsDown, indexes);
    // A single train takes the shorter update. Several indexes, or none, go through the list
    // below.
    if (indexes.size() == 1) {
        temp_->UpdateTempChartCoreForThisTrain(bIsDown, indexes.front());
    } else {
        std::vector<TrainItem*> trains;
        for (int i : indexes) {
            // An index without a train is skipped.
            if (TrainItem* t = core_->GetTrainInfo().GetTrain(bIsDown, i)) trains.push_back(t);
        }
        temp_->UpdateTempChartCoreForTheseTrains(trains);
    }
    UpdateMenus();
    emit diagramEdited();
}

// Adding or removing a train shifts the indexes behind it, so the views are rebuilt in full. The
// drawing switches are left as they are, unlike in AfterDiagramChanged.
void MainWindow::AfterTrainListChanged() {
    downModel_->Rebuild();
    upModel_->Rebuild();
    // The selection may name trains that are gone.
    diagram_->ClearSelection();
    diagram_->Rebuild();
    temp_->InitializeTempChartCore();
    UpdateMenus();
    emit diagramEdited();
}

void MainWindow::OnTimeTyped(bool bIsDown, int row, int column) {
    TimetableGridModel* model = GridModel(bIsDown);
    // The model holds the typed text until it is processed; with none waiting there is nothing to
    // do.
    if (!model->PendingText()) return;
    QTableView* view = Grid(bIsDown);
    // The call was queued, so the current cell may have moved on since the typing. The engine
    // works from the grid it is handed, so the typed cell is made current again first.
    view->setCurrentIndex(model->index(row, column));
    int index = -1;
    RunCommand(Q("時刻の入力"), [&] {
        const qt::QtTimetableGrid grid(*view);
        index = core_->OnModifyTime(bIsDown, grid, actAutoComplete_->isChecked());
        // Cleared after the engine has run and before RunCommand refreshes the column, so the
        // refresh does not meet the pending text. A negative index from the engine means no train
        // to refresh.
        model->ClearPendingText();
        return index >= 0 ? CommandEffect::Trains(bIsDown, {index}) : CommandEffect::Nothing();
    });
    // As in a spreadsheet, the next row is ready for the next time.
    if (index >= 0 && row + 1 < model->rowCount()) view->setCurrentIndex(model->index(row + 1, column));
}

// ---- File commands ----

bool MainWindow::OpenFile(const QString& path) {
    const bool opened = session_->OpenFile(path.toStdString());
    // Stored after a failed attempt too, so that the saved list and the menu follow whatever the
    // session made of its list.
    StoreRecentFiles();
    if (opened) {
        AfterDiagramReplaced();
    } else {
        UpdateMenus();
    }
    return opened;
}

void MainWindow::NewDiagram() {
    // A false result leaves the current state as it was, so no refresh is needed.
    if (session_->New()) AfterDiagramReplaced();
}

void MainWindow::OpenDiagram() {
    const bool opened = session_->Open();
    StoreRecentFiles();
    if (opened) {
        AfterDiagramReplaced();
    } else {
        // The question may have saved the diagram before the file choice was cancelled.
        if (session_->HasDiagram() && !core_->Modified()) history_->MarkSaved();
        UpdateMenus();
    }
}

void MainWindow::OpenRecent(const QString& path) { OpenFile(path); }

bool MainWindow::SaveDiagram() {
    const bool saved = session_->Save();
    // Marks the history's present position as the saved one, before UpdateMenus brings the actions
    // up to date. A failed or cancelled save leaves the mark where it was.
    if (saved) history_->MarkSaved();
    StoreRecentFiles();
    UpdateMenus();
    return saved;
}

bool MainWindow::SaveDiagramAs() {
    const bool saved = session_->SaveAs();
    if (saved) history_->MarkSaved();
    StoreRecentFiles();
    UpdateMenus();
    return saved;
}

void MainWindow::CloseDiagram() {
    // When the session declines to close, the diagram and its history stay untouched.
    if (session_->Close()) AfterDiagramReplaced();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open.
    if (!session_->ConfirmDiscardChanges()) {
        event->ignore();
        return;
    }
    // The question above can end in a save, which may change the recent list, so the list is
    // written once more before the window goes.
    StoreRecentFiles();
    event->accept();
}

// An empty path means the user's normal settings store; otherwise the settings live in an INI file
// at that path. The caller owns the object, and its destructor writes pending changes, so
// StoreRecentFiles needs no explicit sync.
std::unique_ptr<QSettings> MainWindow::OpenSettings() const {
    if (settingsFile_.isEmpty()) return std::make_unique<QSettings>("Velmarik", "Velmarik");
    return std::make_unique<QSettings>(settingsFile_, QSettings::IniFormat);
}

void MainWindow::LoadRecentFiles() {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    std::vector<std::string> files;
    // A key that has not been stored yet yields an empty list.
    for (const QString& f : settings->value(kRecentFilesKey).toStringList()) files.push_back(f.toStdString());
    session_->RecentFiles().SetFiles(files);
    FillRecentMenu();
}

void MainWindow::StoreRecentFiles() {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    QStringList files;
    for (const std::string& f : session_->RecentFiles().Files()) files << QString::fromStdString(f);
    settings->setValue(kRecentFilesKey, files);
    // Refilled together with the store, so the menu and the saved list do not drift apart.
    FillRecentMenu();
}

void MainWindow::FillRecentMenu() {
    // Clearing also deletes the old entries, which belong to the menu, and their connections go
    // with them.
    recentMenu_->clear();
    const auto& files = session_->RecentFiles().Files();
    if (files.empty()) {
        recentMenu_->addAction(Q("(なし)"))->setEnabled(false);
        return;
    }
    int n = 1;
    for (const std::string& f : files) {
        const QString path = QString::fromStdString(f);
        // The ampersand makes the digit the keyboard mnemonic: a first entry for /data/line.dat
        // reads "&1 line.dat". The menu shows just the file name, so the full path goes into the
        // tips below.
        QAction* a = recentMenu_->addAction(QString("&%1 %2").arg(n++).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        a->setStatusTip(path);
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
}

// ---- Timetable commands ----

void MainWindow::AddTrain() {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    QTableView* view = Grid(*dir);
    // The count before the command serves twice to tell whether the engine really added a train,
    // as its return value tells only where the train went.
    const int before = core_->GetTrainInfo().GetTrainCount(*dir);
    // Taken before the command because the rebuild resets the view's current cell. Afterwards only
    // the row and column numbers of this index are used.
    const QModelIndex current = view->currentIndex();
    bool insertedAfterCurrent = false;
    RunCommand(Q("列車の追加"), [&] {
        insertedAfterCurrent = core_->OnAddTrain(*dir, qt::QtTimetableGrid(*view));
        return core_->GetTrainInfo().GetTrainCount(*dir) == before ? CommandEffect::Nothing()
                                                                    : CommandEffect::TrainList();
    });
    if (core_->GetTrainInfo().GetTrainCount(*dir) == before) return;
    // Converts the old column to a train index and steps one further: with the cell on train 2,
    // the new train is number 3. If it was not inserted there it was appended, so its index is the
    // new count minus one.
    const int index = insertedAfterCurrent ? current.column() - TimetableGridLayout::kTrainColumnOffset + 1
                                           : core_->GetTrainInfo().GetTrainCount(*dir) - 1;
    const int row = current.isValid() ? current.row() : 0;
    view->setCurrentIndex(GridModel(*dir)->index(row, index + TimetableGridLayout::kTrainColumnOffset));
}

void MainWindow::DeleteTrain() {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    RunCommand(Q("列車の削除"), [&] {
        // Comparing the counts tells a real deletion from a command that came to nothing, for
        // instance because the question was declined.
        const int before = core_->GetTrainInfo().GetTrainCount(*dir);
        core_->OnDeleteTrain(*dir, qt::QtTimetableGrid(*Grid(*dir)));
        return core_->GetTrainInfo().GetTrainCount(*dir) != before ? CommandEffect::TrainList()
                                                                    : CommandEffect::Nothing();
    });
}

void MainWindow::MoveTrain(bool bForward) {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    QTableView* view = Grid(*dir);
    // The count of trains does not change in a move, so it can be read before the command and used
    // for the right-hand limit.
    const int count = core_->GetTrainInfo().GetTrainCount(*dir);
    const int offset = TimetableGridLayout::kTrainColumnOffset;
    std::optional<int> row;
    int to = -1;
    RunCommand(Q("列車の移動"), [&] {
        const auto cell = core_->OnMoveTrain(*dir, bForward, qt::QtTimetableGrid(*view));
        if (!cell) return CommandEffect::Nothing();
        // The engine hands back the current cell as it was; the train went one column to the left
        // (forward) or to the right, unless it already stood at that end. Both columns changed,
        // and the current cell follows the train so that the next move takes the same train
        // further.
        const int k = cell->column - offset;
        // With five trains, k = 3 moves to 2 when going forward and to 4 when going backward. At
        // either end, k = 0 forward or k = 4 backward, the value stays the same and no refresh
        // follows; a negative k, a cell in the label columns, stays the same as well.
        to = bForward ? (k >= 1 ? k - 1 : k) : (k >= 0 && k < count - 1 ? k + 1 : k);
        if (to == k) return CommandEffect::Nothing();
        row = cell->row;
        return CommandEffect::Trains(*dir, {std::min(k, to), std::max(k, to)});
    });
    // row is set only when the train has moved, so the current cell stays put otherwise.
    if (row) view->setCurrentIndex(GridModel(*dir)->index(*row, to + offset));
}

void MainWindow::TimeCopy() {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    // Runs outside RunCommand, so copying creates no undo step and no refresh.
    core_->DoTimeCopy(*dir, qt::QtTimetableGrid(*Grid(*dir)));
}

void MainWindow::TimePaste() {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    RunCommand(Q("時刻の貼り付け"), [&] {
        // The engine returns the indexes of the changed trains, or an empty optional when nothing
        // was pasted, and the indexes limit the refresh to those columns. TimeDelete, TimeClear
        // and ModifyStopType follow the same pattern.
        auto changed = core_->DoTimePaste(*dir, qt::QtTimetableGrid(*Grid(*dir)));
        return changed ? CommandEffect::Trains(*dir, *changed) : CommandEffect::Nothing();
    });
}

void MainWindow::TimeDelete() {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    RunCommand(Q("時刻の削除"), [&] {
        auto changed = core_->OnTimeDelete(*dir, qt::QtTimetableGrid(*Grid(*dir)));
        return changed ? CommandEffect::Trains(*dir, *changed) : CommandEffect::Nothing();
    });
}

void MainWindow::TimeClear() {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    RunCommand(Q("通過時刻の消去"), [&] {
        auto changed = core_->OnTimeClear(*dir, qt::QtTimetableGrid(*Grid(*dir)));
        return changed ? CommandEffect::Trains(*dir, *changed) : CommandEffect::Nothing();
    });
}

void MainWindow::ModifyStopType(StopType type) {
    const auto dir = CurrentGridDirection();
    if (!dir || !session_->HasDiagram()) return;
    RunCommand(Q("停車種別の変更"), [&] {
        auto changed = core_->OnModifyStopType(*dir, qt::QtTimetableGrid(*Grid(*dir)), type);
        return changed ? CommandEffect::Trains(*dir, *changed) : CommandEffect::Nothing();
    });
}

// One action serves the grids and the diagram: on a grid tab the trains come from the grid's
// selection, otherwise from the diagram's.
void MainWindow::MergeTrains() {
    if (!session_->HasDiagram()) return;
    RunCommand(Q("列車の合成"), [&] {
        TrainItem* merged = nullptr;
        if (const auto dir = CurrentGridDirection()) {
            merged = core_->OnMergeTrains(*dir, qt::QtTimetableGrid(*Grid(*dir)));
        } else {
            // In timetable order, as a merge from the timetable hands them over, not in picking
            // order.
            std::vector<TrainItem*> trains = diagram_->Selection().trains;
            // The key puts down trains first, since false sorts before true, and then orders by
            // place in the list. Picking up train 2, down train 5 and down train 1 gives down 1,
            // down 5, up 2. The list sorted is a copy, so the selection keeps its own order.
            auto position = [this](const TrainItem* t) { return std::pair<bool, int>(!t->IsDown(), TrainIndex(*t)); };
            std::stable_sort(trains.begin(), trains.end(),
                             [&position](const TrainItem* a, const TrainItem* b) { return position(a) < position(b); });
            merged = core_->OnMergeTrainsFromDiagram(trains);
        }
        // A null result means nothing was merged. On success the list refresh also clears the
        // diagram's selection, which may still name the merged trains.
        return merged ? CommandEffect::TrainList() : CommandEffect::Nothing();
    });
}

// ---- Diagram commands ----

int MainWindow::TrainIndex(const TrainItem& train) const {
    const TrainList& list = core_->GetTrainInfo().GetTrains(train.IsDown());
    // Compares addresses, so it finds this very object and not another train with the same ID. The
    // result is -1 when the train is not in the list of its direction.
    const auto it = std::find_if(list.begin(), list.end(), [&train](const auto& t) { return t.get() == &train; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void MainWindow::DeleteTrainsFromDiagram() {
    // A copy, so the list does not depend on the diagram's selection, which the refresh clears.
    // The question comes before RunCommand, so declining it leaves no undo step.
    const std::vector<TrainItem*> selected = diagram_->Selection().trains;
    if (selected.empty() || !messages_->ConfirmDelete(kDeleteTrainsQuestion)) return;
    RunCommand(Q("列車の削除"), [&] {
        std::vector<TrainItem*> down, up;
        // The engine deletes trains of one direction per call, so the selection is split. Both
        // calls share one command and are undone together.
        for (TrainItem* t : selected) (t->IsDown() ? down : up).push_back(t);
        if (!down.empty()) core_->OnDeleteTrainsContextMenu(true, down);
        if (!up.empty()) core_->OnDeleteTrainsContextMenu(false, up);
        return CommandEffect::TrainList();
    });
}

void MainWindow::ConnectTrainsFromDiagram() {
    const std::vector<TrainItem*> selected = diagram_->Selection().trains;
    RunCommand(Q("車両運用の接続"), [&] {
        if (!core_->OnAddCarMgmtContextMenu(selected)) return CommandEffect::Nothing();
        // The diagram is redrawn here and Nothing is returned, so the grids are not rebuilt and
        // the selection survives.
        diagram_->Rebuild();
        return CommandEffect::Nothing();
    });
}

void MainWindow::ShowTrainInTimetable() {
    const DiagramSelection& sel = diagram_->Selection();
    if (sel.trains.size() != 1) return;
    const TrainItem* train = sel.trains.front();
    const bool down = train->IsDown();
    const int index = TrainIndex(*train);
    // The train may no longer be in the list; then there is no column to go to.
    if (index < 0) return;
    const int column = index + TimetableGridLayout::kTrainColumnOffset;
    TimetableGridModel* model = GridModel(down);
    int row = 0;
    // Looks for the first row whose station the train has a timetable entry for. Without a match,
    // row 0 stays the target.
    for (int r = 0; r < model->Layout().RowCount(); ++r) {
        if (train->FindThisTimeTableItem(model->Layout().Row(r).stnname)) {
            row = r;
            break;
        }
    }
    // Switching the page runs the tab handler, but coming from the diagram it does not carry a
    // grid selection over.
    tabs_->setCurrentIndex(down ? DownTab : UpTab);
    QTableView* view = Grid(down);
    view->setCurrentIndex(model->index(row, column));
    view->scrollTo(model->index(row, column), QAbstractItemView::PositionAtCenter);
    view->setFocus();
}

void MainWindow::TakeGridSelectionToDiagram(bool bIsDown) {
    const qt::QtTimetableGrid grid(*Grid(bIsDown));
    const UtilKitInterface utilkit;
    // A selection in the header columns names no particular trains, so the diagram keeps the
    // selection it had. The same happens below when no train is found.
    if (utilkit.IsHeaderSelected(grid)) return;
    DiagramSelection selection;
    for (int i : utilkit.GetSelectedTrainsIDList(bIsDown, grid)) {
        if (TrainItem* t = core_->GetTrainInfo().GetTrain(bIsDown, i)) selection.trains.push_back(t);
    }
    if (!selection.trains.empty()) diagram_->SetSelection(std::move(selection));
}

// ---- Undo and redo ----

void MainWindow::UndoStep() {
    if (!session_->HasDiagram()) return;
    const SelectionMemo memo(*core_, diagram_->Selection());
    AfterHistoryStep(history_->Undo(), memo);
}

void MainWindow::RedoStep() {
    if (!session_->HasDiagram()) return;
    const SelectionMemo memo(*core_, diagram_->Selection());
    AfterHistoryStep(history_->Redo(), memo);
}

// The common end of undo and redo. When there was no step to restore, the data is unchanged and
// refreshing the menus is enough.
void MainWindow::AfterHistoryStep(bool restored, const SelectionMemo& memo) {
    if (!restored) {
        UpdateMenus();
        return;
    }
    // Every train object is new: the old selection must not be looked at any more.
    diagram_->SetSelection(memo.Resolve(*core_));
    // Remembers the current cell of both grids before the rebuild resets it; later just the row
    // and column numbers are read.
    std::vector<std::pair<QTableView*, QModelIndex>> current;
    for (bool down : {true, false}) current.emplace_back(Grid(down), Grid(down)->currentIndex());
    downModel_->Rebuild();
    upModel_->Rebuild();
    for (auto& [view, index] : current) {
        if (!index.isValid()) continue;
        QAbstractItemModel* model = view->model();
        // The restored diagram can be smaller: a cell in row 40 of a grid that now has 30 rows
        // moves to row 29. An empty grid gives -1, which the check below leaves out.
        const int row = std::min(index.row(), model->rowCount() - 1);
        const int column = std::min(index.column(), model->columnCount() - 1);
        if (row >= 0 && column >= 0) view->setCurrentIndex(model->index(row, column));
    }
    SyncDrawingSwitches();
    diagram_->Rebuild();
    temp_->InitializeTempChartCore();
    UpdateMenus();
    // The diagram changed as much as by a command: what follows edits (the live findings) follows
    // this too.
    emit diagramEdited();
}

// The texts carry the name that RunCommand recorded, so after adding a train the undo entry reads
// "元に戻す: 列車の追加". Without a name the plain text returns.
void MainWindow::UpdateUndoActions() {
    const bool open = session_->HasDiagram();
    const QString undo = QString::fromStdString(history_->UndoName());
    const QString redo = QString::fromStdString(history_->RedoName());
    actUndo_->setEnabled(open && history_->CanUndo());
    actUndo_->setText(undo.isEmpty() ? Q("元に戻す") : Q("元に戻す: ") + undo);
    actRedo_->setEnabled(open && history_->CanRedo());
    actRedo_->setText(redo.isEmpty() ? Q("やり直し") : Q("やり直し: ") + redo);
}

// Zooming acts on the diagram, whichever tab is in front.
void MainWindow::ZoomIn() { diagram_->ZoomIn(); }

void MainWindow::ZoomOut() { diagram_->ZoomOut(); }

// Refreshes the views from the engine's present data. It is not a command, so it records no undo
// step and does not emit diagramEdited.
void MainWindow::Redraw() {
    downModel_->RefreshAll();
    upModel_->RefreshAll();
    diagram_->Rebuild();
}

}  // namespace velmarik
