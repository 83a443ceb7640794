#include "chartcore/document/xmlfields.h"

#include <cstring>

#include "utilkit/textformat.h"

namespace velmarik::docxml {

namespace {

// Values quoted in messages are cut to keep a hostile file from making the message huge.
constexpr std::size_t kMaxQuotedValue = 80;

std::string Quoted(std::string_view text) {
    if (text.size() <= kMaxQuotedValue) return std::string(text);
    std::size_t cut = kMaxQuotedValue;
    // Do not cut a UTF-8 sequence in two.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

// The value text of an element that must hold a value; an element without content fails.
std::string_view RequiredText(pugi::xml_node node) {
    std::string_view t = TextOf(node);
    if (t.empty()) Fail(node, "element has no value");
    return t;
}

}  // namespace

void AppendText(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node e = parent.append_child(name);
    if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

std::string NodePath(pugi::xml_node node) {
    std::string path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        std::string step = "/";
        step += n.name();
        int position = 0;
        int count = 0;
        for (pugi::xml_node s = n.parent().first_child(); s; s = s.next_sibling()) {
            if (s.type() != pugi::node_element || std::strcmp(s.name(), n.name()) != 0) continue;
            ++count;
            if (s == n) position = count;
        }
        if (count > 1) step += "[" + std::to_string(position) + "]";
        path.insert(0, step);
    }
    return path.empty() ? "/" : path;
}

void Fail(pugi::xml_node node, std::string reason, std::string value) {
    DocumentError e;
    e.path = NodePath(node);
    e.reason = std::move(reason);
    e.value = Quoted(value);
    throw DocumentReadError(std::move(e), node.offset_debug());
}

namespace {

// The node itself or the first element after it; the end (a null node, whose type is node_null)
// stops the walk too. Every node costs one call into pugixml for its type.
pugi::xml_node ElementFrom(pugi::xml_node n) {
    for (;;) {
        const pugi::xml_node_type type = n.type();
        if (type == pugi::node_element || type == pugi::node_null) return n;
        n = n.next_sibling();
    }
}

}  // namespace

pugi::xml_node FirstElement(pugi::xml_node parent) { return ElementFrom(parent.first_child()); }

pugi::xml_node NextElement(pugi::xml_node node) { return ElementFrom(node.next_sibling()); }

std::string_view TextOf(pugi::xml_node node) {
    // Character data that is an element's first child is kept in the element when parsed.
    if (const char* embedded = node.value(); *embedded) return embedded;
    for (pugi::xml_node n = node.first_child();; n = n.next_sibling()) {
        const pugi::xml_node_type type = n.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) return n.value();
        if (type == pugi::node_null) return {};
    }
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Most text is Japanese: three-byte forms whose lead byte allows every continuation byte
        // (E0 and ED limit the second byte, against overlong forms and surrogates).
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            p += 3;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

std::string ReadText(pugi::xml_node node) {
    std::string_view t = TextOf(node);
    // Character references may name code points no text can hold.
    if (!IsValidUtf8(t)) Fail(node, "text is not valid Unicode");
    return std::string(t);
}

int ReadInt(pugi::xml_node node) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseInt(t);
    if (!v) Fail(node, "not an integer", std::string(t));
    return *v;
}

bool ReadBool(pugi::xml_node node) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseBool(t);
    if (!v) Fail(node, "not True or False", std::string(t));
    return *v;
}

float ReadFloat(pugi::xml_node node) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseFloat(t);
    if (!v) Fail(node, "not a number", std::string(t));
    return *v;
}

DateTime ReadDateTime(pugi::xml_node node) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseDocumentDateTime(t);
    if (!v) Fail(node, "not a date and time", std::string(t));
    return *v;
}

TimeSpan ReadDuration(pugi::xml_node node) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseDuration(t);
    if (!v) Fail(node, "not a duration", std::string(t));
    return *v;
}

Color ReadColor(pugi::xml_node node) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseColor(t);
    if (!v) Fail(node, "not a colour", std::string(t));
    return *v;
}

int ReadEnumValue(pugi::xml_node node, int maxValue) {
    std::string_view t = RequiredText(node);
    auto v = textformat::ParseInt(t);
    if (!v) Fail(node, "not an integer", std::string(t));
    if (*v < 0 || *v > maxValue) Fail(node, "value out of range", std::string(t));
    return *v;
}

void ChildReader::Missing(const char* expected) const {
    DocumentError e;
    e.path = NodePath(parent_) + "/" + expected;
    e.reason = "element missing";
    throw DocumentReadError(std::move(e), parent_.offset_debug());
}

pugi::xml_node FirstChildOf(pugi::xml_node section, const char* expected) {
    pugi::xml_node n = FirstElement(section);
    if (!n) {
        DocumentError e;
        e.path = NodePath(section) + "/" + expected;
        e.reason = "element missing";
        throw DocumentReadError(std::move(e), section.offset_debug());
    }
    return n;
}

}  // namespace velmarik::docxml
