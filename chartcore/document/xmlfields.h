// The building blocks of the document readers and writers: elements written with their values in
// the document's text forms, and children read by position with every failure reported as a
// DocumentReadError naming the element path and the value.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "chartcore/document/documenterror.h"
#include "utilkit/datetime.h"
#include "utilkit/ports/canvas.h"

namespace velmarik::docxml {

// ---- Writing ----

// A child element holding the text; an empty text gives an element without content.
void AppendText(pugi::xml_node parent, const char* name, std::string_view text);

// ---- Reading ----

// The element path of a node, for messages: /Velmarik/Lines/LineInfo[2]/名称 (the position among
// siblings of the same name is given only where there are several).
std::string NodePath(pugi::xml_node node);

[[noreturn]] void Fail(pugi::xml_node node, std::string reason, std::string value = {});

// The first and the next child element; text, comments and other nodes between elements are
// skipped.
pugi::xml_node FirstElement(pugi::xml_node parent);
pugi::xml_node NextElement(pugi::xml_node node);

// The text content of a value element (its character data; empty when it has none).
std::string_view TextOf(pugi::xml_node node);

// Whether the bytes are well-formed UTF-8 of Unicode scalar values.
bool IsValidUtf8(std::string_view text);

// Values of one element; each throws when the text is missing or does not parse.
std::string ReadText(pugi::xml_node node);  // empty text allowed
int ReadInt(pugi::xml_node node);
bool ReadBool(pugi::xml_node node);
float ReadFloat(pugi::xml_node node);
DateTime ReadDateTime(pugi::xml_node node);
TimeSpan ReadDuration(pugi::xml_node node);
Color ReadColor(pugi::xml_node node);
// An enumeration value: an integer from 0 to maxValue. Values the enumeration does not define
// are refused, so that no later lookup by kind runs off its table.
int ReadEnumValue(pugi::xml_node node, int maxValue);

// Walks the children of one element in order. `expected` names the element the writer puts at
// that position; names are not compared, it only serves the message when the child is missing.
class ChildReader {
public:
    explicit ChildReader(pugi::xml_node parent) : parent_(parent), next_(FirstElement(parent)) {}

    bool AtEnd() const { return !next_; }
    pugi::xml_node Parent() const { return parent_; }
    // The next child element; throws when there is none.
    pugi::xml_node Next(const char* expected) {
        if (!next_) Missing(expected);
        pugi::xml_node n = next_;
        next_ = NextElement(next_);
        return n;
    }

    std::string Text(const char* expected) { return ReadText(Next(expected)); }
    int Int(const char* expected) { return ReadInt(Next(expected)); }
    bool Bool(const char* expected) { return ReadBool(Next(expected)); }
    float Float(const char* expected) { return ReadFloat(Next(expected)); }
    DateTime Time(const char* expected) { return ReadDateTime(Next(expected)); }
    TimeSpan Duration(const char* expected) { return ReadDuration(Next(expected)); }
    Color ColorValue(const char* expected) { return ReadColor(Next(expected)); }
    template <class Enum>
    Enum EnumValue(const char* expected, Enum maxValue) {
        return static_cast<Enum>(ReadEnumValue(Next(expected), static_cast<int>(maxValue)));
    }

private:
    [[noreturn]] void Missing(const char* expected) const;

    pugi::xml_node parent_;
    pugi::xml_node next_;
};

// The first child element of a section, which holds the section's content; throws when missing.
pugi::xml_node FirstChildOf(pugi::xml_node section, const char* expected);

}  // namespace velmarik::docxml
