/*
 * Turns UTF-8 into CP932 through a table of 65536 codes indexed by code point. EncodeTable::Get
 * fills the table once, sending each character through iconv and back, and keeps only those that
 * return unchanged. AppendUntilStop then encodes from the table alone and hands control back at
 * the first place it cannot handle. The caller deals with that place, using Utf8Sequence to tell
 * an unencodable character from broken UTF-8, and calls again from the next offset.
 */
#include "utilkit/cp932encoder.h"

#include <iconv.h>

#include <cstring>
#include <memory>

namespace velmarik::cp932 {

namespace {

// Converts one character on its own with a freshly reset converter; the number of bytes made,
// or 0 when the converter refuses it (or it would need more than `size` bytes).
std::size_t ConvertAlone(iconv_t cd, const char* in, std::size_t inSize, char* out, std::size_t size) {
    // Puts the converter back in its initial state, so nothing left by a refused character affects
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inp = const_cast<char*>(in);
    std::size_t inLeft = inSize;
    char* outp = out;
    std::size_t outLeft = size;
    // Only -1 counts as failure. iconv may also report inexact conversions with a positive count;
    // those pass here and are caught by the read-back in Get.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
    // Flushes output the converter may still hold back; those bytes belong to the count returned.
    if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == static_cast<std::size_t>(-1)) return 0;
    return size - outLeft;
}

// The UTF-8 form of a code point that is a Unicode scalar value.
std::size_t Utf8Of(char32_t cp, char* out) {
    // Handles code points up to U+FFFF only, as no four-byte form is made. U+3042 becomes E3 81
    // 82: 3 from the top four bits, then 01 and 02 from the six-bit groups.
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
}

// Owns both descriptors and closes those that opened. Copying is disabled because two owners would
// close the same descriptor twice.
struct Converters {
    iconv_t encoder = reinterpret_cast<iconv_t>(-1);
    iconv_t decoder = reinterpret_cast<iconv_t>(-1);
    Converters() : encoder(iconv_open("CP932", "UTF-8")), decoder(iconv_open("UTF-8", "CP932")) {}
    ~Converters() {
        if (Valid(encoder)) iconv_close(encoder);
        if (Valid(decoder)) iconv_close(decoder);
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    static bool Valid(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }
};

}  // namespace

// Needs i < text.size(), since the first byte is read before any length check. cp may have been
// overwritten even when 0 is returned.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const std::size_t left = text.size() - i;
    const unsigned char c = b(0);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t len;
    char32_t min;
    if ((c & 0xE0) == 0xC0) {
        // min is the smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (left < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Recognised by its address, not its contents: another array of all false gives the same output
// but without the word-wise copying.
const bool EncodeTable::kNoStops[128] = {};

std::size_t EncodeTable::AppendUntilStop(std::string_view utf8, std::size_t from, const bool* stopAt,
                                         std::string& out) const {
    // A character CP932 holds takes no more bytes in CP932 than in UTF-8, so the room for the rest
    // of the text is enough.
    const std::size_t base = out.size();
    // Grows once to the upper bound so the loop can write through a raw pointer; the unused tail
    // is cut off after the loop. The pointer is taken after this because resizing may move the
    // buffer.
    out.resize(base + (utf8.size() - from));
    auto* o = reinterpret_cast<unsigned char*>(out.data() + base);
    const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* p = begin + from;
    const auto* end = begin + utf8.size();
    const std::uint16_t* codes = codes_.data();
    const bool noStops = stopAt == kNoStops;
    while (p < end) {
        if (noStops && end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The mask picks the top bit of each of the eight bytes, so zero means all ASCII,
            // whatever the byte order.
            if ((word & 0x8080808080808080ull) == 0) {
                std::memcpy(o, p, sizeof word);
                o += 8;
                p += 8;
                continue;
            }
        }
        const unsigned c = *p;
        if (c < 0x80) {
            if (stopAt[c]) break;
            *o++ = static_cast<unsigned char>(c);
            ++p;
            continue;
        }
        char32_t cp;
        std::size_t length;
        if ((c & 0xF0) == 0xE0) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) break;
            cp = (c & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) break;
            length = 3;
        } else if ((c & 0xE0) == 0xC0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) break;
            cp = (c & 0x1F) << 6 | (p[1] & 0x3Fu);
            if (cp < 0x80) break;
            length = 2;
        } else {
            break;  // four bytes (nothing CP932 holds) or not UTF-8
        }
        // Two- and three-byte forms reach at most U+FFFF, so the index stays inside the table. On
        // a break p still points at the start of the character and nothing of it has been written.
        const std::uint16_t code = codes[cp];
        if (code == 0) break;
        if (code < 0x100) {
            *o++ = static_cast<unsigned char>(code);
        } else {
            *o++ = static_cast<unsigned char>(code >> 8);
            *o++ = static_cast<unsigned char>(code & 0xFF);
        }
        p += length;
    }
    out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(o) - out.data()));
    // Counted from the start of utf8, not from `from`, so it can be passed straight back in.
    return static_cast<std::size_t>(p - begin);
}

const EncodeTable* EncodeTable::Get() {
    // Initialisation of a local static is thread-safe and happens once; a nullptr result is kept
    // too, so a failed build is not retried.
    static const std::unique_ptr<const EncodeTable> table = []() -> std::unique_ptr<const EncodeTable> {
        Converters cv;
        if (!Converters::Valid(cv.encoder) || !Converters::Valid(cv.decoder)) return nullptr;
        std::unique_ptr<EncodeTable> t(new EncodeTable);
        t->codes_.assign(kCodePoints, 0);
        // ASCII is copied without a lookup, so its entries stay 0.
        for (char32_t cp = 0x80; cp < kCodePoints; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            char utf8[4];
            const std::size_t n = Utf8Of(cp, utf8);
            // Room beyond two bytes lets a longer form show up as m > 2 instead of being refused
            // for lack of space.
            char bytes[8];
            const std::size_t m = ConvertAlone(cv.encoder, utf8, n, bytes, sizeof bytes);
            if (m == 0) continue;
            // CP932 characters are one or two bytes; anything else is a converter this table
            // does not describe.
            if (m > 2) return nullptr;
            char back[8];
            if (ConvertAlone(cv.decoder, bytes, m, back, sizeof back) != n || std::memcmp(back, utf8, n) != 0) continue;
            const auto lead = static_cast<unsigned char>(bytes[0]);
            // The lead byte goes in the high half: 82 A0 is stored as 0x82A0, and AppendUntilStop
            // splits it again in that order.
            const std::uint16_t code = m == 1 ? lead : static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(bytes[1]));
            // A single byte 0x00 for a character above U+007F would read as "not encodable".
            if (code == 0) return nullptr;
            t->codes_[cp] = code;
        }
        return t;
    }();
    return table.get();
}

}  // namespace velmarik::cp932
