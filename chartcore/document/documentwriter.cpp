#include "chartcore/document/documentwriter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "chartcore/document/modelxml.h"
#include "chartcore/document/operationsxml.h"
#include "chartcore/document/xmlfields.h"
#include "utilkit/cp932encoder.h"
#include "utilkit/cp932file.h"
#include "utilkit/wholefile.h"

namespace velmarik::diagramdocument {

namespace {

// The ASCII bytes of a text that are escaped: a CR would not survive an XML reader's line-end
// handling, and control characters are not allowed raw, so they go out as character references,
// as do &, < and >. Element names are written as they are (no stops).
constexpr std::array<bool, 128> kTextStops = [] {
    std::array<bool, 128> stops{};
    for (int c = 0; c < 0x20; ++c) stops[c] = c != '\t' && c != '\n';
    stops['&'] = stops['<'] = stops['>'] = true;
    return stops;
}();

// The file's text, written element by element as it comes: in CP932 (the file's bytes) or kept in
// UTF-8.
class DocumentTextWriter final : public docxml::ElementWriter {
public:
    enum class Encoding { Cp932, Utf8 };

    // Names that come as the layout's constants (`constantNames`) are converted once each; a DOM's
    // names, each of its own, are not worth keeping.
    // With a `file`, the text goes to it whenever a good piece has gathered, and `out` holds
    // what has not gone yet.
    DocumentTextWriter(std::string& out, Encoding encoding, bool constantNames,
                       wholefile::AtomicFileWriter* file = nullptr)
        : out_(out),
          table_(encoding == Encoding::Cp932 ? cp932::EncodeTable::Get() : nullptr),
          encode_(encoding == Encoding::Cp932),
          cacheNames_(constantNames && encode_),
          file_(file) {}

    void Open(const char* name) override {
        if (failed_) return;
        StartTag(name);
        if (failed_) return;
        // The name for the end tag, kept apart from the text, which may have gone to the file.
        openNames_.append(out_, lastName_.at, lastName_.size);
        openSizes_.push_back(lastName_.size);
        startPending_ = true;
        ++depth_;
    }

    void Close() override {
        if (failed_) return;
        --depth_;
        const std::size_t size = openSizes_.back();
        openSizes_.pop_back();
        if (startPending_) {
            out_ += " />\r\n";
            startPending_ = false;
        } else {
            Indent();
            out_ += "</";
            out_.append(openNames_, openNames_.size() - size, size);
            out_ += ">\r\n";
        }
        openNames_.resize(openNames_.size() - size);
        PassOn();
    }

    void Text(const char* name, std::string_view text) override {
        if (failed_) return;
        StartTag(name);
        if (failed_) return;
        // A DOM holds a text up to its first NUL; so does the file (Append stops there).
        if (text.empty() || text[0] == '\0') {
            out_ += " />\r\n";
            return;
        }
        out_ += '>';
        const NameSpan tag = lastName_;
        const NameEntry* entry = lastEntry_;
        if (!Append(text, kTextStops.data(), true)) return;
        if (entry) {
            out_ += entry->endTag;
        } else {
            EndTag(tag);
        }
        PassOn();
    }

    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    // Where an element's name stands in the output, for its end tag.
    struct NameSpan {
        std::size_t at = 0;
        std::size_t size = 0;
    };

    void Indent() { out_.append(static_cast<std::size_t>(depth_) * 2, ' '); }

    // Hands the text gathered so far to the file, in pieces large enough to write well.
    void PassOn() {
        static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
        if (!file_ || out_.size() < kPieceBytes) return;
        if (!file_->Write(out_, error_)) {
            failed_ = true;
            return;
        }
        out_.clear();
    }

