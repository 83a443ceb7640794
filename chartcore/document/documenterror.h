// Why reading or writing a diagram document failed: the file, the element path and the value
// concerned, kept for callers that report more than the one message box (the command-line tool).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace velmarik {

// The message OnOpenFile shows for every reading failure.
inline constexpr const char* kOpenFileFailedMessage =
    "ファイル読み込みに失敗しました\r\nファイル形式が異なっている可能性があります";

struct DocumentError {
    std::string file;    // the file name; empty for a document read from memory
    std::string path;    // element path such as /Velmarik/Lines/LineInfo/StationItems/駅明細[3]/距離
    std::string value;   // the text that did not parse, when a value is to blame
    std::string reason;  // what went wrong, in plain words
    // The line of the file (from 1) where the XML breaks off or where the element concerned
    // starts (for a missing element, its parent); 0 when not known.
    int line = 0;

    bool IsSet() const { return !reason.empty(); }
    void Clear() { *this = DocumentError{}; }
    // One line for logs and the command-line tool: file: path: reason: "value". The line is not
    // part of it; Location() gives file and line together.
    std::string Describe() const;
    // "file:line", or the file alone when the line is not known.
    std::string Location() const;
};

// Thrown by the document readers only; ChartCoreInterface::OnOpenFile catches it.
class DocumentReadError : public std::runtime_error {
public:
    explicit DocumentReadError(DocumentError error, std::ptrdiff_t textOffset = -1);
    const DocumentError& Error() const { return error_; }
    DocumentError& Error() { return error_; }
    // Where the element concerned starts in the parsed text, for the loader to turn into a line;
    // -1 when not known.
    std::ptrdiff_t TextOffset() const { return textOffset_; }

private:
    DocumentError error_;
    std::ptrdiff_t textOffset_;
};

}  // namespace velmarik
