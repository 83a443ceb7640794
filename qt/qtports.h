// Qt implementations of the platform ports, for the desktop programs.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include "utilkit/ports/busyindicator.h"
#include "utilkit/ports/canvas.h"
#include "utilkit/ports/clipboard.h"
#include "utilkit/ports/filedialog.h"
#include "utilkit/ports/menuitem.h"
#include "utilkit/ports/messagebox.h"
#include "utilkit/ports/timetablegrid.h"

class QLabel;
class QDialog;

namespace velmarik {
class FormStatusOutput;
}

namespace velmarik::qt {

QString ToQString(const std::string& s);
std::string FromQString(const QString& s);
// "Description|*.ext|Other|*.*" to Qt's "Description (*.ext);;Other (*.*)".
QString ToQtFilter(const std::string& filter);

class QtMessageBox : public IMessageBox {
public:
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    DialogResult Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                      MessageIcon icon) override;

private:
    QWidget* parent_;
};

class QtFileDialog : public IFileDialog {
public:
    explicit QtFileDialog(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> ChooseFileToOpen(const std::string& title, const std::string& filter) override;
    std::optional<std::string> ChooseFileToSave(const std::string& title, const std::string& filter,
                                                const std::string& defaultName) override;

private:
    QWidget* parent_;
};

class QtClipboard : public IClipboard {
public:
    bool ContainsText() const override;
    std::string GetText() const override;
    void SetText(const std::string& text) override;
};

// The wait cursor, and the modeless progress window "処理状況" (FormStatusOutput) whose text
// repaints at once.
class QtBusyIndicator : public IBusyIndicator {
public:
    explicit QtBusyIndicator(QWidget* parent = nullptr) : parent_(parent) {}
    ~QtBusyIndicator() override;
    void SetWaitCursor(bool on) override;
    void ShowProgress() override;
    void DrawString(const std::string& text) override;
    void CloseProgress() override;

private:
    QWidget* parent_;
    // Guarded: the window goes with its parent when the parent is destroyed first.
    QPointer<FormStatusOutput> window_;
    int cursorDepth_ = 0;
};

// A timetable grid over any table view (a QTableWidget, or a QTableView on a model): a cell whose
// display data is an invalid QVariant holds no value; empty text is a value.
class QtTimetableGrid : public ITimetableGrid {
public:
    explicit QtTimetableGrid(const QAbstractItemView& view) : view_(view) {}
    int RowCount() const override;
    int ColumnCount() const override;
    std::optional<std::string> GetCellText(int row, int column) const override;
    std::optional<GridCell> CurrentCell() const override;
    std::vector<GridCell> SelectedCells() const override;

private:
    const QAbstractItemView& view_;
};

class QtMenuItem : public IMenuItem {
public:
    explicit QtMenuItem(QAction& action) : action_(action) {}
    void SetEnabled(bool enabled) override { action_.setEnabled(enabled); }
    void SetVisible(bool visible) override { action_.setVisible(visible); }
    std::vector<IMenuItem*> DropDownItems() override;

private:
    QAction& action_;
    std::vector<std::unique_ptr<QtMenuItem>> children_;
};

class QtTabControl : public ITabControl {
public:
    explicit QtTabControl(const QTabWidget& tabs) : tabs_(tabs) {}
    int SelectedIndex() const override { return tabs_.currentIndex(); }

private:
    const QTabWidget& tabs_;
};

class QtCanvas : public ICanvas {
public:
    explicit QtCanvas(QPainter& painter) : painter_(painter) {}
    // For documents (PDF, SVG, printing): texts are laid out without font shaping, so every glyph
    // is reached through the font's character map and a PDF reader finds the text again (shaped
    // digits of the CJK fonts otherwise lose their characters in the PDF), and font sizes are
    // those of a 96 dpi screen whatever the device's resolution.
    QtCanvas(QPainter& painter, bool bDocumentText) : painter_(painter), bDocumentText_(bDocumentText) {}
    void DrawLine(const Pen& pen, PointF from, PointF to) override;
    void DrawLines(const Pen& pen, const std::vector<PointF>& points) override;
    void DrawPolygon(const Pen& pen, const std::vector<PointF>& points) override;
    void FillPolygon(Color color, const std::vector<PointF>& points) override;
    void DrawRectangle(const Pen& pen, RectF rect) override;
    void FillRectangle(Color color, RectF rect) override;
    void DrawArc(const Pen& pen, RectF bounds, float startAngle, float sweepAngle) override;
    void DrawEllipse(const Pen& pen, RectF bounds) override;
    void FillEllipse(Color color, RectF bounds) override;
    void DrawString(const std::string& text, const Font& font, Color color, PointF at) override;
    void DrawStringInBox(const std::string& text, const Font& font, Color color, RectF box,
                         TextFormat format) override;
    void DrawImage(const std::string& path, RectF box) override;
    PointF MeasureString(const std::string& text, const Font& font) override;

private:
    QFont FontOf(const Font& font) const;

    QPainter& painter_;
    bool bDocumentText_ = false;
};

}  // namespace velmarik::qt
