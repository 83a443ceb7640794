/*
 * Draws the diagram or a timetable through QPainter, either onto a paged device handed in by the
 * caller or into a file. The file exports open a temporary file, put a Qt writer or an image on
 * top of it, paint, and swap the result in only when both drawing and writing succeeded. PDF
 * diagrams are cut into page regions that are painted one after the other, while SVG and PNG paint
 * the whole region once with the same page routine. A painter has to be finished before its output
 * is committed, because the writers complete their data at that point.
 */
#include "apps/velmarik/diagramexporter.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "editorcore/diagramexport.h"
#include "editorcore/timetablepages.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {

// The drawing works in screen pixels; the writers are set to the same resolution so that texts
// in points keep their size relative to the lines.
constexpr int kResolution = 96;
// Limits one side only: an image at the limit on both sides needs 32768 x 32768 x 4 bytes, which
// is 4 GiB, so the allocation is still checked separately.
constexpr int kMaxImageSide = 32768;

// The 10 mm margins leave 277 x 190 mm to paint on a landscape A4 sheet.
QPageLayout Landscape(QPageSize::PageSizeId paper) {
    return QPageLayout(QPageSize(paper), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// Writes through a temporary file next to the target and replaces the target only on success.
template <typename Write>
bool WriteAtomically(const QString& path, QString& error, Write write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = path + ": " + file.errorString();
        return false;
    }
    // The callback may put its own reason into the error; the general message is used only when it
    // left the text empty, so a precise reason is not overwritten.
    if (!write(file)) {
        file.cancelWriting();
        if (error.isEmpty()) error = path + ": the page could not be drawn";
        return false;
    }
    // The rename onto the target happens here, so a full disk or a locked target can still fail
    // after the drawing succeeded.
    if (!file.commit()) {
        error = path + ": " + file.errorString();
        return false;
    }
    return true;
}

}  // namespace

// Only the text after the last dot counts, so "plan.v2.PDF" gives "pdf". The result is both the
// validity check and the key by which the export picks its writer.
QString ExportFormat(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "pdf" || suffix == "svg" || suffix == "png" ? suffix : QString();
}

// Maps a content point p to (p - content origin) * scale + target origin; the painter applies the
// calls below in reverse order. The smaller ratio wins so that nothing is cut: content of 2000 x
// 500 in a target of 1000 x 700 gives min(0.5, 1.4) = 0.5 and fills 1000 x 250 at the top left.
// Centring is left to the caller.
void PaintDiagramPage(QPainter& painter, const QRectF& target, const DiagramDrawing& drawing, RectF region,
                      const QString& title) {
    const RectF content = diagramexport::PageContent(region);
    // An empty region would divide by zero in the scale.
    if (content.width <= 0 || content.height <= 0) return;
    const double scale = std::min(target.width() / content.width, target.height() / content.height);
    // Paired with the restore at the end; without it the transform and clip of one page would
    // carry over to the next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.x(), target.y());
    painter.scale(scale, scale);
    painter.translate(-content.x, -content.y);
    // Set after the transform, so the rectangle is in drawing coordinates.
    painter.setClipRect(QRectF(content.x, content.y, content.width, content.height));
    qt::QtCanvas canvas(painter, true);
    // The empty selection keeps the highlighting of the editor's view out of the output.
    diagramexport::DrawPage(canvas, drawing, region, title.toStdString(), DiagramSelection{});
    painter.restore();
}

void PaintDiagramPages(QPagedPaintDevice& device, QPainter& painter, const DiagramDrawing& drawing,
                       const DiagramExportOptions& options) {
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Starts at 0,0 and not at the page margin, because the painter's origin on a paged device is
    // already the corner of the printable area.
    const QRectF target(QPointF(0, 0), QSizeF(page.size()));
    const float aspect = page.height() > 0 ? static_cast<float>(page.width()) / static_cast<float>(page.height()) : 0.0f;
    const std::vector<RectF> regions = diagramexport::PageRegions(drawing, options.region, aspect);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // The first page exists as soon as the painter has begun; asking for one before it would
        // leave a blank sheet in front.
        if (i > 0) device.newPage();
        PaintDiagramPage(painter, target, drawing, regions[i], options.title);
    }
}

