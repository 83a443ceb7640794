// The system clipboard, for plain text.
#pragma once

#include <string>

namespace velmarik {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool ContainsText() const = 0;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace velmarik
