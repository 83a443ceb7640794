// The rules of the diagram settings dialog that go beyond showing a value and reading it back:
// the scale list, the kind list of new trains, and the hour range.
#pragma once

#include <optional>
#include <string>

namespace velmarik {

inline constexpr const char* kStartHourAfterEndMessage = "開始時刻を終了時刻よりも後ろに設定できません";
inline constexpr const char* kEndHourBeforeStartMessage = "終了時刻を開始時刻よりも前に設定できません";

class DiagramSettingEditor {
public:
    // The scale list "1分目", "2分目", "10分目", "1時間目".
    static constexpr int kScales[] = {1, 2, 10, 60};

    // The list position of a scale; -1 for a scale the list does not offer (only a document can
    // hold one), which then shows no choice.
    static int GetScaleIndex(int scale);
    // The scale OK stores: the chosen one, or with nothing chosen the stored one, which the
    // drawing still understands.
    static int GetScaleFromIndex(int index, int stored);
    // The kind the list of new trains shows: the stored one, or the first kind when the stored
    // index names no kind any more (kinds were deleted), so that OK stores a kind that exists.
    static int GetDefaultTrainTypeIndex(int stored, int kindCount);
    // The start hour field must stay below the end hour: the message for leaving either field.
    static std::optional<std::string> CheckStartHour(int starthour, int endhour);
    static std::optional<std::string> CheckEndHour(int starthour, int endhour);
};

}  // namespace velmarik
