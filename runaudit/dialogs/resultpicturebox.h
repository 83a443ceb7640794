// A picture of an analysis result: a fixed-size surface that paints a canvas drawing of the core
// on white, placed in a scrolling panel by the result dialogs.
#pragma once

#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "utilkit/ports/canvas.h"

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace velmarik {

class ResultPictureBox : public QWidget {
    Q_OBJECT

public:
    using Drawer = std::function<void(ICanvas&)>;

    ResultPictureBox(const char* objectName, QWidget* parent = nullptr);

    // What the picture shows; repaints.
    void SetDrawer(Drawer drawer);
    void SetPictureSize(int width, int height);
    // A thin grey border, for a picture that stands without a panel.
    void SetBordered(bool bordered) { bordered_ = bordered; }
    // Draws what the picture shows onto any canvas (the dialogs' tests record it).
    void Render(ICanvas& canvas) const;

    // A bordered scrolling panel holding the picture.
    static QScrollArea* InPanel(const char* panelName, ResultPictureBox* picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawer drawer_;
    bool bordered_ = false;
};

// A canvas that draws nothing: runs a drawing for the size it reports.
class NullCanvas : public ICanvas {
public:
    void DrawLine(const Pen&, PointF, PointF) override {}
    void DrawLines(const Pen&, const std::vector<PointF>&) override {}
    void DrawPolygon(const Pen&, const std::vector<PointF>&) override {}
    void FillPolygon(Color, const std::vector<PointF>&) override {}
    void DrawRectangle(const Pen&, RectF) override {}
    void FillRectangle(Color, RectF) override {}
    void DrawArc(const Pen&, RectF, float, float) override {}
    void DrawEllipse(const Pen&, RectF) override {}
    void FillEllipse(Color, RectF) override {}
    void DrawString(const std::string&, const Font&, Color, PointF) override {}
    void DrawStringInBox(const std::string&, const Font&, Color, RectF, TextFormat) override {}
    void DrawImage(const std::string&, RectF) override {}
    PointF MeasureString(const std::string&, const Font&) override { return {}; }
};

// Shared pieces of the result dialogs' layout.
QLabel* MakeResultLabel(const char* objectName, const char* text, QWidget* parent, bool bold = false);
// "閉じる", closing with the cancel result.
QPushButton* MakeCloseButton(QDialog* dialog);
// The row of buttons at the foot of a dialog: the given ones, then "閉じる", on the right.
QHBoxLayout* MakeButtonRow(QDialog* dialog, std::initializer_list<QWidget*> buttons = {});
// A read-only grid without row headers: the columns with their widths, one row per name in the
// first column and the other cells empty.
QTableWidget* MakeResultGrid(const char* objectName, const std::vector<const char*>& headers,
                             const std::vector<int>& widths, const std::vector<std::string>& rows, QWidget* parent);

}  // namespace velmarik
