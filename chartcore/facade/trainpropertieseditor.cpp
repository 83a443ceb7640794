/*
 * Holds a working copy of one train's properties, or blank values for several trains, and derives
 * from it what the dialog's fields show and whether they are enabled. GetLoadedFields and
 * GetFieldsForTransportation read that copy without changing it. SetToOtherFlags writes to it at
 * once, while the other choices enter through Confirm, and Values gives the result once Confirm
 * returns nullopt.
 */
#include "chartcore/facade/trainpropertieseditor.h"

namespace velmarik {
namespace {

constexpr int kPowerTypeCount = 3;

bool Within(int value, int count) { return value >= 0 && value < count; }

}  // namespace

TrainPropertiesEditor::TrainPropertiesEditor(const std::vector<std::string>& allIDs, const TrainProperties& train,
                                             int kindCount)
    : several_(false), kindCount_(kindCount), values_(train),
      otherIDs_(TrainProperties::OtherTrainIDs(allIDs, train.id)) {}

TrainPropertiesEditor::TrainPropertiesEditor(int kindCount) : several_(true), kindCount_(kindCount) {}

TrainPropertiesEditor::Fields TrainPropertiesEditor::GetLoadedFields() const {
    if (several_) {
        Fields f;
        f.power = static_cast<int>(PowerType::NoPower);
        return f;
    }
    // The stored transportation type is shown last, and its rule decides the fields.
    return GetFieldsForTransportation(static_cast<int>(values_.trpttype));
}

// Each call rebuilds the fields from the stored values, not from what the controls hold, so
// switching to a locking type and back brings the stored kind, name and power again. A locomotive
// meets both conditions and locks all four fields; freight locks just the power, deadhead the
// kind, name and number.
TrainPropertiesEditor::Fields TrainPropertiesEditor::GetFieldsForTransportation(int trpttype) const {
    const auto type = static_cast<TransportationType>(trpttype);
    Fields f;
    if (type == TransportationType::FreightType || type == TransportationType::LocomotiveType) {
        f.power = static_cast<int>(PowerType::NoPower);
        f.powerEnabled = false;
    } else {
        const int stored = static_cast<int>(values_.pwtype);
        // Indexes 0 to 2 can be shown; a stored 3 would give -1, nothing chosen.
        f.power = Within(stored, kPowerTypeCount) ? stored : -1;
    }
    if (type == TransportationType::DeadheadType || type == TransportationType::LocomotiveType) {
        f.kind = kindCount_ > 0 ? 0 : -1;
        f.kindEnabled = false;
        f.nameEnabled = false;
        f.namenum = 0;
        f.namenumEnabled = false;
    } else {
        f.kind = Within(values_.type, kindCount_) ? values_.type : -1;
        f.name = values_.name;
        // A number outside 0 to 1000 leaves nullopt, so no out-of-range value is handed to the
        // field.
        if (values_.namenum >= 0 && values_.namenum <= kMaxNameNum) f.namenum = values_.namenum;
    }
    return f;
}

std::string TrainPropertiesEditor::GetToOtherText() const {
    if (several_) return std::string();
    return values_.toother_begin || values_.toother_end || values_.toother_middle ? "指定あり" : "指定なし";
}

ToOtherLineFlags TrainPropertiesEditor::GetToOtherFlags() const {
    return ToOtherLineFlags{values_.toother_begin, values_.toother_begin_reverse, values_.toother_end,
                            values_.toother_end_reverse, values_.toother_middle};
}

void TrainPropertiesEditor::SetToOtherFlags(const ToOtherLineFlags& flags) {
    values_.toother_begin = flags.toother_begin;
    values_.toother_begin_reverse = flags.toother_begin_reverse;
    values_.toother_end = flags.toother_end;
    values_.toother_end_reverse = flags.toother_end_reverse;
    values_.toother_middle = flags.toother_middle;
}

std::optional<std::string> TrainPropertiesEditor::Confirm(const Choice& choice) {
    // Working on a copy leaves values_ untouched on a refusal. The copy also carries over the
    // through-line flags, which Choice does not hold.
    TrainProperties next = values_;
    // Nothing chosen (-1) becomes electric power here and index 0 for the other three lists, so no
    // negative value is cast to an enum.
    next.pwtype = choice.power >= 0 ? static_cast<PowerType>(choice.power) : PowerType::ElectricPower;
    next.trpttype = static_cast<TransportationType>(choice.trpttype >= 0 ? choice.trpttype : 0);
    next.type = choice.kind >= 0 ? choice.kind : 0;
    next.opdatetype = static_cast<OperationDateType>(choice.opdatetype >= 0 ? choice.opdatetype : 0);
    next.id = choice.id;
    next.name = choice.name;
    next.namenum = choice.namenum;
    if (!several_) {
        if (auto refused = next.CheckSingleTrain(otherIDs_)) return refused;
    }
    values_ = next;
    return std::nullopt;
}

}  // namespace velmarik
