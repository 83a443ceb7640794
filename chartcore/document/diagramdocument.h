// The diagram document as a whole: the eight top-level sections assembled from the model and
// dissected back into it (the current layout and the older one without "Version"), the file
// text in CP932 with indentation, and loading a file or bytes into a DOM.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chartcore/document/cp932decoder.h"
#include "chartcore/document/documenterror.h"
#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"

namespace velmarik {

namespace docxml {
struct TrainListsApart;
}  // namespace docxml

// Everything a document holds, as references into a model.
struct DiagramParts {
    LineList& lines;
    TrainInfo& trains;
    DiagramSetting& dgsetting;
    TimetableSetting& tmsetting;
    AutomaticTrainInfo& autotraininfo;
    CarManagementInfo& carmgmt;
    TrainSplitMergeInfo& splitmerge;
};

struct ConstDiagramParts {
    const LineList& lines;
    const TrainInfo& trains;
    const DiagramSetting& dgsetting;
    const TimetableSetting& tmsetting;
    const AutomaticTrainInfo& autotraininfo;
    const CarManagementInfo& carmgmt;
    const TrainSplitMergeInfo& splitmerge;
};

// A diagram read from a document, held apart from the model until the whole read has gone
// through, so that a file that fails half-way leaves the diagram being edited as it was.
struct DiagramContent {
    LineList lines;
    TrainInfo trains;
    DiagramSetting dgsetting;
    TimetableSetting tmsetting;
    AutomaticTrainInfo autotraininfo;
    CarManagementInfo carmgmt;
    TrainSplitMergeInfo splitmerge;
    float version = 0.0f;
    // False after the older layout, which leaves the model's split/merge information alone.
    bool hasSplitMerge = true;

    DiagramParts Parts() {
        return {lines, trains, dgsetting, tmsetting, autotraininfo, carmgmt, splitmerge};
    }
    ConstDiagramParts Parts() const {
        return {lines, trains, dgsetting, tmsetting, autotraininfo, carmgmt, splitmerge};
    }
};

namespace diagramdocument {

// The parse options of every document read: character data kept as it is (line ends included,
// so texts come back unchanged), whitespace between elements dropped, comments skipped. An
// element's text that comes first is kept in the element itself rather than in a node of its own
// (docxml::TextOf reads both), which halves the nodes of a document.
inline constexpr unsigned int kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// A new document with the declaration (version "1.0", encoding "shift-jis") and the root
// "Velmarik" holding the eight sections of the current layout.
std::unique_ptr<pugi::xml_document> Build(const ConstDiagramParts& parts);

// Reads a current-layout document. nullopt, with nothing changed, when the root's first child
// holds no version number; otherwise the version. Throws DocumentReadError. With `apart`, the
// trains are read from the records there (and docxml::TrainListsMisplaced is thrown when the
// document does not hold the emptied lists where it says).
std::optional<float> ReadCurrentLayout(const pugi::xml_document& doc, DiagramParts& parts,
                                       const docxml::TrainListsApart* apart = nullptr);

// Reads an older-layout document (version 1.0). The split/merge information is not touched.
// Throws DocumentReadError.
void ReadOldLayout(const pugi::xml_document& doc, DiagramParts& parts);

// Reads a document of either layout into `content`: the current one, or the older one when the
// root's first child holds no version number. Throws DocumentReadError.
void Read(const pugi::xml_document& doc, DiagramContent& content);
// The same, naming in a failure the line of the element concerned, from the index LoadBytes or
// LoadFile made of the document's text.
void Read(const pugi::xml_document& doc, DiagramContent& content, const docxml::LineIndex& lines);

// Moves what was read into the model (the split/merge information only when the document held
// it). The display switches the document does not store (bSubCarMgmt, bSidingDrawing,
// bHourDrawing) stay as the model had them. `content` is left empty.
void MoveInto(DiagramContent& content, const DiagramParts& target);

// Writes the document to the file in CP932, replacing the file atomically. False with `error`
// (file and reason) set when anything fails; the old file is then untouched.
bool SaveFile(const std::string& path, const pugi::xml_document& doc, DocumentError& error);

// The document as UTF-8 text: the declaration, then the elements indented by two blanks per
// level, one per line, lines ended by CR LF, elements without content as <name />.
std::string ToText(const pugi::xml_document& doc);

// The bytes of the file: the text in CP932, characters CP932 cannot hold as numeric character
// references. False with `error` set when the text is not valid UTF-8.
bool EncodeForFile(std::string_view utf8Text, std::string& bytes, std::string& error);

// The file bytes of the document, the same as EncodeForFile of ToText, made in one pass that
// converts each distinct name and text once. False with `error` set on text that is not UTF-8.
bool FileBytes(const pugi::xml_document& doc, std::string& bytes, std::string& error);

// Parses the bytes of a file into `doc`. The bytes are CP932 unless they start with a UTF-8 or
// UTF-16 byte-order mark or the declaration names UTF-8. Throws DocumentReadError for bytes
// that are not valid in their encoding or not well-formed XML, with the line where they stop.
// When `lines` is given it receives the line index of the parsed text (nothing is indexed for
// UTF-16), for naming the line of an element that later fails to read.
void LoadBytes(std::string_view bytes, pugi::xml_document& doc, docxml::LineIndex* lines = nullptr);

// Reads and parses a file (at most wholefile::kMaxDocumentBytes). Throws DocumentReadError naming
// the file.
void LoadFile(const std::string& path, pugi::xml_document& doc, docxml::LineIndex* lines = nullptr);

// LoadFile and Read in one, into `content` (which is replaced): the same diagram, or the same
// failure with the same line. The train lists of a large document are parsed in pieces on the
// threads; a document that does not read that way without a fault is read once more in one piece,
// which gives the failure. True when the lists were read in pieces.
bool ReadFile(const std::string& path, DiagramContent& content);

}  // namespace diagramdocument
}  // namespace velmarik
