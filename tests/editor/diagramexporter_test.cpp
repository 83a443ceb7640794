// Export and printing: the PDF opens with the page size asked for and the station names as text,
// the SVG is well-formed with one polyline per drawn train line, the PNG has the size asked for,
// the timetable PDF repeats its labels on every page, and the print preview shows pages.
#include "apps/velmarik/diagramexporter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "apps/velmarik/commands/filecommands.h"
#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "editorcore/diagramexport.h"
#include "emptyeditor.h"
#include "support/fakes.h"

using namespace velmarik;

namespace {

// The output of a command (poppler's tools read the PDF as any viewer would).
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool HasPoppler() { return Shell("command -v pdftotext && command -v pdfinfo").find("pdfinfo") != std::string::npos; }

std::string Quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

// The text of a PDF (of one page, or all), as a reader copies it. The CJK font draws some
// ideographs and their Kangxi-radical twins with one glyph, and the PDF names the radical (谷 comes
// out as U+2F95): compatibility normalisation brings them back.
std::string PdfText(const QString& pdf, int page = 0) {
    const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return QString::fromStdString(Shell("pdftotext" + pages + " " + Quoted(pdf) + " -"))
        .normalized(QString::NormalizationForm_KC)
        .toStdString();
}

class DiagramExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        core.SetPlatform(ChartCorePlatform{&messages, nullptr, nullptr, nullptr});
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        drawing.Rebuild();
        options.region = diagramexport::WholeRegion(drawing);
        options.title = QString::fromStdString(diagramexport::Title("velmarik_main_line.xml", core));
    }
    QString Out(const char* name) { return dir.filePath(name); }
    // The first and the last station of the main line, which the drawing always names.
    std::vector<std::string> MainLineEnds() {
        const auto& names = core.GetLineInfo(0)->GetStationInfo().GetStationNames();
        return {names.front(), names.back()};
    }
    // A polyline by its number of points and its two ends, to the half pixel.
    using LineKey = std::tuple<std::size_t, long, long, long, long>;
    static LineKey KeyOf(const std::vector<PointF>& line) {
        auto half = [](float v) { return std::lround(v * 2.0f); };
        return {line.size(), half(line.front().x), half(line.front().y), half(line.back().x), half(line.back().y)};
    }
    // Every line of every train (the diagram's whole range shows them all).
    std::multiset<LineKey> TrainLines() {
        std::multiset<LineKey> keys;
        for (bool down : {true, false})
            for (const auto& t : core.GetTrainInfo().GetTrains(down))
                for (const auto& line : drawing.TrainPolylines(*t)) keys.insert(KeyOf(line));
        return keys;
    }

    QTemporaryDir dir;
    velmarik::testing::FakeMessageBox messages;
    ChartCoreInterface core;
    DiagramDrawing drawing{core};
    DiagramExportOptions options;
};

