// The working state of the train kinds dialog: one tab per kind, in tab order, each with its
// name, colour, line type and stop/pass mark, and the index of the kind it shows (traintypeids).
// The first three tabs are the fixed kinds: they cannot be deleted, renamed or moved, and no
// other tab can be moved in front of them. Trains refer to kinds by index and are not touched:
// moving or deleting kinds changes no train's kind index. The dialog is a thin binding.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/traintypesetting.h"

namespace velmarik {

inline constexpr const char* kKindNotDeletableMessage = "この要素は削除できません";
inline constexpr const char* kKindNotRenamableMessage = "この要素は変更できません";
inline constexpr const char* kKindNotMovableMessage = "この要素は移動できません";
inline constexpr const char* kKindNameExistsMessage = "指定した名前はすでに存在します";
inline constexpr const char* kKindDeleteQuestion = "選択中の要素を削除します。よろしいですか?";

class TrainTypeSettingEditor {
public:
    static constexpr int kFixedTabCount = 3;

    // What a tab holds. The line type and the mark are kept by their names, as the tab's hidden
    // labels keep them; reading them back maps any other name to NarrowSolid and CircleStopPass.
    struct Tab {
        std::string name;
        Color color = Color::FromArgb(255, 0, 0, 0);
        std::string lineTypeName;
        std::string stopPassName;
        LineType GetLineType() const;
        StopPassType GetStopPassType() const;
    };

    explicit TrainTypeSettingEditor(const std::vector<TrainTypeSetting>& kinds);

    static std::string LineTypeName(LineType type);
    static LineType LineTypeFromName(const std::string& name);
    static std::string StopPassTypeName(StopPassType type);
    static StopPassType StopPassTypeFromName(const std::string& name);

    int GetTabCount() const { return static_cast<int>(tabs_.size()); }
    const Tab& GetTab(int tab) const { return tabs_.at(static_cast<std::size_t>(tab)); }
    // Per tab, in tab order, the index of the kind the tab shows; new tabs count on from the
    // number of kinds.
    const std::vector<int>& GetTrainTypeIDs() const { return traintypeids_; }

    // "追加": a black kind with a thin solid line and the circle mark, named "種別" + (the largest
    // n of the tab names "種別"n, plus 1). The new tab's position.
    int AddTab();
    // "削除": the refusal for a fixed tab, else nullopt (the dialog then asks before DeleteTab).
    std::optional<std::string> CheckDelete(int tab) const;
    // Removes the tab; the tab to select afterwards.
    int DeleteTab(int tab);
    // "名前変更": the refusal for a fixed tab before the name is asked for.
    std::optional<std::string> CheckRename(int tab) const;
    // The refusal when any tab (the renamed one included) has the name already, else renames.
    std::optional<std::string> Rename(int tab, const std::string& name);
    // "右へ" and "左へ": exchanges the tab with its neighbour. The refusal when either is fixed;
    // moving right from the last tab does nothing. The tab
    // to select afterwards is written to selected.
    std::optional<std::string> MoveRight(int tab, int& selected);
    std::optional<std::string> MoveLeft(int tab, int& selected);

    void SetColor(int tab, Color color) { At(tab).color = color; }
    void SetLineType(int tab, LineType type) { At(tab).lineTypeName = LineTypeName(type); }
    void SetStopPassType(int tab, StopPassType type) { At(tab).stopPassName = StopPassTypeName(type); }

    // What OK hands back: one kind per tab, in tab order.
    std::vector<TrainTypeSetting> GetTrainTypes() const;

    // The tab's two samples on a 60 x 20 surface: the kind's line, and its stop/pass mark.
    static void DrawLineSample(ICanvas& canvas, const Tab& tab);
    static void DrawStopPassSample(ICanvas& canvas, const Tab& tab);

private:
    Tab& At(int tab) { return tabs_.at(static_cast<std::size_t>(tab)); }
    std::optional<std::string> Exchange(int first, int& selected, int moved);

    std::vector<Tab> tabs_;
    std::vector<int> traintypeids_;
    int kindCount_ = 0;
};

}  // namespace velmarik
