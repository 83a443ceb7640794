#include "utilkit/cp932file.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "utilkit/cp932encoder.h"
#include "utilkit/wholefile.h"

namespace velmarik::cp932 {
namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

Converter& Decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& Encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

constexpr const char* kNoConverter = "CP932 の変換機能を利用できません";

// Result of running iconv over a whole input: the output, and where it stopped when it failed.
struct RunResult {
    std::string out;
    bool failed = false;
    std::size_t stoppedAt = 0;  // input offset of the sequence that could not be converted
};

RunResult Run(iconv_t cd, std::string_view input) {
    RunResult r;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    r.out.resize(input.size() * 3 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t produced = 0;
    while (inLeft > 0) {
        char* out = r.out.data() + produced;
        std::size_t outLeft = r.out.size() - produced;
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        produced = r.out.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            r.out.resize(r.out.size() * 2 + 16);
            continue;
        }
        r.failed = true;  // EILSEQ, or EINVAL for a sequence cut off at the end
        r.stoppedAt = static_cast<std::size_t>(in - input.data());
        break;
    }
    if (!r.failed) {
        char* out = r.out.data() + produced;
        std::size_t outLeft = r.out.size() - produced;
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        produced = r.out.size() - outLeft;
    }
    r.out.resize(produced);
    return r;
}


// Offset of the first ill-formed UTF-8 sequence, or nullopt. ASCII goes by the word and the
// three-byte sequences of Japanese text are checked in place.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    char32_t cp;
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, u + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = u[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xF0) == 0xE0 && i + 3 <= n && (u[i + 1] & 0xC0) == 0x80 && (u[i + 2] & 0xC0) == 0x80) {
            const char32_t v = (c & 0x0Fu) << 12 | (u[i + 1] & 0x3Fu) << 6 | (u[i + 2] & 0x3Fu);
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                i += 3;
                continue;
            }
        }
        const std::size_t len = Utf8Sequence(text, i, cp);
        if (len == 0) return i;
        i += len;
    }
    return std::nullopt;
}

// The table's walk finds ill-formed sequences itself, so a separate pass is needed only without it.
std::optional<std::size_t> FirstInvalidUtf8WithoutTable(std::string_view text) {
    if (EncodeTable::Get()) return std::nullopt;
    return FirstInvalidUtf8(text);
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string HexCodePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string InvalidUtf8Message(std::string_view text, std::size_t at) {
    return cp932::InvalidUtf8Message(LineOfOffset(text, at));
}

// Encodes one character exactly: its CP932 bytes when they read back as the same character.
// Characters that CP932 maps only one way (such as the yen sign onto the backslash byte) do not
// count as encodable, since reading them back would give a different character.
std::optional<std::string> EncodeExactly(std::string_view ch) {
    RunResult e = Run(Encoder().get(), ch);
    if (e.failed) return std::nullopt;
    RunResult d = Run(Decoder().get(), e.out);
    if (d.failed || d.out != ch) return std::nullopt;
    return e.out;
}

// Walks the UTF-8 text one character at a time, appending the CP932 bytes of encodable ones and
// calling onOther(character, code point, offset, out) for the others; onOther returns false to
// stop. Characters are looked up in the table when there is one; otherwise each is converted on
// its own, which is used only when the whole-text conversion did not round-trip. Without the
// table the text must be valid UTF-8; with it, the offset of the first ill-formed sequence is
// returned (and the walk stops there).
template <typename Other>
std::optional<std::size_t> EncodeSlowly(std::string_view utf8, std::string& out, Other onOther) {
    const EncodeTable* table = EncodeTable::Get();
    out.reserve(out.size() + utf8.size());
    char32_t cp;
    for (std::size_t i = 0; i < utf8.size();) {
        if (table) {
            i = table->AppendUntilStop(utf8, i, EncodeTable::kNoStops, out);
            if (i == utf8.size()) break;
        } else if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        const std::size_t n = Utf8Sequence(utf8, i, cp);
        if (n == 0) return i;
        const std::string_view ch = utf8.substr(i, n);
        if (table) {
            if (!onOther(ch, cp, i, out)) break;
        } else if (auto bytes = EncodeExactly(ch)) {
            out += *bytes;
        } else if (!onOther(ch, cp, i, out)) {
            break;
        }
        i += n;
    }
    return std::nullopt;
}

// Fast path: the whole text converted at once and checked by reading it back.
std::optional<std::string> EncodeWhole(std::string_view utf8) {
    RunResult e = Run(Encoder().get(), utf8);
    if (e.failed) return std::nullopt;
    RunResult d = Run(Decoder().get(), e.out);
    if (d.failed || d.out != utf8) return std::nullopt;
    return std::move(e.out);
}

// The whole-text conversion is worth trying only without the table, which is faster still.
std::optional<std::string> EncodeWholeWithoutTable(std::string_view utf8) {
    if (EncodeTable::Get()) return std::nullopt;
    return EncodeWhole(utf8);
}

TextResult DecodeWith(const char* from, std::string_view bytes, const std::string& name) {
    TextResult r;
    Converter c("UTF-8", from);
    if (!c.valid()) {
        r.error = kNoConverter;
        return r;
    }
    RunResult run = Run(c.get(), bytes);
    if (run.failed) {
        r.error = (name.empty() ? "" : name + ": ") + std::string(from) + " として読めないバイト列があります (バイト位置 " +
                  std::to_string(run.stoppedAt) + ")";
        return r;
    }
    r.text = std::move(run.out);
    return r;
}

}  // namespace

std::string InvalidUtf8Message(std::size_t line) {
    return std::to_string(line) + "行目に UTF-8 として正しくないバイト列があります";
}

