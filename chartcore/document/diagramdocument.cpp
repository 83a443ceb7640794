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

    // Parses the text into the document, which owns the buffer from then on.
    pugi::xml_parse_result Parse(pugi::xml_document& doc, unsigned int options) {
        return doc.load_buffer_inplace_own(std::exchange(data_, nullptr), size_, options, encoding_);
    }

    // The same, with a failure that names the line where the XML stops, from the index of the text.
    void ParseInto(pugi::xml_document& doc, const docxml::LineIndex& lines) {
        const pugi::xml_parse_result result = Parse(doc, kParseOptions);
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

enum class FileEncoding { Utf16, Utf8, Cp932 };

// UTF-16 or UTF-8 by a byte order mark, UTF-8 when the declaration names it, else CP932.
FileEncoding EncodingOf(std::string_view bytes) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) return FileEncoding::Utf16;
    const bool utf8Bom = bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF;
    std::string_view declared = DeclaredEncoding(bytes);
    if (utf8Bom || EqualsNoCase(declared, "utf-8") || EqualsNoCase(declared, "utf8")) return FileEncoding::Utf8;
    return FileEncoding::Cp932;
}

// The text of the file's bytes, ready for parsing, with its lines indexed.
ParseBuffer PrepareText(std::string_view bytes, docxml::LineIndex& lines) {
    lines.Clear();
    const FileEncoding encoding = EncodingOf(bytes);
    if (encoding == FileEncoding::Utf16) {
        // pugixml converts UTF-16 itself; offsets then count in its converted text, which has no
        // index here.
        ParseBuffer buffer(bytes.size(), pugi::encoding_auto);
        if (!bytes.empty()) std::memcpy(buffer.Text(), bytes.data(), bytes.size());
        return buffer;
    }
    if (encoding == FileEncoding::Utf8) {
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
// Nearly all of a large document is its two train lists. Their records are decoded and parsed in
// pieces on the threads, each piece as a fragment into a document of its own, and the rest of the
// file (its bytes put together, the two list elements left empty) into another. A piece is cut
// right before a record's start tag. The cuts are found in the file's CP932 bytes: '<' is never
// part of a double-byte character, so a tag found there is the tag. Whatever may differ from
// reading the whole sends the file to the reading in one piece, which gives the same diagram or
// the failure: bytes that do not decode; a cut that is not between two records of a list, which
// leaves an unterminated comment, CDATA section, attribute or element at the end of a piece, or an
// unmatched end tag in the next, so that its parse fails; markup that only the top of a document
// may hold (a declaration, a document type), not let into a piece at all; a NUL character, where
// pugixml stops; list elements the reader does not find where they were emptied.

constexpr std::string_view kDownStart = "<TrainsDown>";
constexpr std::string_view kDownEnd = "</TrainsDown>";
constexpr std::string_view kUpStart = "<TrainsUp>";
constexpr std::string_view kUpEnd = "</TrainsUp>";
// About this much of the lists goes into a piece; smaller lists are read with the rest.
constexpr std::size_t kListPieceBytes = std::size_t{128} * 1024;

// A record's start tag, "<列車明細>", in CP932.
constexpr std::string_view kTrainStart = "<\x97\xF1\x8E\xD4\x96\xBE\x8D\xD7>";

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// What the scan of a piece finds: the first end tag of the down list in it, and whether it holds
// what a piece must not (markup of the top of a document only, or a NUL character).
struct PieceScan {
    std::size_t downEnd = std::string_view::npos;
    bool unfit = false;
};

PieceScan ScanPiece(std::string_view bytes, Span piece) {
    PieceScan scan;
    if (bytes.substr(piece.begin, piece.end - piece.begin).find('\0') != std::string_view::npos) {
        scan.unfit = true;
        return scan;
    }
    for (std::size_t at = bytes.find('<', piece.begin); at < piece.end; at = bytes.find('<', at + 1)) {
        const char next = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
        if (next == '?' || (next == '!' && at + 2 < bytes.size() && bytes[at + 2] == 'D')) {
            scan.unfit = true;
            return scan;
        }
        if (next == '/' && scan.downEnd == std::string_view::npos && bytes.substr(at, kDownEnd.size()) == kDownEnd)
            scan.downEnd = at;
    }
    return scan;
}

// The CP932 bytes decoded into a buffer of their own and parsed into the document, which owns
// it; false when they do not decode by table or do not parse.
bool DecodeAndParse(std::string_view bytes, pugi::xml_document& doc, unsigned int options) {
    const docxml::Cp932Scan scan = docxml::ScanCp932(bytes);
    if (!scan.ok) return false;
    ParseBuffer text(scan.utf8Size, pugi::encoding_utf8);
    docxml::DecodeCp932(bytes, scan, text.Text(), nullptr);
    return static_cast<bool>(text.Parse(doc, options));
}

// Reads a CP932 document into `content` with its train lists in pieces; false when it is not one
// to read so.
bool ReadInPieces(std::string_view bytes, DiagramContent& content) {
    if (!docxml::Cp932TableAvailable()) return false;
    // The lists lie between the first start tag of the down list and the last end tag of the up
    // list; the down list's end tag is looked for on the threads, with the pieces.
    const std::size_t downTag = bytes.find(kDownStart);
    const std::size_t upEnd = bytes.rfind(kUpEnd);
    if (downTag == std::string_view::npos || upEnd == std::string_view::npos) return false;
    const std::size_t downBegin = downTag + kDownStart.size();
    if (upEnd < downBegin || upEnd - downBegin < 2 * kListPieceBytes) return false;
    std::vector<Span> pieces;
    for (std::size_t at = downBegin; at < upEnd;) {
        std::size_t next = upEnd;
        if (upEnd - at >= 2 * kListPieceBytes) {
            const std::size_t cut = bytes.find(kTrainStart, at + kListPieceBytes);
            if (cut < upEnd) next = cut;
        }
        pieces.push_back({at, next});
        at = next;
    }
    std::vector<PieceScan> scans(pieces.size());
    workthreads::ForEach(0, static_cast<int>(pieces.size()), [&](int i) {
        scans[static_cast<std::size_t>(i)] = ScanPiece(bytes, pieces[static_cast<std::size_t>(i)]);
    });
    // The down list ends in one of the pieces, which is cut there in two; the up list starts
    // right after.
    std::size_t downEnd = std::string_view::npos;
    std::size_t split = 0;
    for (std::size_t k = 0; k < scans.size(); ++k) {
        if (scans[k].unfit) return false;
        if (downEnd == std::string_view::npos && scans[k].downEnd != std::string_view::npos) {
            downEnd = scans[k].downEnd;
            split = k;
        }
    }
    if (downEnd == std::string_view::npos) return false;
    const std::size_t upTag = bytes.find(kUpStart, downEnd + kDownEnd.size());
    if (upTag == std::string_view::npos) return false;
    const std::size_t upBegin = upTag + kUpStart.size();
    if (upBegin > pieces[split].end) return false;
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

    // The rest of the file, the two list elements left empty.
    std::string outside;
    outside.reserve(downBegin + (upBegin - downEnd) + (bytes.size() - upEnd));
    outside.append(bytes.substr(0, downBegin));
    outside.append(bytes.substr(downEnd, upBegin - downEnd));
    outside.append(bytes.substr(upEnd));

    std::vector<pugi::xml_document> docs(listed.size() + 1);
    std::vector<char> parsed(docs.size(), 0);
    workthreads::ForEach(0, static_cast<int>(docs.size()), [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        parsed[k] = k == listed.size()
                        ? DecodeAndParse(outside, docs[k], kParseOptions)
                        : DecodeAndParse(bytes.substr(listed[k].begin, listed[k].end - listed[k].begin), docs[k],
                                         kParseOptions | pugi::parse_fragment);
    });
    for (char ok : parsed)
        if (!ok) return false;

    // The emptied list elements, known by the offsets of their names in the decoded text of the
    // rest (the tags themselves are ASCII).
    docxml::TrainListsApart apart;
    const docxml::Cp932Scan before = docxml::ScanCp932(bytes.substr(0, downTag + 1));
    const docxml::Cp932Scan between = docxml::ScanCp932(bytes.substr(downEnd, upTag + 1 - downEnd));
    if (!before.ok || !between.ok) return false;
    apart.downOffset = static_cast<std::ptrdiff_t>(before.utf8Size);
    apart.upOffset = static_cast<std::ptrdiff_t>(before.utf8Size + (kDownStart.size() - 1) + between.utf8Size);
    for (std::size_t k = 0; k < listed.size(); ++k) {
        std::vector<pugi::xml_node>& records = k < downPieces ? apart.down : apart.up;
        for (pugi::xml_node n = docxml::FirstElement(docs[k]); n; n = docxml::NextElement(n)) records.push_back(n);
    }
    DiagramContent staged;
    try {
        DiagramParts parts = staged.Parts();
        const std::optional<float> version = ReadCurrentLayout(docs.back(), parts, &apart);
        if (!version) return false;
        staged.version = *version;
        staged.hasSplitMerge = true;
    } catch (const DocumentReadError&) {
        return false;
    } catch (const docxml::TrainListsMisplaced&) {
        return false;
    }
    content = std::move(staged);
    return true;
}

// Parses a file's bytes into the document, letting them go once they are decoded (they are not
// needed while the document is parsed).
void ParseFileBytes(std::string& bytes, pugi::xml_document& doc, docxml::LineIndex& lines) {
    ParseBuffer text = PrepareText(bytes, lines);
    std::string().swap(bytes);
    text.ParseInto(doc, lines);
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
        ParseFileBytes(bytes, doc, index);
    } catch (DocumentReadError& e) {
        e.Error().file = path;
        throw;
    }
}

bool ReadFile(const std::string& path, DiagramContent& content) {
    std::string bytes = DocumentFileBytes(path);
    try {
        if (EncodingOf(bytes) == FileEncoding::Cp932 && ReadInPieces(bytes, content)) return true;
        docxml::LineIndex lines;
        pugi::xml_document doc;
        ParseFileBytes(bytes, doc, lines);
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
