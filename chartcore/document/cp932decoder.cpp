#include "chartcore/document/cp932decoder.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "utilkit/cp932file.h"
#include "utilkit/workthreads.h"

namespace velmarik::docxml {

namespace {

enum ByteKind : std::uint8_t { kInvalid, kSingle, kLead };

// The UTF-8 form of one CP932 byte pair, packed in one word so that a pair converted on first
// sight is published to other threads by a single store: bytes 0-3 the UTF-8 (as in memory), bits
// 32-39 its length (0: the pair is not a character), bit 40 set once the pair is known, bit 41
// set when the converter made something the table cannot hold.
using PackedPair = std::uint64_t;
constexpr PackedPair kKnown = PackedPair{1} << 40;
constexpr PackedPair kUnfit = PackedPair{1} << 41;

std::uint32_t Utf8Bytes(PackedPair e) { return static_cast<std::uint32_t>(e); }
std::size_t Utf8Length(PackedPair e) { return static_cast<std::size_t>((e >> 32) & 0xFF); }

// The UTF-8 form of one single-byte character; n == 0 when the byte is not a character.
struct Entry {
    char b[4];
    std::uint8_t n;
};

enum class Outcome { Converted, Incomplete, Invalid, Unusable };

// Converts one byte sequence on its own with a freshly reset converter.
Outcome ConvertAlone(iconv_t cd, const unsigned char* in, std::size_t size, Entry& entry) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inp = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    std::size_t inLeft = size;
    char* outp = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno == EINVAL) return Outcome::Incomplete;
        if (errno == EILSEQ) return Outcome::Invalid;
        return Outcome::Unusable;
    }
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    const std::size_t produced = sizeof buffer - outLeft;
    // A character must come out of a whole sequence, and fit the entry.
    if (inLeft != 0 || produced == 0 || produced > sizeof entry.b) return Outcome::Unusable;
    std::memset(entry.b, 0, sizeof entry.b);
    std::memcpy(entry.b, buffer, produced);
    entry.n = static_cast<std::uint8_t>(produced);
    return Outcome::Converted;
}

// The single bytes are converted when the table is first used (256 conversions); a pair is
// converted the first time some text holds it, so that a process pays only for the characters
// its documents use, not for the 15,000 pairs of every lead byte.
class Table {
public:
    Table() {
        cd_ = iconv_open("UTF-8", "CP932");
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return;
        int leads = 0;
        for (int b = 0; b < 256; ++b) {
            const unsigned char one[1] = {static_cast<unsigned char>(b)};
            row[b] = -1;
            switch (ConvertAlone(cd_, one, 1, single[b])) {
                case Outcome::Converted: kind[b] = kSingle; break;
                case Outcome::Invalid: kind[b] = kInvalid; break;
                case Outcome::Unusable: return;
                case Outcome::Incomplete:
                    kind[b] = kLead;
                    row[b] = static_cast<std::int16_t>(leads++);
                    break;
            }
        }
        pairs_ = std::make_unique<std::atomic<PackedPair>[]>(static_cast<std::size_t>(leads) * 256);
        for (std::size_t i = 0; i < static_cast<std::size_t>(leads) * 256; ++i) pairs_[i].store(0, std::memory_order_relaxed);
        usable = true;
        asciiIdentity = true;
        for (int b = 0; b < 0x80; ++b) {
            const Entry& e = single[b];
            if (kind[b] != kSingle || e.n != 1 || e.b[0] != static_cast<char>(b)) asciiIdentity = false;
        }
    }
    ~Table() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The pairs of each lead byte's row, by trail byte.
    std::atomic<PackedPair>* Pairs() { return pairs_.get(); }

    bool usable = false;
    bool asciiIdentity = false;  // every byte below 0x80 is that character
    ByteKind kind[256] = {};
    Entry single[256] = {};
    std::int16_t row[256] = {};  // for lead bytes, their row of pairs

    // Converts the pair whose slot is not yet known, once for all threads.
    [[gnu::noinline, gnu::cold]] PackedPair Convert(unsigned char lead, unsigned char trail) {
        std::atomic<PackedPair>& slot = pairs_[static_cast<std::size_t>(row[lead]) * 256 + trail];
        std::lock_guard<std::mutex> lock(mutex_);
        PackedPair e = slot.load(std::memory_order_relaxed);
        if (e & kKnown) return e;
        const unsigned char two[2] = {lead, trail};
        Entry entry{};
        e = kKnown;
        switch (ConvertAlone(cd_, two, 2, entry)) {
            case Outcome::Converted: {
                std::uint32_t bytes;
                std::memcpy(&bytes, entry.b, sizeof bytes);
                e |= bytes | (PackedPair{entry.n} << 32);
                break;
            }
            case Outcome::Invalid: break;
            // A pair that is still incomplete would need a third byte: not CP932 as known.
            case Outcome::Incomplete:
            case Outcome::Unusable: e |= kUnfit; break;
        }
        slot.store(e, std::memory_order_relaxed);
        return e;
    }

private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
    std::mutex mutex_;  // the converter is not shared between threads
    std::unique_ptr<std::atomic<PackedPair>[]> pairs_;
};

