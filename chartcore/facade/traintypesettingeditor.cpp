/*
 * Edits a list of train kinds as tabs and builds a new list from them at the end. The constructor
 * turns the kinds into tabs, the editing methods change tabs_ and traintypeids_, and GetTrainTypes
 * turns the tabs back into kinds. The two vectors run in parallel, so whatever adds, removes or
 * swaps a tab must do the same at the same position in the other one. Refusals come back as
 * message texts, with nullopt meaning no objection.
 */
#include "chartcore/facade/traintypesettingeditor.h"

#include <algorithm>
#include <charconv>

namespace velmarik {
namespace {

constexpr const char* kNewKindPrefix = "種別";

struct NamedLineType {
    LineType type;
    const char* name;
};
constexpr NamedLineType kLineTypeNames[] = {
    {LineType::NarrowSolid, "細い実線"},
    {LineType::ThickSolid, "太い実線"},
    {LineType::NarrowDot, "細い破線"},
    {LineType::ThickDot, "太い破線"},
};
constexpr const char* kOtherName = "それ以外";

// n of a name "種別"n with n a whole number, or nullopt.
std::optional<long long> NewKindNumber(const std::string& name) {
    const std::string prefix = kNewKindPrefix;
    // The bare prefix has no number, so a tab named just "種別" does not count towards the next
    // name.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    // std::from_chars would accept a leading minus, so the digits are checked first and "種別-3"
    // gives nullopt.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    long long n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    // A run of digits too long for long long is reported as an error here and counts as no number.
    if (error != std::errc() || end != last) return std::nullopt;
    return n;
}

}  // namespace

// LineType::NoLine has no entry in the table, so it gets kOtherName, which LineTypeFromName reads
// back as NarrowSolid.
std::string TrainTypeSettingEditor::LineTypeName(LineType type) {
    for (const NamedLineType& named : kLineTypeNames)
        if (named.type == type) return named.name;
    return kOtherName;
}

LineType TrainTypeSettingEditor::LineTypeFromName(const std::string& name) {
    for (const NamedLineType& named : kLineTypeNames)
        if (name == named.name) return named.type;
    return LineType::NarrowSolid;
}

std::string TrainTypeSettingEditor::StopPassTypeName(StopPassType type) {
    if (type == StopPassType::ArrowStopPass) return "矢印";
    if (type == StopPassType::CircleStopPass) return "円";
    return kOtherName;
}

StopPassType TrainTypeSettingEditor::StopPassTypeFromName(const std::string& name) {
    return name == "矢印" ? StopPassType::ArrowStopPass : StopPassType::CircleStopPass;
}

LineType TrainTypeSettingEditor::Tab::GetLineType() const { return LineTypeFromName(lineTypeName); }

StopPassType TrainTypeSettingEditor::Tab::GetStopPassType() const { return StopPassTypeFromName(stopPassName); }

TrainTypeSettingEditor::TrainTypeSettingEditor(const std::vector<TrainTypeSetting>& kinds)
    : kindCount_(static_cast<int>(kinds.size())) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const TrainTypeSetting& kind = kinds[i];
        tabs_.push_back(Tab{kind.Type(), kind.DrwColor(), LineTypeName(kind.LnType()), StopPassTypeName(kind.StpPsType())});
        traintypeids_.push_back(static_cast<int>(i));
    }
}

int TrainTypeSettingEditor::AddTab() {
    long long largest = 0;
    for (const Tab& tab : tabs_)
        if (const auto n = NewKindNumber(tab.name)) largest = std::max(largest, *n);
    Tab tab;
    // Tabs named "普通", "種別2" and "種別7" give "種別8"; with no numbered tab, largest stays 0 and the
    // name is "種別1".
    tab.name = kNewKindPrefix + std::to_string(largest + 1);
    tab.lineTypeName = LineTypeName(LineType::NarrowSolid);
    tab.stopPassName = StopPassTypeName(StopPassType::CircleStopPass);
    tabs_.push_back(std::move(tab));
    // Starting at kindCount_ keeps a new tab from taking the index of an original kind, even one
    // whose tab was deleted. With 5 original kinds the first new tab gets 5 and the next 6.
    int id = kindCount_;
    for (int used : traintypeids_) id = std::max(id, used + 1);
    traintypeids_.push_back(id);
    return GetTabCount() - 1;
}

