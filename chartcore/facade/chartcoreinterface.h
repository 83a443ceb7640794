// The one object through which the host and the other libraries reach the diagram: it owns every
// model object, answers model queries, reads and writes the document, and offers one entry point
// per editing command, doing the follow-up that keeps the model consistent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/externalfunclib.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/tmpstationinfomgmt.h"
#include "chartcore/model/traininfo.h"
#include "utilkit/utilkitinterface.h"

namespace velmarik {

class AutomaticTrainInfo;
class CarManagementLib;
class MergeTrains;
class ChartCoreDialogs;
class IMessageBox;
class IClipboard;

// The platform the facade talks to. Any port left null is replaced by a silent one (no message is
// shown, questions are answered No, dialogs are cancelled), as the headless tool needs.
struct ChartCorePlatform {
    IMessageBox* messages = nullptr;
    IClipboard* clipboard = nullptr;
    ChartCoreDialogs* dialogs = nullptr;
};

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

    // ---- Document operations (owned by the document developer; bodies in
    // chartcore/facade/chartcoreinterface_document.cpp) ----

    // ---- Command entry points ----

private:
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
};

}  // namespace velmarik
