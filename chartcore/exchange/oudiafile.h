// The node-and-property text of OuDia (.oud, Shift-JIS) and OuDiaSecond (.oud2, UTF-8) files:
// "Name." opens a child node, "." closes it, "key=value" is a property. Values escape a backslash
// as "\\" and a line break as "\n"; in Shift-JIS files the escaping is done on bytes, so a
// character whose second byte is 0x5C carries that byte doubled.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmarik::oudia {

struct Node {
    std::string name;
    int line = 0;  // the line that opened the node (0 for the root)
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<Node> children;
    // Properties written after the children (a writer's order; the reader puts every property
    // into `properties`).
    std::vector<std::pair<std::string, std::string>> trailing;

    // The first value under the key, or nullptr.
    const std::string* Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    // Every value under the key, in order.
    std::vector<std::string> GetAll(std::string_view key) const;
    // The children of that name, in order.
    std::vector<const Node*> Children(std::string_view childName) const;
    const Node* Child(std::string_view childName) const;

    Node& AddChild(std::string childName);
    void Add(std::string key, std::string value) { properties.emplace_back(std::move(key), std::move(value)); }
    void AddTrailing(std::string key, std::string value) { trailing.emplace_back(std::move(key), std::move(value)); }
};

struct ParseResult {
    Node root;
    bool cp932 = false;  // the text was Shift-JIS (else UTF-8)
    std::string error;   // names the file and the line
    bool ok() const { return error.empty(); }
};

// Files larger than this are refused unread.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;
// Deeper nesting than this is refused (the formats use five levels).
inline constexpr int kMaxDepth = 32;

// Reads the text. The charset is found from the bytes: a UTF-8 byte order mark or text that is
// valid UTF-8 means UTF-8, anything else Shift-JIS (CP932). `name` goes in front of errors.
ParseResult Parse(std::string_view bytes, const std::string& name);
ParseResult ParseFile(const std::string& path);

// The text of a node tree in UTF-8 with CR LF line ends and a byte order mark, as OuDiaSecond
// writes it (the root's properties and children, no line for the root itself).
std::string WriteUtf8(const Node& root);

// Value escaping, both ways (on bytes).
std::string Escape(std::string_view value);
std::string Unescape(std::string_view value);

}  // namespace velmarik::oudia
