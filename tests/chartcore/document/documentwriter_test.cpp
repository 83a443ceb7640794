#include "chartcore/document/documentwriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chartcore/document/diagramdocument.h"
#include "support/tempfolder.h"
#include "utilkit/wholefile.h"

namespace velmarik {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::string bytes, error;
    EXPECT_TRUE(wholefile::ReadWholeFile(path.string(), bytes, error)) << error;
    return bytes;
}

ConstDiagramParts PartsOf(const DiagramContent& content) { return content.Parts(); }

// The file bytes through the DOM, as saving made them before it wrote straight from the model.
std::string DomBytes(const DiagramContent& content, std::string& error) {
    std::string bytes;
    diagramdocument::FileBytes(*diagramdocument::Build(PartsOf(content)), bytes, error);
    return bytes;
}

TEST(DocumentWriter, EveryExampleAndFixtureGivesTheBytesOfItsDom) {
    std::vector<fs::path> documents;
    for (const char* folder : {VELMARIK_SOURCE_DIR "/examples", VELMARIK_TEST_DATA}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".xml") documents.push_back(entry.path());
        }
    }
    ASSERT_GE(documents.size(), 5u);
    for (const fs::path& path : documents) {
        SCOPED_TRACE(path.string());
        pugi::xml_document doc;
        diagramdocument::LoadFile(path.string(), doc);
        DiagramContent content;
        diagramdocument::Read(doc, content);
        std::string bytes, error, domError;
        ASSERT_TRUE(diagramdocument::FileBytes(PartsOf(content), bytes, error)) << error;
        EXPECT_EQ(bytes, DomBytes(content, domError));
        // The UTF-8 text of the DOM says the same.
        std::string encoded;
        ASSERT_TRUE(diagramdocument::EncodeForFile(diagramdocument::ToText(*diagramdocument::Build(PartsOf(content))),
                                                   encoded, error));
        EXPECT_EQ(bytes, encoded);
    }
}

// A diagram of one line and one down train named `name`.
DiagramContent OneTrainNamed(const std::string& name) {
    DiagramContent content;
    content.lines.push_back(std::make_unique<LineInfo>());
    auto train = std::make_unique<TrainItem>();
    train->SetName(name);
    content.trains.AddTrain(true, std::move(train));
    return content;
}

const std::string kNameTag = "\x97\xF1\x8E\xD4\x96\xBC";  // 列車名

