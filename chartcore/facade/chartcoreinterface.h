// The one object through which the host and the other libraries reach the diagram: it owns every
// model object, answers model queries, reads and writes the document, and offers one entry point
// per editing command, doing the follow-up that keeps the model consistent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chartcore/document/documenterror.h"
#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/tmpstationinfomgmt.h"
#include "chartcore/model/traininfo.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/ports/timetablegrid.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class AutomaticTrainInfo;
class CarManagementLib;
class MergeTrains;
class ChartCoreDialogs;
class IClipboard;
class IFileDialog;
struct TimeShiftValues;

// The platform the facade talks to. Any port left null is replaced by a silent one (no message is
// shown, questions are answered No, dialogs are cancelled), as the headless tool needs.
struct ChartCorePlatform {
    IMessageBox* messages = nullptr;
    IClipboard* clipboard = nullptr;
    ChartCoreDialogs* dialogs = nullptr;
    IFileDialog* files = nullptr;
};

// The file-open filter of the CSV train import.
inline constexpr const char* kCsvImportFilter = "CSV形式(*.csv)|*.csv|すべてのファイル(*.*)|*.*";

class ChartCoreInterface {
public:
    ChartCoreInterface();
    ~ChartCoreInterface();
    ChartCoreInterface(const ChartCoreInterface&) = delete;
    ChartCoreInterface& operator=(const ChartCoreInterface&) = delete;

    // Properties.
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    float Version() const { return version_; }
    void SetVersion(float v) { version_ = v; }
    DiagramSetting& dgSetting() { return dgsetting_; }
    const DiagramSetting& dgSetting() const { return dgsetting_; }
    TimetableSetting& TSetting() { return tmsetting_; }
    const TimetableSetting& TSetting() const { return tmsetting_; }
    AutomaticTrainInfo& ATrnInfo() { return *autotraininfo_; }
    const AutomaticTrainInfo& ATrnInfo() const { return *autotraininfo_; }
    ExternalFuncLib& ExFuncLib() { return externalFuncLib_; }
    const ExternalFuncLib& ExFuncLib() const { return externalFuncLib_; }
    CarManagementLib& CarMgmtLib() { return *carMgmtLib_; }
    const CarManagementLib& CarMgmtLib() const { return *carMgmtLib_; }
    MergeTrains& GetMergeTrains() { return *mergeTrains_; }

    // Queries.
    LineList& GetLineInfoList() { return lineInfoList_; }
    const LineList& GetLineInfoList() const { return lineInfoList_; }
    int GetLineCount() const { return static_cast<int>(lineInfoList_.size()); }
    LineInfo* GetLineInfo(int nLineID) const;
    TrainInfo& GetTrainInfo() { return trainInfo_; }
    const TrainInfo& GetTrainInfo() const { return trainInfo_; }
    std::vector<std::string> GetAllStationNames() const;
    StationMap GetStationsDic() const;
    StationItem* GetStationFromName(const std::string& name) const;
    const std::vector<std::string>* GetStationNamesForThisLineID(int nLineID) const;
    int GetStationCountForThisLineID(int nLineID) const;
    const StationMap* GetStationsDicForThisLineID(int nLineID) const;
    int GetLineIDFromStationName(const std::string& name) const;
    DateTime GetTimeAtThisStation(bool bIsDeparture, const std::string& stnname, const TrainItem& train,
                                  const StationNames& stnnames, const StationMap& stations) const;
    bool FindTimetableItemInThisLine(const TrainItem& train, int nLineID) const;
    TmpStationInfoMgmt& GetTmpStationInfoMgmt() { return tmpStnInfoMgmt_; }
    const TmpStationInfoMgmt& GetTmpStationInfoMgmt() const { return tmpStnInfoMgmt_; }

    // A new, empty diagram.
    void ClearAllInfo();

    void SetPlatform(const ChartCorePlatform& platform);
    IMessageBox& Messages();
    IClipboard& Clipboard();
    ChartCoreDialogs& Dialogs();
    IFileDialog& Files();

    // ---- Document operations (owned by the document developer; bodies in
    // chartcore/facade/chartcoreinterface_document.cpp) ----
    // The whole diagram as a new document: the declaration and the eight sections.
    std::unique_ptr<pugi::xml_document> GetXmlDocument() const;
    // The bytes a save writes, made straight from the model (the same as the file bytes of
    // GetXmlDocument). False with `error` set when a text is not valid UTF-8.
    bool GetFileBytes(std::string& bytes, std::string& error) const;
    // Reads a current-layout document; false, with nothing changed, when the root's first child
    // holds no version number. Throws DocumentReadError when the document cannot be read, and the
    // model is then left as it was.
    bool SetXmlDocument(const pugi::xml_document& doc);
    // Reads a document of the older layout (no "Version"); throws as SetXmlDocument.
    void SetXmlDocumentForOldVersion(const pugi::xml_document& doc);
    // Loads and reads a file; on failure shows kOpenFileFailedMessage once and returns false,
    // with the model unchanged and the reason in LastDocumentError.
    bool OnOpenFile(const std::string& filename);
    // Writes the document to the file, replacing it atomically, and clears Modified; on failure
    // returns false with the old file intact, Modified unchanged and the reason in
    // LastDocumentError.
    bool OnSave(const std::string& filename);
    // Why the last OnOpenFile or OnSave failed (empty after a success).
    const DocumentError& LastDocumentError() const { return lastDocumentError_; }

private:
    DocumentError lastDocumentError_;

public:

    // ---- Command entry points ----
    // Grid arguments are the host's grid of the given direction; bIsDown is true for down.
    // A null result (nullopt / nullptr) tells the host that nothing was done.

