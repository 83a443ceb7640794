// Recording fakes of the platform ports: they remember what the code under test showed, drew or
// asked, and answer questions from a script.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "utilkit/ports/busyindicator.h"
#include "utilkit/ports/canvas.h"
#include "utilkit/ports/clipboard.h"
#include "utilkit/ports/filedialog.h"
#include "utilkit/ports/menuitem.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/ports/timetablegrid.h"

namespace velmarik::testing {

// One message box as it was shown.
struct ShownMessage {
    // Show() fills this struct by position, so the order of the fields must stay that of its
    // arguments.
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
};

// Answers questions from a queue (Yes/No/OK...); when the queue is empty it answers OK for OK
// boxes and No for every question, so an unexpected question never confirms a deletion.
class FakeMessageBox : public IMessageBox {
public:
    // Records the box first and then answers it. A queued answer is returned as it is, without a
    // check that the box has such a button.
    DialogResult Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                      MessageIcon icon) override {
        shown.push_back({text, caption, buttons, icon});
        if (!answers.empty()) {
            DialogResult r = answers.front();
            answers.pop_front();
            return r;
        }
        switch (buttons) {
            case MessageButtons::OK: return DialogResult::OK;
            // A box with OK and Cancel has no No, so its refusal is Cancel.
            case MessageButtons::OKCancel: return DialogResult::Cancel;
            default: return DialogResult::No;
        }
    }
    // Answers are used up in the order they were added, one for each box, plain OK boxes included.
    // A message before the question takes the first answer.
    void Answer(DialogResult r) { answers.push_back(r); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : shown) t.push_back(m.text);
        return t;
    }
    // Needs at least one shown box. Check the size of the list first, as back() on an empty vector
    // is undefined.
    const ShownMessage& Last() const { return shown.back(); }

    std::vector<ShownMessage> shown;
    std::deque<DialogResult> answers;
};

