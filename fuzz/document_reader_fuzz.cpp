// Drives arbitrary bytes through the document reader as OnOpenFile does: decoding, parsing and
// reading the current or the older layout. Any crash, sanitizer report, hang or runaway memory is
// a finding. A document that reads is also written, and what the writer produced must read back
// and write the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/facade/chartcoreinterface.h"

namespace {

// Reads the document into the facade; false when it is not a readable diagram.
bool ReadInto(velmarik::ChartCoreInterface& core, std::string_view bytes) {
    try {
        pugi::xml_document doc;
        velmarik::diagramdocument::LoadBytes(bytes, doc);
        if (!core.SetXmlDocument(doc)) core.SetXmlDocumentForOldVersion(doc);
        return true;
    } catch (const velmarik::DocumentReadError&) {
        return false;
    }
}

std::string WrittenText(const velmarik::ChartCoreInterface& core) {
    return velmarik::diagramdocument::ToText(*core.GetXmlDocument());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmarik::ChartCoreInterface core;
    if (!ReadInto(core, bytes)) return 0;

    const std::string text = WrittenText(core);
    std::string file;
    std::string error;
    if (!velmarik::diagramdocument::EncodeForFile(text, file, error)) std::abort();
    // The DOM's file bytes, and the model's that OnSave writes, must be the same.
    std::string direct;
    if (!velmarik::diagramdocument::FileBytes(*core.GetXmlDocument(), direct, error) || direct != file) std::abort();
    std::string fromModel;
    if (!core.GetFileBytes(fromModel, error) || fromModel != file) std::abort();

    velmarik::ChartCoreInterface again;
    if (!ReadInto(again, file)) std::abort();
    if (WrittenText(again) != text) std::abort();
    return 0;
}
