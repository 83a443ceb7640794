/*
 * Drives a DiagramView over the example line with real mouse and context-menu events, scroll bar
 * moves and zoom calls, and checks what it paints, selects and emits. The click tests share one
 * path: take a point on a train's line in drawing coordinates, scroll it into view, then ask the
 * drawing which train lies under the resulting pixel. That answer, not the train first picked, is
 * the expected one. A viewport position holds only until the next scroll, so each point is
 * converted just before its click.
 */
#include "apps/velmarik/diagramview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik {
namespace {

class DiagramViewTest : public ::testing::Test {
protected:
    // A failed open returns here with view still null, and gtest then skips the test body, so
    // tests may use view unchecked.
    void SetUp() override {
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        view = std::make_unique<DiagramView>(core);
        view->resize(900, 600);
        view->show();
        view->Rebuild();
    }

    // A point in the middle of the train's first drawn segment, in drawing coordinates.
    PointF PointOn(const TrainItem& train) {
        // Needs a train that has a drawn line, which trains from SomeDrawnTrain do; front() on an
        // empty list would be undefined. Points (10, 20) and (30, 40) give (20, 30).
        const auto lines = view->Drawing().TrainPolylines(train);
        EXPECT_FALSE(lines.empty());
        const auto& l = lines.front();
        return PointF{(l[0].x + l[1].x) / 2, (l[0].y + l[1].y) / 2};
    }

    // Scrolls the point into view and gives its viewport position.
    QPoint InView(PointF at) {
        // Scrolling comes first because the offset read next depends on it. A drawing x of 812.4
        // at an offset of 500 becomes pixel 312, so the result can be up to half a pixel off the
        // line.
        view->EnsureVisible(at);
        const PointF offset = view->ScrollOffset();
        return QPoint(static_cast<int>(std::lround(at.x - offset.x)), static_cast<int>(std::lround(at.y - offset.y)));
    }

    // The drawing point under a viewport position.
    PointF AtViewport(QPoint p) {
        // Inverse of InView apart from the rounding, valid for the scroll position at the time of
        // the call.
        const PointF offset = view->ScrollOffset();
        return PointF{p.x() + offset.x, p.y() + offset.y};
    }

    // Searches down trains first, then up trains. The decrement runs only for trains with a line,
    // so skip counts drawn trains: with 1, the first compares 1 and leaves 0, and the second is
    // returned. Null when there are too few.
    TrainItem* SomeDrawnTrain(int skip = 0) {
        for (bool down : {true, false})
            for (const auto& t : core.GetTrainInfo().GetTrains(down))
                if (!view->Drawing().TrainPolylines(*t).empty() && skip-- == 0) return t.get();
        return nullptr;
    }

    // Declared before view, which is built on it, so that it is destroyed after view.
    ChartCoreInterface core;
    std::unique_ptr<DiagramView> view;
};

TEST_F(DiagramViewTest, PaintsTheDiagramAndScrollsOverIt) {
    // A range above zero means the drawing is wider than the viewport, which the exact check below
    // relies on.
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(),
              static_cast<int>(std::ceil(view->Drawing().Width())) - view->viewport()->width());
    const QImage image = view->viewport()->grab().toImage();
    // Counts pixels that are not white. For an 800 by 500 image, more than 4000 must be drawn on
    // and at least one must stay white, which rules out both a blank and a completely filled
    // viewport.
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++coloured;
    EXPECT_GT(coloured, image.width() * image.height() / 100);
    EXPECT_LT(coloured, image.width() * image.height());
}

