// The rules of the line dialog ("路線設定") over the working copy of the line list: adding,
// renaming and removing branch lines and choosing their junction stations. The dialog binds
// these to its controls and shows the messages the operations return.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"

namespace velmarik {

inline constexpr const char* kLineNameCaption = "エラー通知";
inline constexpr const char* kEmptyLineNameMessage = "空の路線名称は指定できません";
inline constexpr const char* kDuplicateLineNameMessage = "重複する路線名称は指定できません";
inline constexpr const char* kDeleteLineQuestion = "選択中の支線を削除してよろしいですか?";

class LineListEditor {
public:
    explicit LineListEditor(LineList& lines) : lines_(lines) {}

    int GetLineCount() const { return static_cast<int>(lines_.size()); }
    std::vector<std::string> GetLineNames() const;
    LineInfo* GetLine(int nLineID) const;
    // Branch lines (1 and up) can be removed and have junctions; the main line has neither.
    bool IsBranchLine(int nLineID) const { return nLineID >= 1 && nLineID < GetLineCount(); }
    // The items of both junction lists: an empty item, then the main line's stations in order.
    std::vector<std::string> GetJunctionCandidates() const;
    // Stores a junction of a branch line; the empty text means none. Nothing for the main line.
    void SetStartStnName(int nLineID, const std::string& name);
    void SetEndStnName(int nLineID, const std::string& name);

    // Why a name cannot be given to a line (the message, shown with kLineNameCaption), or
    // nullopt. Every line name counts, a renamed line's own current name included.
    std::optional<std::string> CheckName(const std::string& name) const;
    // Appends a branch line without stations or junctions; its ID is the last one. The refusal
    // message when the name is not valid.
    std::optional<std::string> AddLine(const std::string& name);
    std::optional<std::string> RenameLine(int nLineID, const std::string& name);
    // Removes a branch line; false (nothing done) for the main line or an ID outside the list.
    bool DeleteLine(int nLineID);

private:
    LineList& lines_;
};

}  // namespace velmarik
