// The diagram tab: a scrolling view that paints only the visible part of the DiagramDrawing, picks
// trains and stations with the mouse and offers the diagram's context menu.
#pragma once

#include <QAbstractScrollArea>
#include <optional>
#include <string>
#include <vector>

#include "editorcore/diagramdrawing.h"

namespace velmarik {

class ChartCoreInterface;

class DiagramView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DiagramView(ChartCoreInterface& core, QWidget* parent = nullptr);

    DiagramDrawing& Drawing() { return drawing_; }
    const DiagramSelection& Selection() const { return selection_; }
    void SetSelection(DiagramSelection selection);
    void ClearSelection();

    // After a diagram was opened or created, or stations, lines or settings changed.
    void Rebuild();
    // After a command changed these trains.
    void UpdateTrains(bool bIsDown, const std::vector<int>& indexes);
    // The viewer's magnification (does not change the diagram).
    void ZoomIn();
    void ZoomOut();
    // Trains to mark, by ID (the live crossing findings): drawn over with a wide translucent pen
    // and looked up at every paint, so a mark of a train that is gone is simply not drawn.
    void SetMarkedTrains(std::vector<std::string> ids);
    const std::vector<std::string>& MarkedTrains() const { return markedTrains_; }
    // Smooth (antialiased) lines; off draws a large diagram about twice as fast.
    void SetSmoothLines(bool on);
    bool SmoothLines() const { return smoothLines_; }
    // Scrolls so that the point of the drawing is in view.
    void EnsureVisible(PointF point);
    // Where the drawing's visible part starts (the scroll position), in drawing coordinates.
    PointF ScrollOffset() const;

signals:
    void selectionChanged();
    // Right click; the selection is already updated for the clicked train or station.
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Click: select the train or station under the mouse (Ctrl adds or removes it); a click on
    // nothing clears the selection.
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Ctrl + wheel zooms.
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateScrollBars();
    std::optional<std::string> StationAt(QPointF viewportPos) const;
    TrainItem* TrainAt(QPointF viewportPos) const;
    // Sets the view scale, keeping the centre of the view on the same point of the diagram.
    void ZoomTo(float scale);

    ChartCoreInterface& core_;
    DiagramDrawing drawing_;
    DiagramSelection selection_;
    bool smoothLines_ = true;
    std::vector<std::string> markedTrains_;
};

}  // namespace velmarik
