/*
 * Reads and writes the node text by way of a tree of Node values. Parse strips a byte order mark,
 * picks one charset for the whole input, then walks the lines with a stack of open nodes and stops
 * at the first error. WriteUtf8 goes the other way by recursion. Lookups return pointers into the
 * tree, which hold only while the searched lists stay unchanged.
 */
#include "chartcore/exchange/oudiafile.h"

#include "chartcore/document/xmlfields.h"
#include "utilkit/cp932file.h"
#include "utilkit/wholefile.h"

namespace velmarik::oudia {

namespace {

// Linear search; with a repeated key the first value wins. The pointer refers to the list's own
// element.
template <class List>
const std::string* FindIn(const List& list, std::string_view key) {
    for (const auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}

std::string Where(const std::string& name, std::size_t line) {
    return (name.empty() ? std::string() : name + ": ") + "line " + std::to_string(line) + ": ";
}

// A node's own opening and closing lines are written by its parent's call, which is why the root
// has none.
void WriteNode(const Node& node, std::string& out) {
    auto line = [&out](std::string_view text) {
        out.append(text);
        out.append("\r\n");
    };
    for (const auto& [k, v] : node.properties) line(k + "=" + Escape(v));
    for (const Node& child : node.children) {
        line(child.name + ".");
        WriteNode(child, out);
        line(".");
    }
    for (const auto& [k, v] : node.trailing) line(k + "=" + Escape(v));
}

}  // namespace

const std::string* Node::Find(std::string_view key) const {
    // A key present in both lists is answered from properties.
    if (const std::string* v = FindIn(properties, key)) return v;
    return FindIn(trailing, key);
}

std::string Node::Get(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find(key);
    return v ? *v : std::string(fallback);
}

std::vector<std::string> Node::GetAll(std::string_view key) const {
    std::vector<std::string> values;
    for (const auto* list : {&properties, &trailing})
        for (const auto& [k, v] : *list)
            if (k == key) values.push_back(v);
    return values;
}

std::vector<const Node*> Node::Children(std::string_view childName) const {
    std::vector<const Node*> found;
    for (const Node& c : children)
        if (c.name == childName) found.push_back(&c);
    return found;
}

const Node* Node::Child(std::string_view childName) const {
    for (const Node& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// The reference is good until the next AddChild on the same node, which may reallocate the vector.
Node& Node::AddChild(std::string childName) {
    children.emplace_back();
    children.back().name = std::move(childName);
    return children.back();
}

std::string Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Other pairs, such as "\t", and a lone backslash at the end are kept as they are.
        // Skipping the second character keeps a doubled backslash before an "n" from being read as
        // a line break.
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == '\\' || value[i + 1] == 'n')) {
            out += value[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

ParseResult Parse(std::string_view bytes, const std::string& name) {
    ParseResult result;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Tested on the whole text, so lines cannot differ in charset. Pure ASCII counts as UTF-8.
    result.cp932 = !docxml::IsValidUtf8(bytes);

    // The text as it is read: a line of raw bytes becomes UTF-8 only after its escapes are undone,
    // since in Shift-JIS the escaping was done byte by byte.
    auto decode = [&](std::string_view raw, std::size_t lineNo, std::string& out) {
        if (!result.cp932) {
            out.assign(raw);
            return true;
        }
        cp932::TextResult t = cp932::ToUtf8(raw);
        if (!t.ok()) {
            result.error = Where(name, lineNo) + "not valid Shift-JIS (CP932) text";
            return false;
        }
        out = std::move(t.text);
        return true;
    };

    // The pointers stay valid because children are added to the innermost open node alone; a node
    // on the stack gets no sibling until it has been popped.
    std::vector<Node*> stack{&result.root};
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A carriage return is a line end's, wherever it stands (a "\r\r\n" end, a stray one in
        // a value): the writer never writes one, so a name read with one would not come back.
        // (0x0D is no Shift-JIS trail byte.)
        std::string cleaned;
        if (line.find('\r') != std::string_view::npos) {
            cleaned.reserve(line.size());
            for (const char c : line)
                if (c != '\r') cleaned += c;
            // The view now points into cleaned, which therefore has to live until the end of the
            // loop pass.
            line = cleaned;
        }
        if (line.empty()) continue;
        if (line == ".") {
            // The root is on the stack from the start and is never closed by a line.
            if (stack.size() == 1) {
                result.error = Where(name, lineNo) + "\".\" closes no node";
                return result;
            }
            stack.pop_back();
            continue;
        }
        const std::size_t eq = line.find('=');
        // A line with "=" is a property even when it ends in a dot, such as "Comment=end.".
        if (eq == std::string_view::npos && line.back() == '.') {
            // The stack counts the root as well, so 32 nested nodes are accepted and the 33rd is
            // refused.
            if (static_cast<int>(stack.size()) > kMaxDepth) {
                result.error = Where(name, lineNo) + "nodes nested deeper than " + std::to_string(kMaxDepth);
                return result;
            }
            std::string nodeName;
            if (!decode(line.substr(0, line.size() - 1), lineNo, nodeName)) return result;
            Node& child = stack.back()->AddChild(std::move(nodeName));
            child.line = static_cast<int>(lineNo);
            stack.push_back(&child);
            continue;
        }
        std::string key, value;
        // The first "=" splits the line, so a value may hold more of them, as the font values do.
        // A line without one becomes a key with an empty value.
        if (!decode(line.substr(0, eq == std::string_view::npos ? line.size() : eq), lineNo, key)) return result;
        if (eq != std::string_view::npos &&
            !decode(Unescape(line.substr(eq + 1)), lineNo, value))
            return result;
        stack.back()->Add(std::move(key), std::move(value));
    }
    // Names the innermost open node, with the line that opened it.
    if (stack.size() > 1) {
        result.error = Where(name, lineNo) + "the file ends inside the node \"" + stack.back()->name +
                       "\" opened on line " + std::to_string(stack.back()->line);
        return result;
    }
    return result;
}

ParseResult ParseFile(const std::string& path) {
    std::string bytes, error;
    // The path also serves as the name in front of parse errors.
    if (!wholefile::ReadWholeFile(path, bytes, error, kMaxFileBytes)) {
        ParseResult r;
        r.error = error;
        return r;
    }
    return Parse(bytes, path);
}

std::string WriteUtf8(const Node& root) {
    std::string out = "\xEF\xBB\xBF";
    WriteNode(root, out);
    return out;
}

}  // namespace velmarik::oudia
