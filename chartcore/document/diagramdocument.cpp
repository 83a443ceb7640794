#include "chartcore/document/diagramdocument.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "utilkit/wholefile.h"
#include "chartcore/document/documentwriter.h"
#include "chartcore/document/modelxml.h"
#include "chartcore/document/operationsxml.h"
#include "chartcore/document/xmlfields.h"
#include "utilkit/cp932file.h"
#include "utilkit/textformat.h"
#include "utilkit/workthreads.h"

namespace velmarik::diagramdocument {

namespace {

using docxml::ChildReader;
using docxml::FirstChildOf;

pugi::xml_node RootOf(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (!root) {
        DocumentError e;
        e.path = "/";
        e.reason = "no root element";
        throw DocumentReadError(std::move(e));
    }
    return root;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The encoding named by the XML declaration at the start of the bytes, or empty.
std::string_view DeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return {};
    std::string_view decl = bytes.substr(0, std::min<std::size_t>(bytes.size(), 512));
    std::size_t end = decl.find("?>");
    if (end == std::string_view::npos) return {};
    decl = decl.substr(0, end);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    at = decl.find_first_of("\"'", at);
    if (at == std::string_view::npos) return {};
    char quote = decl[at];
    std::size_t close = decl.find(quote, at + 1);
    if (close == std::string_view::npos) return {};
    return decl.substr(at + 1, close - at - 1);
}

// The text a document is parsed from: a buffer from pugixml's allocator, which the document
// takes over and parses in place, so the text is not copied once more. Freed here when it never
// reaches a document.
class ParseBuffer {
public:
    // `size` bytes of text; a UTF-8 text gets a terminating NUL, as pugixml gives its own copies.
    ParseBuffer(std::size_t size, pugi::xml_encoding encoding)
        : size_(encoding == pugi::encoding_utf8 ? size + 1 : size), encoding_(encoding) {
        data_ = static_cast<char*>(pugi::get_memory_allocation_function()(size_ == 0 ? 1 : size_));
        if (!data_) {
            DocumentError e;
            e.reason = "not enough memory to read the document";
            throw DocumentReadError(std::move(e));
        }
        if (encoding == pugi::encoding_utf8) data_[size] = '\0';
    }
    ParseBuffer(ParseBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(other.size_), encoding_(other.encoding_) {}
    ParseBuffer(const ParseBuffer&) = delete;
    ParseBuffer& operator=(const ParseBuffer&) = delete;
    ParseBuffer& operator=(ParseBuffer&&) = delete;
    ~ParseBuffer() {
        if (data_) pugi::get_memory_deallocation_function()(data_);
    }

    char* Text() { return data_; }
    // A UTF-8 text (without its terminating NUL), parsed in place.
    bool IsUtf8() const { return encoding_ == pugi::encoding_utf8 && data_ != nullptr; }
    std::size_t Size() const { return encoding_ == pugi::encoding_utf8 ? size_ - 1 : size_; }

    // Parses the text into the document, which owns the buffer from then on. A failure names the
    // line where the XML stops, from the index of the text.
    void ParseInto(pugi::xml_document& doc, const docxml::LineIndex& lines) {
        pugi::xml_parse_result result =
            doc.load_buffer_inplace_own(std::exchange(data_, nullptr), size_, kParseOptions, encoding_);
        if (result) return;
        DocumentError e;
        e.reason = std::string("not well-formed XML at byte ") + std::to_string(result.offset) + ": " +
                   result.description();
        e.line = lines.LineAt(result.offset);
        throw DocumentReadError(std::move(e));
    }

private:
    char* data_;
    std::size_t size_;
    pugi::xml_encoding encoding_;
};

// The text of the file's bytes, ready for parsing, with its lines indexed.
ParseBuffer PrepareText(std::string_view bytes, docxml::LineIndex& lines) {
    lines.Clear();
    const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        // pugixml converts UTF-16 itself; offsets then count in its converted text, which has no
        // index here.
        ParseBuffer buffer(bytes.size(), pugi::encoding_auto);
        if (!bytes.empty()) std::memcpy(buffer.Text(), bytes.data(), bytes.size());
        return buffer;
    }
    const bool utf8Bom = bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF;
    std::string_view declared = DeclaredEncoding(bytes);
    if (utf8Bom || EqualsNoCase(declared, "utf-8") || EqualsNoCase(declared, "utf8")) {
        ParseBuffer buffer(bytes.size(), pugi::encoding_utf8);
        if (!bytes.empty()) std::memcpy(buffer.Text(), bytes.data(), bytes.size());
        lines.Start();
        lines.AddLinesOf(bytes);
        return buffer;
    }
    // The decoding shared among the threads, in pieces of a long text.
    const docxml::Cp932Pieces pieces = docxml::ScanCp932InPieces(bytes);
    const docxml::Cp932Scan& scan = pieces.scan;
    if (scan.needsConverter) {
        cp932::TextResult text = cp932::ToUtf8(bytes);
        if (!text.ok()) {
            DocumentError e;
            e.reason = text.error;
            throw DocumentReadError(std::move(e));
        }
        ParseBuffer buffer(text.text.size(), pugi::encoding_utf8);
        if (!text.text.empty()) std::memcpy(buffer.Text(), text.text.data(), text.text.size());
        lines.Start();
        lines.AddLinesOf(text.text);
        return buffer;
    }
    if (!scan.ok) {
        DocumentError e;
        e.reason = docxml::Cp932ErrorMessage(bytes, scan.badOffset);
        docxml::LineIndex before;
        before.Start();
        before.AddLinesOf(bytes.substr(0, scan.badOffset));
        e.line = before.LineAt(static_cast<std::ptrdiff_t>(scan.badOffset));
        throw DocumentReadError(std::move(e));
    }
    ParseBuffer buffer(scan.utf8Size, pugi::encoding_utf8);
    lines.Start();
    docxml::DecodeCp932InPieces(bytes, pieces, buffer.Text(), &lines);
    return buffer;
}

// ---- The train lists parsed in pieces ----
//
// Nearly all of a large document is its two train lists. Their records are parsed in pieces on
// the threads, each piece as a fragment into a document of its own, and the rest of the text
// (copied together, the two list elements left empty) into another. A piece is cut right before
// a record's start tag. Whatever may differ from parsing the whole sends the document back to
// the reading in one piece: a cut that is not between two records of a list leaves an
// unterminated comment, CDATA section, attribute or element at the end of a piece, or an
// unmatched end tag in the next, and its parse fails; a declaration or a document type, which
// pugixml takes only at the top, is not let into a piece at all; the reader finds the emptied
// list elements at the places they were cut from, or stops.

constexpr std::string_view kDownStart = "<TrainsDown>";
constexpr std::string_view kDownEnd = "</TrainsDown>";
constexpr std::string_view kUpStart = "<TrainsUp>";
constexpr std::string_view kUpEnd = "</TrainsUp>";
constexpr std::string_view kTrainStart = "<列車明細>";
// About this much of the lists goes into a piece; smaller lists are parsed with the rest.
constexpr std::size_t kListPieceBytes = std::size_t{128} * 1024;

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// What the scan of a piece finds: the first end tag of the down list in it, and whether it holds
// what a piece must not: markup that only the top of a document may hold, or a NUL character
// (where pugixml stops: one between two records would end a piece early without a fault).
struct PieceScan {
    std::size_t downEnd = std::string_view::npos;
    bool unfit = false;
};

PieceScan ScanPiece(std::string_view text, Span piece) {
    PieceScan scan;
    if (text.substr(piece.begin, piece.end - piece.begin).find('\0') != std::string_view::npos) {
        scan.unfit = true;
        return scan;
    }
    for (std::size_t at = text.find('<', piece.begin); at < piece.end; at = text.find('<', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '?' || (next == '!' && at + 2 < text.size() && text[at + 2] == 'D')) {
            scan.unfit = true;
            return scan;
        }
        if (next == '/' && scan.downEnd == std::string_view::npos && text.substr(at, kDownEnd.size()) == kDownEnd)
            scan.downEnd = at;
    }
    return scan;
}

enum class PiecesOutcome {
    Read,       // into the content
    Untouched,  // not a document to read so, and the text is as it was
    Spoilt,     // not read so, and the text has been parsed in place
};

// Reads the UTF-8 text (NUL-terminated, parsed in place) into `content` with its train lists in
// pieces.
PiecesOutcome ReadInPieces(char* text, std::size_t size, DiagramContent& content) {
    const std::string_view all(text, size);
    // The lists lie between the first start tag of the down list and the last end tag of the up
    // list; the down list's end tag is looked for on the threads, with the pieces.
    const std::size_t downTag = all.find(kDownStart);
    const std::size_t upEnd = all.rfind(kUpEnd);
    if (downTag == std::string_view::npos || upEnd == std::string_view::npos) return PiecesOutcome::Untouched;
    const std::size_t downBegin = downTag + kDownStart.size();
    if (upEnd < downBegin || upEnd - downBegin < 2 * kListPieceBytes) return PiecesOutcome::Untouched;
    std::vector<Span> pieces;
    for (std::size_t at = downBegin; at < upEnd;) {
        std::size_t next = upEnd;
        if (upEnd - at >= 2 * kListPieceBytes) {
            const std::size_t cut = all.find(kTrainStart, at + kListPieceBytes);
            if (cut < upEnd) next = cut;
        }
        pieces.push_back({at, next});
        at = next;
    }
    std::vector<PieceScan> scans(pieces.size());
    workthreads::ForEach(0, static_cast<int>(pieces.size()), [&](int i) {
        scans[static_cast<std::size_t>(i)] = ScanPiece(all, pieces[static_cast<std::size_t>(i)]);
    });
    // The down list ends in one of the pieces, which is cut there in two; the up list starts
    // right after.
    std::size_t downEnd = std::string_view::npos;
    std::size_t split = 0;
    for (std::size_t k = 0; k < scans.size(); ++k) {
        if (scans[k].unfit) return PiecesOutcome::Untouched;
        if (downEnd == std::string_view::npos && scans[k].downEnd != std::string_view::npos) {
            downEnd = scans[k].downEnd;
            split = k;
        }
    }
    if (downEnd == std::string_view::npos) return PiecesOutcome::Untouched;
    const std::size_t upTag = all.find(kUpStart, downEnd + kDownEnd.size());
    if (upTag == std::string_view::npos) return PiecesOutcome::Untouched;
    const std::size_t upBegin = upTag + kUpStart.size();
    if (upBegin > pieces[split].end) return PiecesOutcome::Untouched;
    std::vector<Span> listed;  // the down list's pieces, then the up list's
    std::size_t downPieces = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k < split) {
            listed.push_back(pieces[k]);
        } else if (k == split) {
            if (pieces[k].begin < downEnd) listed.push_back({pieces[k].begin, downEnd});
            downPieces = listed.size();
            if (upBegin < pieces[k].end) listed.push_back({upBegin, pieces[k].end});
        } else {
            listed.push_back(pieces[k]);
        }
    }

