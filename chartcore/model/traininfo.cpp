/*
 * Keeps the trains in two lists, one for each direction, and carries out the editing commands on
 * them. A train is addressed by direction and position, so inserting, removing or reordering
 * trains changes what an index held by a caller refers to. The grid commands turn the current
 * column or the selection into such indexes and pass them to the plain list methods. Generated
 * train numbers are checked against both directions. Start and stop stations are derived on
 * request and for pattern copies; the other edits do not refresh them.
 */
#include "chartcore/model/traininfo.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "utilkit/textformat.h"
#include "utilkit/workthreads.h"

namespace velmarik {
namespace {

// GetNewTrainName writes this form and NewTrainNumberOf reads it back, so the two must change
// together; otherwise numbers already in use would be missed.
constexpr std::string_view kNewTrainPrefix = "列車[";
constexpr std::string_view kNewTrainSuffix = "]";

// Byte length of the UTF-8 sequence that starts with the lead byte c (1 for stray bytes).
std::size_t Utf8SequenceLength(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    // Bytes from 0xF8 up also get here and count as 1, so that a scan over malformed text still
    // moves on.
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// Byte offsets at which the characters of a UTF-8 text begin.
std::vector<std::size_t> CharacterOffsets(std::string_view text) {
    // For 列車1 the offsets are 0, 3 and 6, as each of the first two characters takes three bytes.
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < text.size();) {
        offsets.push_back(at);
        // The step is cut to the bytes that are left, so a sequence broken off at the end of the
        // text does not lead past it.
        at += std::min(Utf8SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    }
    return offsets;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The number of a train number of the form 列車[n], if it has one.
std::optional<int> NewTrainNumberOf(std::string_view id) {
    if (!StartsWith(id, kNewTrainPrefix) || !EndsWith(id, kNewTrainSuffix)) return std::nullopt;
    const std::size_t open = id.find('[');
    const std::size_t close = id.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    // 列車[12] gives 12; text between the brackets that does not parse as an int gives no number.
    return textformat::ParseInt(id.substr(open + 1, close - open - 1));
}

// Numeric part and letter part of a train number as the pattern copies read them: the number
// itself, or the number without its last character; the letter is the one character after the
// digits of the number.
struct PatternNumber {
    long long number = 0;
    std::string letter;
};

std::optional<PatternNumber> ReadPatternNumber(std::string_view id) {
    const std::vector<std::size_t> chars = CharacterOffsets(id);
    std::optional<int> number = textformat::ParseInt(id);
    // The cut is made at a character boundary, so a multi-byte letter is removed whole.
    if (!number && !chars.empty()) number = textformat::ParseInt(id.substr(0, chars.back()));
    if (!number) return std::nullopt;
    PatternNumber result;
    result.number = *number;
    // The length of the printed number tells where the letter stands: 123M gives 123, three
    // digits, and the character at position 3 is M. Plain 123 has no character there and keeps an
    // empty letter.
    const std::size_t digits = std::to_string(*number).size();
    if (digits < chars.size()) {
        const std::size_t begin = chars[digits];
        const std::size_t end = digits + 1 < chars.size() ? chars[digits + 1] : id.size();
        result.letter = std::string(id.substr(begin, end - begin));
    }
    return result;
}

}  // namespace

// ---- List operations ----

TrainItem* TrainInfo::GetTrain(bool bIsDown, int index) const {
    const TrainList& list = GetTrains(bIsDown);
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

int TrainInfo::GetTrainCount(bool bIsDown) const { return static_cast<int>(GetTrains(bIsDown).size()); }

// Finds the train by its address, not its number, and gives its current position, or -1 if it is
// not in this direction's list.
int TrainInfo::GetTrainID(bool bIsDown, const TrainItem* train) const {
    const TrainList& list = GetTrains(bIsDown);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == train) return static_cast<int>(i);
    return -1;
}

void TrainInfo::AddTrain(bool bIsDown, std::unique_ptr<TrainItem> train) {
    GetTrains(bIsDown).push_back(std::move(train));
}

void TrainInfo::InsertTrain(bool bIsDown, int index, std::unique_ptr<TrainItem> train) {
    TrainList& list = GetTrains(bIsDown);
    // An index past the end appends; one before the front inserts at the front.
    const int at = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, std::move(train));
}

void TrainInfo::RemoveTrain(bool bIsDown, int index) {
    TrainList& list = GetTrains(bIsDown);
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + index);
}

void TrainInfo::DeleteThisTrain(const TrainItem* train) {
    if (!train) return;
    const bool bIsDown = train->IsDown();
    // Only the list of the train's own direction is searched. If the train is not there, the index
    // is -1, which RemoveTrain ignores.
    RemoveTrain(bIsDown, GetTrainID(bIsDown, train));
}

void TrainInfo::ExchangeTheseTrains(bool bIsDown, int first, int second) {
    TrainList& list = GetTrains(bIsDown);
    const int count = static_cast<int>(list.size());
    // Both positions must name trains; a swap with a position outside the list does nothing.
    if (first < 0 || second >= count || second < 0 || first >= count) return;
    std::swap(list[static_cast<std::size_t>(first)], list[static_cast<std::size_t>(second)]);
}

// Forward means towards the front of the list. At either end the neighbour's index lies outside
// the list, and the exchange then does nothing.
void TrainInfo::MoveTrain(bool bIsDown, int index, bool bForward) {
    if (bForward)
        ExchangeTheseTrains(bIsDown, index - 1, index);
    else
        ExchangeTheseTrains(bIsDown, index, index + 1);
}

// The up list is searched first, so if both directions use the same number, the up train is
// returned.
TrainItem* TrainInfo::FindTrain(const std::string& id) const {
    for (const auto& t : trainsup_)
        if (t->ID() == id) return t.get();
    for (const auto& t : trainsdown_)
        if (t->ID() == id) return t.get();
    return nullptr;
}

bool TrainInfo::IsExistedThisTrainID(const std::string& id) const {
    for (const auto& t : trainsdown_)
        if (t->ID() == id) return true;
    for (const auto& t : trainsup_)
        if (t->ID() == id) return true;
    return false;
}

std::vector<std::string> TrainInfo::GetTrainIDs() const {
    std::vector<std::string> ids;
    ids.reserve(trainsup_.size() + trainsdown_.size());
    for (const auto& t : trainsup_) ids.push_back(t->ID());
    for (const auto& t : trainsdown_) ids.push_back(t->ID());
    return ids;
}

// Takes the highest number of this form in both directions and adds one, leaving gaps unfilled:
// with 列車[2] and 列車[7] the result is 列車[8]. Without such a train it starts at 1. The name is not
// reserved, so it must be given to a train before the next call, or the same one comes back.
std::string TrainInfo::GetNewTrainName() const {
    // 64-bit, so that a train numbered 列車[2147483647] is followed by 列車[2147483648].
    std::optional<long long> largest;
    auto consider = [&largest](const TrainList& list) {
        for (const auto& t : list)
            if (std::optional<int> n = NewTrainNumberOf(t->ID()); n && (!largest || *n > *largest)) largest = *n;
    };
    consider(trainsup_);
    consider(trainsdown_);
    return std::string(kNewTrainPrefix) + std::to_string(largest ? *largest + 1 : 1) + std::string(kNewTrainSuffix);
}

// Gives -1 when no train of this direction bears the name.
int TrainInfo::GetMaximumTrainNameNum(bool bIsDown, const std::string& name) const {
    int maximum = -1;
    for (const auto& t : GetTrains(bIsDown))
        if (t->Name() == name) maximum = std::max(maximum, t->NameNum());
    return maximum;
}

void TrainInfo::ClearAllInfo() {
    trainsdown_.clear();
    trainsup_.clear();
}

void TrainInfo::CleanupUnnecessaryTimeInfo(const std::vector<std::string>& stnnames) {
    for (const auto& t : trainsdown_) t->CleanupUnnecessaryTimetables(stnnames);
    for (const auto& t : trainsup_) t->CleanupUnnecessaryTimetables(stnnames);
}

void TrainInfo::SetupStartStopStationsInfo(const LineList& lines) {
    // Each train's own, on the threads, each thread with an index of its own (the index marks
    // one timetable at a time); the lines are only read.
    std::vector<TrainItem*> all;
    // These are plain pointers into both lists, so the lists must not change while the threads
    // work.
    all.reserve(trainsup_.size() + trainsdown_.size());
    for (const auto& t : trainsup_) all.push_back(t.get());
    for (const auto& t : trainsdown_) all.push_back(t.get());
    workthreads::ForEachWithState(
        0, static_cast<int>(all.size()), [&lines] { return std::make_unique<LineStationIndex>(lines); },
        [&all, &lines](LineStationIndex& index, int i) {
            TrainItem& t = *all[static_cast<std::size_t>(i)];
            t.ClearAllStSpStnInfo();
            t.SetupStartStopStationsInfo(lines, index);
        });
}

void TrainInfo::SetupStartStopStationsInfoForThisTrain(bool bIsDown, int index, const LineList& lines) {
    TrainItem* train = GetTrain(bIsDown, index);
    if (!train) return;
    train->ClearAllStSpStnInfo();
    train->SetupStartStopStationsInfo(lines);
}

// The listed trains share out, in the given order, the places they hold between them, while the
// others stay put. With four trains and the list 3, 1, places 1 and 3 are refilled with trains 3
// and 1, which gives 0, 3, 2, 1.
void TrainInfo::ChangeTrainSequenceWithThisTrainIDList(bool bIsDown, const std::vector<int>& ids) {
    if (ids.empty()) return;
    TrainList& list = GetTrains(bIsDown);
    const int count = static_cast<int>(list.size());
    // Indexes outside the list and repeated indexes are dropped (a repeated index would put one
    // train into two places and lose another).
    std::vector<int> order;
    std::vector<char> named(static_cast<std::size_t>(count), 0);
    for (int id : ids) {
        if (id < 0 || id >= count || named[static_cast<std::size_t>(id)]) continue;
        named[static_cast<std::size_t>(id)] = 1;
        order.push_back(id);
    }
    TrainList reordered;
    reordered.reserve(list.size());
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        // There are as many marked places as entries in the order list, so next cannot run past
        // its end and each train is moved exactly once.
        const int from = named[static_cast<std::size_t>(i)] ? order[next++] : i;
        reordered.push_back(std::move(list[static_cast<std::size_t>(from)]));
    }
    list = std::move(reordered);
}

