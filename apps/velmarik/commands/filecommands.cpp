/*
 * Exports the diagram or a timetable to a file and prints whichever of the two the current tab
 * shows. Export asks ExportDialog for the content and options, then for a file name, and passes
 * both to the diagram or the timetable exporter. Print opens a preview that calls PaintForPrinter
 * for its pages. Both paths share Title, and both build a fresh drawing when the whole diagram is
 * wanted.
 */
#include "apps/velmarik/commands/filecommands.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

#include "apps/velmarik/diagramexporter.h"
#include "apps/velmarik/diagramview.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramexport.h"
#include "editorcore/documentsession.h"
#include "utilkit/ports/filedialog.h"

namespace velmarik {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kExportTitle = "エクスポート";
constexpr const char* kDiagramFilter = "PDF(*.pdf)|*.pdf|SVG(*.svg)|*.svg|PNG画像(*.png)|*.png";
constexpr const char* kPdfFilter = "PDF(*.pdf)|*.pdf";
constexpr const char* kExportFailed = "エクスポートできませんでした";

// The file name without its folder and suffix, for the default export name.
std::string BaseName(const std::string& path) {
    // Both kinds of slash count as separators, so "lines/east.v2.dat" gives "east.v2": the folder
    // goes, then only the last suffix. A dot in first place is no suffix, so ".east" stays whole.
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string(kUntitledName) : name;
}

}  // namespace

