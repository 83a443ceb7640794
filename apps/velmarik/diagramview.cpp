/*
 * Shows the drawing in a scrolling viewport and turns clicks into a selection of trains and
 * stations. Mouse positions arrive in viewport pixels and become drawing coordinates by adding the
 * scroll offset; painting does the reverse with a translation. Zooming lays the drawing out again
 * at a new scale and then moves the scroll bars, so their ranges have to be updated between the
 * two. The selection holds plain train pointers, so Rebuild has to run after trains are deleted
 * and before the selection is used again.
 */
#include "apps/velmarik/diagramview.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {

// From scale 1, nine steps in reach about 7.45 and the tenth is cut to 8; six steps out reach
// about 0.26 and the seventh is cut to 0.25.
constexpr float kZoomStep = 1.25f;
constexpr float kMinViewScale = 0.25f;
constexpr float kMaxViewScale = 8.0f;

}  // namespace

DiagramView::DiagramView(ChartCoreInterface& core, QWidget* parent)
    : QAbstractScrollArea(parent), core_(core), drawing_(core) {
    viewport()->setAutoFillBackground(false);
    // Qt no longer erases the viewport before painting, so paintEvent has to cover every pixel
    // itself; its white fill does that.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(24);
    verticalScrollBar()->setSingleStep(24);
    // The scroll ranges come from the size of the drawing, so it is laid out first.
    drawing_.Rebuild();
    UpdateScrollBars();
}

// Emits the signal even when the new selection equals the old one; ClearSelection returns early to
// spare listeners that.
void DiagramView::SetSelection(DiagramSelection selection) {
    selection_ = std::move(selection);
    viewport()->update();
    emit selectionChanged();
}

void DiagramView::ClearSelection() {
    if (selection_.trains.empty() && selection_.stations.empty()) return;
    SetSelection(DiagramSelection{});
}

// The drawing comes first because the station check below asks the new layout. The old train
// pointers are only compared with the living ones, never followed.
void DiagramView::Rebuild() {
    drawing_.Rebuild();
    // Drop what no longer exists: deleted trains (their pointers are dangling now) and stations.
    std::unordered_set<const TrainItem*> alive;
    for (bool down : {true, false})
        for (const auto& t : core_.GetTrainInfo().GetTrains(down)) alive.insert(t.get());
    DiagramSelection kept;
    for (TrainItem* t : selection_.trains)
        if (alive.count(t)) kept.trains.push_back(t);
    for (const std::string& s : selection_.stations)
        if (drawing_.YOfStation(s)) kept.stations.push_back(s);
    // The kept lists are subsets of the old ones, so equal sizes mean that nothing was dropped.
    const bool changed = kept.trains.size() != selection_.trains.size() ||
                         kept.stations.size() != selection_.stations.size();
    selection_ = std::move(kept);
    UpdateScrollBars();
    viewport()->update();
    // Sent last, so that listeners find the new selection and scroll ranges in place.
    if (changed) emit selectionChanged();
}

void DiagramView::UpdateTrains(bool bIsDown, const std::vector<int>& indexes) {
    drawing_.UpdateTrains(bIsDown, indexes);
    viewport()->update();
}

void DiagramView::ZoomIn() { ZoomTo(std::min(kMaxViewScale, drawing_.ViewScale() * kZoomStep)); }

void DiagramView::ZoomOut() { ZoomTo(std::max(kMinViewScale, drawing_.ViewScale() / kZoomStep)); }

void DiagramView::ZoomTo(float scale) {
    // The exact comparison is enough at the limits: there the clamp returns the very constant
    // already set, and a further zoom does nothing.
    if (scale == drawing_.ViewScale()) return;
    // Keep the point at the centre of the view where it is in the diagram.
    const QSize vp = viewport()->size();
    const PointF offset = ScrollOffset();
    const PointF centre{offset.x + vp.width() / 2.0f, offset.y + vp.height() / 2.0f};
    // Centre and ratio have to be taken before the scale changes and the scroll bars are adjusted,
    // as both depend on the old state.
    const float ratio = scale / drawing_.ViewScale();
    drawing_.SetViewScale(scale);
    drawing_.Rebuild();
    // Before the setValue calls, because a scroll bar cuts values to its range and the old range
    // could be too short after zooming in.
    UpdateScrollBars();
    // The margins do not grow with the zoom, so only the distance beyond them is scaled. With a
    // margin of 100, a view 800 wide, an offset of 1000 and a ratio of 1.25, the centre moves from
    // 1400 to 100 + 1300 * 1.25 = 1725, and the view scrolls to 1325.
    const float cx = DiagramDrawing::kLeftMargin + (centre.x - DiagramDrawing::kLeftMargin) * ratio;
    const float cy = DiagramDrawing::kTopMargin + (centre.y - DiagramDrawing::kTopMargin) * ratio;
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(cx - vp.width() / 2.0f)));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(cy - vp.height() / 2.0f)));
    viewport()->update();
}

