#include "chartcore/document/cp932decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "utilkit/cp932file.h"

namespace velmarik {
namespace {

using docxml::LineIndex;

// The table decoder must give what the platform converter gives, text and failure message alike,
// for every single byte and every byte pair, on its own and between other characters (so that a
// pair cut off at the end, or a lead byte taking the next character's byte, shows).
TEST(Cp932Decoder, AgreesWithTheConverterOnEveryByteAndPair) {
    ASSERT_TRUE(docxml::Cp932TableAvailable());
    int mismatches = 0;
    int decoded = 0;
    // The decoder writes into a buffer of exactly the scanned size; the bytes after it must stay.
    auto decodedInPlace = [](const std::string& bytes, bool& guardIntact) {
        docxml::Cp932Scan scan = docxml::ScanCp932(bytes);
        guardIntact = true;
        if (!scan.ok) return std::string();
        std::vector<char> buffer(scan.utf8Size + 8, '#');
        docxml::DecodeCp932(bytes, scan, buffer.data(), nullptr);
        guardIntact = std::string(buffer.end() - 8, buffer.end()) == "########";
        return std::string(buffer.data(), scan.utf8Size);
    };
    auto check = [&](const std::string& bytes) {
        cp932::TextResult expected = cp932::ToUtf8(bytes);
        docxml::Cp932Text actual = docxml::Cp932ToUtf8(bytes);
        bool guardIntact = true;
        const std::string inPlace = decodedInPlace(bytes, guardIntact);
        if (expected.text != actual.text || expected.error != actual.error || !guardIntact ||
            (expected.ok() && inPlace != expected.text)) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << "bytes " << ::testing::PrintToString(bytes) << ": converter \"" << expected.error
                              << "\", table \"" << actual.error << "\"";
            }
        } else if (expected.ok()) {
            ++decoded;
        }
    };
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        check(one);
        check("x\r\n" + one + "\x82\xa0");
        for (int b = 0; b < 256; ++b) {
            const std::string two = one + static_cast<char>(b);
            check(two);
            check("\x88\x9f\n" + two + "q");
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(decoded, 7000);  // CP932 defines some 7,900 double-byte characters
}

TEST(Cp932Decoder, DecodesIntoTheBufferAndIndexesTheLines) {
    const std::string bytes = "\x93\x8c\x8b\x9e\r\nab\rc\n\n\xb1";  // 東京 CR LF ab CR c LF LF ｱ
    docxml::Cp932Scan scan = docxml::ScanCp932(bytes);
    ASSERT_TRUE(scan.ok);
    EXPECT_FALSE(scan.ascii);
    std::string text(scan.utf8Size, '\0');
    LineIndex lines;
    lines.Start();
    docxml::DecodeCp932(bytes, scan, text.data(), &lines);
    EXPECT_EQ(text, "東京\r\nab\rc\n\nｱ");
    // 東京 takes bytes 0-5 of the text, CR LF 6-7, "ab" 8-9, CR 10, "c" 11, LF 12, LF 13, ｱ 14-16.
    EXPECT_EQ(lines.LineAt(0), 1);
    EXPECT_EQ(lines.LineAt(7), 1);
    EXPECT_EQ(lines.LineAt(8), 2);
    EXPECT_EQ(lines.LineAt(10), 2);
    EXPECT_EQ(lines.LineAt(11), 3);
    EXPECT_EQ(lines.LineAt(13), 4);
    EXPECT_EQ(lines.LineAt(14), 5);
    EXPECT_EQ(lines.LineAt(-1), 0);

    LineIndex none;
    EXPECT_EQ(none.LineAt(3), 0);  // nothing indexed: no line is known
}

// ASCII is taken up to eight bytes at a time, up to the next other byte: runs of every length
// before and after other characters and line breaks, decoded into a buffer of exactly the text's
// size, give the converter's text and the line index of that text.
TEST(Cp932Decoder, AsciiRunsOfEveryLengthAroundOtherCharacters) {
    const std::string others[] = {"\x82\xa0", "\xb1", "\r\n\x93\x8c", "\x82\xa0\r", "\n\xb1\xb2"};
    for (int before = 0; before <= 17; ++before) {
        for (const std::string& other : others) {
            for (int after : {0, 1, 7, 8, 9}) {
                for (int breakAt = -1; breakAt < before; breakAt += 3) {
                    std::string bytes(static_cast<std::size_t>(before), 'a');
                    if (breakAt >= 0) bytes[static_cast<std::size_t>(breakAt)] = breakAt % 2 ? '\r' : '\n';
                    bytes += other + std::string(static_cast<std::size_t>(after), 'z') + other;
                    SCOPED_TRACE(::testing::PrintToString(bytes));
                    const cp932::TextResult expected = cp932::ToUtf8(bytes);
                    ASSERT_TRUE(expected.ok());
                    docxml::Cp932Scan scan = docxml::ScanCp932(bytes);
                    ASSERT_TRUE(scan.ok);
                    ASSERT_EQ(scan.utf8Size, expected.text.size());
                    std::vector<char> buffer(scan.utf8Size + 8, '#');
                    LineIndex lines, reference;
                    lines.Start();
                    reference.Start();
                    reference.AddLinesOf(expected.text);
                    docxml::DecodeCp932(bytes, scan, buffer.data(), &lines);
                    EXPECT_EQ(std::string(buffer.data(), scan.utf8Size), expected.text);
                    EXPECT_EQ(std::string(buffer.end() - 8, buffer.end()), "########");
                    for (std::size_t at = 0; at <= expected.text.size(); ++at) {
                        const auto offset = static_cast<std::ptrdiff_t>(at);
                        ASSERT_EQ(lines.LineAt(offset), reference.LineAt(offset)) << at;
                    }
                }
            }
        }
    }
}

// On a real document the decoded text is the converter's, and the line index made while decoding
// (eight ASCII bytes at a time where it can) is the one made from the text afterwards.
TEST(Cp932Decoder, RealDocumentGivesTheConvertersTextAndLines) {
    std::ifstream in(std::string(VELMARIK_SOURCE_DIR) + "/examples/mnr_harlem.xml", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    docxml::Cp932Scan scan = docxml::ScanCp932(bytes);
    ASSERT_TRUE(scan.ok);
    std::string text(scan.utf8Size, '\0');
    LineIndex whileDecoding;
    whileDecoding.Start();
    docxml::DecodeCp932(bytes, scan, text.data(), &whileDecoding);
    EXPECT_EQ(text, cp932::ToUtf8(bytes).text);
    LineIndex afterwards;
    afterwards.Start();
    afterwards.AddLinesOf(text);
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const auto offset = static_cast<std::ptrdiff_t>(at);
        if (whileDecoding.LineAt(offset) != afterwards.LineAt(offset)) {
            ADD_FAILURE() << "line index differs at " << at;
            break;
        }
    }
    EXPECT_GT(afterwards.LineAt(static_cast<std::ptrdiff_t>(text.size())), 10000);
}

// Pairs are converted the first time a text holds them; threads meeting the same new pairs at
// once (each test runs in a process of its own, so the table starts empty) must all get the
// converter's text.
TEST(Cp932Decoder, ThreadsMeetingNewPairsGetTheConvertersText) {
    std::ifstream in(std::string(VELMARIK_SOURCE_DIR) + "/examples/mnr_harlem.xml", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const cp932::TextResult expected = cp932::ToUtf8(bytes);
    ASSERT_TRUE(expected.ok()) << expected.error;
    std::vector<docxml::Cp932Text> decoded(4);
    std::vector<std::thread> threads;
    for (auto& d : decoded) threads.emplace_back([&bytes, &d] { d = docxml::Cp932ToUtf8(bytes); });
    for (auto& t : threads) t.join();
    for (const auto& d : decoded) {
        EXPECT_EQ(d.error, "");
        EXPECT_TRUE(d.text == expected.text);
    }
}

TEST(Cp932Decoder, ScanStopsAtTheFirstBadSequence) {
    struct Case {
        std::string bytes;
        std::size_t badOffset;
    };
    const Case cases[] = {
        {"ab\x81", 2},            // a lead byte cut off at the end
        {"\x82\xa0\x81\x20", 2},  // a lead byte followed by a byte that is no trail byte
        {"a\xa0\x82\xa0", 1},     // 0xA0 is not a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        docxml::Cp932Scan scan = docxml::ScanCp932(c.bytes);
        EXPECT_FALSE(scan.ok);
        EXPECT_EQ(scan.badOffset, c.badOffset);
    }
}

}  // namespace
}  // namespace velmarik

