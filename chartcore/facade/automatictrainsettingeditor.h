// The rules of the automatic-train leg settings dialog over a deep copy of the settings: the
// grid of one line, kind and direction (run and stop time at the end of every leg, "↓" where a
// leg passes, "○" above the first leg, "△" at the last), typed times, passages, the copy from
// the other direction and the deletion of a kind's legs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/model/lineinfo.h"
#include "chartcore/operations/automatictraininfo.h"
#include "utilkit/datetime.h"

namespace velmarik {

inline constexpr const char* kLegPassMark = "↓";
inline constexpr const char* kLegStartMark = "○";
inline constexpr const char* kLegLastMark = "△";
inline constexpr const char* kRowCannotBeEditedMessage = "編集できません";
inline constexpr const char* kBadMinutesMessage = "分設定に問題があります";
inline constexpr const char* kBadSecondsMessage = "秒設定に問題があります";
inline constexpr const char* kCopyCaption = "コピー実施確認";
inline constexpr const char* kDeletePageQuestion = "表示中のページ内容が削除されます。よろしいですか?";

class AutomaticTrainSettingEditor {
public:
    AutomaticTrainSettingEditor(const LineList& lines, std::vector<std::string> kindNames,
                                const AutomaticTrainInfo& settings);

    // The working copy, which replaces the settings on OK.
    const AutomaticTrainInfo& GetModifiedAutoTrnInfo() const { return copy_; }
    const std::vector<std::string>& KindNames() const { return kinds_; }
    int LineCount() const { return static_cast<int>(stations_.size()); }

    // Line, kind (position in the kind list, -1 for none) and direction of the grid.
    void Select(int nLineID, int nKind, bool bIsDown);
    bool IsDown() const { return down_; }
    bool HasKind() const { return kind_ >= 0 && kind_ < static_cast<int>(kinds_.size()); }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::string& StationName(int row) const { return rows_.at(static_cast<std::size_t>(row)).station; }
    const std::string& TimeText(int row) const { return rows_.at(static_cast<std::size_t>(row)).time; }
    const std::string& StopText(int row) const { return rows_.at(static_cast<std::size_t>(row)).stop; }

    // A typed run time (column 所要時間) or stop time (停車時間): the message of a refusal, or
    // nullopt. The grid is filled anew either way.
    std::optional<std::string> EditCell(int row, bool bStopTime, const std::string& text);
    // The legs between the first and the last of the rows become one; false when there is no
    // kind or fewer than two different rows.
    bool SetPassage(const std::vector<int>& rows);
    // The question the copy asks before it replaces this direction's legs with the other's.
    std::string CopyQuestion() const;
    void CopyFromOtherDirection();
    // All legs of the chosen kind in the chosen direction, on every line.
    void DeleteAll();

    // "3-05" for 3 minutes 5 seconds.
    static std::string FormatLegTime(TimeSpan value);
    // Minutes, optionally "-" and seconds; the message when a part does not read as a number.
    struct ParsedLegTime {
        std::optional<TimeSpan> value;
        std::string message;
    };
    static ParsedLegTime ParseLegTime(const std::string& text);

private:
    struct Row {
        std::string station;
        std::string time;
        std::string stop;
    };
    void Fill();
    const std::vector<std::string>& LineStations() const;
    const std::string& KindName() const { return kinds_.at(static_cast<std::size_t>(kind_)); }

    std::vector<std::vector<std::string>> stations_;
    std::vector<std::string> kinds_;
    AutomaticTrainInfo copy_;
    std::vector<Row> rows_;
    int line_ = -1;
    int kind_ = -1;
    bool down_ = true;
};

}  // namespace velmarik
