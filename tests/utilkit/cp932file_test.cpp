/*
 * Tests the conversion between UTF-8 and CP932 on strings, then the reading and writing of whole
 * files built on it. The string tests cover the three ways of treating a character CP932 cannot
 * hold: fail, write a character reference, or substitute and report. The file tests work in a
 * scratch folder and use raw byte helpers to prepare and inspect files, so the code under test is
 * not checked by itself alone. Failures come back as results with an error text, which is examined
 * for the line, character or path it must name.
 */
#include "utilkit/cp932file.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace velmarik;
namespace fs = std::filesystem;

namespace {

// A scratch folder per test, removed afterwards.
class Cp932File : public ::testing::Test {
protected:
    // The test's name in the folder name keeps tests apart, and clearing first removes anything an
    // interrupted run left behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velmarik_cp932_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode keeps line breaks as given. The temporary stream closes at the end of the
    // statement, so the bytes are written out before the caller goes on.
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

// Whether iconv's plain SHIFT_JIS can encode the text at all.
bool ShiftJisAccepts(const std::string& utf8) {
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Enough for the single characters tested; iconv reports failure if the output does not fit.
    char out[64];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = sizeof out;
    char* o = out;
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return ok;
}

TEST(Cp932, HoldsTheCharactersPlainShiftJisRejects) {
    for (const std::string ch : {"～", "①", "髙", "№"}) {
        EXPECT_FALSE(ShiftJisAccepts(ch)) << ch;
        const auto bytes = cp932::FromUtf8(ch);
        ASSERT_TRUE(bytes.ok()) << ch << ": " << bytes.error;
        EXPECT_EQ(cp932::ToUtf8(bytes.text).text, ch);
    }
    EXPECT_EQ(cp932::FromUtf8("～①").text, "\x81\x60\x87\x40");
}

TEST(Cp932, RoundTripsJapaneseText) {
    // Mixes two-byte kanji, one-byte halfwidth katakana and ASCII. Backslash and tilde are
    // included because some Shift_JIS variants give these two bytes other characters.
    const std::string text = "東京駅,ｶﾅ,列車番号\\123M~";
    const auto bytes = cp932::FromUtf8(text);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.text.substr(0, 2), "\x93\x8C");  // 東
    EXPECT_EQ(cp932::ToUtf8(bytes.text).text, text);
}

TEST(Cp932, InvalidBytesNameTheLine) {
    const struct {
        std::string bytes;
        const char* line;
    } cases[] = {
        {"\x81", "1行目"},                  // a lead byte cut off at the end
        {"ab\r\ncd\n\x81\x0a", "3行目"},    // a line break is never a trail byte
        {"\r\r\x81\x20", "3行目"},
        {"a\r\n\r\n\xff", "3行目"},
        {"\x93\x8C\n\x80", "2行目"},
    };
    for (const auto& c : cases) {
        const auto r = cp932::ToUtf8(c.bytes, "data.csv");
        EXPECT_FALSE(r.ok());
        // A failure yields no partial text, even where valid lines came first.
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.error.find("data.csv: "), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.line), std::string::npos) << r.error;
    }
}

TEST(Cp932, UnencodableCharactersAreRefusedReferencedOrReported) {
    // The euro sign, an emoji, the wave dash (CP932 has only the fullwidth tilde) and the yen
    // sign (which CP932 would turn into a backslash) cannot be held.
    const std::string text = "a€¥b😀〜～";
    const auto strict = cp932::FromUtf8("駅\n" + text);
    EXPECT_FALSE(strict.ok());
    EXPECT_NE(strict.error.find("2行目"), std::string::npos) << strict.error;
    EXPECT_NE(strict.error.find("€"), std::string::npos) << strict.error;

    const auto markup = cp932::FromUtf8WithCharacterReferences(text);
    ASSERT_TRUE(markup.ok());
    // The emoji lies above U+FFFF and still becomes one reference with its full code point,
    // 128512, not a pair of surrogates.
    EXPECT_EQ(markup.text, "a&#8364;&#165;b&#128512;&#12316;\x81\x60");

    const auto report = cp932::FromUtf8Reporting("€x€¥～");
    ASSERT_TRUE(report.ok());
    // Each occurrence becomes a question mark, but a character is listed once, in order of first
    // appearance: two euro signs and a yen sign give three marks and two entries.
    EXPECT_EQ(report.bytes, "?x??\x81\x60");
    EXPECT_EQ(report.unencodable, (std::vector<std::string>{"€", "¥"}));
}

