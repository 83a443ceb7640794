/*
 * Converts between stored diagram settings and what the dialog shows, using stateless lookups in
 * the scale list and range comparisons.
 */
#include "chartcore/facade/diagramsettingeditor.h"

#include <iterator>

namespace velmarik {

int DiagramSettingEditor::GetScaleIndex(int scale) {
    for (int i = 0; i < static_cast<int>(std::size(kScales)); ++i)
        if (kScales[i] == scale) return i;
    return -1;
}

int DiagramSettingEditor::GetScaleFromIndex(int index, int stored) {
    // Keeps a scale outside the list intact: stored 5 gives index -1, and -1 gives back 5. Index 2
    // gives 10.
    if (index < 0 || index >= static_cast<int>(std::size(kScales))) return stored;
    return kScales[index];
}

int DiagramSettingEditor::GetDefaultTrainTypeIndex(int stored, int kindCount) {
    if (stored >= 0 && stored < kindCount) return stored;
    return kindCount > 0 ? 0 : -1;
}

std::optional<std::string> DiagramSettingEditor::CheckStartHour(int starthour, int endhour) {
    // Equal hours are refused too, since 5 to 5 would span no time.
    if (starthour >= endhour) return kStartHourAfterEndMessage;
    return std::nullopt;
}

std::optional<std::string> DiagramSettingEditor::CheckEndHour(int starthour, int endhour) {
    if (starthour >= endhour) return kEndHourBeforeStartMessage;
    return std::nullopt;
}

}  // namespace velmarik
