/*
 * Edits the caller's line list in place, with position 0 as the main line and the rest as
 * branches. A line ID is simply a position, so it is checked against the current size before use
 * and may change meaning after a deletion. Adding and renaming go through one name check, which
 * returns a message before anything is changed.
 */
#include "chartcore/facade/linelisteditor.h"

#include <algorithm>

namespace velmarik {

std::vector<std::string> LineListEditor::GetLineNames() const {
    std::vector<std::string> names;
    // A null line still yields an entry, so that positions in the result remain line IDs.
    for (const auto& line : lines_) names.push_back(line ? line->Name() : std::string());
    return names;
}

LineInfo* LineListEditor::GetLine(int nLineID) const {
    if (nLineID < 0 || nLineID >= GetLineCount()) return nullptr;
    // The list keeps ownership; the pointer is valid until the line is deleted.
    return lines_[static_cast<std::size_t>(nLineID)].get();
}

std::vector<std::string> LineListEditor::GetJunctionCandidates() const {
    std::vector<std::string> items{std::string()};
    if (const LineInfo* main = GetLine(0)) {
        const auto& names = main->GetStationInfo().GetStationNames();
        items.insert(items.end(), names.begin(), names.end());
    }
    return items;
}

void LineListEditor::SetStartStnName(int nLineID, const std::string& name) {
    if (IsBranchLine(nLineID)) GetLine(nLineID)->SetStartStnName(name);
}

void LineListEditor::SetEndStnName(int nLineID, const std::string& name) {
    if (IsBranchLine(nLineID)) GetLine(nLineID)->SetEndStnName(name);
}

std::optional<std::string> LineListEditor::CheckName(const std::string& name) const {
    if (name.empty()) return kEmptyLineNameMessage;
    const std::vector<std::string> names = GetLineNames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return kDuplicateLineNameMessage;
    return std::nullopt;
}

std::optional<std::string> LineListEditor::AddLine(const std::string& name) {
    // Checked before the line is created, so a refusal leaves the list unchanged.
    if (auto refusal = CheckName(name)) return refusal;
    auto line = std::make_unique<LineInfo>();
    line->SetName(name);
    lines_.push_back(std::move(line));
    return std::nullopt;
}

std::optional<std::string> LineListEditor::RenameLine(int nLineID, const std::string& name) {
    LineInfo* line = GetLine(nLineID);
    if (!line) return std::nullopt;
    if (auto refusal = CheckName(name)) return refusal;
    line->SetName(name);
    return std::nullopt;
}

bool LineListEditor::DeleteLine(int nLineID) {
    if (!IsBranchLine(nLineID)) return false;
    lines_.erase(lines_.begin() + nLineID);
    return true;
}

}  // namespace velmarik
