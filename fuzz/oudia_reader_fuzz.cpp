// Drives arbitrary bytes through the OuDia / OuDiaSecond reader and importer. Any crash,
// sanitizer report, hang or runaway memory is a finding; every input either imports or is refused
// with a message. A file that imports is exported again, and the export must import with the same
// stations and trains.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chartcore/exchange/oudiaexport.h"
#include "chartcore/exchange/oudiaimport.h"
#include "chartcore/facade/chartcoreinterface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmarik::ChartCoreInterface core;
    const velmarik::OuDiaImportResult in = velmarik::OuDiaImport::ImportBytes(bytes, "fuzz.oud", {}, core);
    if (!in.ok()) {
        if (in.error.empty()) std::abort();
        return 0;
    }
    const velmarik::OuDiaExportResult out = velmarik::OuDiaExport::Export(core);
    if (!out.ok()) std::abort();
    velmarik::ChartCoreInterface again;
    const velmarik::OuDiaImportResult back = velmarik::OuDiaImport::ImportBytes(out.text, "again.oud2", {}, again);
    if (!back.ok() || back.stationCount != in.stationCount || back.downTrains != in.downTrains ||
        back.upTrains != in.upTrains)
        std::abort();
    return 0;
}