    bool OnAddTrain(bool bIsDown, const ITimetableGrid& grid);
    std::optional<std::vector<int>> OnDeleteTrain(bool bIsDown, const ITimetableGrid& grid);
    TrainItem* OnMergeTrains(bool bIsDown, const ITimetableGrid& grid);
    TrainItem* OnMergeTrainsFromDiagram(const std::vector<TrainItem*>& trains);
    std::optional<GridCell> OnMoveTrain(bool bIsDown, bool bForward, const ITimetableGrid& grid);
    int OnModifyTime(bool bIsDown, const ITimetableGrid& grid, bool bAutoComplete);
    std::vector<int> OnDeleteTrainsContextMenu(bool bIsDown, const std::vector<TrainItem*>& trains);
    std::optional<std::vector<int>> OnModifyStopType(bool bIsDown, const ITimetableGrid& grid, StopType stoptype);
    std::optional<std::vector<int>> OnTimeClear(bool bIsDown, const ITimetableGrid& grid);
    void DoTimeCopy(bool bIsDown, const ITimetableGrid& grid);
    std::optional<std::vector<int>> DoTimePaste(bool bIsDown, const ITimetableGrid& grid);
    std::optional<std::vector<int>> OnTimeDelete(bool bIsDown, const ITimetableGrid& grid);
    DialogResult OnEditTrainSplitMergeFromTimetable(bool bIsDown, const ITimetableGrid& grid);
    // A null list is cancelled silently.
    DialogResult OnEditTrainSplitMergeFromDiagram(const std::vector<TrainItem*>* trains);
    void ViewTrainSplitMerge();
    bool OnAddCarMgmtContextMenu(const std::vector<TrainItem*>& trains);
    bool OnAddAutomaticTrain(bool bIsDown);

    // Entry points that open a dialog through ChartCoreDialogs.
    DialogResult OnEditLines();
    DialogResult OnEditStations();
    void OnConfirmStationDrawing(const std::string& stnname, const std::string& path);
    void OnModifyAutoTrainSetting();
    void OnModifyAutoLineSetting();
    DialogResult OnModifyCarManagementInfo();
    void ViewTrainHandling();
    // nullopt when no file was chosen, or when the import dialog was not confirmed and added no
    // trains; otherwise the numbers the import read (trains that were added are marked Modified
    // and get their derived stations however the dialog was closed).
    std::optional<std::vector<std::string>> OnCSVImport(bool bIsDown);
    void OnCountTrain();
    DialogResult OnModifyTrainSetting();
    std::optional<std::vector<int>> OnModifyTrain(bool bIsDown, const ITimetableGrid& grid);
    // A null list does nothing.
    void OnModifyTrainFromDiagram(const std::vector<TrainItem*>* trains);
    DialogResult OnModifyDiagramSetting();
    bool OnModifyTimetableSetting();
    // A shift that moves a time across midnight is asked about first ("確認", Yes/No).
    std::optional<std::vector<int>> OnAllTimeModification(bool bIsDown, const ITimetableGrid& grid);
    bool OnAllTrainModification(bool bIsDown);
    bool OnAllTrainSequenceOnStation(bool bIsDown);
    // The same at a station already chosen (the diagram's selected station), without the dialog.
    bool OnAllTrainSequenceOnStation(bool bIsDown, const std::string& stnname);
    // -1 when nothing was selected, otherwise the number of trains created (0 when cancelled, or
    // refused because the direction would hold more than kMaxTrainsPerDirection trains).
    static constexpr int kMaxTrainsPerDirection = 10000;
    int OnPatternDiagram(bool bIsDown, const ITimetableGrid& grid);
    // Refuses numbers that trains outside the selection hold, naming the first.
    std::optional<std::vector<int>> OnAutoTrainID(bool bIsDown, const ITimetableGrid& grid);
    std::optional<std::vector<int>> OnToOtherLineSetting(bool bIsDown, const ITimetableGrid& grid);
    bool OnToOtherTrainContextMenu(const std::vector<TrainItem*>& trains);

private:
    // True when no moved time leaves its day, or when the user agrees that one does.
    bool ConfirmTimeShiftAcrossMidnight(bool bIsDown, const ITimetableGrid& grid, const std::vector<GridCell>& cells,
                                        const TimeShiftValues& shift);
    // Follow-up helpers with the names the entry point tables use.
    void RecomputeAll();
    void RecomputeTrains(bool bIsDown, const std::vector<int>& indexes);
    void RosterCheck();
    void RosterCleanup(const std::vector<TrainItem*>& trains);
    void RosterCleanupAll();
    void TakeOverEditedLines(const LineList& lines);
    DialogResult EditTrainSplitMerge(TrainItem& train, const std::vector<TrainItem*>& cleanup);

    bool modified_ = false;
    float version_ = 0.0f;
    LineList lineInfoList_;
    TrainInfo trainInfo_;
    TmpStationInfoMgmt tmpStnInfoMgmt_;
    DiagramSetting dgsetting_;
    TimetableSetting tmsetting_;
    std::unique_ptr<AutomaticTrainInfo> autotraininfo_;
    std::unique_ptr<CarManagementLib> carMgmtLib_;
    std::unique_ptr<MergeTrains> mergeTrains_;
    ExternalFuncLib externalFuncLib_;
    UtilKitInterface funcLibIntfc_;
    ChartCorePlatform platform_;
    std::unique_ptr<IMessageBox> silentMessages_;
    std::unique_ptr<IClipboard> silentClipboard_;
    std::unique_ptr<ChartCoreDialogs> silentDialogs_;
    std::unique_ptr<IFileDialog> silentFiles_;
};

}  // namespace velmarik
