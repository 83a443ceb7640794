// Text files in Windows code page 932 (the Japanese "Shift-JIS" of the documents and CSV files),
// and conversions between it and the UTF-8 held everywhere inside. Nothing here throws: every
// operation returns its outcome, and failures carry a message naming the file and line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmarik::cp932 {

// Converted text, or an error message.
struct TextResult {
    std::string text;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The lines of a file, or an error message.
struct LinesResult {
    std::vector<std::string> lines;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The outcome of a write.
struct WriteResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

// An encoding that keeps going past the characters CP932 cannot hold and names them.
struct EncodeReport {
    std::string bytes;                     // CP932 text; each unencodable character becomes "?"
    std::vector<std::string> unencodable;  // those characters (UTF-8), each once, in order of appearance
    std::string error;                     // set only when the input is not valid UTF-8
    bool ok() const { return error.empty(); }
};

// True when the path names an existing regular file.
bool FileExists(const std::string& path);

// CP932 bytes to UTF-8. An invalid or truncated byte sequence fails with a message giving the
// line (counted from 1) and the byte offset; `name` (a file name) is put in front when given.
TextResult ToUtf8(std::string_view cp932, const std::string& name = {});
// UTF-8 to CP932. Fails when the input is not valid UTF-8 or holds a character CP932 cannot hold
// (the message names the first such character and its line).
TextResult FromUtf8(std::string_view utf8);
// UTF-8 to CP932 for markup: every character CP932 cannot hold becomes a decimal numeric
// character reference ("&#8364;"), so nothing is lost. Apply it to the finished markup (after
// escaping), where a character reference means the character itself. Fails only on invalid UTF-8.
TextResult FromUtf8WithCharacterReferences(std::string_view utf8);
// UTF-8 to CP932 that replaces what cannot be encoded by "?" and reports it, for exports that
// must tell the user.
EncodeReport FromUtf8Reporting(std::string_view utf8);

// True when the bytes hold at least one non-ASCII character and all of them are well-formed
// UTF-8: such a file is UTF-8 text, since Japanese CP932 text practically never reads as UTF-8.
bool LooksLikeUtf8(std::string_view bytes);

// Splits text into lines at CR, LF and CR LF. A final line break does not start another line, so
// "a\r\nb\r\n" and "a\r\nb" both give two lines, and empty text gives none.
std::vector<std::string> SplitLines(std::string_view text);

// Reads a whole file as CP932 and returns its lines in UTF-8 (SplitLines). A file that begins
// with a UTF-8 or UTF-16 byte order mark is read in that encoding instead, as the platform's
// reader does. Errors name the file, and for bad bytes the line.
TextResult ReadAllText(const std::string& path);
LinesResult ReadAllLines(const std::string& path);

// Writes bytes as the whole file, replacing it: the bytes go to a temporary file in the same
// folder, which is flushed and then renamed over the target, so a failed write leaves an existing
// file untouched.
WriteResult WriteAllBytes(const std::string& path, std::string_view bytes);
// Converts UTF-8 text to CP932 (FromUtf8) and writes it as the whole file. Text with characters
// CP932 cannot hold is not written and the error names the first of them.
WriteResult WriteAllText(const std::string& path, std::string_view utf8);

// The line (from 1) on which a byte offset of a text lies, counting CR, LF and CR LF as one break
// each, as the messages of this file name lines.
std::size_t LineOfOffset(std::string_view text, std::size_t offset);

}  // namespace velmarik::cp932
