// Undo and redo over the document bytes: one copy of the current document, and per step only the
// middle part that differs from the neighbouring state.
#include "editorcore/undohistory.h"

#include <algorithm>
#include <functional>
#include <new>
#include <pugixml.hpp>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "editorcore/diagramdrawing.h"

namespace velmarik {

namespace {

// Below this size a changed part is kept whole rather than searched for common pieces.
constexpr std::size_t kSmallPart = 4096;
// How deep the search for common pieces goes: at most 2^kMaxDepth parts per step.
constexpr int kMaxDepth = 12;
// The piece of the shorter side looked for in the longer one.
constexpr std::size_t kAnchor = 256;

// The changed parts between a[a0, a1) and b[b0, b1), appended in document order. Common
// beginnings and ends are taken off; what is left is searched for a piece of the shorter side
// that the longer side also holds, which splits it into two smaller problems. Any split gives a
// correct result; a good one only makes the step smaller.
template <typename Hunk>
void Diff(const std::string& a, std::size_t a0, std::size_t a1, const std::string& b, std::size_t b0,
          std::size_t b1, int depth, std::vector<Hunk>& out) {
    while (a0 < a1 && b0 < b1 && a[a0] == b[b0]) ++a0, ++b0;
    while (a0 < a1 && b0 < b1 && a[a1 - 1] == b[b1 - 1]) --a1, --b1;
    if (a0 == a1 && b0 == b1) return;
    const std::size_t na = a1 - a0, nb = b1 - b0;
    auto whole = [&] { out.push_back(Hunk{a0, b0, a.substr(a0, na), b.substr(b0, nb)}); };
    if (depth >= kMaxDepth || std::min(na, nb) < kAnchor || std::max(na, nb) < kSmallPart) return whole();
    // A piece from the middle of the shorter side, looked for in the longer side.
    const bool aShorter = na <= nb;
    const std::string& shortText = aShorter ? a : b;
    const std::string& longText = aShorter ? b : a;
    const std::size_t s0 = aShorter ? a0 : b0, s1 = aShorter ? a1 : b1;
    const std::size_t l0 = aShorter ? b0 : a0, l1 = aShorter ? b1 : a1;
    const std::size_t piece = s0 + (s1 - s0 - kAnchor) / 2;
    const auto begin = longText.begin() + static_cast<std::ptrdiff_t>(l0);
    const auto end = longText.begin() + static_cast<std::ptrdiff_t>(l1);
    const auto pieceBegin = shortText.begin() + static_cast<std::ptrdiff_t>(piece);
    const auto found = std::search(begin, end, std::boyer_moore_horspool_searcher(pieceBegin, pieceBegin + kAnchor));
    if (found == end) return whole();
    // The common run around the piece, as long as it goes both ways.
    std::size_t sm0 = piece, lm0 = static_cast<std::size_t>(found - longText.begin());
    std::size_t sm1 = sm0 + kAnchor, lm1 = lm0 + kAnchor;
    while (sm0 > s0 && lm0 > l0 && shortText[sm0 - 1] == longText[lm0 - 1]) --sm0, --lm0;
    while (sm1 < s1 && lm1 < l1 && shortText[sm1] == longText[lm1]) ++sm1, ++lm1;
    const std::size_t am0 = aShorter ? sm0 : lm0, am1 = aShorter ? sm1 : lm1;
    const std::size_t bm0 = aShorter ? lm0 : sm0, bm1 = aShorter ? lm1 : sm1;
    Diff(a, a0, am0, b, b0, bm0, depth + 1, out);
    Diff(a, am1, a1, b, bm1, b1, depth + 1, out);
}

// The other state of a step: `from` with every hunk's part on its side replaced by the part of the
// other side.
template <typename Hunk>
std::string Apply(const std::string& from, const std::vector<Hunk>& hunks, bool backwards) {
    std::string out;
    std::size_t cursor = 0;
    for (const Hunk& h : hunks) {
        const std::size_t at = backwards ? h.atAfter : h.atBefore;
        out.append(from, cursor, at - cursor);
        out.append(backwards ? h.removed : h.inserted);
        cursor = at + (backwards ? h.inserted.size() : h.removed.size());
    }
    out.append(from, cursor, std::string::npos);
    return out;
}

}  // namespace

std::size_t UndoHistory::Step::Bytes() const {
    std::size_t bytes = sizeof(Step) + name.size();
    for (const Hunk& h : hunks) bytes += sizeof(Hunk) + h.removed.size() + h.inserted.size();
    return bytes;
}

UndoHistory::UndoHistory(ChartCoreInterface& core, std::size_t byteBudget) : core_(core), budget_(byteBudget) {}

std::optional<std::string> UndoHistory::Snapshot() const {
    std::string bytes, error;
    if (!core_.GetFileBytes(bytes, error)) return std::nullopt;
    return bytes;
}

bool UndoHistory::Restore(const std::string& bytes) {
    try {
        pugi::xml_document doc;
        diagramdocument::LoadBytes(bytes, doc);
        DiagramContent content;
        diagramdocument::Read(doc, content);
        // The version the diagram was read with stays: it is not a property of the edit.
        const float version = core_.Version();
        diagramdocument::MoveInto(content, DiagramParts{core_.GetLineInfoList(), core_.GetTrainInfo(),
                                                        core_.dgSetting(), core_.TSetting(), core_.ATrnInfo(),
                                                        core_.CarMgmtLib().CarMgmtInfo(),
                                                        core_.CarMgmtLib().TrnSplitMergeInfo()});
        core_.SetVersion(version);
    } catch (const DocumentReadError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    core_.GetTmpStationInfoMgmt().UpdateAllValues(core_.GetLineInfoList());
    return true;
}

void UndoHistory::Reset() {
    steps_.clear();
    position_ = 0;
    bytes_ = 0;
    std::optional<std::string> now = Snapshot();
    bKnown_ = now.has_value();
    current_ = now ? std::move(*now) : std::string();
    savedPosition_ = core_.Modified() ? std::nullopt : std::optional<std::size_t>(0);
}

void UndoHistory::MarkSaved() { savedPosition_ = position_; }

bool UndoHistory::Record(const std::string& name) {
    std::optional<std::string> next = Snapshot();
    if (!next) {
        // Without the bytes of this state no step can lead to it or away from it.
        Reset();
        return false;
    }
    return RecordAgainst(std::move(*next), name);
}

bool UndoHistory::RecordAgainst(std::string next, const std::string& name) {
    if (!bKnown_) {
        current_ = std::move(next);
        bKnown_ = true;
        return false;
    }
    if (next == current_) return false;
    Step step;
    step.name = name;
    Diff(current_, 0, current_.size(), next, 0, next.size(), 0, step.hunks);
    // The steps that could be redone lead away from this state: they go.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    if (savedPosition_ && *savedPosition_ > position_) savedPosition_.reset();
    bytes_ += step.Bytes();
    steps_.push_back(std::move(step));
    ++position_;
    current_ = std::move(next);
    DropOldSteps();
    core_.SetModified(true);
    return true;
}

void UndoHistory::DropOldSteps() {
    // The newest step stays however large it is, so the last command can always be taken back.
    while (bytes_ > budget_ && steps_.size() > 1 && position_ > 0) {
        bytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        --position_;
        if (savedPosition_) {
            if (*savedPosition_ == 0) {
                savedPosition_.reset();
            } else {
                --*savedPosition_;
            }
        }
    }
}

bool UndoHistory::CanUndo() const { return position_ > 0; }

std::string UndoHistory::UndoName() const { return CanUndo() ? steps_[position_ - 1].name : std::string(); }

std::string UndoHistory::RedoName() const { return CanRedo() ? steps_[position_].name : std::string(); }

void UndoHistory::FollowSavedState() { core_.SetModified(!(savedPosition_ && *savedPosition_ == position_)); }

bool UndoHistory::Undo() {
    if (!bKnown_) return false;
    // A change made outside a recorded command is the newest change: it is what Undo takes back.
    if (std::optional<std::string> now = Snapshot(); now && *now != current_) {
        const bool modified = core_.Modified();
        RecordAgainst(std::move(*now), kUnnamedStep);
        core_.SetModified(modified);
    }
    if (!CanUndo()) return false;
    std::string before = Apply(current_, steps_[position_ - 1].hunks, true);
    if (!Restore(before)) return false;
    current_ = std::move(before);
    --position_;
    FollowSavedState();
    return true;
}

bool UndoHistory::Redo() {
    if (!bKnown_ || !CanRedo()) return false;
    // Redo continues from the state the last undo left; anything changed since ends the redo line.
    if (std::optional<std::string> now = Snapshot(); !now || *now != current_) {
        if (now) RecordAgainst(std::move(*now), kUnnamedStep);
        return false;
    }
    std::string after = Apply(current_, steps_[position_].hunks, false);
    if (!Restore(after)) return false;
    current_ = std::move(after);
    ++position_;
    FollowSavedState();
    return true;
}

// ---- SelectionMemo ----

SelectionMemo::SelectionMemo(const ChartCoreInterface& core, const DiagramSelection& selection)
    : stations_(selection.stations) {
    for (const TrainItem* train : selection.trains) {
        const TrainList& list = core.GetTrainInfo().GetTrains(train->IsDown());
        const auto it = std::find_if(list.begin(), list.end(), [train](const auto& t) { return t.get() == train; });
        if (it == list.end()) continue;
        trains_.push_back(TrainRef{train->IsDown(), static_cast<int>(it - list.begin()), train->ID()});
    }
}

DiagramSelection SelectionMemo::Resolve(const ChartCoreInterface& core) const {
    DiagramSelection selection;
    for (const TrainRef& ref : trains_) {
        const TrainList& list = core.GetTrainInfo().GetTrains(ref.bIsDown);
        TrainItem* found = nullptr;
        if (ref.index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(ref.index)]->ID() == ref.id) {
            found = list[static_cast<std::size_t>(ref.index)].get();
        } else {
            const auto it = std::find_if(list.begin(), list.end(), [&ref](const auto& t) { return t->ID() == ref.id; });
            if (it != list.end()) found = it->get();
        }
        if (found && !selection.Contains(found)) selection.trains.push_back(found);
    }
    for (const std::string& name : stations_)
        if (core.GetStationFromName(name)) selection.stations.push_back(name);
    return selection;
}

}  // namespace velmarik
