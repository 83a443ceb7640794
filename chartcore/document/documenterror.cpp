#include "chartcore/document/documenterror.h"

namespace velmarik {

std::string DocumentError::Describe() const {
    std::string s;
    auto part = [&s](const std::string& p) {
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

DocumentReadError::DocumentReadError(DocumentError error)
    : std::runtime_error(error.Describe()), error_(std::move(error)) {}

}  // namespace velmarik
