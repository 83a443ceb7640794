// The diagram's drawing settings and the ordered list of train kinds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcore/model/traintypesetting.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

class DiagramSetting {
public:
    DiagramSetting();
    // Copies hold their own kind records (the dialogs edit a working copy).
    DiagramSetting(const DiagramSetting& other);
    DiagramSetting& operator=(const DiagramSetting& other);
    DiagramSetting(DiagramSetting&&) noexcept = default;
    DiagramSetting& operator=(DiagramSetting&&) noexcept = default;

    int Scale() const { return scale_; }
    void SetScale(int v) { scale_ = v; }
    int Zoom() const { return zoom_; }
    void SetZoom(int v) { zoom_ = v; }
    int StartHour() const { return starthour_; }
    void SetStartHour(int v) { starthour_ = v; }
    int EndHour() const { return endhour_; }
    void SetEndHour(int v) { endhour_ = v; }
    bool bSmallTrnID() const { return bsmalltrnid_; }
    void SetbSmallTrnID(bool v) { bsmalltrnid_ = v; }
    bool bSmallStopCircle() const { return bsmallstopcircle_; }
    void SetbSmallStopCircle(bool v) { bsmallstopcircle_ = v; }
    int DefaultTrainType() const { return defaulttraintype_; }
    void SetDefaultTrainType(int v) { defaulttraintype_ = v; }
    bool bCarMgmt() const { return bcarmgmt_; }
    void SetbCarMgmt(bool v) { bcarmgmt_ = v; }
    bool bSubCarMgmt() const { return bsubcarmgmt_; }
    void SetbSubCarMgmt(bool v) { bsubcarmgmt_ = v; }
    bool bSidingDrawing() const { return bsidingdrawing_; }
    void SetbSidingDrawing(bool v) { bsidingdrawing_ = v; }
    bool bHourDrawing() const { return bhourdrawing_; }
    void SetbHourDrawing(bool v) { bhourdrawing_ = v; }

    // A new list of the kind names in order.
    std::vector<std::string> GetTrainTypes() const;
    // A new list holding the same records: changing one changes the setting.
    std::vector<TrainTypeSetting*> GetTrainTypeSettings() const;
    int GetTrainTypeCount() const { return static_cast<int>(traintypes_.size()); }
    std::string GetTrainTypeString(int index) const;
    // Replaces the kind list by copies of the given records.
    void UpdateTrainTypeSetting(const std::vector<TrainTypeSetting*>& settings);
    void UpdateTrainTypeSetting(const std::vector<TrainTypeSetting>& settings);
    Color GetTrainColor(int index) const;
    Pen GetTrainPen(int index) const;
    StopPassType GetTrainStopPassType(int index) const;
    void ClearAllInfo();

private:
    int scale_ = 60;
    int zoom_ = 100;
    int starthour_ = 0;
    int endhour_ = 24;
    bool bsmalltrnid_ = false;
    bool bsmallstopcircle_ = false;
    int defaulttraintype_ = 0;
    std::vector<std::unique_ptr<TrainTypeSetting>> traintypes_;
    bool bcarmgmt_ = false;
    bool bsubcarmgmt_ = false;
    bool bsidingdrawing_ = false;
    bool bhourdrawing_ = false;
};

}  // namespace velmarik