std::optional<std::string> TrainTypeSettingEditor::CheckDelete(int tab) const {
    if (tab < kFixedTabCount) return kKindNotDeletableMessage;
    return std::nullopt;
}

int TrainTypeSettingEditor::DeleteTab(int tab) {
    // The result is clamped to the last tab. Deleting tab 4 of 5 selects tab 3, while deleting tab
    // 3 of 5 selects 3 again, now the former tab 4.
    if (CheckDelete(tab) || tab >= GetTabCount()) return std::min(tab, GetTabCount() - 1);
    tabs_.erase(tabs_.begin() + tab);
    traintypeids_.erase(traintypeids_.begin() + tab);
    return std::min(tab, GetTabCount() - 1);
}

std::optional<std::string> TrainTypeSettingEditor::CheckRename(int tab) const {
    if (tab < kFixedTabCount) return kKindNotRenamableMessage;
    return std::nullopt;
}

std::optional<std::string> TrainTypeSettingEditor::Rename(int tab, const std::string& name) {
    if (auto refused = CheckRename(tab)) return refused;
    if (std::any_of(tabs_.begin(), tabs_.end(), [&name](const Tab& t) { return t.name == name; }))
        return kKindNameExistsMessage;
    // At checks the position and throws std::out_of_range when it lies past the last tab.
    At(tab).name = name;
    return std::nullopt;
}

std::optional<std::string> TrainTypeSettingEditor::Exchange(int first, int& selected, int moved) {
    // first is the left one of the pair. The fixed tabs fill positions 0 to 2, so this one test
    // covers both neighbours: moving tab 3 left arrives with first = 2 and is refused.
    if (first < kFixedTabCount) return kKindNotMovableMessage;
    if (first + 1 >= GetTabCount()) return std::nullopt;
    std::swap(tabs_[static_cast<std::size_t>(first)], tabs_[static_cast<std::size_t>(first + 1)]);
    std::swap(traintypeids_[static_cast<std::size_t>(first)], traintypeids_[static_cast<std::size_t>(first + 1)]);
    selected = moved;
    return std::nullopt;
}

std::optional<std::string> TrainTypeSettingEditor::MoveRight(int tab, int& selected) {
    // Set before the exchange, so that a refused or impossible move leaves the selection on the
    // same tab.
    selected = tab;
    return Exchange(tab, selected, tab + 1);
}

std::optional<std::string> TrainTypeSettingEditor::MoveLeft(int tab, int& selected) {
    selected = tab;
    // Moving left is the exchange seen from the left neighbour: tab 5 gives first = 4, positions 4
    // and 5 swap, and 4 is selected.
    return Exchange(tab - 1, selected, tab - 1);
}

std::vector<TrainTypeSetting> TrainTypeSettingEditor::GetTrainTypes() const {
    std::vector<TrainTypeSetting> kinds;
    kinds.reserve(tabs_.size());
    for (const Tab& tab : tabs_) kinds.emplace_back(tab.name, tab.color, tab.GetLineType(), tab.GetStopPassType());
    return kinds;
}

void TrainTypeSettingEditor::DrawLineSample(ICanvas& canvas, const Tab& tab) {
    const LineType type = tab.GetLineType();
    Pen pen{tab.color, 1.0f, DashStyle::Solid};
    if (type == LineType::ThickSolid || type == LineType::ThickDot) pen.width = 2.0f;
    if (type == LineType::NarrowDot || type == LineType::ThickDot) pen.dash = DashStyle::Dash;
    canvas.DrawLine(pen, {0, 10}, {60, 10});
}

void TrainTypeSettingEditor::DrawStopPassSample(ICanvas& canvas, const Tab& tab) {
    if (tab.GetStopPassType() == StopPassType::ArrowStopPass) {
        const Pen pen{tab.color, 1.0f, DashStyle::Solid};
        canvas.DrawLine(pen, {0, 10}, {60, 10});
        canvas.DrawLine(pen, {25, 8}, {35, 8});
        canvas.DrawLine(pen, {35, 8}, {30, 6});
        return;
    }
    const Pen pen{tab.color, 2.0f, DashStyle::Solid};
    canvas.DrawLine(pen, {0, 10}, {60, 10});
    const RectF circle{25, 5, 10, 10};
    // The white fill comes after the line to hide the part inside the circle, and the outline
    // comes last so that the fill does not cover it.
    canvas.FillEllipse(Color::FromRgb(255, 255, 255), circle);
    canvas.DrawEllipse(pen, circle);
}

}  // namespace velmarik