    // Ends the start tag of the enclosing element, which now has children, and begins the start
    // tag of a new one (without its ">").
    void StartTag(const char* name) {
        if (startPending_) {
            out_ += ">\r\n";
            startPending_ = false;
        }
        Indent();
        out_ += '<';
        lastName_.at = out_.size();
        NameEntry* entry = cacheNames_ ? &names_[Slot(name)] : nullptr;
        if (entry && entry->key == name && std::strcmp(entry->utf8.c_str(), name) == 0) {
            out_ += entry->bytes;
        } else {
            lastEntry_ = nullptr;
            if (!Append(name, cp932::EncodeTable::kNoStops, false)) return;
            if (entry) {
                entry->key = name;
                entry->utf8 = name;
                entry->bytes.assign(out_, lastName_.at);
                entry->endTag = "</" + entry->bytes + ">\r\n";
            }
        }
        lastEntry_ = entry;
        lastName_.size = out_.size() - lastName_.at;
    }

    // A name converted before, found by its address and checked by its text.
    struct NameEntry {
        const char* key = nullptr;
        std::string utf8;
        std::string bytes;
        std::string endTag;  // the whole end tag, line end included
    };
    static constexpr std::size_t kNameSlots = 256;
    static std::size_t Slot(const char* name) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 56);
    }

    void EndTag(NameSpan name) {
        // Room first, so that the name is copied from where it stays.
        out_.reserve(out_.size() + name.size + 5);
        out_ += "</";
        out_.append(out_.data() + name.at, name.size);
        out_ += ">\r\n";
    }

    // Appends the UTF-8 text, escaping the ASCII bytes marked in `stops`; in CP932, characters
    // CP932 cannot hold become numeric character references.
    bool Append(std::string_view text, const bool* stops, bool escaped) {
        if (encode_) return table_ ? AppendCp932(text, stops, escaped) : AppendWithoutTable(text, stops);
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n;) {
            std::size_t run = i;
            while (run < n && !IsStop(stops, text[run])) ++run;
            out_.append(text.data() + i, run - i);
            if (run == n || text[run] == '\0') break;
            AppendEscaped(out_, static_cast<unsigned char>(text[run]));
            i = run + 1;
        }
        return true;
    }

    static bool IsStop(const bool* stops, char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return c < 0x80 && stops[c];
    }

    bool AppendCp932(std::string_view text, const bool* stops, bool escaped) {
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n;) {
            i = table_->AppendUntilStop(text, i, stops, out_);
            if (i == n) break;
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == 0) break;
            if (c < 0x80) {
                AppendEscaped(out_, c);
                ++i;
                continue;
            }
            char32_t cp = 0;
            const std::size_t length = cp932::Utf8Sequence(text, i, cp);
            if (length == 0) return Fail(text, i, escaped);
            out_ += "&#";
            out_ += std::to_string(static_cast<unsigned>(cp));
            out_ += ';';
            i += length;
        }
        return true;
    }

    static void AppendEscaped(std::string& out, unsigned char c) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default:
                out += "&#";
                out += std::to_string(static_cast<int>(c));
                out += ';';
        }
    }

    // Without a table (no converter on the platform) the text, escaped, goes through the
    // converter as a whole, which reports what it cannot do.
    bool AppendWithoutTable(std::string_view text, const bool* stops) {
        scratch_.clear();
        for (char ch : text) {
            if (ch == '\0') break;
            if (IsStop(stops, ch)) {
                AppendEscaped(scratch_, static_cast<unsigned char>(ch));
            } else {
                scratch_ += ch;
            }
        }
        cp932::TextResult r = cp932::FromUtf8WithCharacterReferences(scratch_);
        if (!r.ok()) {
            failed_ = true;
            error_ = r.error;
            return false;
        }
        out_ += r.text;
        return true;
    }

    // Text that is not UTF-8: the message names the line of the (escaped) text, where a CR of a
    // text is no longer a line break.
    bool Fail(std::string_view text, std::size_t at, bool escaped) {
        std::size_t line = 1;
        if (escaped) {
            for (std::size_t k = 0; k < at; ++k) line += text[k] == '\n';
        } else {
            line = cp932::LineOfOffset(text, at);
        }
        failed_ = true;
        error_ = cp932::InvalidUtf8Message(line);
        return false;
    }

    std::string& out_;
    const cp932::EncodeTable* table_;
    const bool encode_;
    const bool cacheNames_;
    std::array<NameEntry, kNameSlots> names_;
    wholefile::AtomicFileWriter* file_;
    std::string openNames_;  // the names of the open elements, one after the other
    std::vector<std::size_t> openSizes_;
    NameSpan lastName_;
    const NameEntry* lastEntry_ = nullptr;  // the cached name of the last start tag, if any
    int depth_ = 0;
    bool startPending_ = false;
    bool failed_ = false;
    std::string error_;
    std::string scratch_;
};

}  // namespace

