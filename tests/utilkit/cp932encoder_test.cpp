/*
 * Checks the CP932 encoder against the platform's iconv and then on its own. The first test sends
 * nearly the whole Basic Multilingual Plane through the encoder as one text and compares it with a
 * string built character by character from iconv round trips. The second drives the table's
 * lower-level walk with short texts and checks both where it stops and what it has written.
 */
#include "utilkit/cp932encoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "utilkit/cp932file.h"

namespace velmarik {
namespace {

// Takes code points below 0x10000 that are not surrogates, as there is no four-byte branch.
// U+20AC, for example, gives E2 82 AC.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// One conversion of a whole input with the platform's converter; false when it refuses.
bool Convert(iconv_t cd, const std::string& in, std::string& out) {
    // Null buffers return the descriptor to its initial state, so an input refused earlier cannot
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Room for a single character, which is what the callers pass; a longer result would make
    // iconv fail and count as a refusal.
    char buffer[16];
    char* ip = const_cast<char*>(in.data());
    std::size_t inLeft = in.size(), outLeft = sizeof buffer;
    char* op = buffer;
    if (iconv(cd, &ip, &inLeft, &op, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out.assign(buffer, sizeof buffer - outLeft);
    return true;
}

// Every character of the Basic Multilingual Plane encodes as the platform's converter encodes it
// when that reads back as the same character, and as a character reference otherwise.
TEST(Cp932Encoder, EveryCharacterAsTheConverterRoundTripsIt) {
    ASSERT_NE(cp932::EncodeTable::Get(), nullptr);
    iconv_t encoder = iconv_open("CP932", "UTF-8");
    iconv_t decoder = iconv_open("UTF-8", "CP932");
    ASSERT_NE(encoder, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1));
    std::string text, expected;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        // Surrogates are not characters and have no valid UTF-8 form, so they would make the whole
        // text an error.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string ch = Utf8(cp);
        text += ch;
        std::string bytes, back;
        if (cp < 0x80) {
            expected += ch;
        } else if (Convert(encoder, ch, bytes) && Convert(decoder, bytes, back) && back == ch) {
            expected += bytes;
        } else {
            expected += "&#" + std::to_string(static_cast<unsigned>(cp)) + ";";
        }
    }
    iconv_close(encoder);
    iconv_close(decoder);
    const cp932::TextResult r = cp932::FromUtf8WithCharacterReferences(text);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.text, expected);
}

// The walk stops where the caller has to decide, and says where.
TEST(Cp932Encoder, StopsAtMarkedBytesUnencodableCharactersAndBadSequences) {
    const cp932::EncodeTable& table = *cp932::EncodeTable::Get();
    // Indexed by the ASCII byte; a true entry halts the walk before that byte.
    bool stopAtAmpersand[128] = {};
    stopAtAmpersand['&'] = true;
    struct Case {
        std::string text;
        std::size_t from;
        const bool* stops;
        std::size_t stop;
        std::string bytes;
    };
    // Stops are absolute byte offsets into the text, and equal its size when everything was
    // encoded. The first row is 3 bytes of kanji plus 33 of ASCII, so 36; the last starts at 3,
    // behind the euro sign, and ends at 6, not 3.
    const Case cases[] = {
        {"駅 of ASCII text longer than a word", 0, cp932::EncodeTable::kNoStops, 36, "\x89w of ASCII text longer than a word"},
        {"a&b", 0, stopAtAmpersand, 1, "a"},
        {"a&b", 0, cp932::EncodeTable::kNoStops, 3, "a&b"},
        {"東€", 0, cp932::EncodeTable::kNoStops, 3, "\x93\x8C"},
        {"x\xE3\x81", 0, cp932::EncodeTable::kNoStops, 1, "x"},
        {"x\xC0\xAFy", 0, cp932::EncodeTable::kNoStops, 1, "x"},
        {"x😀", 0, cp932::EncodeTable::kNoStops, 1, "x"},
        {"€駅", 3, cp932::EncodeTable::kNoStops, 6, "\x89w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The marker shows that the walk appends to the output and keeps what was there.
        std::string out = "<";
        EXPECT_EQ(table.AppendUntilStop(c.text, c.from, c.stops, out), c.stop);
        EXPECT_EQ(out, "<" + c.bytes);
    }
}

}  // namespace
}  // namespace velmarik