// ---- ExportDialog ----

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ExportDialog");
    setWindowTitle(Q(kExportTitle));
    auto* form = new QFormLayout(this);
    content_ = new QComboBox(this);
    content_->setObjectName("ContentComboBox");
    // The entries stand in the order of the Content enum, because ChosenContent casts the index
    // straight to it. A new entry needs its enum value at the same position.
    content_->addItems({Q("ダイヤグラム"), Q("下り時刻表 (PDF)"), Q("上り時刻表 (PDF)")});
    range_ = new QComboBox(this);
    range_->setObjectName("RangeComboBox");
    // The getters compare with index 1, so the second entry here must stay the visible part, and
    // the second paper below must stay A3.
    range_->addItems({Q("全体"), Q("表示中の部分")});
    paper_ = new QComboBox(this);
    paper_->setObjectName("PaperComboBox");
    paper_->addItems({Q("A4 横"), Q("A3 横")});
    width_ = new QSpinBox(this);
    width_->setObjectName("WidthNumericUpDown");
    width_->setRange(0, 32768);
    // Qt shows this text in place of the number at the minimum, here 0, which is the value that
    // means no fixed width.
    width_->setSpecialValueText(Q("図の大きさのまま"));
    width_->setSuffix(" px");
    form->addRow(Q("内容"), content_);
    form->addRow(Q("範囲"), range_);
    form->addRow(Q("用紙 (PDF)"), paper_);
    form->addRow(Q("画像の幅 (PNG)"), width_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    buttons->button(QDialogButtonBox::Cancel)->setText(Q("キャンセル"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The range and the image width belong to the diagram only.
    connect(content_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The signal comes only on a change. Both fields start enabled, which fits the first
        // entry, the diagram, being selected at the start.
        range_->setEnabled(index == DiagramContent);
        width_->setEnabled(index == DiagramContent);
    });
}

ExportDialog::Content ExportDialog::ChosenContent() const { return static_cast<Content>(content_->currentIndex()); }
bool ExportDialog::VisiblePartOnly() const { return range_->currentIndex() == 1; }
bool ExportDialog::A3() const { return paper_->currentIndex() == 1; }
int ExportDialog::ImageWidth() const { return width_->value(); }

// ---- FileCommands ----

void FileCommands::Install() {
    export_ = new QAction(Q("エクスポート..."), &window_);
    export_->setObjectName("actionExport");
    connect(export_, &QAction::triggered, this, [this] { Export(); });
    print_ = new QAction(Q("印刷..."), &window_);
    print_->setObjectName("actionPrint");
    print_->setShortcut(QKeySequence::Print);
    connect(print_, &QAction::triggered, this, [this] { Print(); });
    auto* separator = new QAction(&window_);
    separator->setSeparator(true);
    window_.InsertIntoFileMenu(separator);
    window_.InsertIntoFileMenu(export_);
    window_.InsertIntoFileMenu(print_);
}

// Both pointers are null until Install has run, so the window must install the group before it
// updates the menus.
void FileCommands::UpdateMenus() {
    export_->setEnabled(window_.HasDiagram());
    print_->setEnabled(window_.HasDiagram());
}

QString FileCommands::Title() const {
    return QString::fromStdString(diagramexport::Title(window_.Session().FileName(), window_.Core()));
}

// Cancelling either dialog leaves without a message; only a failed write is reported.
void FileCommands::Export() {
    if (!window_.HasDiagram()) return;
    ExportDialog dialog(&window_);
    if (dialog.exec() != QDialog::Accepted) return;
    const ExportDialog::Content content = dialog.ChosenContent();
    const bool diagram = content == ExportDialog::DiagramContent;
    // The suggested name tells the two timetables apart: for "east.dat" the down timetable is
    // offered as "east_下り.pdf" and the diagram as "east.pdf".
    std::string name = BaseName(window_.Session().FileName());
    if (content == ExportDialog::DownTimetableContent) name += "_下り";
    if (content == ExportDialog::UpTimetableContent) name += "_上り";
    const std::optional<std::string> path =
        window_.Core().Files().ChooseFileToSave(kExportTitle, diagram ? kDiagramFilter : kPdfFilter, name + ".pdf");
    if (!path || path->empty()) return;
    QString file = QString::fromStdString(*path);
    // Timetables are written as PDF only, so a name that ExportFormat does not take for PDF gets
    // the suffix appended, not replaced. The diagram's name is passed on as chosen, since its
    // filter offers three formats.
    if (!diagram && ExportFormat(file) != "pdf") file += ".pdf";
    const QPageSize::PageSizeId paper = dialog.A3() ? QPageSize::A3 : QPageSize::A4;
    QString error;
    bool written = false;
    if (diagram) {
        DiagramExportOptions options;
        options.title = Title();
        options.paper = paper;
        options.width = dialog.ImageWidth();
        DiagramView* view = window_.Diagram();
        if (dialog.VisiblePartOnly()) {
            // The view's own drawing, at the view's zoom, as it shows it.
            const PointF offset = view->ScrollOffset();
            // The region starts at the scroll offset and has the size of the viewport: scrolled to
            // (300, 40) in a viewport of 800 by 600, it is {300, 40, 800, 600}.
            const QSize size = view->viewport()->size();
            options.region = RectF{offset.x, offset.y, static_cast<float>(size.width()), static_cast<float>(size.height())};
            written = ExportDiagram(view->Drawing(), file, options, error);
        } else {
            // A separate drawing leaves the one in the view untouched. It has to be rebuilt before
            // WholeRegion is asked for its extent.
            DiagramDrawing drawing(window_.Core());
            drawing.Rebuild();
            options.region = diagramexport::WholeRegion(drawing);
            written = ExportDiagram(drawing, file, options, error);
        }
    } else {
        // The diagram was handled above, so anything other than the down timetable is the up
        // timetable here.
        const bool down = content == ExportDialog::DownTimetableContent;
        written = ExportTimetablePdf(window_.Core(), down, file, paper,
                                     Title() + Q(down ? "  下り時刻表" : "  上り時刻表"), error);
    }
    if (!written) window_.Messages().ShowError(std::string(kExportFailed) + "\n" + error.toStdString());
}

void FileCommands::PaintForPrinter(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // The optional is tested for having a value, not for the value itself: empty means no grid tab
    // is shown and the diagram is painted, while a contained false still means a timetable, the up
    // one.
    if (const auto dir = window_.CurrentGridDirection()) {
        PaintTimetable(printer, painter, window_.Core(), *dir, Title() + Q(*dir ? "  下り時刻表" : "  上り時刻表"));
    } else {
        DiagramDrawing drawing(window_.Core());
        drawing.Rebuild();
        DiagramExportOptions options;
        options.title = Title();
        options.region = diagramexport::WholeRegion(drawing);
        PaintDiagramPages(printer, painter, drawing, options);
    }
    painter.end();
}

void FileCommands::Print() {
    if (!window_.HasDiagram()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Title());
    QPrintPreviewDialog preview(&printer, &window_);
    preview.setObjectName("PrintPreviewDialog");
    preview.setWindowTitle(Q("印刷プレビュー"));
    preview.resize(1000, 760);
    // The preview asks for the pages again whenever its settings change, and once more for the
    // real printing. PaintForPrinter therefore has to work from scratch each time and keep no
    // state between calls. The printer and the preview are locals, which is enough because exec
    // returns only when the preview is closed.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PaintForPrinter(*p); });
    preview.exec();
}

}  // namespace velmarik
