#include "chartcore/document/xmlfields.h"

#include "chartcore/document/diagramdocument.h"

#include <gtest/gtest.h>

#include <string>

namespace velmarik {
namespace {

// Texts of the document are taken only as well-formed UTF-8 of Unicode scalar values; character
// references can name anything, so the check sees every kind of sequence.
TEST(XmlFields, IsValidUtf8) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"中岡駅", true},                 // three-byte forms
        {"\xE0\xA0\x80", true},           // U+0800, the first three-byte form
        {"\xE0\x9F\xBF", false},          // overlong
        {"\xED\x9F\xBF", true},           // U+D7FF
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xEF\xBF\xBF", true},           // U+FFFF
        {"\xE1\x80", false},              // cut off
        {"\xE1\x80\x41", false},          // no continuation byte
        {"\xE1\xC0\x80", false},
        {"a\xE3\x81", false},
        {"\xC2\x80", true},
        {"\xC1\xBF", false},              // overlong two-byte form
        {"\xF0\x9F\x9A\x84", true},       // U+1F684
        {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
        {"\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(docxml::IsValidUtf8(c.text), c.valid) << ::testing::PrintToString(c.text);
    }
}

// A value element's text is the same whether the parser kept it in the element (the documents'
// options) or in a node of its own.
TEST(XmlFields, TextOfWithTextKeptInTheElementOrNot) {
    struct Case {
        const char* xml;
        const char* text;
    };
    const Case cases[] = {
        {"<a>x</a>", "x"},
        {"<a></a>", ""},
        {"<a/>", ""},
        {"<a> </a>", " "},                          // whitespace alone is a value
        {"<a>x<b/>y</a>", "x"},                     // the first text
        {"<a><b/>y</a>", "y"},                      // after an element
        {"<a><![CDATA[c]]>y</a>", "c"},
        {"<a>&lt;1&gt;</a>", "<1>"},
        {"<a>line\nnext</a>", "line\nnext"},
    };
    for (const unsigned int options : {diagramdocument::kParseOptions,
                                       diagramdocument::kParseOptions & ~pugi::parse_embed_pcdata}) {
        for (const Case& c : cases) {
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_string(c.xml, options)) << c.xml;
            EXPECT_EQ(docxml::TextOf(doc.document_element()), c.text) << c.xml << " options " << options;
        }
    }
}

}  // namespace
}  // namespace velmarik
