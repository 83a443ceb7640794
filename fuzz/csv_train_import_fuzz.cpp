// Drives arbitrary bytes, split into lines, through the CSV train import into a small diagram
// (a main line A - B - C with one train already on it). Any crash, sanitizer report, hang or
// runaway memory is a finding. Every input either adds its trains or is refused with a reason in
// the log, and a refused import leaves the diagram's trains as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chartcore/exchange/csvtrainimport.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace {

// Answers the question about numbers already in the diagram by the input's length, so both
// answers are explored.
class AnsweringMessageBox : public velmarik::IMessageBox {
public:
    explicit AnsweringMessageBox(bool yes) : yes_(yes) {}
    velmarik::DialogResult Show(const std::string&, const std::string&, velmarik::MessageButtons buttons,
                                velmarik::MessageIcon) override {
        if (buttons == velmarik::MessageButtons::OK) return velmarik::DialogResult::OK;
        return yes_ ? velmarik::DialogResult::Yes : velmarik::DialogResult::No;
    }

private:
    bool yes_;
};

void SmallDiagram(velmarik::ChartCoreInterface& core) {
    using namespace velmarik;
    auto& st = core.GetLineInfoList()[0]->GetStationInfo();
    st.AddStation(StationItem("A", 0.0f, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    st.AddStation(StationItem("B", 4.0f, true, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    st.AddStation(StationItem("C", 9.0f, false, true, LineType::NarrowSolid, StationType::NormalStationType, ""));
    core.GetTmpStationInfoMgmt().UpdateAllValues(core.GetLineInfoList());
    const bool ok = CsvTrainImport(core, true, core.Messages())
                        .ExecuteCSVImport(std::vector<std::string>{"種別,,普通", "列車番号,,101", "列車名,,", "号数,,",
                                                                   "A,,600", "B,,605", "C,,612"});
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        bytes.remove_prefix(nl + 1);
    }
    velmarik::ChartCoreInterface core;
    SmallDiagram(core);
    const int before = core.GetTrainInfo().GetTrainCount(true);
    AnsweringMessageBox messages(size % 2 == 1);
    velmarik::CsvTrainImport import(core, true, messages);
    if (import.ExecuteCSVImport(lines)) return 0;
    if (import.GetStopReason().empty() || import.GetLog().empty()) std::abort();
    if (core.GetTrainInfo().GetTrainCount(true) != before) std::abort();
    return 0;
}