// Opening and saving share one queue of answers and one list of requests, so a test must queue its
// answers in the order the dialogs will appear.
class FakeFileDialog : public IFileDialog {
public:
    std::optional<std::string> ChooseFileToOpen(const std::string& title, const std::string& filter) override {
        asked.push_back({title, filter});
        return NextAnswer();
    }
    std::optional<std::string> ChooseFileToSave(const std::string& title, const std::string& filter,
                                                const std::string& defaultName) override {
        asked.push_back({title, filter});
        // Only the latest save's proposed name is kept; opening a file leaves it alone.
        lastDefaultName = defaultName;
        return NextAnswer();
    }
    std::deque<std::optional<std::string>> answers;  // nullopt answers a cancel
    std::vector<std::pair<std::string, std::string>> asked;
    std::string lastDefaultName;

private:
    std::optional<std::string> NextAnswer() {
        // With nothing queued the dialog counts as cancelled, so an unexpected request does not
        // yield a file name.
        if (answers.empty()) return std::nullopt;
        // Copied before pop_front(), which destroys the entry.
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Tells an empty clipboard from one holding empty text: after SetText("") ContainsText() is true,
// though GetText() gives "" in both cases.
class FakeClipboard : public IClipboard {
public:
    bool ContainsText() const override { return text.has_value(); }
    std::string GetText() const override { return text.value_or(""); }
    void SetText(const std::string& t) override { text = t; }
    std::optional<std::string> text;
};

// Keeps both the present state and the history, so a test can check that the cursor or window was
// put back and also that it was used in between.
class FakeBusyIndicator : public IBusyIndicator {
public:
    void SetWaitCursor(bool on) override {
        waitCursor = on;
        cursorChanges.push_back(on);
    }
    // The counter is not lowered on closing: a window opened and closed once leaves 1 here and the
    // open flag false.
    void ShowProgress() override { progressOpen = true; ++progressShown; }
    void DrawString(const std::string& text) override { lines.push_back(text); }
    void CloseProgress() override { progressOpen = false; }

    bool waitCursor = false;
    std::vector<bool> cursorChanges;
    bool progressOpen = false;
    int progressShown = 0;
    std::vector<std::string> lines;
};

// An in-memory timetable grid. Cells without a value are absent; empty text is a value.
class FakeGrid : public ITimetableGrid {
public:
    FakeGrid() = default;
    // Sets the size only. The cells have no value until SetText() gives them one, so reading them
    // returns nullopt.
    FakeGrid(int rows, int columns) : rows_(rows), columns_(columns) {}

    // Builds the row-label columns for the given stations: a two-row station gets an arrival row
    // ("着") and below it a departure row ("発") whose column-1 text is empty; every other station
    // gets one row labelled "発" (departure) or "着" when it shows only arrivals.
    struct StationRows {
        std::string name;
        bool arrival = false;
        bool departure = true;
    };
    // For A (departure only), B (both) and C (arrival only) with 2 trains, A takes row 0, B rows 1
    // and 2, and C row 3. The grid is then 4 rows by 5 columns.
    static FakeGrid ForStations(const std::vector<StationRows>& stations, int trainCount) {
        FakeGrid g;
        int row = 0;
        for (const auto& s : stations) {
            if (s.arrival && s.departure) {
                g.SetText(row, 1, s.name);
                g.SetText(row, 2, "着");
                ++row;
                // Set to empty text on purpose: the cell has a value, unlike a cell that was not
                // set, for which GetCellText() returns nullopt.
                g.SetText(row, 1, "");
                g.SetText(row, 2, "発");
                ++row;
            } else {
                g.SetText(row, 1, s.name);
                g.SetText(row, 2, s.departure ? "発" : "着");
                ++row;
            }
        }
        g.rows_ = row;
        // Columns 0 to 2 come before the trains, so the first train is in column 3. Column 0 gets
        // no value here, and neither do the train cells.
        g.columns_ = 3 + trainCount;
        return g;
    }

    int RowCount() const override { return rows_; }
    int ColumnCount() const override { return columns_; }
    // Looks only at the stored cells and does not check the position against the size.
    std::optional<std::string> GetCellText(int row, int column) const override {
        auto it = cells_.find({row, column});
        if (it == cells_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<GridCell> CurrentCell() const override { return current_; }
    std::vector<GridCell> SelectedCells() const override { return selected_; }

    // Changes the reported size only. Cells beyond a smaller size keep their text and can still be
    // read.
    void SetSize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
    }
    // Does not enlarge the grid: a cell outside the size is stored, but RowCount() and
    // ColumnCount() stay as they are.
    void SetText(int row, int column, const std::string& text) { cells_[{row, column}] = text; }
    void ClearValue(int row, int column) { cells_.erase({row, column}); }
    // Leaves the selection alone, so a test can set up a current cell that is not among the
    // selected ones. Click() sets both.
    void SetCurrentCell(int row, int column) { current_ = GridCell{row, column}; }
    void ClearCurrentCell() { current_.reset(); }
    void Select(std::vector<GridCell> cells) { selected_ = std::move(cells); }
    void SelectOne(int row, int column) { selected_ = {GridCell{row, column}}; }
    // The current cell becomes the one selected cell, as a click does.
    void Click(int row, int column) {
        SetCurrentCell(row, column);
        SelectOne(row, column);
    }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::map<std::pair<int, int>, std::string> cells_;
    std::optional<GridCell> current_;
    std::vector<GridCell> selected_;
};

class FakeMenuItem : public IMenuItem {
public:
    void SetEnabled(bool e) override { enabled = e; }
    void SetVisible(bool v) override { visible = v; }
    // The pointers stay owned by this item and are valid only while it lives.
    std::vector<IMenuItem*> DropDownItems() override {
        std::vector<IMenuItem*> items;
        for (auto& c : children) items.push_back(c.get());
        return items;
    }
    // The returned reference stays valid when more children are added: the vector may move its
    // pointers, but not the items they point to.
    FakeMenuItem& AddChild() {
        children.push_back(std::make_unique<FakeMenuItem>());
        return *children.back();
    }

    // Unknown until the code under test sets them.
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::vector<std::unique_ptr<FakeMenuItem>> children;
};

class FakeTabControl : public ITabControl {
public:
    // In the initialiser the outer name is the member and the inner one the parameter. The member
    // is public, so a test changes the tab by assigning to it.
    explicit FakeTabControl(int index = 0) : index(index) {}
    int SelectedIndex() const override { return index; }
    int index;
};

// Everything drawn, in order, as plain records.
struct DrawnItem {
    // The kind tells which of the fields below carry data; the rest keep their default values.
    enum class Kind { Line, Lines, Polygon, FillPolygon, Rectangle, FillRectangle, Arc, Ellipse,
                      FillEllipse, String, StringInBox, Image };
    Kind kind;
    Pen pen;
    Color color;
    // Two points for a line, the whole list for lines and polygons, and a single one for the
    // position of a string. Shapes with bounds and boxed strings use the rectangle instead.
    std::vector<PointF> points;
    RectF rect;
    float startAngle = 0, sweepAngle = 0;
    // For an image this is its path, not a text that was drawn.
    std::string text;
    Font font;
    TextFormat format;
};

// Each drawing call adds one record through Add() and then fills in the fields its kind uses, so
// the order of the list is the order of drawing.
class RecordingCanvas : public ICanvas {
public:
    void DrawLine(const Pen& pen, PointF from, PointF to) override {
        // Add() has already put the new record at the end of the list, so back() on the next line
        // is the same record.
        Add(DrawnItem::Kind::Line).pen = pen;
        items.back().points = {from, to};
    }
    void DrawLines(const Pen& pen, const std::vector<PointF>& pts) override {
        Add(DrawnItem::Kind::Lines).pen = pen;
        items.back().points = pts;
    }
    void DrawPolygon(const Pen& pen, const std::vector<PointF>& pts) override {
        Add(DrawnItem::Kind::Polygon).pen = pen;
        items.back().points = pts;
    }
    void FillPolygon(Color color, const std::vector<PointF>& pts) override {
        Add(DrawnItem::Kind::FillPolygon).color = color;
        items.back().points = pts;
    }
    void DrawRectangle(const Pen& pen, RectF rect) override {
        Add(DrawnItem::Kind::Rectangle).pen = pen;
        items.back().rect = rect;
    }
    void FillRectangle(Color color, RectF rect) override {
        Add(DrawnItem::Kind::FillRectangle).color = color;
        items.back().rect = rect;
    }
    void DrawArc(const Pen& pen, RectF bounds, float start, float sweep) override {
        auto& d = Add(DrawnItem::Kind::Arc);
        d.pen = pen;
        d.rect = bounds;
        d.startAngle = start;
        d.sweepAngle = sweep;
    }
    void DrawEllipse(const Pen& pen, RectF bounds) override {
        Add(DrawnItem::Kind::Ellipse).pen = pen;
        items.back().rect = bounds;
    }
    void FillEllipse(Color color, RectF bounds) override {
        Add(DrawnItem::Kind::FillEllipse).color = color;
        items.back().rect = bounds;
    }
    void DrawString(const std::string& text, const Font& font, Color color, PointF at) override {
        auto& d = Add(DrawnItem::Kind::String);
        d.text = text;
        d.font = font;
        d.color = color;
        d.points = {at};
    }
    void DrawStringInBox(const std::string& text, const Font& font, Color color, RectF box,
                         TextFormat format) override {
        auto& d = Add(DrawnItem::Kind::StringInBox);
        d.text = text;
        d.font = font;
        d.color = color;
        d.rect = box;
        d.format = format;
    }
    void DrawImage(const std::string& path, RectF box) override {
        auto& d = Add(DrawnItem::Kind::Image);
        d.text = path;
        d.rect = box;
    }
    // A fixed-pitch measure: each UTF-8 character is as wide as the font size, lines are 1.5 sizes.
    PointF MeasureString(const std::string& text, const Font& font) override {
        int chars = 0;
        // Bytes of the form 10xxxxxx continue a character and are not counted. "着A" has four bytes
        // but two characters, so at font size 10 it measures 20 by 15.
        for (unsigned char c : text) if ((c & 0xC0) != 0x80) ++chars;
        // The height is one line whatever the text holds: an empty string is 0 wide but still 1.5
        // sizes high.
        return PointF{chars * font.size, font.size * 1.5f};
    }

    // The texts drawn, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        // Only the two string kinds count, which keeps image paths out of the result.
        for (const auto& d : items)
            if (d.kind == DrawnItem::Kind::String || d.kind == DrawnItem::Kind::StringInBox) t.push_back(d.text);
        return t;
    }
    // Finds the first record whose whole text is equal, not one that merely contains it, or
    // returns null. The pointer leads into the list, so further drawing can make it invalid.
    const DrawnItem* FindText(const std::string& text) const {
        for (const auto& d : items)
            if ((d.kind == DrawnItem::Kind::String || d.kind == DrawnItem::Kind::StringInBox) && d.text == text)
                return &d;
        return nullptr;
    }
    int Count(DrawnItem::Kind kind) const {
        int n = 0;
        for (const auto& d : items) n += d.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<DrawnItem> items;

private:
    // The reference is good only until the next call, as a growing vector may move its records.
    // Callers therefore fill in the record before they draw again.
    DrawnItem& Add(DrawnItem::Kind kind) {
        items.push_back(DrawnItem{});
        items.back().kind = kind;
        return items.back();
    }
};

}  // namespace velmarik::testing