namespace {

// A top-level section holding one record's element.
template <class Record>
void Section(docxml::ElementWriter& w, const char* name, const Record& record) {
    w.Open(name);
    docxml::GetXml(w, record);
    w.Close();
}

}  // namespace

void GetXml(docxml::ElementWriter& w, const ConstDiagramParts& parts) {
    w.Open("Velmarik");
    w.Text("Version", docxml::kCurrentVersionText);
    Section(w, "DiagramSetting", parts.dgsetting);
    Section(w, "TimetableSetting", parts.tmsetting);
    Section(w, "AutomaticTrainSetting", parts.autotraininfo);
    w.Open("Lines");
    for (const auto& line : parts.lines) docxml::GetXml(w, *line);
    w.Close();
    Section(w, "Trains", parts.trains);
    Section(w, "CarManagement", parts.carmgmt);
    Section(w, "TrainSplitMerge", parts.splitmerge);
    w.Close();
}

namespace {

// The elements of a DOM as the writer takes them: those with child elements opened and closed
// around them, the others as value elements. Elements nest only as deep as the layout does, so
// the recursion is shallow.
void WriteElements(pugi::xml_node parent, docxml::ElementWriter& w) {
    for (pugi::xml_node e = docxml::FirstElement(parent); e; e = docxml::NextElement(e)) {
        if (docxml::FirstElement(e)) {
            w.Open(e.name());
            WriteElements(e, w);
            w.Close();
        } else {
            w.Text(e.name(), docxml::TextOf(e));
        }
    }
}

void Write(const pugi::xml_document& doc, docxml::ElementWriter& w) { WriteElements(doc, w); }
void Write(const ConstDiagramParts& parts, docxml::ElementWriter& w) { GetXml(w, parts); }

template <class Source>
bool Cp932Bytes(const Source& source, std::string& bytes, std::string& error) {
    bytes.clear();
    bytes += kDeclarationLine;
    DocumentTextWriter writer(bytes, DocumentTextWriter::Encoding::Cp932, !std::is_same_v<Source, pugi::xml_document>);
    Write(source, writer);
    if (writer.Failed()) {
        error = writer.Error();
        bytes.clear();
        return false;
    }
    return true;
}

// Saving writes the text to the file as it is made, so that the disk is at work meanwhile.
template <class Source>
bool Save(const std::string& path, const Source& source, DocumentError& error) {
    error.Clear();
    error.file = path;
    wholefile::AtomicFileWriter file;
    if (!file.Open(path, error.reason)) return false;
    std::string text(kDeclarationLine);
    {
        DocumentTextWriter writer(text, DocumentTextWriter::Encoding::Cp932,
                                  !std::is_same_v<Source, pugi::xml_document>, &file);
        Write(source, writer);
        if (writer.Failed()) {
            error.reason = writer.Error();
            return false;
        }
    }
    if (!file.Write(text, error.reason) || !file.Commit(error.reason)) return false;
    error.Clear();
    return true;
}

}  // namespace

bool FileBytes(const ConstDiagramParts& parts, std::string& bytes, std::string& error) {
    return Cp932Bytes(parts, bytes, error);
}

bool FileBytes(const pugi::xml_document& doc, std::string& bytes, std::string& error) {
    return Cp932Bytes(doc, bytes, error);
}

bool SaveFile(const std::string& path, const ConstDiagramParts& parts, DocumentError& error) {
    return Save(path, parts, error);
}

bool SaveFile(const std::string& path, const pugi::xml_document& doc, DocumentError& error) {
    return Save(path, doc, error);
}

std::string ToText(const pugi::xml_document& doc) {
    std::string out(kDeclarationLine);
    DocumentTextWriter writer(out, DocumentTextWriter::Encoding::Utf8, false);
    WriteElements(doc, writer);
    return out;
}

}  // namespace velmarik::diagramdocument
