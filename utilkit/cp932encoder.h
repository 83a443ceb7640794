// Encoding UTF-8 text in CP932 by table: one lookup per character instead of a run of the
// platform's converter over the text and back.
//
// The table is filled once, on first use, from the platform's converter: every character up to
// U+FFFF is converted on its own and read back, and counts as encodable only when it comes back
// unchanged (CP932 holds nothing beyond U+FFFF). Characters that CP932 maps only one way, such as
// the yen sign onto the backslash byte, are therefore not encodable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarik::cp932 {

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when ill-formed
// (cut off, overlong forms, surrogates and values beyond U+10FFFF are ill-formed).
std::size_t Utf8Sequence(std::string_view text, std::size_t i, char32_t& cp);

// The message for text that is not valid UTF-8, naming the line (from 1) where it goes wrong.
std::string InvalidUtf8Message(std::size_t line);

class EncodeTable {
public:
    // The table of the process, built on first use; nullptr when the platform has no CP932
    // converter or it gives characters a form the table cannot hold.
    static const EncodeTable* Get();

    // Appends the CP932 bytes of the text from `from` on, up to the first place that needs the
    // caller: an ASCII byte marked in `stopAt` (128 entries), a character CP932 cannot hold, a
    // sequence that is not UTF-8, or the end. Returns the offset of that place.
    std::size_t AppendUntilStop(std::string_view utf8, std::size_t from, const bool* stopAt, std::string& out) const;

    // No ASCII byte stops AppendUntilStop; runs of ASCII are then copied a word at a time.
    static const bool kNoStops[128];

private:
    static constexpr char32_t kCodePoints = 0x10000;
    EncodeTable() = default;
    // Per code point: 0 when not encodable, a single byte below 0x100, else lead * 256 + trail.
    std::vector<std::uint16_t> codes_;
};

}  // namespace velmarik::cp932