// Line (from 1) of a byte offset, counting CR, LF and CR LF as one break each.
std::size_t LineOfOffset(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\r') {
            ++line;
            if (i + 1 < offset && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            ++line;
        }
    }
    return line;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TextResult ToUtf8(std::string_view cp932, const std::string& name) {
    TextResult r;
    if (IsAscii(cp932)) {
        r.text = std::string(cp932);
        return r;
    }
    if (!Decoder().valid()) {
        r.error = kNoConverter;
        return r;
    }
    RunResult run = Run(Decoder().get(), cp932);
    if (run.failed) {
        r.error = (name.empty() ? std::string() : name + ": ") + std::to_string(LineOfOffset(cp932, run.stoppedAt)) +
                  "行目に Shift-JIS (CP932) として読めないバイト列があります (バイト位置 " +
                  std::to_string(run.stoppedAt) + ")";
        return r;
    }
    r.text = std::move(run.out);
    return r;
}

TextResult FromUtf8(std::string_view utf8) {
    TextResult r;
    if (IsAscii(utf8)) {
        r.text = std::string(utf8);
        return r;
    }
    if (auto bad = FirstInvalidUtf8(utf8)) {
        r.error = InvalidUtf8Message(utf8, *bad);
        return r;
    }
    if (!Encoder().valid() || !Decoder().valid()) {
        r.error = kNoConverter;
        return r;
    }
    if (auto whole = EncodeWholeWithoutTable(utf8)) {
        r.text = std::move(*whole);
        return r;
    }
    EncodeSlowly(utf8, r.text, [&](std::string_view ch, char32_t cp, std::size_t at, std::string&) {
        r.error = std::to_string(LineOfOffset(utf8, at)) + "行目の文字「" + std::string(ch) + "」(" + HexCodePoint(cp) +
                  ") は Shift-JIS (CP932) で表せません";
        return false;
    });
    if (!r.error.empty()) r.text.clear();
    return r;
}

TextResult FromUtf8WithCharacterReferences(std::string_view utf8) {
    TextResult r;
    if (IsAscii(utf8)) {
        r.text = std::string(utf8);
        return r;
    }
    if (auto bad = FirstInvalidUtf8WithoutTable(utf8)) {
        r.error = InvalidUtf8Message(utf8, *bad);
        return r;
    }
    if (!Encoder().valid() || !Decoder().valid()) {
        r.error = kNoConverter;
        return r;
    }
    if (auto whole = EncodeWholeWithoutTable(utf8)) {
        r.text = std::move(*whole);
        return r;
    }
    if (auto bad = EncodeSlowly(utf8, r.text, [](std::string_view, char32_t cp, std::size_t, std::string& out) {
            out += "&#" + std::to_string(static_cast<unsigned>(cp)) + ";";
            return true;
        })) {
        r.text.clear();
        r.error = InvalidUtf8Message(utf8, *bad);
    }
    return r;
}

EncodeReport FromUtf8Reporting(std::string_view utf8) {
    EncodeReport r;
    if (IsAscii(utf8)) {
        r.bytes = std::string(utf8);
        return r;
    }
    if (auto bad = FirstInvalidUtf8WithoutTable(utf8)) {
        r.error = InvalidUtf8Message(utf8, *bad);
        return r;
    }
    if (!Encoder().valid() || !Decoder().valid()) {
        r.error = kNoConverter;
        return r;
    }
    if (auto whole = EncodeWholeWithoutTable(utf8)) {
        r.bytes = std::move(*whole);
        return r;
    }
    if (auto bad = EncodeSlowly(utf8, r.bytes, [&](std::string_view ch, char32_t, std::size_t, std::string& out) {
            out.push_back('?');
            bool known = false;
            for (const auto& u : r.unencodable)
                if (u == ch) known = true;
            if (!known) r.unencodable.emplace_back(ch);
            return true;
        })) {
        r = EncodeReport{};
        r.error = InvalidUtf8Message(utf8, *bad);
    }
    return r;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool LooksLikeUtf8(std::string_view bytes) { return !IsAscii(bytes) && !FirstInvalidUtf8(bytes); }

TextResult ReadAllText(const std::string& path) {
    TextResult r;
    std::string bytes, error;
    if (!wholefile::ReadWholeFile(path, bytes, error)) {
        r.error = path + ": " + error;
        return r;
    }
    const std::string_view b(bytes);
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
        const std::string_view body = b.substr(3);
        if (auto bad = FirstInvalidUtf8(body)) {
            r.error = path + ": " + InvalidUtf8Message(body, *bad);
            return r;
        }
        r.text = std::string(body);
        return r;
    }
    if (b.size() >= 2 && (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF")) {
        return DecodeWith(b[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE", b.substr(2), path);
    }
    return ToUtf8(b, path);
}

LinesResult ReadAllLines(const std::string& path) {
    LinesResult r;
    TextResult t = ReadAllText(path);
    if (!t.ok()) {
        r.error = std::move(t.error);
        return r;
    }
    r.lines = SplitLines(t.text);
    return r;
}

WriteResult WriteAllBytes(const std::string& path, std::string_view bytes) {
    WriteResult r;
    std::string error;
    if (!wholefile::WriteFileAtomically(path, bytes, error)) r.error = path + ": " + error;
    return r;
}

WriteResult WriteAllText(const std::string& path, std::string_view utf8) {
    WriteResult r;
    TextResult t = FromUtf8(utf8);
    if (!t.ok()) {
        r.error = path + ": " + t.error;
        return r;
    }
    return WriteAllBytes(path, t.text);
}

}  // namespace velmarik::cp932