// Each axis is handled alone, and one that has to move centres the point instead of just bringing
// it in. In a view 800 wide at offset 0, x = 750 stays put while x = 770 lies beyond 760 and
// scrolls to 370.
void DiagramView::EnsureVisible(PointF point) {
    constexpr float margin = 40.0f;
    const QSize vp = viewport()->size();
    const PointF offset = ScrollOffset();
    if (point.x < offset.x + margin || point.x > offset.x + vp.width() - margin)
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(point.x - vp.width() / 2.0f)));
    if (point.y < offset.y + margin || point.y > offset.y + vp.height() - margin)
        verticalScrollBar()->setValue(static_cast<int>(std::lround(point.y - vp.height() / 2.0f)));
}

PointF DiagramView::ScrollOffset() const {
    return PointF{static_cast<float>(horizontalScrollBar()->value()), static_cast<float>(verticalScrollBar()->value())};
}

void DiagramView::SetSmoothLines(bool on) {
    smoothLines_ = on;
    viewport()->update();
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, smoothLines_);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const PointF offset = ScrollOffset();
    // From here on everything is drawn in drawing coordinates, so the visible rectangle starts at
    // the offset too.
    painter.translate(-offset.x, -offset.y);
    qt::QtCanvas canvas(painter);
    const QSize vp = viewport()->size();
    const RectF visible{offset.x, offset.y, static_cast<float>(vp.width()), static_cast<float>(vp.height())};
    drawing_.Draw(canvas, visible, selection_);
    const Pen mark{Color::FromArgb(110, 255, 0, 200), 7.0f};
    for (const std::string& id : markedTrains_) {
        if (const TrainItem* t = core_.GetTrainInfo().FindTrain(id))
            for (const auto& line : drawing_.TrainPolylines(*t)) canvas.DrawLines(mark, line);
    }
    // Drawn last, so that the rulers lie over trains and marks that have scrolled beneath them.
    drawing_.DrawRulers(canvas, visible, selection_);
}

void DiagramView::SetMarkedTrains(std::vector<std::string> ids) {
    // Setting the same marks again costs no repaint.
    if (ids == markedTrains_) return;
    markedTrains_ = std::move(ids);
    viewport()->update();
}

TrainItem* DiagramView::TrainAt(QPointF viewportPos) const {
    const PointF offset = ScrollOffset();
    // Under the band of station names nothing of the scrolled drawing can be picked.
    if (offset.x > 0.5f && viewportPos.x() < DiagramDrawing::kLeftMargin) return nullptr;
    return drawing_.FindTrainAt(PointF{static_cast<float>(viewportPos.x()) + offset.x,
                                       static_cast<float>(viewportPos.y()) + offset.y});
}

std::optional<std::string> DiagramView::StationAt(QPointF viewportPos) const {
    // The names stay at the left edge of the view however far it has scrolled.
    return drawing_.FindStationAt(PointF{static_cast<float>(viewportPos.x()),
                                         static_cast<float>(viewportPos.y()) + ScrollOffset().y});
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Repaints the whole view instead of shifting its pixels, which would drag the fixed station names
// along.
void DiagramView::scrollContentsBy(int, int) { viewport()->update(); }

void DiagramView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const bool toggle = event->modifiers().testFlag(Qt::ControlModifier);
    // A plain click starts from an empty selection, Ctrl from the current one. With A and B
    // selected, a plain click on A leaves A alone, while Ctrl on A leaves B.
    DiagramSelection next = toggle ? selection_ : DiagramSelection{};
    // Stations are tested before trains because their names are drawn over the trains.
    if (auto station = StationAt(event->position())) {
        auto it = std::find(next.stations.begin(), next.stations.end(), *station);
        if (toggle && it != next.stations.end()) {
            next.stations.erase(it);
        } else if (it == next.stations.end()) {
            next.stations.push_back(*station);
        }
    } else if (TrainItem* train = TrainAt(event->position())) {
        auto it = std::find(next.trains.begin(), next.trains.end(), train);
        if (toggle && it != next.trains.end()) {
            next.trains.erase(it);
        } else if (it == next.trains.end()) {
            next.trains.push_back(train);
        }
    } else if (toggle) {
        return;  // Ctrl on nothing keeps the selection
    }
    SetSelection(std::move(next));
    event->accept();
}

void DiagramView::contextMenuEvent(QContextMenuEvent* event) {
    if (auto station = StationAt(event->pos())) {
        // A right click on something already selected keeps the whole selection, so that the menu
        // can act on several items; one on empty space keeps it as well.
        if (!selection_.ContainsStation(*station)) {
            DiagramSelection next;
            next.stations.push_back(*station);
            SetSelection(std::move(next));
        }
    } else if (TrainItem* train = TrainAt(event->pos())) {
        if (!selection_.Contains(train)) {
            DiagramSelection next;
            next.trains.push_back(train);
            SetSelection(std::move(next));
        }
    }
    emit contextMenuRequested(event->globalPos());
    event->accept();
}

void DiagramView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // One step per event, whatever the size of the delta. A purely horizontal turn has a delta
        // of 0 and does not zoom.
        const int delta = event->angleDelta().y();
        if (delta > 0) ZoomIn();
        if (delta < 0) ZoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void DiagramView::UpdateScrollBars() {
    const QSize vp = viewport()->size();
    const int w = static_cast<int>(std::ceil(drawing_.Width()));
    const int h = static_cast<int>(std::ceil(drawing_.Height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    // A drawing 3000 wide in a view of 800 scrolls from 0 to 2200; one smaller than the view gets
    // the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
}

}  // namespace velmarik