// Works in two passes: the first frees the wanted numbers, the second hands them out. Numbers rise
// by 2, so a first number of 101 with letter M gives 101M, 103M, 105M. The result lists the trains
// touched by either pass, and an index may therefore appear twice.
std::vector<int> TrainInfo::ModifyTrainIDsAutomatically(bool bIsDown, const std::vector<int>& ids, int nFirstNum,
                                                        const std::string& strLetter, const std::string& strName,
                                                        int nFirstNameNum) {
    TrainList& list = GetTrains(bIsDown);
    std::unordered_map<std::string, TrainItem*> byID;
    // The map shows the numbers as they were before the first pass; if a number occurs twice, only
    // its first train is entered.
    for (const auto& t : list) byID.emplace(t->ID(), t.get());

    std::vector<int> changed;
    std::vector<std::string> newIDs;
    newIDs.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const long long number = static_cast<long long>(nFirstNum) + 2 * static_cast<long long>(i);
        std::string id = std::to_string(number) + strLetter;
        auto holder = byID.find(id);
        if (holder != byID.end()) {
            // The current holder moves to a fresh 列車[n] number so that no two trains of this
            // direction share the wanted one. If the holder is itself among the selected trains,
            // the second pass gives it its final number.
            holder->second->SetID(GetNewTrainName());
            changed.push_back(GetTrainID(bIsDown, holder->second));
        }
        newIDs.push_back(std::move(id));
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        TrainItem* train = GetTrain(bIsDown, ids[i]);
        // An index outside the list is skipped, but its number is used up, because numbers go by
        // position in ids.
        if (!train) continue;
        train->SetID(newIDs[i]);
        // An empty name leaves both the name and the name number as they are; otherwise name
        // numbers also rise by 2.
        if (!strName.empty()) {
            train->SetName(strName);
            train->SetNameNum(nFirstNameNum + 2 * static_cast<int>(i));
        }
        changed.push_back(ids[i]);
    }
    return changed;
}