    // The rest of the text, the two list elements left empty (its document owns it, so that the
    // offsets of its elements are known).
    const std::size_t middle = upBegin - downEnd;
    ParseBuffer outside(downBegin + middle + (size - upEnd), pugi::encoding_utf8);
    std::memcpy(outside.Text(), text, downBegin);
    std::memcpy(outside.Text() + downBegin, text + downEnd, middle);
    std::memcpy(outside.Text() + downBegin + middle, text + upEnd, size - upEnd);
    const auto downOffset = static_cast<std::ptrdiff_t>(downTag + 1);
    const auto upOffset = static_cast<std::ptrdiff_t>(downBegin + middle - kUpStart.size() + 1);

    std::vector<pugi::xml_document> docs(listed.size() + 1);
    std::vector<char> parsed(docs.size(), 0);
    workthreads::ForEach(0, static_cast<int>(docs.size()), [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        if (k == listed.size()) {
            try {
                outside.ParseInto(docs[k], docxml::LineIndex{});
                parsed[k] = 1;
            } catch (const DocumentReadError&) {
            }
        } else {
            parsed[k] = static_cast<bool>(docs[k].load_buffer_inplace(text + listed[k].begin, listed[k].end - listed[k].begin,
                                                                      kParseOptions | pugi::parse_fragment,
                                                                      pugi::encoding_utf8));
        }
    });
    for (char ok : parsed)
        if (!ok) return PiecesOutcome::Spoilt;

