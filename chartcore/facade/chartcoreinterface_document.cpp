// The facade's document operations: building and reading the document, opening and saving files.
#include <pugixml.hpp>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/document/documentwriter.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

namespace {

// Gathers the facade's members into the bundle the document functions fill. The cars library
// contributes two entries, its rosters and its split/merge information, so a reader replaces both
// without knowing CarManagementLib.
DiagramParts PartsOf(LineList& lines, TrainInfo& trains, DiagramSetting& dg, TimetableSetting& tm,
                     AutomaticTrainInfo& autoinfo, CarManagementLib& cars) {
    return {lines, trains, dg, tm, autoinfo, cars.CarMgmtInfo(), cars.TrnSplitMergeInfo()};
}

// The read-only twin of PartsOf, for const callers and for saving. Both keep the same order of
// parts, so a new part belongs in both.
ConstDiagramParts ConstPartsOf(const LineList& lines, const TrainInfo& trains, const DiagramSetting& dg,
                               const TimetableSetting& tm, const AutomaticTrainInfo& autoinfo,
                               const CarManagementLib& cars) {
    return {lines, trains, dg, tm, autoinfo, cars.CarMgmtInfo(), cars.TrnSplitMergeInfo()};
}

}  // namespace

std::unique_ptr<pugi::xml_document> ChartCoreInterface::GetXmlDocument() const {
    // Builds a fresh document on each call; the caller owns it, and later changes to the model do
    // not reach it.
    return diagramdocument::Build(
        ConstPartsOf(lineInfoList_, trainInfo_, dgsetting_, tmsetting_, *autotraininfo_, *carMgmtLib_));
}

bool ChartCoreInterface::GetFileBytes(std::string& bytes, std::string& error) const {
    return diagramdocument::FileBytes(
        ConstPartsOf(lineInfoList_, trainInfo_, dgsetting_, tmsetting_, *autotraininfo_, *carMgmtLib_), bytes, error);
}

// Both readers fill a separate DiagramContent and take it over only once the whole document has
// been read: a document that fails half-way must not leave a half-replaced diagram behind.
bool ChartCoreInterface::SetXmlDocument(const pugi::xml_document& doc) {
    DiagramContent content;
    // The parts refer into content, so content has to outlive them and whatever the reader fills
    // ends up there.
    DiagramParts staged = content.Parts();
    std::optional<float> version = diagramdocument::ReadCurrentLayout(doc, staged);
    // Leaving here, before MoveInto, keeps both the current diagram and version_ as they were.
    if (!version) return false;
    content.version = *version;
    // The current layout carries split/merge information; SetXmlDocumentForOldVersion sets this
    // flag to false instead. It has to be set before MoveInto takes the content over.
    content.hasSplitMerge = true;
    diagramdocument::MoveInto(content, PartsOf(lineInfoList_, trainInfo_, dgsetting_, tmsetting_,
                                               *autotraininfo_, *carMgmtLib_));
    version_ = *version;
    return true;
}

// Has no failure result, unlike SetXmlDocument, and records version 1.0 whatever the document
// holds. Neither of the two touches modified_ or tmpStnInfoMgmt_; OnOpenFile does both.
void ChartCoreInterface::SetXmlDocumentForOldVersion(const pugi::xml_document& doc) {
    DiagramContent content;
    DiagramParts staged = content.Parts();
    diagramdocument::ReadOldLayout(doc, staged);
    content.hasSplitMerge = false;
    diagramdocument::MoveInto(content, PartsOf(lineInfoList_, trainInfo_, dgsetting_, tmsetting_,
                                               *autotraininfo_, *carMgmtLib_));
    version_ = 1.0f;
}

// Returns false, with a message shown and the details in lastDocumentError_, for a read error or
// lack of memory. Other exceptions pass through to the caller.
bool ChartCoreInterface::OnOpenFile(const std::string& filename) {
    lastDocumentError_.Clear();
    try {
        DiagramContent content;
        diagramdocument::ReadFile(filename, content);
        // Copied out first, so that nothing is read from content once MoveInto has emptied it into
        // the model.
        const float version = content.version;
        diagramdocument::MoveInto(content, PartsOf(lineInfoList_, trainInfo_, dgsetting_, tmsetting_,
                                                   *autotraininfo_, *carMgmtLib_));
        version_ = version;
    } catch (const DocumentReadError& e) {
        lastDocumentError_ = e.Error();
        // Set after the assignment above, which replaces the whole error and would wipe a file
        // name stored earlier.
        lastDocumentError_.file = filename;
        Messages().ShowError(kOpenFileFailedMessage);
        return false;
    } catch (const std::bad_alloc&) {
        lastDocumentError_.file = filename;
        lastDocumentError_.reason = "not enough memory to read the document";
        Messages().ShowError(kOpenFileFailedMessage);
        return false;
    }
    // Reached after a successful read, when lineInfoList_ already holds the new lines from which
    // these values are derived.
    tmpStnInfoMgmt_.UpdateAllValues(lineInfoList_);
    modified_ = false;
    return true;
}

bool ChartCoreInterface::OnSave(const std::string& filename) {
    lastDocumentError_.Clear();
    // Written straight from the model: the same bytes as the document GetXmlDocument builds.
    const ConstDiagramParts parts =
        ConstPartsOf(lineInfoList_, trainInfo_, dgsetting_, tmsetting_, *autotraininfo_, *carMgmtLib_);
    // A failed save leaves modified_ as it was, so unsaved changes stay marked. The reason is in
    // lastDocumentError_; unlike OnOpenFile, no message is shown here.
    if (!diagramdocument::SaveFile(filename, parts, lastDocumentError_)) return false;
    modified_ = false;
    return true;
}

}  // namespace velmarik
