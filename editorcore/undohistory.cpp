// Undo and redo over the document bytes: one copy of the current document, and per step only the
// middle part that differs from the neighbouring state.
#include "editorcore/undohistory.h"

#include <algorithm>
#include <new>
#include <pugixml.hpp>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "editorcore/diagramdrawing.h"

namespace velmarik {

namespace {

// The length of the common beginning and of the common end (not overlapping it) of two texts.
std::pair<std::size_t, std::size_t> CommonEnds(const std::string& a, const std::string& b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    const auto first = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter), b.begin());
    const std::size_t prefix = static_cast<std::size_t>(first.first - a.begin());
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) ++suffix;
    return {prefix, suffix};
}

// The neighbouring state: `text` with its part [at, at + replaced) replaced by `with`.
std::string Splice(const std::string& text, std::size_t at, std::size_t replaced, const std::string& with) {
    std::string out;
    out.reserve(text.size() - replaced + with.size());
    out.append(text, 0, at);
    out.append(with);
    out.append(text, at + replaced, std::string::npos);
    return out;
}

}  // namespace

UndoHistory::UndoHistory(ChartCoreInterface& core, std::size_t byteBudget) : core_(core), budget_(byteBudget) {}

std::optional<std::string> UndoHistory::Snapshot() const {
    const std::unique_ptr<pugi::xml_document> doc = core_.GetXmlDocument();
    std::string bytes, error;
    if (!diagramdocument::FileBytes(*doc, bytes, error)) return std::nullopt;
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
    savedPosition_ = 0;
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
    const auto [prefix, suffix] = CommonEnds(current_, next);
    Step step;
    step.name = name;
    step.at = prefix;
    step.removed = current_.substr(prefix, current_.size() - prefix - suffix);
    step.inserted = next.substr(prefix, next.size() - prefix - suffix);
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
    const Step& step = steps_[position_ - 1];
    std::string before = Splice(current_, step.at, step.inserted.size(), step.removed);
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
    const Step& step = steps_[position_];
    std::string after = Splice(current_, step.at, step.removed.size(), step.inserted);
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
