/*
 * Copies values between model objects and the plain structs that dialogs edit, checks a train
 * number, and looks up line settings by line and pair. A struct is filled by its FromTrain or
 * FromSetting, edited freely, and written back by a copy method, so the model stays untouched
 * until then. The copies go field by field: a new field has to be added in both directions or an
 * edit to it is lost.
 */
#include "chartcore/facade/chartcoredialogs.h"

#include <algorithm>

namespace velmarik {

TrainProperties TrainProperties::FromTrain(const TrainItem& train) {
    TrainProperties p;
    p.id = train.ID();
    p.name = train.Name();
    p.namenum = train.NameNum();
    p.type = train.Type();
    p.pwtype = train.PwType();
    p.trpttype = train.TrptType();
    p.opdatetype = train.OpDateType();
    p.toother_begin = train.ToOther_Begin();
    p.toother_begin_reverse = train.ToOther_Begin_Reverse();
    p.toother_end = train.ToOther_End();
    p.toother_end_reverse = train.ToOther_End_Reverse();
    p.toother_middle = train.ToOther_Middle();
    return p;
}

void TrainProperties::CopyAllTo(TrainItem& train) const {
    train.SetID(id);
    train.SetName(name);
    train.SetNameNum(namenum);
    // Shared with the several-train mode, so a field added to the common part reaches both ways of
    // writing back.
    CopyCommonTo(train);
    train.SetToOther_Begin(toother_begin);
    train.SetToOther_Begin_Reverse(toother_begin_reverse);
    train.SetToOther_End(toother_end);
    train.SetToOther_End_Reverse(toother_end_reverse);
    train.SetToOther_Middle(toother_middle);
}

// Leaves number, name, name number and the through-running flags alone, so that several trains can
// take the same values without losing what is their own.
void TrainProperties::CopyCommonTo(TrainItem& train) const {
    train.SetType(type);
    train.SetPwType(pwtype);
    train.SetTrptType(trpttype);
    train.SetOpDateType(opdatetype);
}

std::optional<std::string> TrainProperties::CheckSingleTrain(const std::vector<std::string>& otherIDs) const {
    // The tests run in this order and the first failure decides the message, so an empty number is
    // reported as empty even if another train has an empty number too.
    if (id.empty()) return kTrainIDEmptyMessage;
    if (std::find(otherIDs.begin(), otherIDs.end(), id) != otherIDs.end()) return kTrainIDDuplicateMessage;
    if (id.find("付") != std::string::npos) return kTrainIDSubConsistMessage;
    return std::nullopt;
}

std::vector<std::string> TrainProperties::OtherTrainIDs(std::vector<std::string> allIDs, const std::string& ownID) {
    // One occurrence is removed, not all equal ones. From "1A", "2A", "1A" with own number "1A"
    // the result is "2A", "1A", so CheckSingleTrain still reports the duplicate. An own number
    // that is not in the list leaves it unchanged.
    auto own = std::find(allIDs.begin(), allIDs.end(), ownID);
    if (own != allIDs.end()) allIDs.erase(own);
    return allIDs;
}

ToOtherLineFlags ToOtherLineFlags::FromTrain(const TrainItem& train) {
    // The values are matched to the fields by position. All five are bool, so a changed order of
    // the fields would still compile and silently swap flags.
    return ToOtherLineFlags{train.ToOther_Begin(), train.ToOther_Begin_Reverse(), train.ToOther_End(),
                            train.ToOther_End_Reverse(), train.ToOther_Middle()};
}

void ToOtherLineFlags::CopyTo(TrainItem& train) const {
    train.SetToOther_Begin(toother_begin);
    train.SetToOther_Begin_Reverse(toother_begin_reverse);
    train.SetToOther_End(toother_end);
    train.SetToOther_End_Reverse(toother_end_reverse);
    train.SetToOther_Middle(toother_middle);
}

DiagramSettingValues DiagramSettingValues::FromSetting(const DiagramSetting& s) {
    DiagramSettingValues v;
    v.scale = s.Scale();
    v.zoom = s.Zoom();
    v.starthour = s.StartHour();
    v.endhour = s.EndHour();
    v.defaulttraintype = s.DefaultTrainType();
    v.bCarMgmt = s.bCarMgmt();
    v.bSubCarMgmt = s.bSubCarMgmt();
    v.bSmallTrnID = s.bSmallTrnID();
    v.bSmallStopCircle = s.bSmallStopCircle();
    v.bSidingDrawing = s.bSidingDrawing();
    v.bHourDrawing = s.bHourDrawing();
    return v;
}

// Writes just the fields held here; the rest of the setting, such as its kind list, keeps its
// state.
void DiagramSettingValues::CopyTo(DiagramSetting& s) const {
    s.SetScale(scale);
    s.SetZoom(zoom);
    s.SetStartHour(starthour);
    s.SetEndHour(endhour);
    s.SetDefaultTrainType(defaulttraintype);
    s.SetbCarMgmt(bCarMgmt);
    s.SetbSubCarMgmt(bSubCarMgmt);
    s.SetbSmallTrnID(bSmallTrnID);
    s.SetbSmallStopCircle(bSmallStopCircle);
    s.SetbSidingDrawing(bSidingDrawing);
    s.SetbHourDrawing(bHourDrawing);
}

// Gives null for an index outside the table, negative ones included, which lets the getters supply
// their defaults. The pointer refers into lines_ and must not be kept across a change of the
// table.
const AutomaticLineSettingValues::Pair* AutomaticLineSettingValues::Find(int nLineID, int k) const {
    if (nLineID < 0 || nLineID >= static_cast<int>(lines_.size())) return nullptr;
    const auto& pairs = lines_[static_cast<std::size_t>(nLineID)];
    if (k < 0 || k >= static_cast<int>(pairs.size())) return nullptr;
    return &pairs[static_cast<std::size_t>(k)];
}

int AutomaticLineSettingValues::GetTrackCount(int nLineID, int k) const {
    const Pair* p = Find(nLineID, k);
    // The fallback of 2 equals the default of Pair, so a pair outside the table reads like an
    // untouched one.
    return p ? p->trackCount : 2;
}

bool AutomaticLineSettingValues::GetSidingPossible(int nLineID, int k) const {
    const Pair* p = Find(nLineID, k);
    // The null test must come first: it stops the evaluation for a pair outside the table, and the
    // result is then false.
    return p && p->sidingPossible;
}

bool AutomaticLineSettingValues::GetExchangePossible(int nLineID, int k) const {
    const Pair* p = Find(nLineID, k);
    return p && p->exchangePossible;
}

}  // namespace velmarik
