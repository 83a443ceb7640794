// The editor's undo and redo. Every command runs through one place, which records a step by
// comparing the document before and after it: the diagram as its file bytes (the writer and the
// reader give the same bytes back), so a step restores exactly what a save would have written,
// whatever the command touched. Only the changed parts of the bytes are kept per step (a deletion
// of trains changes their part and the rosters far below it: two parts, not everything between),
// and the steps together stay under a byte budget (the oldest are dropped first).
//
// What the document does not hold is not part of a step: the display switches the model keeps
// beside the file (sub-consists, siding stations, time texts), the façade's Version, the derived
// information and the selection stay with the editor.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmarik {

class ChartCoreInterface;
class TrainItem;
struct DiagramSelection;

class UndoHistory {
public:
    // 64 MiB of steps: several hundred 100-train deletions on a diagram of 2,000 trains, and far
    // more typed times than a day of editing makes.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{64} << 20;

    explicit UndoHistory(ChartCoreInterface& core, std::size_t byteBudget = kDefaultByteBudget);

    // Forgets every step and takes the diagram as it is now as the saved state (after a diagram
    // was created, opened or closed). A diagram that is already modified (an imported one, which
    // no file holds yet) has no saved state until it is saved.
    void Reset();
    // The diagram as it is now is what its file holds.
    void MarkSaved();

    // After a command: records a step named `name` when the document differs from the state the
    // history last knew, and drops the steps that could be redone. Sets Modified when it does.
    // False when nothing changed.
    bool Record(const std::string& name);

    bool CanUndo() const;
    bool CanRedo() const { return position_ < steps_.size(); }
    // The name of the step Undo or Redo would take back or do again; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;

    // Brings the diagram back to the state before the last step, or forward to the state after the
    // next one. Modified follows the saved state: it is cleared exactly when the diagram is back
    // where it was saved. A change that did not come through Record is recorded first (as
    // kUnnamedStep) so that Undo takes back that change and not an older one. False, with the
    // diagram unchanged, when there is nothing to do or the state could not be read back.
    bool Undo();
    bool Redo();

    std::size_t UndoCount() const { return position_; }
    std::size_t RedoCount() const { return steps_.size() - position_; }
    // The memory the steps take (not counting the one copy of the current document).
    std::size_t ByteSize() const { return bytes_; }

    static constexpr const char* kUnnamedStep = "変更";

private:
    // One changed part of the document: `removed` stood at atBefore in the state before the step,
    // `inserted` stands at atAfter in the state after it; the bytes between the parts are common.
    struct Hunk {
        std::size_t atBefore = 0;
        std::size_t atAfter = 0;
        std::string removed;
        std::string inserted;
    };
    struct Step {
        std::string name;
        std::vector<Hunk> hunks;  // in document order
        std::size_t Bytes() const;
    };

    // The document as file bytes; nullopt when the model holds text that is not UTF-8.
    std::optional<std::string> Snapshot() const;
    // Reads the bytes back into the model; false, with the model unchanged, when they do not read.
    bool Restore(const std::string& bytes);
    bool RecordAgainst(std::string next, const std::string& name);
    void DropOldSteps();
    void FollowSavedState();

    ChartCoreInterface& core_;
    std::size_t budget_;
    std::deque<Step> steps_;
    std::size_t position_ = 0;                  // steps_[0, position_) are done
    std::optional<std::size_t> savedPosition_;  // nullopt once the saved state is out of reach
    std::string current_;                       // the document after steps_[position_ - 1]
    bool bKnown_ = false;                       // current_ holds the document
    std::size_t bytes_ = 0;
};

// The diagram's selection across an undo or redo, which replaces every train object: trains are
// found again by their direction, position and number, stations by name.
class SelectionMemo {
public:
    SelectionMemo(const ChartCoreInterface& core, const DiagramSelection& selection);
    // The selection as far as it still makes sense: a train that stands at its old position with
    // its old number, or else the first train of its direction with that number; the stations
    // that still exist.
    DiagramSelection Resolve(const ChartCoreInterface& core) const;

private:
    struct TrainRef {
        bool bIsDown = true;
        int index = -1;
        std::string id;
    };
    std::vector<TrainRef> trains_;
    std::vector<std::string> stations_;
};

}  // namespace velmarik
