/*
 * Turns message boxes, progress texts and drawn pictures into plain terminal text. Boxes and
 * progress texts are recorded in their object before anything is printed, so the record is
 * complete even when output is off. The canvas works in two phases: the draw calls only collect
 * texts with colour and position, and Lines later groups them into rows and renders them, asking
 * AnsiColour for the codes when colour is wanted. The canvas prints nothing itself; its caller
 * does.
 */
#include "apps/velmarik-audit/cliports.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmarik::cli {
namespace {

// Message texts use CR LF between their lines; on a terminal a plain line feed reads better.
std::string PlainLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR becomes a line feed and swallows an LF right after it, so "a\r\nb" gives two lines,
        // not three.
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

DialogResult ConsoleMessageBox::Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                                     MessageIcon icon) {
    DialogResult answer = DialogResult::OK;
    // YesNoCancel is answered Yes or No as well, so Cancel is never returned; other button sets
    // get OK.
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
        answer = answerYes_ ? DialogResult::Yes : DialogResult::No;
    shown_.push_back({text, caption, buttons, icon, answer});
    if (!quiet_) {
        std::string line = caption.empty() ? PlainLines(text) : caption + ": " + PlainLines(text);
        if (answer == DialogResult::Yes) line += " [Yes]";
        if (answer == DialogResult::No) line += " [No]";
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return answer;
}

ConsoleProgress::~ConsoleProgress() { CloseProgress(); }

void ConsoleProgress::ShowProgress() {}

void ConsoleProgress::DrawString(const std::string& text) {
    texts_.push_back(text);
    if (!enabled_) return;
    if (terminal_) {
        // Returns to column one, erases the line and writes without a line feed, so the next text
        // replaces this one. lineOpen_ tells CloseProgress that there is something to erase.
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
        lineOpen_ = true;
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
}

void ConsoleProgress::CloseProgress() {
    if (lineOpen_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        lineOpen_ = false;
    }
}

void TextCanvas::DrawString(const std::string& text, const Font&, Color color, PointF at) {
    texts_.push_back({text, color, at.x, at.y});
}

void TextCanvas::DrawStringInBox(const std::string& text, const Font&, Color color, RectF box, TextFormat) {
    // Only the box's top left corner counts: with the format ignored, centred text is placed as if
    // left aligned.
    texts_.push_back({text, color, box.x, box.y});
}

PointF TextCanvas::MeasureString(const std::string& text, const Font& font) {
    // Roughly: half the font size per byte of ASCII, a full size per other character.
    float w = 0;
    // Unsigned, so that bytes from 0x80 up do not compare as negative. UTF-8 continuation bytes
    // add no width: "駅a" at size 10 measures 13 + 6 = 19.
    for (unsigned char c : text) {
        if (c < 0x80) w += font.size * 0.6f;
        else if ((c & 0xC0) != 0x80) w += font.size * 1.3f;
    }
    return {w, font.size * 1.5f};
}

std::string AnsiColour(Color c) {
    if (c.r == 0 && c.g == 0 && c.b == 0) return {};
    if (c.r > 150 && c.g < 100 && c.b > 150) return "\033[35m";   // purple
    if (c.r > 200 && c.g < 100 && c.b < 100) return "\033[31m";   // red
    if (c.r > 200 && c.g >= 100 && c.b < 100) return "\033[33m";  // orange
    if (c.r < 100 && c.g < 100 && c.b > 150) return "\033[34m";   // blue
    if (c.r < 100 && c.g > 100 && c.b < 100) return "\033[32m";   // green
    // The red test above has already taken r over 200, so this one sees r from 101 to 200.
    if (c.r > 100 && c.g < 100 && c.b < 100) return "\033[33m";   // brown
    if (c.r < 150 && c.g > 150 && c.b > 150) return "\033[36m";   // sky blue
    return {};
}

std::vector<std::string> TextCanvas::Lines(bool colour) const {
    // Row index of each text: y over the line pitch of the pictures.
    std::map<long, std::vector<const Text*>> rows;
    // Rounds to the nearest row: y 22 falls in row 1, y 23 in row 2.
    for (const Text& t : texts_) rows[std::lround(t.y / 15.0f)].push_back(&t);
    std::vector<std::string> lines;
    long previous = -1;
    for (auto& [row, texts] : rows) {
        // One empty line stands for any gap between rows.
        if (previous >= 0 && row > previous + 1 && !lines.empty() && !lines.back().empty()) lines.emplace_back();
        previous = row;
        std::stable_sort(texts.begin(), texts.end(), [](const Text* a, const Text* b) { return a->x < b->x; });
        std::string line;
        for (const Text* t : texts) {
            // Sets the indentation for the text that starts the line, x 100 giving ten spaces;
            // later texts are only kept apart by one space.
            const int indent = static_cast<int>(t->x / 10.0f);
            if (line.empty()) {
                line.append(static_cast<std::size_t>(std::max(indent, 0)), ' ');
            } else if (line.back() != ' ') {
                line += ' ';
            }
            const std::string code = colour ? AnsiColour(t->color) : std::string();
            line += code;
            line += t->text;
            if (!code.empty()) line += "\033[0m";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace velmarik::cli
