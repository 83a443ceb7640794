// Decoding document bytes in CP932 by table, and the line index that turns offsets in the decoded
// text back into line numbers of the file.
//
// The table is filled from the platform's converter: every single byte on first use, and each
// two-byte sequence the first time a text holds it, each converted on its own, so the decoded text
// is exactly what the converter makes of the whole file (cp932::ToUtf8), failures and their
// messages included, at a fraction of the cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarik::docxml {

// Where each line of a text begins. Lines end at LF, at CR LF and at a CR on its own, as
// everywhere else in the system.
class LineIndex {
public:
    // Starts an index of a new text; until then, and after Clear, no line is known.
    void Start() {
        starts_.clear();
        indexed_ = true;
    }
    void Clear() {
        starts_.clear();
        indexed_ = false;
    }
    bool Indexed() const { return indexed_; }
    // Records every line start of the text, which begins at `base` in the indexed text.
    void AddLinesOf(std::string_view text, std::size_t base = 0);
    // Records that a line starts at the offset (after a line break); offsets come in order.
    void AddLineStart(std::size_t offset) { starts_.push_back(static_cast<std::uint32_t>(offset)); }
    // Records the line starts of another index, whose text follows at `base`.
    void Append(const LineIndex& other, std::size_t base) {
        for (std::uint32_t s : other.starts_) AddLineStart(base + s);
    }
    // The line (from 1) holding the offset; 0 when the offset is negative or nothing is indexed.
    int LineAt(std::ptrdiff_t offset) const;

private:
    std::vector<std::uint32_t> starts_;  // documents are capped well below 4 GiB
    bool indexed_ = false;
};

// The UTF-8 size of the CP932 bytes, or the offset of the first byte sequence CP932 does not
// define (a lead byte cut off at the end counts as such).
struct Cp932Scan {
    bool ok = false;
    // The table cannot decode these bytes (no converter, or a sequence the converter turns into
    // something the table cannot hold): cp932::ToUtf8 must decode them instead.
    bool needsConverter = false;
    bool ascii = true;  // every byte is below 0x80: the text is the bytes as they are
    std::size_t utf8Size = 0;
    std::size_t badOffset = 0;
};

// False when the table cannot be built (no converter on the platform); ScanCp932 then asks for
// cp932::ToUtf8, which reports that.
bool Cp932TableAvailable();

Cp932Scan ScanCp932(std::string_view bytes);

// Writes the UTF-8 text of bytes that ScanCp932 accepted (with `scan` its outcome) into `out`,
// which holds scan.utf8Size bytes, recording the line starts of the text in `lines` when given.
void DecodeCp932(std::string_view bytes, const Cp932Scan& scan, char* out, LineIndex* lines);

// A long text decoded in pieces on several threads: the pieces end after a line feed (never part
// of a double-byte character), and the outcome and the text are those of the steps above.
struct Cp932Pieces {
    Cp932Scan scan;                   // of the whole text, as ScanCp932 gives it
    std::vector<std::size_t> starts;  // of the pieces in the bytes, the first 0
    std::vector<Cp932Scan> scans;     // of each piece on its own
};
Cp932Pieces ScanCp932InPieces(std::string_view bytes);
// As DecodeCp932 with the outcome of ScanCp932InPieces.
void DecodeCp932InPieces(std::string_view bytes, const Cp932Pieces& pieces, char* out, LineIndex* lines);

// The message cp932::ToUtf8 gives for bytes that fail at the offset.
std::string Cp932ErrorMessage(std::string_view bytes, std::size_t badOffset);

// Both steps in one: the text, or (error set) the same message as cp932::ToUtf8.
struct Cp932Text {
    std::string text;
    std::string error;
    bool ok() const { return error.empty(); }
};
Cp932Text Cp932ToUtf8(std::string_view bytes);

}  // namespace velmarik::docxml
