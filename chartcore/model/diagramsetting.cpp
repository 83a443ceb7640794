/*
 * Keeps the drawing settings and owns the train kinds, which are addressed by their position in
 * traintypes_. Each kind is a separate heap record, so copying a setting clones the records, and
 * replacing the list builds the new records before the old ones are released. The getters that
 * take an index accept any int and fall back to a default outside the list.
 */
#include "chartcore/model/diagramsetting.h"

namespace velmarik {

namespace {

constexpr Color kBlack = Color::FromArgb(255, 0, 0, 0);

std::vector<std::unique_ptr<TrainTypeSetting>> DefaultTrainTypes() {
    std::vector<std::unique_ptr<TrainTypeSetting>> kinds;
    kinds.push_back(std::make_unique<TrainTypeSetting>("普通", kBlack, LineType::NarrowSolid,
                                                       StopPassType::ArrowStopPass));
    kinds.push_back(std::make_unique<TrainTypeSetting>("急行", kBlack, LineType::NarrowSolid,
                                                       StopPassType::CircleStopPass));
    kinds.push_back(std::make_unique<TrainTypeSetting>("特急", kBlack, LineType::NarrowSolid,
                                                       StopPassType::CircleStopPass));
    return kinds;
}

}  // namespace

DiagramSetting::DiagramSetting() : traintypes_(DefaultTrainTypes()) {}

DiagramSetting::DiagramSetting(const DiagramSetting& other)
    : scale_(other.scale_), zoom_(other.zoom_), starthour_(other.starthour_),
      endhour_(other.endhour_), bsmalltrnid_(other.bsmalltrnid_),
      bsmallstopcircle_(other.bsmallstopcircle_), defaulttraintype_(other.defaulttraintype_),
      bcarmgmt_(other.bcarmgmt_), bsubcarmgmt_(other.bsubcarmgmt_),
      bsidingdrawing_(other.bsidingdrawing_), bhourdrawing_(other.bhourdrawing_) {
    traintypes_.reserve(other.traintypes_.size());
    for (const auto& kind : other.traintypes_) {
        // Dereferencing needs no null check: the defaults, this copy and both updates fill the
        // list with records from make_unique alone.
        traintypes_.push_back(std::make_unique<TrainTypeSetting>(*kind));
    }
}

DiagramSetting& DiagramSetting::operator=(const DiagramSetting& other) {
    if (this != &other) {
        // The copy is finished before anything in this object changes, so a failed allocation
        // leaves the old settings intact. std::move selects the defaulted move assignment; without
        // it this operator would call itself again.
        DiagramSetting copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::vector<std::string> DiagramSetting::GetTrainTypes() const {
    std::vector<std::string> names;
    names.reserve(traintypes_.size());
    for (const auto& kind : traintypes_) names.push_back(kind->Type());
    return names;
}

// The pointers stay owned by this object. They are valid until the kinds are replaced by an
// update, an assignment or ClearAllInfo.
std::vector<TrainTypeSetting*> DiagramSetting::GetTrainTypeSettings() const {
    std::vector<TrainTypeSetting*> kinds;
    kinds.reserve(traintypes_.size());
    for (const auto& kind : traintypes_) kinds.push_back(kind.get());
    return kinds;
}

std::string DiagramSetting::GetTrainTypeString(int index) const {
    if (index < 0 || index >= GetTrainTypeCount()) return std::string();
    return traintypes_[static_cast<std::size_t>(index)]->Type();
}

void DiagramSetting::UpdateTrainTypeSetting(const std::vector<TrainTypeSetting*>& settings) {
    // The new list is complete before the old one goes: the given records may be our own.
    std::vector<std::unique_ptr<TrainTypeSetting>> kinds;
    kinds.reserve(settings.size());
    for (const TrainTypeSetting* kind : settings) {
        // Null pointers are dropped, so later kinds move up: records A, null, B become kinds 0 and
        // 1.
        if (kind) kinds.push_back(std::make_unique<TrainTypeSetting>(*kind));
    }
    traintypes_ = std::move(kinds);
}

void DiagramSetting::UpdateTrainTypeSetting(const std::vector<TrainTypeSetting>& settings) {
    std::vector<std::unique_ptr<TrainTypeSetting>> kinds;
    kinds.reserve(settings.size());
    for (const TrainTypeSetting& kind : settings) kinds.push_back(std::make_unique<TrainTypeSetting>(kind));
    // Swapped in only when all copies exist, so an exception while copying leaves the previous
    // kinds in place.
    traintypes_ = std::move(kinds);
}

Color DiagramSetting::GetTrainColor(int index) const {
    if (index < 0 || index >= GetTrainTypeCount()) return kBlack;
    return traintypes_[static_cast<std::size_t>(index)]->DrwColor();
}

Pen DiagramSetting::GetTrainPen(int index) const {
    Color color = kBlack;
    LineType lntype = LineType::NarrowSolid;
    // An index outside the list keeps the values set above and gives a thin solid black pen.
    if (index >= 0 && index < GetTrainTypeCount()) {
        color = traintypes_[static_cast<std::size_t>(index)]->DrwColor();
        lntype = traintypes_[static_cast<std::size_t>(index)]->LnType();
    }
    Pen pen;
    pen.color = color;
    // Width and dash are derived separately from the one line type: ThickDot gives width 2 and a
    // dash, NarrowDot width 1 and a dash.
    pen.width = (lntype == LineType::ThickSolid || lntype == LineType::ThickDot) ? 2.0f : 1.0f;
    pen.dash = (lntype == LineType::NarrowDot || lntype == LineType::ThickDot) ? DashStyle::Dash
                                                                              : DashStyle::Solid;
    return pen;
}

StopPassType DiagramSetting::GetTrainStopPassType(int index) const {
    // Callers pass a valid kind; an invalid one reads as the default mark rather than failing.
    if (index < 0 || index >= GetTrainTypeCount()) return StopPassType::ArrowStopPass;
    return traintypes_[static_cast<std::size_t>(index)]->StpPsType();
}

void DiagramSetting::ClearAllInfo() {
    scale_ = 60;
    zoom_ = 100;
    starthour_ = 0;
    endhour_ = 24;
    bsmalltrnid_ = false;
    defaulttraintype_ = 0;
    // The default kinds are new records, so pointers obtained earlier from GetTrainTypeSettings no
    // longer refer to live ones.
    traintypes_ = DefaultTrainTypes();
    bcarmgmt_ = false;
    bsubcarmgmt_ = false;
}

}  // namespace velmarik