TEST_F(DiagramExporterTest, ThePdfHasThePaperAskedForAndTheStationNamesAsText) {
    if (!HasPoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    struct Case {
        QPageSize::PageSizeId paper;
        const char* size;  // as pdfinfo names it, landscape
    };
    for (const Case& c : {Case{QPageSize::A4, "842 x 595 pts (A4)"}, Case{QPageSize::A3, "1191 x 842 pts (A3)"}}) {
        options.paper = c.paper;
        QString error;
        const QString pdf = Out("diagram.pdf");
        ASSERT_TRUE(ExportDiagram(drawing, pdf, options, error)) << error.toStdString();
        const std::string info = Shell("pdfinfo " + Quoted(pdf));
        // A whole day on landscape paper: a few hours per page.
        const QSizeF paper = QPageSize(c.paper).size(QPageSize::Millimeter);
        const std::size_t pages =
            diagramexport::PageRegions(drawing, options.region,
                                       static_cast<float>((paper.height() - 20) / (paper.width() - 20))).size();
        EXPECT_GT(pages, 1u);
        EXPECT_NE(info.find("Pages:           " + std::to_string(pages)), std::string::npos) << info;
        EXPECT_NE(info.find(c.size), std::string::npos) << info;
        const std::string text = PdfText(pdf);
        for (const std::string& station : MainLineEnds()) EXPECT_NE(text.find(station), std::string::npos) << station;
        EXPECT_NE(text.find(core.GetTrainInfo().GetTrain(true, 0)->ID()), std::string::npos) << "train numbers";
        EXPECT_NE(text.find("本線"), std::string::npos) << "the line name in the title";
        EXPECT_NE(text.find("velmarik_main_line.xml"), std::string::npos) << "the file name in the title";
    }
}

TEST_F(DiagramExporterTest, TheSvgIsWellFormedWithOnePolylinePerDrawnTrainLine) {
    QString error;
    const QString svg = Out("diagram.svg");
    ASSERT_TRUE(ExportDiagram(drawing, svg, options, error)) << error.toStdString();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(svg.toStdString().c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    ASSERT_STREQ(doc.document_element().name(), "svg");
    // The time grid and the station lines are polylines too; each train line is there once.
    std::multiset<LineKey> expected = TrainLines();
    const std::size_t trainLines = expected.size();
    std::size_t polylines = 0;
    for (const pugi::xpath_node& n : doc.select_nodes("//polyline")) {
        ++polylines;
        std::vector<PointF> points;
        std::istringstream text(n.node().attribute("points").value());
        float x, y;
        char comma;
        while (text >> x >> comma >> y) points.push_back(PointF{x, y});
        ASSERT_GE(points.size(), 2u);
        if (auto it = expected.find(KeyOf(points)); it != expected.end()) expected.erase(it);
    }
    EXPECT_TRUE(expected.empty()) << expected.size() << " of " << trainLines << " train lines are not in the picture";
    EXPECT_GT(trainLines, 100u);
    EXPECT_LT(polylines - trainLines, 200u) << "no train drawn twice";
    // Station names and train numbers are texts of the picture.
    const std::string all = [&] {
        std::string s;
        for (const pugi::xpath_node& n : doc.select_nodes("//text")) s += n.node().child_value();
        return s;
    }();
    EXPECT_NE(all.find(core.GetAllStationNames().front()), std::string::npos);
    EXPECT_NE(all.find(core.GetTrainInfo().GetTrain(true, 0)->ID()), std::string::npos);
}

TEST_F(DiagramExporterTest, ThePngHasTheSizeAskedFor) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    const RectF content = diagramexport::PageContent(options.region);
    const int ownWidth = static_cast<int>(std::ceil(content.width));
    const int ownHeight = static_cast<int>(std::ceil(content.height));
    for (const Case& c : {Case{1200, 800, 1200, 800}, Case{0, 0, ownWidth, ownHeight},
                          Case{1000, 0, 1000, static_cast<int>(std::lround(1000 * content.height / content.width))}}) {
        options.width = c.width;
        options.height = c.height;
        QString error;
        const QString png = Out("diagram.png");
        ASSERT_TRUE(ExportDiagram(drawing, png, options, error)) << error.toStdString();
        const QImage image(png);
        EXPECT_EQ(image.width(), c.expectedWidth);
        EXPECT_EQ(image.height(), c.expectedHeight);
    }
}

TEST_F(DiagramExporterTest, AnHourRangeExportsThatPartWithTheStationNamesOnItsLeft) {
    std::string error;
    const auto region = diagramexport::HourRegion(drawing, core, {7, 9}, error);
    ASSERT_TRUE(region) << error;
    options.region = *region;
    QString qerror;
    const QString svg = Out("part.svg");
    ASSERT_TRUE(ExportDiagram(drawing, svg, options, qerror)) << qerror.toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(svg.toStdString().c_str()));
    EXPECT_EQ(doc.document_element().attribute("viewBox").as_string(),
              "0 0 " + std::to_string(static_cast<int>(std::ceil(region->width))) + " " +
                  std::to_string(static_cast<int>(std::ceil(region->height + diagramexport::kTitleHeight))));
    std::string texts;
    for (const pugi::xpath_node& n : doc.select_nodes("//text")) texts += n.node().child_value();
    EXPECT_NE(texts.find(MainLineEnds().front()), std::string::npos);
}

