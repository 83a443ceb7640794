#include "chartcore/document/diagramdocument.h"

#include <cstring>
#include <utility>

#include "utilkit/wholefile.h"
#include "chartcore/document/documentwriter.h"
#include "chartcore/document/modelxml.h"
#include "chartcore/document/operationsxml.h"
#include "chartcore/document/xmlfields.h"
#include "utilkit/cp932file.h"
#include "utilkit/textformat.h"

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

std::optional<float> ReadCurrentLayout(const pugi::xml_document& doc, DiagramParts& parts) {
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

    docxml::SetXml(FirstChildOf(top.Next("Trains"), "TrainItems"), parts.trains, version);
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
    std::string bytes;
    std::string error;
    if (!wholefile::ReadWholeFile(path, bytes, error)) {
        DocumentError e;
        e.file = path;
        e.reason = error;
        throw DocumentReadError(std::move(e));
    }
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

}  // namespace velmarik::diagramdocument
