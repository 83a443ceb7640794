/*
 * Puts a document failure into words and into the exception that carries it.
 */
#include "chartcore/document/documenterror.h"

namespace velmarik {

std::string DocumentError::Describe() const {
    std::string s;
    auto part = [&s](const std::string& p) {
        // An empty part brings no separator either: path "/a" and reason "bad" alone give "/a:
        // bad".
        if (p.empty()) return;
        if (!s.empty()) s += ": ";
        s += p;
    };
    part(file);
    part(path);
    part(reason);
    if (!value.empty()) {
        if (!s.empty()) s += ": ";
        s += '"' + value + '"';
    }
    return s;
}

std::string DocumentError::Location() const {
    if (line <= 0) return file;
    return file + ":" + std::to_string(line);
}

// The base is initialised before error_, so Describe() runs before the move; later changes through
// Error() don't reach what().
DocumentReadError::DocumentReadError(DocumentError error, std::ptrdiff_t textOffset)
    : std::runtime_error(error.Describe()), error_(std::move(error)), textOffset_(textOffset) {}

}  // namespace velmarik
