// One direction's timetable cut into printed pages: the train columns that fit across a page and
// the rows that fit down it, with the three label columns and the train headers repeated on every
// page. Drawn onto the canvas port, so a PDF writer and a printer show the same pages.
#pragma once

#include <string>

#include "editorcore/timetablegridlayout.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

class ChartCoreInterface;

class TimetablePages {
public:
    // Sizes in page units (1/96 inch).
    static constexpr float kLineColumnWidth = 60.0f;
    static constexpr float kStationColumnWidth = 90.0f;
    static constexpr float kKindColumnWidth = 22.0f;
    static constexpr float kTrainColumnWidth = 40.0f;
    static constexpr float kRowHeight = 13.0f;
    static constexpr float kHeaderHeight = 28.0f;  // train number and kind
    static constexpr float kTitleHeight = 22.0f;

    // Pages of `width` x `height` page units for the timetable of one direction.
    TimetablePages(const ChartCoreInterface& core, bool bIsDown, float width, float height);

    int PageCount() const { return columnPages_ * rowPages_; }
    int TrainsPerPage() const { return trainsPerPage_; }
    int RowsPerPage() const { return rowsPerPage_; }
    // Pages run down the rows first, then across to the next trains.
    void DrawPage(ICanvas& canvas, int page, const std::string& title) const;

private:
    const ChartCoreInterface& core_;
    bool bIsDown_;
    float width_;
    TimetableGridLayout layout_;
    int trainCount_ = 0;
    int trainsPerPage_ = 1;
    int rowsPerPage_ = 1;
    int columnPages_ = 1;
    int rowPages_ = 1;
};

}  // namespace velmarik