    docxml::TrainListsApart apart;
    apart.downOffset = downOffset;
    apart.upOffset = upOffset;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        std::vector<pugi::xml_node>& records = k < downPieces ? apart.down : apart.up;
        for (pugi::xml_node n = docxml::FirstElement(docs[k]); n; n = docxml::NextElement(n)) records.push_back(n);
    }
    DiagramContent staged;
    try {
        DiagramParts parts = staged.Parts();
        const std::optional<float> version = ReadCurrentLayout(docs.back(), parts, &apart);
        if (!version) return PiecesOutcome::Spoilt;
        staged.version = *version;
        staged.hasSplitMerge = true;
    } catch (const DocumentReadError&) {
        return PiecesOutcome::Spoilt;
    } catch (const docxml::TrainListsMisplaced&) {
        return PiecesOutcome::Spoilt;
    }
    content = std::move(staged);
    return PiecesOutcome::Read;
}

// The bytes of a document file; a failure names the file.
std::string DocumentFileBytes(const std::string& path) {
    std::string bytes;
    std::string error;
    if (!wholefile::ReadWholeFile(path, bytes, error)) {
        DocumentError e;
        e.file = path;
        e.reason = error;
        throw DocumentReadError(std::move(e));
    }
    return bytes;
}

}  // namespace