TEST_F(DiagramViewTest, ClicksSelectTrainsCtrlTogglesAndEmptyClicksClear) {
    TrainItem* first = SomeDrawnTrain();
    TrainItem* second = SomeDrawnTrain(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    QSignalSpy changed(view.get(), &DiagramView::selectionChanged);

    QPoint p = InView(PointOn(*first));
    // Another train's line may cross at this pixel, so the expected train comes from the hit test
    // and need not be first.
    TrainItem* under = view->Drawing().FindTrainAt(AtViewport(p));
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(view->Selection().trains.size(), 1u);
    EXPECT_EQ(view->Selection().trains[0], under);
    EXPECT_EQ(changed.count(), 1);

    const QPoint q = InView(PointOn(*second));
    TrainItem* under2 = view->Drawing().FindTrainAt(AtViewport(q));
    ASSERT_NE(under2, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, q);
    // With two different trains the first Ctrl click adds the second behind the first, in click
    // order, and the repeated click takes it off again.
    if (under2 != under) {
        EXPECT_EQ(view->Selection().trains, (std::vector<TrainItem*>{under, under2}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, q);
    }
    EXPECT_EQ(view->Selection().trains, (std::vector<TrainItem*>{under}));

    // A click in the top margin, far from every train, clears the selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(view->viewport()->width() / 2, 2));
    EXPECT_TRUE(view->Selection().trains.empty());

    // In the left margin a click picks a station.
    view->horizontalScrollBar()->setValue(0);
    // With both bars at 0 a drawing coordinate can be used as a viewport position, so the
    // station's y below needs no conversion.
    view->verticalScrollBar()->setValue(0);
    const std::string& name = core.GetLineInfo(0)->GetStationInfo().GetStationNames().at(1);
    const auto y = view->Drawing().YOfStation(name);
    ASSERT_TRUE(y);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, static_cast<int>(std::lround(*y))));
    EXPECT_EQ(view->Selection().stations, std::vector<std::string>{name});
}

TEST_F(DiagramViewTest, RightClickSelectsAnUnselectedTrainAndKeepsASelectedOne) {
    TrainItem* a = SomeDrawnTrain();
    TrainItem* b = SomeDrawnTrain(5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    QSignalSpy menu(view.get(), &DiagramView::contextMenuRequested);
    // Sends the event straight to the viewport; sendEvent returns after it has been handled, so
    // the checks can follow at once.
    auto rightClick = [&](QPoint p) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->viewport()->mapToGlobal(p));
        QApplication::sendEvent(view->viewport(), &event);
    };
    QPoint p = InView(PointOn(*a));
    TrainItem* underA = view->Drawing().FindTrainAt(AtViewport(p));
    ASSERT_NE(underA, nullptr);
    rightClick(p);
    EXPECT_EQ(view->Selection().trains, std::vector<TrainItem*>{underA});
    EXPECT_EQ(menu.count(), 1);

    // Both selected: a right click on one of them keeps both.
    QPoint q = InView(PointOn(*b));
    TrainItem* underB = view->Drawing().FindTrainAt(AtViewport(q));
    ASSERT_NE(underB, nullptr);
    ASSERT_NE(underB, underA);
    DiagramSelection both;
    both.trains = {underA, underB};
    view->SetSelection(both);
    rightClick(q);
    EXPECT_EQ(view->Selection().trains, (std::vector<TrainItem*>{underA, underB}));
    EXPECT_EQ(menu.count(), 2);

    // Deleting a selected train and rebuilding drops it from the selection.
    core.GetTrainInfo().DeleteThisTrain(underB);
    view->Rebuild();
    EXPECT_EQ(view->Selection().trains, std::vector<TrainItem*>{underA});
}

TEST_F(DiagramViewTest, ZoomKeepsTheCentreAndStaysWithinLimits) {
    // Starting in the middle leaves room to scroll both ways; at an edge the bars would clamp and
    // the centre could not be kept.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    // Turns the centre pixel into hours, which do not change with the scale. With offset 1000,
    // half width 440, margin 100 and 120 pixels an hour, that is (1000 + 440 - 100) / 120, about
    // 11.17.
    const float hoursAtCentre =
        (view->ScrollOffset().x + view->viewport()->width() / 2.0f - DiagramDrawing::kLeftMargin) /
        (view->Drawing().XOfHours(1) - view->Drawing().XOfHours(0));
    view->ZoomIn();
    EXPECT_FLOAT_EQ(view->Drawing().ViewScale(), 1.25f);
    const float centreX = view->ScrollOffset().x + view->viewport()->width() / 2.0f;
    // Scroll bars hold whole pixels, so the centre may shift slightly.
    EXPECT_NEAR(centreX, view->Drawing().XOfHours(hoursAtCentre), 2.0f);

    // More steps than the range needs: at 1.25 a step, ten steps from 1 already pass 8 (about
    // 9.3), and sixteen lead from 8 to below 0.25.
    for (int i = 0; i < 20; ++i) view->ZoomIn();
    EXPECT_FLOAT_EQ(view->Drawing().ViewScale(), 8.0f);
    for (int i = 0; i < 40; ++i) view->ZoomOut();
    EXPECT_FLOAT_EQ(view->Drawing().ViewScale(), 0.25f);
}

}  // namespace
}  // namespace velmarik