TEST_F(DiagramExporterTest, BadTargetsAreRefusedWithTheReason) {
    QString qerror;
    EXPECT_FALSE(ExportDiagram(drawing, Out("diagram.gif"), options, qerror));
    EXPECT_TRUE(qerror.contains(".pdf, .svg or .png"));
    EXPECT_FALSE(ExportDiagram(drawing, dir.filePath("no/such/folder/diagram.pdf"), options, qerror));
    EXPECT_TRUE(qerror.contains("no/such/folder"));
    options.width = 100000;
    EXPECT_FALSE(ExportDiagram(drawing, Out("huge.png"), options, qerror));
    EXPECT_TRUE(qerror.contains("cannot be written"));
    EXPECT_FALSE(QFileInfo::exists(Out("huge.png")));
}

TEST_F(DiagramExporterTest, TheTimetablePdfIsPagedWithTheLabelsOnEveryPage) {
    if (!HasPoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    QString error;
    const QString pdf = Out("down.pdf");
    ASSERT_TRUE(ExportTimetablePdf(core, true, pdf, QPageSize::A4, "down", error)) << error.toStdString();
    const std::string info = Shell("pdfinfo " + Quoted(pdf));
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    const int pages = std::stoi(info.substr(at + 6));
    EXPECT_GT(pages, 1) << "the example's down trains do not fit across one A4 page";
    // Each page names its rows: the line of its first row and some station, and says which page it is.
    const std::string line = core.GetLineInfo(0)->Name();
    for (int p = 1; p <= pages; ++p) {
        const std::string text = PdfText(pdf, p);
        EXPECT_NE(text.find("(" + std::to_string(p) + "/" + std::to_string(pages) + ")"), std::string::npos) << p;
        const auto names = core.GetAllStationNames();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&text](const std::string& n) { return text.find(n) != std::string::npos; }))
            << "page " << p;
    }
    // Continued pages repeat the line name over their first rows.
    const std::string second = PdfText(pdf, 2);
    EXPECT_NE(second.find(line), std::string::npos);
    // Every down train's number is on some page.
    const std::string all = PdfText(pdf);
    for (const auto& t : core.GetTrainInfo().GetTrains(true)) EXPECT_NE(all.find(t->ID()), std::string::npos) << t->ID();
}

TEST(FileCommandsTest, ThePrintPreviewShowsTheDiagramAndTheExportWritesTheFileChosen) {
    velmarik::testing::EmptyEditor editor;
    MainWindow& window = editor.window;
    auto& messages = editor.messages;
    auto& files = editor.files;
    const QTemporaryDir& dir = editor.dir;
    window.show();
    QAction* print = window.findChild<QAction*>("actionPrint");
    QAction* exportAction = window.findChild<QAction*>("actionExport");
    ASSERT_NE(print, nullptr);
    ASSERT_NE(exportAction, nullptr);
    EXPECT_FALSE(print->isEnabled()) << "nothing to print without a diagram";
    ASSERT_TRUE(window.OpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
    EXPECT_TRUE(print->isEnabled());
    window.Tabs()->setCurrentIndex(MainWindow::DiagramTab);

    int previewPages = 0;
    QTimer::singleShot(0, [&previewPages] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "PrintPreviewDialog");
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();
        previewPages = preview->pageCount();
        dialog->close();
    });
    print->trigger();
    EXPECT_GT(previewPages, 1) << "a whole day takes a few landscape pages";

    // 内容 up timetable, to the file the dialog hands back.
    const QString out = dir.filePath("up.pdf");
    files.answers.push_back(out.toStdString());
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>("ContentComboBox")->setCurrentIndex(ExportDialog::UpTimetableContent);
        QTest::mouseClick(dialog->findChild<QWidget*>("OKButton"), Qt::LeftButton);
    });
    exportAction->trigger();
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_TRUE(messages.shown.empty());

    // The part the view shows, as a PNG of the view's own size under the title band.
    const QString part = dir.filePath("part.png");
    files.answers.push_back(part.toStdString());
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>("RangeComboBox")->setCurrentIndex(1);
        QTest::mouseClick(dialog->findChild<QWidget*>("OKButton"), Qt::LeftButton);
    });
    exportAction->trigger();
    const QImage image(part);
    const QSize view = window.Diagram()->viewport()->size();
    EXPECT_EQ(image.width(), view.width());
    EXPECT_EQ(image.height(), view.height() + static_cast<int>(diagramexport::kTitleHeight));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(window.Core().Modified()) << "exporting changes nothing";
}

}  // namespace
