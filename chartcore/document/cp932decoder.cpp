#include "chartcore/document/cp932decoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "utilkit/cp932file.h"

namespace velmarik::docxml {

namespace {

// The UTF-8 form of one CP932 character; n == 0 when the byte or pair is not a character.
struct Entry {
    char b[4];
    std::uint8_t n;
};

enum ByteKind : std::uint8_t { kInvalid, kSingle, kLead };

struct Table {
    bool usable = false;
    bool asciiIdentity = false;  // every byte below 0x80 is that character
    ByteKind kind[256] = {};
    Entry single[256] = {};
    std::int16_t row[256] = {};  // for lead bytes, their row in `pairs`
    std::vector<Entry> pairs;    // 256 entries per lead byte, by trail byte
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
    std::memcpy(entry.b, buffer, produced);
    entry.n = static_cast<std::uint8_t>(produced);
    return Outcome::Converted;
}

Table BuildTable() {
    Table t;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    bool usable = true;
    for (int b = 0; b < 256 && usable; ++b) {
        const unsigned char one[1] = {static_cast<unsigned char>(b)};
        t.row[b] = -1;
        switch (ConvertAlone(cd, one, 1, t.single[b])) {
            case Outcome::Converted: t.kind[b] = kSingle; break;
            case Outcome::Invalid: t.kind[b] = kInvalid; break;
            case Outcome::Unusable: usable = false; break;
            case Outcome::Incomplete: {
                t.kind[b] = kLead;
                t.row[b] = static_cast<std::int16_t>(t.pairs.size() / 256);
                t.pairs.resize(t.pairs.size() + 256, Entry{});
                Entry* row = &t.pairs[t.pairs.size() - 256];
                for (int trail = 0; trail < 256 && usable; ++trail) {
                    const unsigned char two[2] = {static_cast<unsigned char>(b), static_cast<unsigned char>(trail)};
                    Outcome o = ConvertAlone(cd, two, 2, row[trail]);
                    if (o == Outcome::Converted) continue;
                    row[trail].n = 0;
                    // A pair that is still incomplete would need a third byte: not CP932 as known.
                    if (o != Outcome::Invalid) usable = false;
                }
                break;
            }
        }
    }
    iconv_close(cd);
    t.usable = usable;
    t.asciiIdentity = true;
    for (int b = 0; b < 0x80; ++b) {
        const Entry& e = t.single[b];
        if (t.kind[b] != kSingle || e.n != 1 || e.b[0] != static_cast<char>(b)) t.asciiIdentity = false;
    }
    return t;
}

const Table& GetTable() {
    static const Table table = BuildTable();
    return table;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

std::uint64_t Load8(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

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
    const Table& t = GetTable();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    Cp932Scan scan;
    std::size_t size = 0;
    unsigned char seen = 0;
    for (std::size_t i = 0; i < n;) {
        // Runs of ASCII, eight bytes at a time.
        if (t.asciiIdentity && i + 8 <= n && (Load8(p + i) & kHighBits) == 0) {
            size += 8;
            i += 8;
            continue;
        }
        const unsigned char c = p[i];
        seen |= c;
        if (t.kind[c] == kSingle) {
            size += t.single[c].n;
            ++i;
            continue;
        }
        if (t.kind[c] != kLead || i + 1 >= n) {
            scan.badOffset = i;
            return scan;
        }
        const Entry& e = t.pairs[static_cast<std::size_t>(t.row[c]) * 256 + p[i + 1]];
        if (e.n == 0) {
            scan.badOffset = i;
            return scan;
        }
        size += e.n;
        i += 2;
    }
    scan.ok = true;
    scan.ascii = seen < 0x80;
    scan.utf8Size = scan.ascii ? n : size;
    return scan;
}

void DecodeCp932(std::string_view bytes, const Cp932Scan& scan, char* out, LineIndex* lines) {
    const Table& t = GetTable();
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
            if ((v & kHighBits) == 0) {
                std::memcpy(out, p + i, 8);
                if (lines) {
                    // Line ends in the run: after each LF, and after each CR not followed by LF.
                    std::uint64_t breaks = BytesEqual(v, '\n') | BytesEqual(v, '\r');
                    while (breaks) {
                        const std::size_t j = static_cast<std::size_t>(__builtin_ctzll(breaks)) / 8;
                        breaks &= breaks - 1;
                        if (p[i + j] == '\r' && i + j + 1 < n && p[i + j + 1] == '\n') continue;
                        lines->AddLineStart(static_cast<std::size_t>(out - begin) + j + 1);
                    }
                }
                out += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        const Entry* e;
        if (t.kind[c] == kSingle) {
            e = &t.single[c];
            if (e->n == 1) {
                *out++ = e->b[0];
                if (lines && (e->b[0] == '\n' || (e->b[0] == '\r' && (i + 1 >= n || p[i + 1] != '\n')))) {
                    lines->AddLineStart(static_cast<std::size_t>(out - begin));
                }
                ++i;
                continue;
            }
            ++i;
        } else {
            e = &t.pairs[static_cast<std::size_t>(t.row[c]) * 256 + p[i + 1]];
            i += 2;
        }
        // Where four bytes still fit, a character's table bytes are stored whole, whatever its length.
        if (outSize - static_cast<std::size_t>(out - begin) >= sizeof e->b) {
            std::memcpy(out, e->b, sizeof e->b);
        } else {
            std::memcpy(out, e->b, e->n);
        }
        out += e->n;
    }
}

std::string Cp932ErrorMessage(std::string_view bytes, std::size_t badOffset) {
    return std::to_string(cp932::LineOfOffset(bytes, badOffset)) +
           "行目に Shift-JIS (CP932) として読めないバイト列があります (バイト位置 " + std::to_string(badOffset) + ")";
}

Cp932Text Cp932ToUtf8(std::string_view bytes) {
    Cp932Text r;
    if (!Cp932TableAvailable()) {
        cp932::TextResult slow = cp932::ToUtf8(bytes);
        r.text = std::move(slow.text);
        r.error = std::move(slow.error);
        return r;
    }
    Cp932Scan scan = ScanCp932(bytes);
    if (!scan.ok) {
        r.error = Cp932ErrorMessage(bytes, scan.badOffset);
        return r;
    }
    r.text.resize(scan.utf8Size);
    DecodeCp932(bytes, scan, r.text.data(), nullptr);
    return r;
}

}  // namespace velmarik::docxml