Table& GetTable() {
    static Table table;
    return table;
}

// The table's arrays held in locals, so that the loops keep them in registers across the rare
// calls that convert a new pair.
struct TableView {
    explicit TableView(Table& t)
        : table(t), asciiIdentity(t.asciiIdentity), kind(t.kind), single(t.single), row(t.row), pairs(t.Pairs()) {}

    PackedPair Pair(unsigned char lead, unsigned char trail) const {
        const PackedPair e = pairs[static_cast<std::size_t>(row[lead]) * 256 + trail].load(std::memory_order_relaxed);
        if (e & kKnown) [[likely]] return e;
        return table.Convert(lead, trail);
    }

    Table& table;
    const bool asciiIdentity;
    const ByteKind* const kind;
    const Entry* const single;
    const std::int16_t* const row;
    std::atomic<PackedPair>* const pairs;
};

// Words are read from the text as they lie in memory; the byte positions below count from the
// low end.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

std::uint64_t Load8(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

// How many bytes at the start of the word (as loaded from memory) are ASCII.
std::size_t AsciiRun(std::uint64_t v) {
    const std::uint64_t high = v & kHighBits;
    return high == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(high)) / 8;
}

// The bits of the first `count` bytes of a word (as loaded from memory).
std::uint64_t LowBytes(std::size_t count) { return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1; }

// The high bit of exactly those bytes of the word that equal b.
std::uint64_t BytesEqual(std::uint64_t v, unsigned char b) {
    const std::uint64_t x = v ^ (kOnes * b);
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}


}  // namespace

void LineIndex::AddLinesOf(std::string_view text, std::size_t base) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) AddLineStart(base + i + 1);
    }
}

int LineIndex::LineAt(std::ptrdiff_t offset) const {
    if (offset < 0 || !indexed_) return 0;
    auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint64_t>(offset),
                               [](std::uint64_t v, std::uint32_t s) { return v < s; });
    return static_cast<int>(it - starts_.begin()) + 1;
}

bool Cp932TableAvailable() { return GetTable().usable; }

Cp932Scan ScanCp932(std::string_view bytes) {
    Table& table = GetTable();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    Cp932Scan scan;
    if (!table.usable) {
        scan.needsConverter = true;
        return scan;
    }
    const TableView t(table);
    std::size_t size = 0;
    unsigned char seen = 0;
    for (std::size_t i = 0; i < n;) {
        // Runs of ASCII, eight bytes at a time, and the ASCII before the next other byte at once.
        if (t.asciiIdentity && i + 8 <= n) {
            const std::size_t run = AsciiRun(Load8(p + i));
            size += run;
            i += run;
            if (run == 8) continue;
        }
        unsigned char c = p[i];
        seen |= c;
        if (t.kind[c] == kSingle) {
            size += t.single[c].n;
            ++i;
            continue;
        }
        // Double-byte characters, as many as follow one another.
        for (;;) {
            if (t.kind[c] != kLead || i + 1 >= n) {
                scan.badOffset = i;
                return scan;
            }
            const PackedPair e = t.Pair(c, p[i + 1]);
            if (e & kUnfit) {
                scan.needsConverter = true;
                scan.badOffset = i;
                return scan;
            }
            if (Utf8Length(e) == 0) {
                scan.badOffset = i;
                return scan;
            }
            size += Utf8Length(e);
            i += 2;
            if (i >= n || t.kind[p[i]] != kLead) break;
            c = p[i];
            seen |= c;
        }
    }
    scan.ok = true;
    scan.ascii = seen < 0x80;
    scan.utf8Size = scan.ascii ? n : size;
    return scan;
}

