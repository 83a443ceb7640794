// The platform ports of the headless tool: message boxes that write to stderr and answer
// questions from the command line, a progress display on stderr, and a canvas that turns the
// result pictures of the analyses into lines of text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "utilkit/ports/busyindicator.h"
#include "utilkit/ports/canvas.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik::cli {

// Shows every box as "caption: text" on stderr (unless quiet) and keeps a record. Questions are
// answered with the answer given at construction (Yes or No); nothing is ever asked on the terminal.
class ConsoleMessageBox : public IMessageBox {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
        DialogResult answer;
    };

    explicit ConsoleMessageBox(bool answerYes = false) : answerYes_(answerYes) {}
    DialogResult Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                      MessageIcon icon) override;

    void SetQuiet(bool v) { quiet_ = v; }
    void SetAnswerYes(bool v) { answerYes_ = v; }
    const std::vector<Shown>& History() const { return shown_; }
    void ClearHistory() { shown_.clear(); }

private:
    bool answerYes_;
    bool quiet_ = false;
    std::vector<Shown> shown_;
};

// The progress window of long analyses, as lines on stderr: on a terminal one line that is
// rewritten for every text, elsewhere one line per text. Off, it shows nothing.
class ConsoleProgress : public IBusyIndicator {
public:
    ConsoleProgress(bool enabled, bool terminal) : enabled_(enabled), terminal_(terminal) {}
    ~ConsoleProgress() override;
    void SetWaitCursor(bool) override {}
    void ShowProgress() override;
    void DrawString(const std::string& text) override;
    void CloseProgress() override;

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    bool enabled_;
    bool terminal_;
    bool lineOpen_ = false;
    std::vector<std::string> texts_;
};

// Records the texts drawn on a result picture and lays them out as lines: one line per text row
// (15 pixels), texts of one row in x order, indentation from x. Shapes are ignored.
class TextCanvas : public ICanvas {
public:
    struct Text {
        std::string text;
        Color color;
        float x, y;
    };

    void DrawLine(const Pen&, PointF, PointF) override {}
    void DrawLines(const Pen&, const std::vector<PointF>&) override {}
    void DrawPolygon(const Pen&, const std::vector<PointF>&) override {}
    void FillPolygon(Color, const std::vector<PointF>&) override {}
    void DrawRectangle(const Pen&, RectF) override {}
    void FillRectangle(Color, RectF) override {}
    void DrawArc(const Pen&, RectF, float, float) override {}
    void DrawEllipse(const Pen&, RectF) override {}
    void FillEllipse(Color, RectF) override {}
    void DrawString(const std::string& text, const Font& font, Color color, PointF at) override;
    void DrawStringInBox(const std::string& text, const Font& font, Color color, RectF box,
                         TextFormat format) override;
    void DrawImage(const std::string&, RectF) override {}
    PointF MeasureString(const std::string& text, const Font& font) override;

    const std::vector<Text>& Texts() const { return texts_; }
    void Clear() { texts_.clear(); }
    // The picture as text lines; with colour, ANSI colours stand for the drawn ones.
    std::vector<std::string> Lines(bool colour) const;

private:
    std::vector<Text> texts_;
};

// Terminal colour for a drawn colour (empty for black).
std::string AnsiColour(Color c);

}  // namespace velmarik::cli