// Looks for the next free number in steps of 2 with the same letter: for source 101M and a list
// holding 103M and 105M the result is 107M. A source number that cannot be read gives a 列車[n] name
// and leaves the list alone.
std::string TrainInfo::GetNewTrainIDForPatternDiagram(const TrainItem& source,
                                                      std::vector<std::string>& idList) const {
    const std::optional<PatternNumber> own = ReadPatternNumber(source.ID());
    if (!own) return GetNewTrainName();

    long long candidate = own->number + 2;
    for (bool restarted = true; restarted;) {
        restarted = false;
        for (const std::string& entry : idList) {
            const std::optional<PatternNumber> other = ReadPatternNumber(entry);
            if (other && other->number == candidate && other->letter == own->letter) {
                candidate += 2;
                // After a step the whole list is searched again, since it is in no fixed order:
                // with 105M before 103M, the match on 103M moves the candidate to 105, which has
                // already been passed.
                restarted = true;
                break;
            }
        }
    }
    std::string id = std::to_string(candidate) + own->letter;
    // The number is entered even if a train already bears it and a 列車[n] name is returned instead,
    // so a later call with the same list goes on to the next number.
    idList.push_back(id);
    if (IsExistedThisTrainID(id)) return GetNewTrainName();
    return id;
}

// Makes one copy of each source for a single repetition; nRepetition only sets how far the times
// move. A caller who wants several repetitions calls this once for each and passes the same
// idList, so that the numbers go on rising.
void TrainInfo::CreatePatternCopies(bool bIsDown, const std::vector<int>& ids, std::vector<std::string>& idList,
                                    int nMinutes, int nSeconds, int nRepetition, const LineList& lines) {
    std::vector<int> sources = ids;
    std::sort(sources.begin(), sources.end());
    // Each source is copied once even if its index is given twice. The copies are appended at the
    // end, so the indexes still to be handled stay valid.
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    for (int index : sources) {
        const TrainItem* source = GetTrain(bIsDown, index);
        if (!source) continue;
        const std::string id = GetNewTrainIDForPatternDiagram(*source, idList);
        int namenum = 0;
        // The name number goes past the highest in use for that name: a source numbered 5 with
        // another train at 9 gives 11. A source without a name, or numbered 0, leaves the copy at
        // 0.
        if (!source->Name().empty() && source->NameNum() != 0)
            namenum = std::max(source->NameNum() + 2, GetMaximumTrainNameNum(bIsDown, source->Name()) + 2);
        auto copy = std::make_unique<TrainItem>(
            id, source->Name(), namenum, source->PwType(), source->TrptType(), source->Type(),
            OperationDateType::EverydayOperation, source->ToOther_Begin(), source->ToOther_Begin_Reverse(),
            source->ToOther_End(), source->ToOther_End_Reverse(), source->ToOther_Middle(), bIsDown);
        copy->CopyAllTimeTables(*source);
        // With 10 minutes, 30 seconds and repetition 3, the copy runs 30 minutes and 90 seconds
        // after its source. The times must be copied before this call, as the move acts on the
        // copy's own entries.
        copy->SetTimeDown(0, nMinutes * nRepetition, nSeconds * nRepetition);
        copy->SetupStartStopStationsInfo(lines);
        AddTrain(bIsDown, std::move(copy));
    }
}

