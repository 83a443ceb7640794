// A copy of the diagram that work off the user-interface thread can read while the user goes on
// editing the original: the document of the diagram, taken on the thread that owns the model,
// read into a model of its own with its derived information.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;
class TrainCrossingAnalysis;

class DiagramSnapshot {
public:
    // The document of the model, on the thread that owns it (cheap next to the reading below).
    static std::unique_ptr<pugi::xml_document> TakeDocument(const ChartCoreInterface& core);
    // Reads the document into a new model and derives its information; on any thread. nullptr
    // when the document cannot be read.
    static std::unique_ptr<DiagramSnapshot> FromDocument(const pugi::xml_document& doc);
    // Both steps at once, for a caller on the owning thread.
    static std::unique_ptr<DiagramSnapshot> Take(const ChartCoreInterface& core);

    ~DiagramSnapshot();
    ChartCoreInterface& Core() { return *core_; }
    TempChartCoreInterface& Temp() { return *temp_; }

private:
    DiagramSnapshot();
    std::unique_ptr<ChartCoreInterface> core_;
    std::unique_ptr<TempChartCoreInterface> temp_;
};

// One finding of the train crossing analysis, in the words of its result dialog.
struct CrossingFinding {
    enum class Kind { TooNear, IncorrectSiding, IncorrectExchange };
    Kind kind = Kind::TooNear;
    std::string id1, id2;
    std::string name1, name2;  // name2 is empty for a too-near finding (one station)

    // "101M/103M[東駅]", "101M/103M[東駅-西駅]".
    std::string Text() const;
    friend bool operator==(const CrossingFinding&, const CrossingFinding&) = default;
};

// "<過接近>", "<不正待避>", "<不正交換>".
const char* GetCrossingFindingHeading(CrossingFinding::Kind kind);
std::vector<CrossingFinding> CollectCrossingFindings(const TrainCrossingAnalysis& analysis);

// The crossing analysis of the whole diagram on a snapshot read from the document; on any thread.
// nullopt when cancel was set before it finished or the document cannot be read.
std::optional<std::vector<CrossingFinding>> RunCrossingCheck(const pugi::xml_document& doc, bool bisurban,
                                                             const std::atomic<bool>* cancel = nullptr);

}  // namespace velmarik
