// What the document layout is written to: elements opened and closed around their children, and
// value elements in the document's text forms. The layout (GetXml of each record) is written once
// against this and goes either into a DOM (DomWriter) or straight into the file's bytes
// (documentwriter.h), so the two cannot drift apart.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "utilkit/datetime.h"
#include "utilkit/ports/canvas.h"

namespace velmarik::docxml {

class ElementWriter {
public:
    virtual ~ElementWriter() = default;

    // Starts a child element of the current one and makes it current; children follow until
    // Close. An element closed without children is written without content.
    virtual void Open(const char* name) = 0;
    virtual void Close() = 0;
    // A child element holding the text; an empty text gives an element without content.
    virtual void Text(const char* name, std::string_view text) = 0;

    void Int(const char* name, long long value);
    void Bool(const char* name, bool value);
    void Float(const char* name, float value);
    void Time(const char* name, DateTime value);
    void Duration(const char* name, TimeSpan value);
    void ColorValue(const char* name, Color value);
    template <class Enum>
    void EnumValue(const char* name, Enum value) {
        Int(name, static_cast<long long>(value));
    }

private:
    std::string valueText_;
};

// Appends the elements below a DOM node.
class DomWriter final : public ElementWriter {
public:
    explicit DomWriter(pugi::xml_node parent) : current_(parent) {}

    void Open(const char* name) override { current_ = current_.append_child(name); }
    void Close() override { current_ = current_.parent(); }
    void Text(const char* name, std::string_view text) override;

private:
    pugi::xml_node current_;
};

}  // namespace velmarik::docxml