namespace velmarik {
namespace {

// A long text decoded in pieces on the threads gives the text, the line starts and the first
// failure of the decoding in one piece: Japanese and half-width characters across the piece
// boundaries, CR LF and lone CR line ends, and failures in a later piece, at a lead byte cut off
// by a line feed where a piece ends, and where the table needs the converter.
TEST(Cp932Decoder, PiecesOnThreadsGiveTheTextOfOnePiece) {
    std::string bytes;
    for (int line = 0; bytes.size() < 3 * 1024 * 1024; ++line) {
        bytes += "<Name>\x93\x8C\x8B\x9E " + std::to_string(line) + " \xB1\xB2 abc</Name>";
        bytes += line % 7 == 0 ? "\r" : (line % 3 == 0 ? "\r\n" : "\n");
    }
    auto whole = [](std::string_view b, docxml::LineIndex& lines) {
        const docxml::Cp932Scan scan = docxml::ScanCp932(b);
        std::string text(scan.ok ? scan.utf8Size : 0, '\0');
        lines.Start();
        if (scan.ok) docxml::DecodeCp932(b, scan, text.data(), &lines);
        return std::make_pair(scan, text);
    };
    auto pieces = [](std::string_view b, docxml::LineIndex& lines) {
        const docxml::Cp932Pieces p = docxml::ScanCp932InPieces(b);
        std::string text(p.scan.ok ? p.scan.utf8Size : 0, '\0');
        lines.Start();
        if (p.scan.ok) docxml::DecodeCp932InPieces(b, p, text.data(), &lines);
        EXPECT_GT(p.starts.size(), 4u);
        return std::make_pair(p.scan, text);
    };
    auto expectSame = [&](const std::string& b, const char* what) -> docxml::Cp932Scan {
        docxml::LineIndex one, many;
        const auto [scanOne, textOne] = whole(b, one);
        const auto [scanMany, textMany] = pieces(b, many);
        EXPECT_EQ(scanMany.ok, scanOne.ok) << what;
        EXPECT_EQ(scanMany.needsConverter, scanOne.needsConverter) << what;
        EXPECT_EQ(scanMany.badOffset, scanOne.badOffset) << what;
        EXPECT_EQ(scanMany.ascii, scanOne.ascii) << what;
        EXPECT_EQ(scanMany.utf8Size, scanOne.utf8Size) << what;
        EXPECT_TRUE(textMany == textOne) << what;
        int otherLines = 0;
        for (std::size_t at = 0; at < textOne.size(); at += 4093)
            if (many.LineAt(static_cast<std::ptrdiff_t>(at)) != one.LineAt(static_cast<std::ptrdiff_t>(at))) ++otherLines;
        EXPECT_EQ(otherLines, 0) << what;
        return scanOne;
    };
    EXPECT_TRUE(expectSame(bytes, "valid").ok);

    std::string late = bytes;
    late[late.size() - 100] = '\x85';  // no character in CP932
    late[late.size() - 99] = '\x40';
    EXPECT_FALSE(expectSame(late, "invalid near the end").ok);

    // A lead byte right before the line feed where a piece ends.
    std::string cut = bytes;
    const std::size_t lf = cut.find('\n', 256 * 1024);
    cut[lf - 1] = '\x93';
    EXPECT_FALSE(expectSame(cut, "lead byte before a piece's line feed").ok);

    const std::string ascii(2 * 1024 * 1024, 'a');
    std::string asciiLines = ascii;
    for (std::size_t i = 500; i < asciiLines.size(); i += 1000) asciiLines[i] = '\n';
    EXPECT_TRUE(expectSame(asciiLines, "ASCII").ascii);
}

}  // namespace
}  // namespace velmarik
