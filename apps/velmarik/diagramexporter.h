// Writes the diagram page (editorcore/diagramexport) to PDF, SVG or PNG with Qt's own writers, and
// paints it onto any paint device (the printer and its preview), and writes the timetables as
// paged PDF. One drawing, several targets: everything goes through the drawing code of the view.
#pragma once

#include <QPageSize>
#include <QString>

#include "utilkit/ports/canvas.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace velmarik {

class ChartCoreInterface;
class DiagramDrawing;

struct DiagramExportOptions {
    RectF region;                              // the part of the drawing (diagramexport::WholeRegion...)
    QString title;                             // diagramexport::Title
    QPageSize::PageSizeId paper = QPageSize::A4;  // PDF pages, always landscape
    // PNG: the image size in pixels; 0 for the drawing's own size (one side given keeps the
    // drawing's proportions).
    int width = 0;
    int height = 0;
};

// The format of an export file, by its suffix (case-insensitive); empty for an unknown one.
QString ExportFormat(const QString& path);

// Writes the region to `path` as PDF (pages of the paper asked for), SVG or PNG (one picture) by
// its suffix; replaces the file only once the
// whole page is written. False with `error` saying why.
bool ExportDiagram(const DiagramDrawing& drawing, const QString& path, const DiagramExportOptions& options,
                   QString& error);

// Paints the page of `region` into `target` (device coordinates of the painter), keeping its
// proportions.
void PaintDiagramPage(QPainter& painter, const QRectF& target, const DiagramDrawing& drawing, RectF region,
                      const QString& title);
// Paints the region onto a paged device (a PDF writer or a printer): as many pages as the page's
// proportions need along the time axis (diagramexport::PageRegions).
void PaintDiagramPages(QPagedPaintDevice& device, QPainter& painter, const DiagramDrawing& drawing,
                       const DiagramExportOptions& options);

// Paints one direction's timetable onto a paged device (a PDF writer or a printer): as many pages
// as the trains and stations need, the label columns and the train headers on every page.
void PaintTimetable(QPagedPaintDevice& device, QPainter& painter, const ChartCoreInterface& core, bool bIsDown,
                    const QString& title);

// Writes one direction's timetable to a PDF file (landscape). False with `error` saying why.
bool ExportTimetablePdf(const ChartCoreInterface& core, bool bIsDown, const QString& path,
                        QPageSize::PageSizeId paper, const QString& title, QString& error);

}  // namespace velmarik