// ---- Grid commands ----

bool TrainInfo::AddTrain(bool bIsDown, const ITimetableGrid& grid) {
    auto train = std::make_unique<TrainItem>(GetNewTrainName(), "", 0, PowerType::ElectricPower,
                                             TransportationType::PassengerType, 0,
                                             OperationDateType::EverydayOperation, false, false, false, false,
                                             false, bIsDown);
    const std::optional<GridCell> current = grid.CurrentCell();
    // Trains begin at grid column 3, so column 5 is train 2; -1 stands for no current cell.
    const int k = current ? current->column - 3 : -1;
    // True means that the train went in right behind the current one: with five trains, column 5
    // inserts at index 3. On the last train, outside the train columns or without a current cell,
    // it is appended and the result is false.
    if (k >= 0 && k < GetTrainCount(bIsDown) - 1) {
        InsertTrain(bIsDown, k + 1, std::move(train));
        return true;
    }
    AddTrain(bIsDown, std::move(train));
    return false;
}

// An empty optional means that the selection was refused. If the user declines the question,
// nothing is removed, but the selected indexes are still returned.
std::optional<std::vector<int>> TrainInfo::DeleteTrain(bool bIsDown, const ITimetableGrid& grid,
                                                       IMessageBox& messages) {
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError("列車のみを正しく選択してください");
        return std::nullopt;
    }
    std::vector<int> ids = funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid);
    if (messages.ConfirmDelete("選択中の列車を削除します。よろしいですか?")) {
        // Removal runs from the back of the list, so with ascending indexes the ones still to be
        // removed do not shift.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) RemoveTrain(bIsDown, *it);
    }
    return ids;
}

std::optional<GridCell> TrainInfo::MoveTrain(bool bIsDown, bool bForward, const ITimetableGrid& grid,
                                             IMessageBox& messages) {
    const std::optional<GridCell> current = grid.CurrentCell();
    if (!current) return std::nullopt;
    if (funcLibIntfc_.IsHeaderSelected(grid)) {
        messages.ShowError("時刻のみを正しく選択してください");
        return std::nullopt;
    }
    // The train to move is taken from the current cell, so a selection of several trains is turned
    // down.
    if (funcLibIntfc_.GetSelectedTrainsIDList(bIsDown, grid).size() > 1) {
        messages.ShowError("複数選択は許可されていません");
        return std::nullopt;
    }
    const int k = current->column - 3;
    if (bForward) {
        // The first train cannot move forward, nor the last one back; the command then changes
        // nothing but still returns the cell.
        if (k >= 1) MoveTrain(bIsDown, k, true);
    } else {
        if (k >= 0 && k < GetTrainCount(bIsDown) - 1) MoveTrain(bIsDown, k, false);
    }
    // This is the cell as it was before the move; it does not follow the train to its new column.
    return current;
}

}  // namespace velmarik
