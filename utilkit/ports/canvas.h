// Two-dimensional drawing for the result pictures and the box diagram.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmarik {

struct Color {
    std::uint8_t a = 255, r = 0, g = 0, b = 0;
    static constexpr Color FromArgb(int a, int r, int g, int b) {
        return Color{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(r),
                     static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    }
    static constexpr Color FromRgb(int r, int g, int b) { return FromArgb(255, r, g, b); }
    friend bool operator==(const Color&, const Color&) = default;
};

enum class DashStyle { Solid, Dash, Dot, DashDot };

struct Pen {
    Color color;
    float width = 1.0f;
    DashStyle dash = DashStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct PointF {
    float x = 0, y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

struct Font {
    std::string family;
    float size = 9.0f;  // points
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class TextAlign { Near, Center, Far };

struct TextFormat {
    TextAlign horizontal = TextAlign::Near;
    TextAlign vertical = TextAlign::Near;
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

class ICanvas {
public:
    virtual ~ICanvas() = default;
    virtual void DrawLine(const Pen& pen, PointF from, PointF to) = 0;
    virtual void DrawLines(const Pen& pen, const std::vector<PointF>& points) = 0;
    virtual void DrawPolygon(const Pen& pen, const std::vector<PointF>& points) = 0;
    virtual void FillPolygon(Color color, const std::vector<PointF>& points) = 0;
    virtual void DrawRectangle(const Pen& pen, RectF rect) = 0;
    virtual void FillRectangle(Color color, RectF rect) = 0;
    // Angles in degrees, clockwise from the x axis, as the toolkit's arc.
    virtual void DrawArc(const Pen& pen, RectF bounds, float startAngle, float sweepAngle) = 0;
    virtual void DrawEllipse(const Pen& pen, RectF bounds) = 0;
    virtual void FillEllipse(Color color, RectF bounds) = 0;
    // Text at a point (top-left) or laid out in a box with the given alignment.
    virtual void DrawString(const std::string& text, const Font& font, Color color, PointF at) = 0;
    virtual void DrawStringInBox(const std::string& text, const Font& font, Color color, RectF box,
                                 TextFormat format) = 0;
    virtual void DrawImage(const std::string& path, RectF box) = 0;
    // Width and height a text takes in a font, for layout.
    virtual PointF MeasureString(const std::string& text, const Font& font) = 0;
};

}  // namespace velmarik