void DecodeCp932(std::string_view bytes, const Cp932Scan& scan, char* out, LineIndex* lines) {
    const TableView t(GetTable());
    const std::size_t outSize = scan.utf8Size;
    if (scan.ascii) {
        // As cp932::ToUtf8 does: ASCII text is taken as it is.
        std::memcpy(out, bytes.data(), bytes.size());
        if (lines) lines->AddLinesOf(bytes);
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    char* const begin = out;
    for (std::size_t i = 0; i < n;) {
        if (t.asciiIdentity && i + 8 <= n) {
            const std::uint64_t v = Load8(p + i);
            const std::size_t run = AsciiRun(v);
            if (run > 0) {
                if (outSize - static_cast<std::size_t>(out - begin) >= 8) {
                    std::memcpy(out, p + i, 8);
                } else {
                    std::memcpy(out, p + i, run);
                }
                if (lines) {
                    // Line ends in the run: after each LF, and after each CR not followed by LF.
                    std::uint64_t breaks = (BytesEqual(v, '\n') | BytesEqual(v, '\r')) & LowBytes(run);
                    while (breaks) {
                        const std::size_t j = static_cast<std::size_t>(__builtin_ctzll(breaks)) / 8;
                        breaks &= breaks - 1;
                        if (p[i + j] == '\r' && i + j + 1 < n && p[i + j + 1] == '\n') continue;
                        lines->AddLineStart(static_cast<std::size_t>(out - begin) + j + 1);
                    }
                }
                out += run;
                i += run;
                if (run == 8) continue;
            }
        }
        // Where four bytes still fit, a character's bytes are stored whole, whatever its length.
        auto put = [&](std::uint32_t utf8, std::size_t length) {
            if (outSize - static_cast<std::size_t>(out - begin) >= sizeof utf8) {
                std::memcpy(out, &utf8, sizeof utf8);
            } else {
                std::memcpy(out, &utf8, length);
            }
            out += length;
        };
        const unsigned char c = p[i];
        if (t.kind[c] == kSingle) {
            const Entry& e = t.single[c];
            if (e.n == 1) {
                *out++ = e.b[0];
                if (lines && (e.b[0] == '\n' || (e.b[0] == '\r' && (i + 1 >= n || p[i + 1] != '\n')))) {
                    lines->AddLineStart(static_cast<std::size_t>(out - begin));
                }
            } else {
                std::uint32_t utf8;
                std::memcpy(&utf8, e.b, sizeof utf8);
                put(utf8, e.n);
            }
            ++i;
            continue;
        }
        // Double-byte characters, as many as follow one another.
        do {
            const PackedPair e = t.Pair(p[i], p[i + 1]);
            put(Utf8Bytes(e), Utf8Length(e));
            i += 2;
        } while (i < n && t.kind[p[i]] == kLead);
    }
}

namespace {
// Below this a text is decoded in one piece: threads would cost more than they save.
constexpr std::size_t kPieceBytes = std::size_t{256} * 1024;
}  // namespace

Cp932Pieces ScanCp932InPieces(std::string_view bytes) {
    Cp932Pieces pieces;
    pieces.starts.push_back(0);
    for (std::size_t at = kPieceBytes; at < bytes.size(); at += kPieceBytes) {
        const std::size_t lf = bytes.find('\n', at);
        if (lf == std::string_view::npos || lf + 1 >= bytes.size()) break;
        pieces.starts.push_back(lf + 1);
        at = lf + 1;
    }
    const std::size_t count = pieces.starts.size();
    auto piece = [&](std::size_t k) {
        const std::size_t end = k + 1 < count ? pieces.starts[k + 1] : bytes.size();
        return bytes.substr(pieces.starts[k], end - pieces.starts[k]);
    };
    pieces.scans.resize(count);
    workthreads::ForEach(0, static_cast<int>(count),
                         [&](int k) { pieces.scans[static_cast<std::size_t>(k)] = ScanCp932(piece(static_cast<std::size_t>(k))); });
    // The first piece that fails decides, as the scan of the whole text stops there.
    Cp932Scan& whole = pieces.scan;
    whole.ok = true;
    for (std::size_t k = 0; k < count; ++k) {
        const Cp932Scan& s = pieces.scans[k];
        if (!s.ok) {
            whole.ok = false;
            whole.needsConverter = s.needsConverter;
            whole.badOffset = pieces.starts[k] + s.badOffset;
            // The rest as the scan of the whole leaves it when it stops.
            whole.ascii = true;
            whole.utf8Size = 0;
            return pieces;
        }
        whole.ascii = whole.ascii && s.ascii;
        whole.utf8Size += s.utf8Size;
    }
    return pieces;
}

void DecodeCp932InPieces(std::string_view bytes, const Cp932Pieces& pieces, char* out, LineIndex* lines) {
    const std::size_t count = pieces.starts.size();
    std::vector<std::size_t> at(count + 1, 0);  // where each piece's text begins
    for (std::size_t k = 0; k < count; ++k) at[k + 1] = at[k] + pieces.scans[k].utf8Size;
    std::vector<LineIndex> pieceLines(lines ? count : 0);
    workthreads::ForEach(0, static_cast<int>(count), [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        const std::size_t end = k + 1 < count ? pieces.starts[k + 1] : bytes.size();
        LineIndex* own = lines ? &pieceLines[k] : nullptr;
        if (own) own->Start();
        DecodeCp932(bytes.substr(pieces.starts[k], end - pieces.starts[k]), pieces.scans[k], out + at[k], own);
    });
    if (lines)
        for (std::size_t k = 0; k < count; ++k) lines->Append(pieceLines[k], at[k]);
}

std::string Cp932ErrorMessage(std::string_view bytes, std::size_t badOffset) {
    return std::to_string(cp932::LineOfOffset(bytes, badOffset)) +
           "行目に Shift-JIS (CP932) として読めないバイト列があります (バイト位置 " + std::to_string(badOffset) + ")";
}

Cp932Text Cp932ToUtf8(std::string_view bytes) {
    Cp932Text r;
    Cp932Scan scan = ScanCp932(bytes);
    if (scan.needsConverter) {
        cp932::TextResult slow = cp932::ToUtf8(bytes);
        r.text = std::move(slow.text);
        r.error = std::move(slow.error);
        return r;
    }
    if (!scan.ok) {
        r.error = Cp932ErrorMessage(bytes, scan.badOffset);
        return r;
    }
    r.text.resize(scan.utf8Size);
    DecodeCp932(bytes, scan, r.text.data(), nullptr);
    return r;
}

}  // namespace velmarik::docxml
