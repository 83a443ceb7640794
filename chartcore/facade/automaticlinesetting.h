// The line settings of the automatic trains as the line settings dialog shows them (one entry per
// adjacent station pair of every line's station list) and the rebuild of the track and station
// settings from the confirmed dialog.
#pragma once

#include "chartcore/facade/chartcoredialogs.h"
#include "chartcore/model/lineinfo.h"

namespace velmarik {

class AutomaticTrainInfo;

// The dialog's values on opening: track count 1, 2 or 4 per pair, the flags of each pair's
// second station.
AutomaticLineSettingValues ReadAutomaticLineSetting(const AutomaticTrainInfo& settings, const LineList& lines);

// Clears the track and station settings and rebuilds them line after line: a track setting for
// every pair whose count is not 2, a station setting for a station with a flag set, the first line
// that reaches a station deciding its flags.
void ApplyAutomaticLineSetting(AutomaticTrainInfo& settings, const LineList& lines,
                               const AutomaticLineSettingValues& values);

}  // namespace velmarik