TEST(Cp932, InvalidUtf8IsAnError) {
    // In turn: an overlong slash, an encoded surrogate, a sequence cut short, a value above
    // U+10FFFF and a lone continuation byte. Unlike a character that cannot be encoded, malformed
    // input fails in the lenient forms as well.
    for (const std::string& bad : {std::string("\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("a\xE3\x81"),
                                  std::string("\xF4\x90\x80\x80"), std::string("\x80")}) {
        EXPECT_FALSE(cp932::FromUtf8(bad).ok());
        EXPECT_FALSE(cp932::FromUtf8WithCharacterReferences(bad).ok());
        EXPECT_FALSE(cp932::FromUtf8Reporting(bad).ok());
    }
}

// A break ends a line and does not open another, so "a\n" is one line and the empty text none. LF
// followed by CR is two breaks, which is why "a\n\rb" has an empty line in the middle.
TEST(Cp932, SplitLinesLikeReadAllLines) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {",,\r\n", {",,"}},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932::SplitLines(c.text), c.lines) << c.text;
}

TEST_F(Cp932File, ReadsLinesOfACp932File) {
    WriteRaw("in.csv", "\x93\x8C\x8B\x9E,\x81\x60\r\n\x87\x40\r\n");  // 東京,～ / ①
    const auto r = cp932::ReadAllLines(Path("in.csv"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.lines, (std::vector<std::string>{"東京,～", "①"}));
}

TEST_F(Cp932File, ReadsFilesMarkedAsUnicode) {
    // The leading byte order mark selects UTF-8; the euro sign proves it, since CP932 could not
    // have supplied it.
    WriteRaw("utf8.csv", "\xEF\xBB\xBF東京\r\n€");
    EXPECT_EQ(cp932::ReadAllLines(Path("utf8.csv")).lines, (std::vector<std::string>{"東京", "€"}));
    // The length is given because the literal contains zero bytes, which would end it early as a C
    // string.
    WriteRaw("utf16.csv", std::string("\xFF\xFE\x71\x67\x0A\x00\x41\x00", 8));  // 東 LF A
    EXPECT_EQ(cp932::ReadAllLines(Path("utf16.csv")).lines, (std::vector<std::string>{"東", "A"}));
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape before it.
    WriteRaw("badutf8.csv", "\xEF\xBB\xBF" "a\n\xC0\xAF");
    const auto bad = cp932::ReadAllLines(Path("badutf8.csv"));
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("2行目"), std::string::npos) << bad.error;
}

TEST_F(Cp932File, BadBytesAndMissingFilesGiveErrorsNamingTheFile) {
    WriteRaw("bad.csv", "ok\r\nok\r\n\x81\x20\r\n");
    const auto bad = cp932::ReadAllLines(Path("bad.csv"));
    EXPECT_FALSE(bad.ok());
    // The two valid lines before the bad one are not returned either.
    EXPECT_TRUE(bad.lines.empty());
    EXPECT_NE(bad.error.find(Path("bad.csv")), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("3行目"), std::string::npos) << bad.error;

    const auto missing = cp932::ReadAllLines(Path("none.csv"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find(Path("none.csv")), std::string::npos);
}

TEST_F(Cp932File, FileExistsOnlyForFiles) {
    WriteRaw("a.txt", "x");
    EXPECT_TRUE(cp932::FileExists(Path("a.txt")));
    EXPECT_FALSE(cp932::FileExists(Path("b.txt")));
    // A folder exists as a path but does not count as a file, and neither does the empty path.
    EXPECT_FALSE(cp932::FileExists(dir_.string()));
    EXPECT_FALSE(cp932::FileExists(""));
}

TEST_F(Cp932File, WriteReplacesTheWholeFile) {
    // Longer than the new text, so that an overwrite without truncation would leave a tail behind.
    WriteRaw("out.csv", "old content that is longer than the new one");
    ASSERT_TRUE(cp932::WriteAllText(Path("out.csv"), "東京,～\r\n①").ok());
    EXPECT_EQ(ReadRaw("out.csv"), "\x93\x8C\x8B\x9E,\x81\x60\r\n\x87\x40");
    EXPECT_EQ(cp932::ReadAllLines(Path("out.csv")).lines, (std::vector<std::string>{"東京,～", "①"}));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Cp932File, FailedWritesKeepTheOldFile) {
    WriteRaw("keep.csv", "old");
    const auto unencodable = cp932::WriteAllText(Path("keep.csv"), "price €5");
    EXPECT_FALSE(unencodable.ok());
    EXPECT_NE(unencodable.error.find("€"), std::string::npos) << unencodable.error;
    // The encoding error must leave the file untouched, neither emptied nor half written.
    EXPECT_EQ(ReadRaw("keep.csv"), "old");

    const auto noFolder = cp932::WriteAllBytes(Path("missing/out.csv"), "x");
    EXPECT_FALSE(noFolder.ok());
    EXPECT_NE(noFolder.error.find("missing/out.csv"), std::string::npos) << noFolder.error;
    // Only keep.csv remains: the failed write created neither the absent folder nor a stray file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
