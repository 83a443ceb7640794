// Why reading or writing a diagram document failed: the file, the element path and the value
// concerned, kept for callers that report more than the one message box (the command-line tool).
#pragma once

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

    bool IsSet() const { return !reason.empty(); }
    void Clear() { *this = DocumentError{}; }
    // One line for logs and the command-line tool: file: path: reason: "value".
    std::string Describe() const;
};

// Thrown by the document readers only; ChartCoreInterface::OnOpenFile catches it.
class DocumentReadError : public std::runtime_error {
public:
    explicit DocumentReadError(DocumentError error);
    const DocumentError& Error() const { return error_; }
    DocumentError& Error() { return error_; }

private:
    DocumentError error_;
};

}  // namespace velmarik