std::unique_ptr<pugi::xml_document> Build(const ConstDiagramParts& parts) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "shift-jis";
    docxml::DomWriter writer(*doc);
    GetXml(writer, parts);
    return doc;
}

std::optional<float> ReadCurrentLayout(const pugi::xml_document& doc, DiagramParts& parts,
                                       const docxml::TrainListsApart* apart) {
    ChildReader top(RootOf(doc));
    pugi::xml_node first = top.Next("Version");
    std::optional<float> parsed = textformat::ParseFloat(docxml::TextOf(first));
    if (!parsed) return std::nullopt;
    const float version = *parsed;

    docxml::SetXml(FirstChildOf(top.Next("DiagramSetting"), "ダイヤグラム設定"), parts.dgsetting, version);
    docxml::SetXml(FirstChildOf(top.Next("TimetableSetting"), "時刻表設定"), parts.tmsetting);
    docxml::SetXml(FirstChildOf(top.Next("AutomaticTrainSetting"), "自動列車追加用設定"), parts.autotraininfo);

    pugi::xml_node linesNode = top.Next("Lines");
    parts.lines.clear();
    ChildReader lines(linesNode);
    while (!lines.AtEnd()) {
        auto line = std::make_unique<LineInfo>();
        docxml::SetXml(lines.Next("LineInfo"), *line, version);
        parts.lines.push_back(std::move(line));
    }
    // Everything else relies on line 0 being the main line, so a diagram needs at least one.
    if (parts.lines.empty()) docxml::Fail(linesNode, "no line in the diagram");
    parts.lines[0]->SetIsMainLine(true);

    docxml::SetXml(FirstChildOf(top.Next("Trains"), "TrainItems"), parts.trains, version, apart);
    parts.trains.SetupStartStopStationsInfo(parts.lines);

    docxml::SetXml(FirstChildOf(top.Next("CarManagement"), "車両運用情報"), parts.carmgmt);

    if (version > docxml::kVersionSplitMerge) {
        docxml::SetXml(FirstChildOf(top.Next("TrainSplitMerge"), "分割併合情報"), parts.splitmerge);
    } else {
        docxml::ClearSplitMerge(parts.splitmerge);
    }
    return version;
}

void ReadOldLayout(const pugi::xml_document& doc, DiagramParts& parts) {
    constexpr float version = 1.0f;
    ChildReader top(RootOf(doc));
    docxml::SetXml(FirstChildOf(top.Next("TimetableSetting"), "時刻表設定"), parts.tmsetting);
    docxml::SetXml(FirstChildOf(top.Next("DiagramSetting"), "ダイヤグラム設定"), parts.dgsetting, version);
    docxml::SetXml(FirstChildOf(top.Next("AutomaticTrainSetting"), "自動列車追加用設定"), parts.autotraininfo);
    const float offset = top.Float("Offset");

    parts.lines.clear();
    auto main = std::make_unique<LineInfo>();
    main->SetName("本線");
    main->SetIsMainLine(true);
    ChildReader stations(top.Next("StationItems"));
    while (!stations.AtEnd()) {
        pugi::xml_node e = stations.Next("駅明細");
        StationItem station;
        docxml::SetXml(e, station, version);
        if (offset != 0.0f) station.SetDistance(station.Distance() + offset);
        if (main->GetStationInfo().GetStationFromName(station.Name()) != nullptr) {
            docxml::Fail(e, "station name repeated", station.Name());
        }
        main->GetStationInfo().AddStation(station);
    }
    parts.lines.push_back(std::move(main));

    parts.trains.GetTrains(true).clear();
    parts.trains.GetTrains(false).clear();
    // The older layout keeps the up trains first.
    docxml::ReadTrainList(top.Next("TrainsUp"), parts.trains, false, version);
    docxml::ReadTrainList(top.Next("TrainsDown"), parts.trains, true, version);
    parts.trains.SetupStartStopStationsInfo(parts.lines);

    docxml::SetXml(FirstChildOf(top.Next("CarManagement"), "車両運用情報"), parts.carmgmt);
}