// Suffix and region are checked before the file is opened, so these failures do not touch the
// disk. The error is cleared first because WriteAtomically takes a non-empty text as the
// callback's own reason.
bool ExportDiagram(const DiagramDrawing& drawing, const QString& path, const DiagramExportOptions& options,
                   QString& error) {
    error.clear();
    const QString format = ExportFormat(path);
    const RectF content = diagramexport::PageContent(options.region);
    if (format.isEmpty()) {
        error = path + ": the file name must end in .pdf, .svg or .png";
        return false;
    }
    if (content.width <= 0 || content.height <= 0) {
        error = path + ": there is nothing to draw";
        return false;
    }
    return WriteAtomically(path, error, [&](QIODevice& out) {
        if (format == "pdf") {
            QPdfWriter pdf(&out);
            pdf.setResolution(kResolution);
            pdf.setPageLayout(Landscape(options.paper));
            pdf.setTitle(options.title);
            pdf.setCreator("Velmarik");
            QPainter painter;
            if (!painter.begin(&pdf)) return false;
            PaintDiagramPages(pdf, painter, drawing, options);
            // Ending the painter completes the PDF in the temporary file; the commit follows only
            // after this returns true.
            return painter.end();
        }
        if (format == "svg") {
            QSvgGenerator svg;
            svg.setOutputDevice(&out);
            svg.setResolution(kResolution);
            svg.setTitle(options.title);
            // Rounded up so that a fraction at the right or bottom edge is not lost: a width of
            // 1200.3 becomes 1201.
            const QSize size(static_cast<int>(std::ceil(content.width)), static_cast<int>(std::ceil(content.height)));
            svg.setSize(size);
            // With the view box equal to the size, one SVG unit is one pixel of the drawing.
            svg.setViewBox(QRect(QPoint(0, 0), size));
            QPainter painter;
            if (!painter.begin(&svg)) return false;
            PaintDiagramPage(painter, QRectF(QPointF(0, 0), QSizeF(size)), drawing, options.region, options.title);
            return painter.end();
        }
        // PNG: the size asked for, or the drawing's own; one side alone keeps the proportions.
        int w = options.width, h = options.height;
        if (w <= 0 && h <= 0) {
            w = static_cast<int>(std::ceil(content.width));
            h = static_cast<int>(std::ceil(content.height));
        } else if (w <= 0) {
            // For content of 2000 x 500 and a height of 250 this gives 250 * 2000 / 500 = 1000.
            w = static_cast<int>(std::lround(h * content.width / content.height));
        } else if (h <= 0) {
            h = static_cast<int>(std::lround(w * content.height / content.width));
        }
        // Checked after the missing side was derived, since that can leave the range too: a width
        // of 10 for content of 4000 x 100 gives a height of 0.25, rounded to 0.
        if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
            error = path + QString(": an image of %1 x %2 pixels cannot be written (1 to %3 per side)")
                               .arg(w)
                               .arg(h)
                               .arg(kMaxImageSide);
            return false;
        }
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            error = path + ": not enough memory for the image";
            return false;
        }
        // A new QImage holds undefined pixels, so the background has to be filled before drawing.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // Centred in the image when its proportions differ from the drawing's.
            const double scale = std::min(w / content.width, h / content.height);
            // In an image of 1000 x 1000, content of 2000 x 500 uses 1000 x 250 and starts at y =
            // 375.
            const QSizeF used(content.width * scale, content.height * scale);
            PaintDiagramPage(painter, QRectF(QPointF((w - used.width()) / 2, (h - used.height()) / 2), used), drawing,
                             options.region, options.title);
        }
        return image.save(&out, "PNG");
    });
}

void PaintTimetable(QPagedPaintDevice& device, QPainter& painter, const ChartCoreInterface& core, bool bIsDown,
                    const QString& title) {
    // Page units are 1/96 inch: the same sizes on a PDF writer and on any printer.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // On a 1200 dpi printer the scale is 12.5, so a printable width of 13087 device pixels is laid
    // out as about 1047 units, as on a 96 dpi writer.
    const double scale = device.logicalDpiX() / 96.0;
    const float width = static_cast<float>(page.width() / scale);
    const float height = static_cast<float>(page.height() / scale);
    const TimetablePages pages(core, bIsDown, width, height);
    qt::QtCanvas canvas(painter, true);
    for (int p = 0; p < pages.PageCount(); ++p) {
        if (p > 0) device.newPage();
        // The scale is set anew for every page; without save and restore it would multiply from
        // page to page.
        painter.save();
        painter.scale(scale, scale);
        pages.DrawPage(canvas, p, title.toStdString());
        painter.restore();
    }
}

bool ExportTimetablePdf(const ChartCoreInterface& core, bool bIsDown, const QString& path,
                        QPageSize::PageSizeId paper, const QString& title, QString& error) {
    error.clear();
    return WriteAtomically(path, error, [&](QIODevice& out) {
        QPdfWriter pdf(&out);
        pdf.setResolution(kResolution);
        pdf.setPageLayout(Landscape(paper));
        pdf.setTitle(title);
        pdf.setCreator("Velmarik");
        QPainter painter;
        if (!painter.begin(&pdf)) return false;
        PaintTimetable(pdf, painter, core, bIsDown, title);
        return painter.end();
    });
}

}  // namespace velmarik
