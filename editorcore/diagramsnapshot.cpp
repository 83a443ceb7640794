/*
 * Turns a model's XML document into a second model and runs the train crossing analysis on that
 * copy. Reading the document fills a new core; the station values and then the temporary model are
 * brought up to date from it before the analysis starts. The results are gathered into findings
 * that own their strings, so they outlive the snapshot. A failed read gives a null snapshot, which
 * the check reports as nullopt, just as it does a cancel.
 */
#include "editorcore/diagramsnapshot.h"

#include <pugixml.hpp>

#include "chartcore/document/documenterror.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/analyses/traincrossinganalysis.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {

// temp_ is built on *core_, so core_ must stay declared before it in the class.
DiagramSnapshot::DiagramSnapshot()
    : core_(std::make_unique<ChartCoreInterface>()), temp_(std::make_unique<TempChartCoreInterface>(*core_)) {}

DiagramSnapshot::~DiagramSnapshot() {
    // Released before the core it was built on.
    temp_.reset();
    core_.reset();
}

std::unique_ptr<pugi::xml_document> DiagramSnapshot::TakeDocument(const ChartCoreInterface& core) {
    return core.GetXmlDocument();
}

std::unique_ptr<DiagramSnapshot> DiagramSnapshot::FromDocument(const pugi::xml_document& doc) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<DiagramSnapshot> snapshot(new DiagramSnapshot);
    try {
        // Reading can fail by returning false or by throwing; both give nullptr, and the partly
        // filled snapshot is freed on return.
        if (!snapshot->core_->SetXmlDocument(doc)) return nullptr;
    } catch (const DocumentReadError&) {
        return nullptr;
    }
    // Reading the document does not derive the station cache (opening a file does it afterwards).
    snapshot->core_->GetTmpStationInfoMgmt().UpdateAllValues(snapshot->core_->GetLineInfoList());
    snapshot->temp_->InitializeTempChartCore();
    return snapshot;
}

std::unique_ptr<DiagramSnapshot> DiagramSnapshot::Take(const ChartCoreInterface& core) {
    const std::unique_ptr<pugi::xml_document> doc = TakeDocument(core);
    return FromDocument(*doc);
}

std::string CrossingFinding::Text() const {
    std::string text = id1 + "/" + id2 + "[" + name1;
    if (kind != Kind::TooNear) text += "-" + name2;
    return text + "]";
}

const char* GetCrossingFindingHeading(CrossingFinding::Kind kind) {
    switch (kind) {
    case CrossingFinding::Kind::TooNear: return "<過接近>";
    case CrossingFinding::Kind::IncorrectSiding: return "<不正待避>";
    case CrossingFinding::Kind::IncorrectExchange: return "<不正交換>";
    }
    return "";
}

std::vector<CrossingFinding> CollectCrossingFindings(const TrainCrossingAnalysis& a) {
    std::vector<CrossingFinding> findings;
    using Kind = CrossingFinding::Kind;
    for (int i = 0; i < a.GetTooNearResultCount(); ++i) {
        const auto* r = a.GetThisTooNearResult(i);
        findings.push_back({Kind::TooNear, r->ID1(), r->ID2(), r->Name(), {}});
    }
    for (int i = 0; i < a.GetIncorrectSidingResultCount(); ++i) {
        const auto* r = a.GetThisIncorrectSidingResult(i);
        findings.push_back({Kind::IncorrectSiding, r->ID1(), r->ID2(), r->Name1(), r->Name2()});
    }
    for (int i = 0; i < a.GetIncorrectExchangeResultCount(); ++i) {
        const auto* r = a.GetThisIncorrectExchangeResult(i);
        findings.push_back({Kind::IncorrectExchange, r->ID1(), r->ID2(), r->Name1(), r->Name2()});
    }
    return findings;
}

std::optional<std::vector<CrossingFinding>> RunCrossingCheck(const pugi::xml_document& doc, bool bisurban,
                                                             const std::atomic<bool>* cancel) {
    // With a null flag the check cannot be cancelled.
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (cancelled()) return std::nullopt;
    std::unique_ptr<DiagramSnapshot> snapshot = DiagramSnapshot::FromDocument(doc);
    if (!snapshot || cancelled()) return std::nullopt;
    TrainCrossingAnalysis analysis(snapshot->Core(), snapshot->Temp());
    // The flag is not handed to the analysis, so a cancel during it takes effect only once it
    // returns.
    analysis.StartAnalysis(bisurban, nullptr);
    if (cancelled()) return std::nullopt;
    // An empty list means the check finished and found nothing, unlike nullopt.
    return CollectCrossingFindings(analysis);
}

}  // namespace velmarik