TEST(DocumentWriter, TextsAreEscapedAndEncodedAsThroughTheDom) {
    struct Case {
        std::string text;
        std::string element;  // as it stands in the file
    };
    const Case cases[] = {
        {"A&B<C>D\"E'F", "<" + kNameTag + ">A&amp;B&lt;C&gt;D\"E'F</" + kNameTag + ">"},
        // Line feeds stay; a CR would be lost to a reader's line-end handling, so it is referenced,
        // as are the other control characters but the tab.
        {"1行目\n2行目", "<" + kNameTag + ">1\x8Ds\x96\xDA\n2\x8Ds\x96\xDA</" + kNameTag + ">"},
        {"a\r\nb\tc\x01", "<" + kNameTag + ">a&#13;\nb\tc&#1;</" + kNameTag + ">"},
        {"", "<" + kNameTag + " />"},
        // 髙 as the IBM extension, which the platform's converter chooses over the NEC one.
        {"～①ｶﾅ髙", "<" + kNameTag + ">\x81`\x87@\xB6\xC5\xFB\xFC</" + kNameTag + ">"},
        // Held by no CP932 byte sequence that reads back as the same character.
        {"€¥🚄〜", "<" + kNameTag + ">&#8364;&#165;&#128644;&#12316;</" + kNameTag + ">"},
        // A NUL ends the text, as the DOM keeps it.
        {std::string("前\0後", 7), "<" + kNameTag + ">\x91O</" + kNameTag + ">"},
        {std::string("\0後", 4), "<" + kNameTag + " />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DiagramContent content = OneTrainNamed(c.text);
        std::string bytes, error, domError;
        ASSERT_TRUE(diagramdocument::FileBytes(PartsOf(content), bytes, error)) << error;
        EXPECT_NE(bytes.find("      " + c.element + "\r\n"), std::string::npos);
        EXPECT_EQ(bytes, DomBytes(content, domError));
    }
}

TEST(DocumentWriter, ElementsWithoutContentAreClosedInTheirStartTag) {
    std::string bytes, error;
    ASSERT_TRUE(diagramdocument::FileBytes(PartsOf(DiagramContent{}), bytes, error)) << error;
    EXPECT_EQ(bytes.substr(0, bytes.find("<DiagramSetting>")),
              std::string(diagramdocument::kDeclarationLine) + "<Velmarik>\r\n  <Version>2.5</Version>\r\n  ");
    EXPECT_NE(bytes.find("\r\n  <Lines />\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n      <TrainsDown />\r\n      <TrainsUp />\r\n    </TrainItems>\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 13), "</Velmarik>\r\n");
}

using DocumentWriterSave = TempFolderTest;

// A diagram large enough that a save writes it in several pieces while the text is made.
DiagramContent LargeDiagram() {
    DiagramContent content = OneTrainNamed("特急");
    for (int i = 0; i < 8000; ++i) {
        auto train = std::make_unique<TrainItem>();
        train->SetID(std::to_string(i) + "M");
        content.trains.AddTrain(i % 2 == 0, std::move(train));
    }
    return content;
}

TEST_F(DocumentWriterSave, SavesTheBytesOfTheModel) {
    const DiagramContent content = LargeDiagram();
    const fs::path file = dir / "diagram.xml";
    DocumentError error;
    ASSERT_TRUE(diagramdocument::SaveFile(file.string(), PartsOf(content), error)) << error.Describe();
    std::string bytes, textError;
    ASSERT_TRUE(diagramdocument::FileBytes(PartsOf(content), bytes, textError));
    ASSERT_GT(bytes.size(), std::size_t{2} << 20);
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});
}

// A disk that fills up after the first pieces (here: the file size limit) fails the save, which
// keeps the old file and leaves no temporary one.
TEST_F(DocumentWriterSave, AWriteThatFailsHalfWayKeepsTheOldFile) {
    const DiagramContent content = LargeDiagram();
    const fs::path file = dir / "diagram.xml";
    std::string error;
    ASSERT_TRUE(wholefile::WriteFileAtomically(file.string(), "the old diagram", error));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = std::size_t{3} << 19;  // one and a half pieces
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    DocumentError saveError;
    const bool ok = diagramdocument::SaveFile(file.string(), PartsOf(content), saveError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(saveError.file, file.string());
    EXPECT_NE(saveError.reason.find("cannot write the file"), std::string::npos) << saveError.reason;
    EXPECT_EQ(ReadBytes(file), "the old diagram");
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});
}

// Text that is not UTF-8 fails the same way as through the DOM, naming the line of the text, and
// a save of it keeps the old file.
TEST_F(DocumentWriterSave, TextThatIsNotUtf8FailsAndKeepsTheOldFile) {
    const DiagramContent content = OneTrainNamed("一\r\n二\n\xE3\x81");
    std::string bytes = "x", error, domError;
    EXPECT_FALSE(diagramdocument::FileBytes(PartsOf(content), bytes, error));
    EXPECT_TRUE(bytes.empty());
    DomBytes(content, domError);
    EXPECT_EQ(error, domError);
    EXPECT_NE(error.find("3行目"), std::string::npos) << error;

    const fs::path file = dir / "diagram.xml";
    ASSERT_TRUE(wholefile::WriteFileAtomically(file.string(), "the old diagram", error));
    DocumentError saveError;
    EXPECT_FALSE(diagramdocument::SaveFile(file.string(), PartsOf(content), saveError));
    EXPECT_EQ(saveError.file, file.string());
    EXPECT_EQ(saveError.reason, domError);
    EXPECT_EQ(ReadBytes(file), "the old diagram");
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});
}

}  // namespace
}  // namespace velmarik
