/*
 * Resolves roster train IDs to trains and turns runs into display text. The constructor fills a
 * sorted map with each train's own ID and one ID per sub-consist, all leading to the same train;
 * the other methods search that map and read the consist index back from the ID's suffix. Trains,
 * rosters and split/merge information are only referenced and must outlive the lookup, and IDs
 * that arise later need a new one.
 */
#include "chartcore/operations/carmgmtrunlookup.h"

#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

constexpr const char* kThroughRunning = "(直通)";

// The byte positions where the UTF-8 characters of a text begin.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    // Continuation bytes have the form 10xxxxxx, so a byte with other top bits begins a character:
    // one ASCII letter followed by a three-byte character gives 0 and 1.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

CarMgmtRunLookup::CarMgmtRunLookup(const TrainInfo& trains, const CarManagementInfo& rosters,
                                   const TrainSplitMergeInfo& splitmerge)
    : rosters_(rosters), splitmerge_(splitmerge) {
    for (bool down : {true, false}) {
        for (const auto& train : trains.GetTrains(down)) {
            runs_.try_emplace(train->ID(), train.get());
            // The count is -1 for a train without an entry, so the loop adds nothing; a count of 2
            // adds the suffixes 1 and 2.
            const int count = splitmerge.GetItemCount(train->ID());
            for (int k = 0; k < count; ++k)
                runs_.try_emplace(TrainSplitMergeInfo::GetRosterTrainID(train->ID(), k), train.get());
        }
    }
}

const TrainItem* CarMgmtRunLookup::FindTrain(const std::string& id) const {
    const auto it = runs_.find(id);
    return it == runs_.end() ? nullptr : it->second;
}

std::string CarMgmtRunLookup::FirstStation(const std::string& id) const {
    return rosters_.GetStartStnName(FindTrain(id), TrainSplitMergeInfo::GetCarsIDFromTrainID(id), splitmerge_);
}

std::string CarMgmtRunLookup::LastStation(const std::string& id) const {
    return rosters_.GetEndStnName(FindTrain(id), TrainSplitMergeInfo::GetCarsIDFromTrainID(id), splitmerge_);
}

std::vector<std::string> CarMgmtRunLookup::SortedIDs() const {
    std::vector<std::string> ids;
    // The map iterates in key order, which is text order: "10" comes before "9".
    for (const auto& [id, train] : runs_) ids.push_back(id);
    return ids;
}

std::string CarMgmtRunLookup::ShortStationName(const std::string& name) {
    const std::vector<std::size_t> starts = CharacterStarts(name);
    if (starts.size() <= 6) return name;
    // starts[5] is the byte where the sixth character begins, so the cut never falls inside a
    // character.
    return name.substr(0, starts[5]) + "...";
}

std::string CarMgmtRunLookup::RunText(const std::string& id) const {
    const TrainItem* train = FindTrain(id);
    if (!train) return id;
    const bool down = train->IsDown();
    const std::string from = down ? FirstStation(id) : LastStation(id);
    const std::string to = down ? LastStation(id) : FirstStation(id);
    const StartStopStationsInfo& own = train->GetStartStopStationsInfo();
    const std::string& ownFirst = down ? own.StartStnName() : own.EndStnName();
    const std::string& ownLast = down ? own.EndStnName() : own.StartStnName();
    // The mark needs the consist to begin where the whole train begins; a sub-consist starting
    // midway gets none, even when ToOther_Begin() holds.
    const std::string fromMark = from == ownFirst && train->ToOther_Begin() ? kThroughRunning : "";
    const std::string toMark = to == ownLast && train->ToOther_End() ? kThroughRunning : "";
    return id + " / " + textformat::FormatLongTime(train->GetTime(true, from)) + "[" + fromMark +
           ShortStationName(from) + "] - " + textformat::FormatLongTime(train->GetTime(false, to)) + "[" +
           ShortStationName(to) + toMark + "]";
}

}  // namespace velmarik
