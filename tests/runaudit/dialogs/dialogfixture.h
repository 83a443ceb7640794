// The bundled example with its derived information, and what a result picture of a dialog drew,
// for the analysis dialogs' tests.
#pragma once

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "chartcore/facade/chartcoreinterface.h"
#include "runaudit/dialogs/resultpicturebox.h"
#include "support/fakes.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik::dialogtest {

// Text, colour and place of everything written, in order.
using Written = std::vector<std::tuple<std::string, int, int, int, float, float>>;

inline Written Strings(const testing::RecordingCanvas& canvas) {
    Written out;
    for (const auto& d : canvas.items)
        if (d.kind == testing::DrawnItem::Kind::String)
            out.emplace_back(d.text, d.color.r, d.color.g, d.color.b, d.points[0].x, d.points[0].y);
    return out;
}

// What the picture box of the dialog shows now.
inline Written Shown(const QWidget& dialog, const char* pictureName) {
    auto* picture = dialog.findChild<ResultPictureBox*>(pictureName);
    EXPECT_NE(picture, nullptr) << pictureName;
    testing::RecordingCanvas canvas;
    if (picture) picture->Render(canvas);
    return Strings(canvas);
}

template <typename Draw>
Written Drawn(Draw draw) {
    testing::RecordingCanvas canvas;
    draw(canvas);
    return Strings(canvas);
}

inline bool HasText(const Written& w, const std::string& text) {
    for (const auto& t : w)
        if (std::get<0>(t) == text) return true;
    return false;
}

class ExampleDiagram : public ::testing::Test {
protected:
    void SetUp() override {
        core.SetPlatform(ChartCorePlatform{&messages});
        ASSERT_TRUE(core.OnOpenFile(VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml"));
        temp.InitializeTempChartCore();
    }
    testing::FakeMessageBox messages;
    ChartCoreInterface core;
    TempChartCoreInterface temp{core};
};

}  // namespace velmarik::dialogtest
