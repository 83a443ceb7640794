// Reading a document file with its train lists parsed in pieces: the same diagram as reading it
// in one piece, or the same failure, whatever the text holds where the lists are cut.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chartcore/document/cp932decoder.h"
#include "chartcore/document/diagramdocument.h"
#include "chartcore/document/documentwriter.h"
#include "support/tempfolder.h"
#include "utilkit/cp932file.h"
#include "utilkit/wholefile.h"
#include "utilkit/workthreads.h"

namespace velmarik {
namespace {

// The first test below requires that this document is read in pieces, so it must stay large and
// keep its shift-jis declaration, which that test also looks for and rewrites.
const std::string kMainExample = std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml";

// What one way of reading gave, in a form that two ways can be compared by. When a read throws,
// `saved` stays empty and `inPieces` stays false; when it succeeds, `error` keeps its default, so
// all the compared fields can be checked without asking first which case it was.
struct Outcome {
    bool read = false;
    bool inPieces = false;
    std::string saved;  // the file bytes of what was read
    DocumentError error;
};

// Diagrams are compared through the bytes they would be saved as, so a difference that the writer
// does not put in the file goes unnoticed. The check is an EXPECT because gtest's ASSERT macros
// return without a value and cannot stand in a function that returns a string.
std::string Saved(const DiagramContent& content) {
    std::string bytes, error;
    EXPECT_TRUE(diagramdocument::FileBytes(content.Parts(), bytes, error)) << error;
    return bytes;
}

// The reader itself chooses between pieces and a whole read, and its return value tells which it
// was. A failed read throws before that value is assigned, so nothing can be concluded from
// `inPieces` after an error.
Outcome ReadInPiecesWhereItCan(const std::string& path) {
    Outcome o;
    DiagramContent content;
    try {
        o.inPieces = diagramdocument::ReadFile(path, content);
        o.read = true;
        o.saved = Saved(content);
    } catch (const DocumentReadError& e) {
        o.error = e.Error();
    }
    return o;
}

// The reference the other reader is measured against: load the DOM, then read the diagram from it.
// The line index filled by the load is handed to the read, so that errors found in the DOM can
// name a line of the text.
Outcome ReadInOnePiece(const std::string& path) {
    Outcome o;
    DiagramContent content;
    try {
        pugi::xml_document doc;
        docxml::LineIndex lines;
        diagramdocument::LoadFile(path, doc, &lines);
        diagramdocument::Read(doc, content, lines);
        o.read = true;
        o.saved = Saved(content);
    } catch (DocumentReadError& e) {
        // The path is put in here so that the `file` fields can be compared; the exception is
        // caught by non-const reference for this.
        e.Error().file = path;
        o.error = e.Error();
    }
    return o;
}

// A failed ASSERT leaves only this function, so a caller's loop goes on with its next case.
// `inPieces` is deliberately outside the comparison, since a fallback to a whole read is a valid
// result.
void ExpectSameOutcome(const Outcome& pieces, const Outcome& whole) {
    ASSERT_EQ(pieces.read, whole.read) << pieces.error.Describe() << " / " << whole.error.Describe();
    // Compared as a bool, since EXPECT_EQ would print both whole documents on a failure.
    EXPECT_TRUE(pieces.saved == whole.saved) << "the diagrams differ";
    EXPECT_EQ(pieces.error.file, whole.error.file);
    EXPECT_EQ(pieces.error.path, whole.error.path);
    EXPECT_EQ(pieces.error.reason, whole.error.reason);
    EXPECT_EQ(pieces.error.value, whole.error.value);
    EXPECT_EQ(pieces.error.line, whole.error.line);
}

// The main example as UTF-8 text, to be changed and written back in CP932.
std::string MainExampleText() {
    std::string bytes, error;
    EXPECT_TRUE(wholefile::ReadWholeFile(kMainExample, bytes, error)) << error;
    docxml::Cp932Text text = docxml::Cp932ToUtf8(bytes);
    EXPECT_TRUE(text.ok()) << text.error;
    return text.text;
}

// A character without a CP932 form fails the test here, so text inserted by the cases must be
// encodable.
std::string InCp932(const std::string& utf8) {
    cp932::TextResult r = cp932::FromUtf8(utf8);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.text;
}

// The position of the n-th occurrence (from 0) of `what`; npos when there are fewer.
std::size_t Nth(const std::string& text, const std::string& what, int n) {
    // The loop tests for npos before searching again, because npos + 1 wraps to 0 and would
    // restart the count at the beginning of the text.
    std::size_t at = text.find(what);
    for (int k = 0; k < n && at != std::string::npos; ++k) at = text.find(what, at + 1);
    return at;
}

// When there is no such occurrence the text stays as it was and only this helper returns; the test
// is marked failed but its caller continues.
void InsertBefore(std::string& text, const std::string& where, int n, const std::string& what) {
    const std::size_t at = Nth(text, where, n);
    ASSERT_NE(at, std::string::npos) << where << " #" << n;
    text.insert(at, what);
}

class ReadFileInPieces : public TempFolderTest {
protected:
    // Writes the text (UTF-8) to a file of its own, in CP932 unless told otherwise; `bytes`
    // changes what is written.
    std::string Write(const std::string& text, bool cp932 = true,
                      const std::function<void(std::string&)>& bytes = nullptr) {
        const std::string path = (dir / ("diagram" + std::to_string(files_++) + ".xml")).string();
        std::string written = cp932 ? InCp932(text) : text;
        // Runs after the conversion, so it can put in byte sequences that no UTF-8 text would
        // convert to.
        if (bytes) bytes(written);
        std::string error;
        EXPECT_TRUE(wholefile::WriteFileAtomically(path, written, error)) << error;
        return path;
    }

private:
    // Numbers the files within one test, so that a second Write does not replace the first; gtest
    // makes a new fixture object for each test, which starts again at 0.
    int files_ = 0;
};

TEST_F(ReadFileInPieces, LargeDocumentsReadInPiecesAsInOnePiece) {
    {
        const Outcome pieces = ReadInPiecesWhereItCan(kMainExample);
        EXPECT_TRUE(pieces.inPieces);
        ExpectSameOutcome(pieces, ReadInOnePiece(kMainExample));
        // On one thread too.
        workthreads::ThreadLimit one(1);
        ExpectSameOutcome(ReadInPiecesWhereItCan(kMainExample), ReadInOnePiece(kMainExample));
    }
    // A small document, and one in UTF-8, are read in one piece.
    std::string utf8 = MainExampleText();
    const std::string from = "encoding=\"shift-jis\"";
    ASSERT_NE(utf8.find(from), std::string::npos);
    // The declaration has to change together with the bytes: the text is written unconverted
    // below, and would otherwise still announce shift-jis.
    utf8.replace(utf8.find(from), from.size(), "encoding=\"utf-8\"");
    for (const std::string& path : {std::string(VELMARIK_TEST_DATA) + "/rich_v25.xml", Write(utf8, false)}) {
        SCOPED_TRACE(path);
        const Outcome read = ReadInPiecesWhereItCan(path);
        EXPECT_FALSE(read.inPieces);
        ExpectSameOutcome(read, ReadInOnePiece(path));
    }
}

// What the text holds where the lists are cut or around them. Each document is read as reading it
// in one piece reads it: the same diagram or the same failure, with the same line.
TEST_F(ReadFileInPieces, WhatCannotBeReadInPiecesIsReadAsAWhole) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        bool read;  // whether the document still reads
    };
    // Several cases put a list's or record's tag where it is no element, as in a comment, a CDATA
    // section or an attribute value, so a plain search of the text for the tag would find a wrong
    // place to cut.
    const std::vector<Case> cases = {
        {"an end tag misspelt in a record of the up list",
         [](std::string& t) {
             const std::size_t at = Nth(t, "</列車番号>", 200);
             ASSERT_NE(at, std::string::npos);
             t.replace(at, 14, "</列車番>");
         },
         false},
        {"a time that does not read in a record",
         [](std::string& t) {
             const std::size_t at = Nth(t, "<発車時刻>", 3000);
             ASSERT_NE(at, std::string::npos);
             t.insert(at + std::string("<発車時刻>").size(), "x");
         },
         false},
        {"a record's start tag in a comment before every record",
         [](std::string& t) {
             // The step of 40 passes both the comment and the tag it precedes. In UTF-8 the
             // comment takes 23 bytes and the tag 14, so the original tag ends at `at` + 37. A
             // step of 1 would find the tag inside the new comment and insert without end.
             for (std::size_t at = t.find("<列車明細>"); at != std::string::npos; at = t.find("<列車明細>", at + 40))
                 t.insert(at, "<!-- <列車明細> -->");
         },
         true},
        {"a record's start tag in a CDATA section of a record",
         [](std::string& t) {
             // The inserted section does not contain the searched element, so the later counts
             // still refer to the original occurrences.
             for (int n : {100, 150, 200}) InsertBefore(t, "<列車名 />", n, "<![CDATA[ <列車明細> ]]>");
         },
         true},
        {"a record's start tag in an attribute value of every record",
         [](std::string& t) {
             const std::string from = "<列車名 />";
             // A step of 1 is enough here, as the replacement no longer contains `from`.
             for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + 1))
                 t.replace(at, from.size(), "<列車名 a=\"<列車明細>\" />");
         },
         true},
        {"a document type between two records", [](std::string& t) { InsertBefore(t, "<列車明細>", 60, "<!DOCTYPE x>"); },
         false},
        {"a processing instruction between two records",
         [](std::string& t) { InsertBefore(t, "<列車明細>", 60, "<?velmarik note?>"); }, true},
        {"a NUL character between two records",
         [](std::string& t) { InsertBefore(t, "<列車明細>", 60, std::string(1, '\0')); }, false},
        {"the down list's start tag in a comment before the lists",
         [](std::string& t) { InsertBefore(t, "<DiagramSetting>", 0, "<!-- <TrainsDown> -->"); }, true},
        {"the up list's end tag in a comment after the lists",
         [](std::string& t) { InsertBefore(t, "</Velmarik>", 0, "<!-- </TrainsUp> -->"); }, true},
        {"an empty element named as the down list before the lists",
         [](std::string& t) { InsertBefore(t, "</DiagramSetting>", 0, "<TrainsDown></TrainsDown>"); }, true},
        {"another element first among the lists, which is read as the down list",
         [](std::string& t) { InsertBefore(t, "<TrainsDown>", 0, "<Other />"); }, true},
        {"text between two records", [](std::string& t) { InsertBefore(t, "<列車明細>", 90, "loose text"); }, true},
        {"an element that is not a record between two records",
         [](std::string& t) { InsertBefore(t, "<列車明細>", 90, "<Other />"); }, false},
        {"the up list empty",
         [](std::string& t) {
             const std::size_t from = t.find("<TrainsUp>") + std::string("<TrainsUp>").size();
             const std::size_t to = t.find("</TrainsUp>");
             // Both tags stay, leaving an element without children, unlike the next case, which
             // removes the tags as well.
             t.erase(from, to - from);
         },
         true},
        {"no up list", [](std::string& t) {
             const std::size_t from = t.find("<TrainsUp>");
             const std::size_t to = t.find("</TrainsUp>") + std::string("</TrainsUp>").size();
             t.erase(from, to - from);
         },
         false},
    };
    const std::string original = MainExampleText();
    {
        SCOPED_TRACE("bytes that are not CP932 in a record");
        // Kept out of the table because the changes there act on UTF-8 text before it is
        // converted. The tag searched for is ASCII and has the same bytes in CP932.
        const std::string path = Write(original, true, [](std::string& bytes) {
            const std::size_t at = Nth(bytes, "<TrainsUp>", 0);
            ASSERT_NE(at, std::string::npos);
            // 0x81 begins a two-byte character in CP932, and 0x20 is outside the range of second
            // bytes.
            bytes.insert(at + 2000, "\x81\x20");
        });
        const Outcome whole = ReadInOnePiece(path);
        EXPECT_FALSE(whole.read);
        ExpectSameOutcome(ReadInPiecesWhereItCan(path), whole);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = original;
        c.change(text);
        const std::string path = Write(text);
        const Outcome pieces = ReadInPiecesWhereItCan(path);
        const Outcome whole = ReadInOnePiece(path);
        // Ties the reference itself to the expected result; without it, a change that made both
        // readers wrong in the same way would pass.
        EXPECT_EQ(whole.read, c.read) << whole.error.Describe();
        ExpectSameOutcome(pieces, whole);
    }
}

}  // namespace
}  // namespace velmarik