void Read(const pugi::xml_document& doc, DiagramContent& content) {
    DiagramParts parts = content.Parts();
    if (std::optional<float> version = ReadCurrentLayout(doc, parts)) {
        content.version = *version;
        content.hasSplitMerge = true;
        return;
    }
    ReadOldLayout(doc, parts);
    content.version = 1.0f;
    content.hasSplitMerge = false;
}

void Read(const pugi::xml_document& doc, DiagramContent& content, const docxml::LineIndex& lines) {
    try {
        Read(doc, content);
    } catch (DocumentReadError& e) {
        if (e.Error().line == 0) e.Error().line = lines.LineAt(e.TextOffset());
        throw;
    }
}

void MoveInto(DiagramContent& content, const DiagramParts& target) {
    target.lines = std::move(content.lines);
    target.trains = std::move(content.trains);
    // Display switches the document does not hold belong to the session, not to the file.
    const bool subCarMgmt = target.dgsetting.bSubCarMgmt();
    const bool sidingDrawing = target.dgsetting.bSidingDrawing();
    const bool hourDrawing = target.dgsetting.bHourDrawing();
    target.dgsetting = std::move(content.dgsetting);
    target.dgsetting.SetbSubCarMgmt(subCarMgmt);
    target.dgsetting.SetbSidingDrawing(sidingDrawing);
    target.dgsetting.SetbHourDrawing(hourDrawing);
    target.tmsetting = content.tmsetting;
    target.autotraininfo = std::move(content.autotraininfo);
    target.carmgmt = std::move(content.carmgmt);
    if (content.hasSplitMerge) target.splitmerge = std::move(content.splitmerge);
    content = DiagramContent{};
}

bool EncodeForFile(std::string_view utf8Text, std::string& bytes, std::string& error) {
    cp932::TextResult r = cp932::FromUtf8WithCharacterReferences(utf8Text);
    if (!r.ok()) {
        error = r.error;
        bytes.clear();
        return false;
    }
    bytes = std::move(r.text);
    return true;
}

void LoadBytes(std::string_view bytes, pugi::xml_document& doc, docxml::LineIndex* lines) {
    doc.reset();
    docxml::LineIndex local;
    docxml::LineIndex& index = lines ? *lines : local;
    ParseBuffer text = PrepareText(bytes, index);
    text.ParseInto(doc, index);
}

void LoadFile(const std::string& path, pugi::xml_document& doc, docxml::LineIndex* lines) {
    doc.reset();
    docxml::LineIndex local;
    docxml::LineIndex& index = lines ? *lines : local;
    index.Clear();
    std::string bytes = DocumentFileBytes(path);
    try {
        ParseBuffer text = PrepareText(bytes, index);
        // The file's bytes are not needed while the document is parsed.
        std::string().swap(bytes);
        text.ParseInto(doc, index);
    } catch (DocumentReadError& e) {
        e.Error().file = path;
        throw;
    }
}

bool ReadFile(const std::string& path, DiagramContent& content) {
    std::string bytes = DocumentFileBytes(path);
    try {
        docxml::LineIndex lines;
        std::optional<ParseBuffer> text(PrepareText(bytes, lines));
        const PiecesOutcome pieces =
            text->IsUtf8() ? ReadInPieces(text->Text(), text->Size(), content) : PiecesOutcome::Untouched;
        if (pieces == PiecesOutcome::Read) return true;
        // In one piece (a text parsed in pieces in place is made once more).
        if (pieces == PiecesOutcome::Spoilt) {
            text.reset();
            text.emplace(PrepareText(bytes, lines));
        }
        std::string().swap(bytes);
        pugi::xml_document doc;
        text->ParseInto(doc, lines);
        DiagramContent whole;
        Read(doc, whole, lines);
        content = std::move(whole);
        return false;
    } catch (DocumentReadError& e) {
        e.Error().file = path;
        throw;
    }
}

}  // namespace velmarik::diagramdocument
