/*
 * Adapts the port interfaces to Qt widgets, dialogs, the clipboard and QPainter. Text crosses the
 * boundary as UTF-8 std::string through ToQString and FromQString, and colours, pens, fonts and
 * shapes pass through the local converters just before a painter call. The classes work on Qt
 * objects that the caller supplies and keeps alive. State between calls is small: the busy
 * indicator counts its cursor overrides and tracks its progress window, and a menu item owns the
 * wrappers it last handed out.
 */
#include "qt/qtports.h"

#include "qt/formstatusoutput.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPolygonF>
#include <QVBoxLayout>

namespace velmarik::qt {
namespace {

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }

// The width is in the painter's own units, so it scales with the painter's transform. A width of 0
// gives Qt's cosmetic pen, one pixel wide at any scale.
QPen ToQPen(const Pen& pen) {
    QPen p(ToQColor(pen.color));
    p.setWidthF(pen.width);
    switch (pen.dash) {
        case DashStyle::Solid: p.setStyle(Qt::SolidLine); break;
        case DashStyle::Dash: p.setStyle(Qt::DashLine); break;
        case DashStyle::Dot: p.setStyle(Qt::DotLine); break;
        case DashStyle::DashDot: p.setStyle(Qt::DashDotLine); break;
    }
    return p;
}

// An unset family or size falls back to a default here, because setPointSizeF accepts only sizes
// above zero.
QFont ToQFont(const Font& font) {
    QFont f(font.family.empty() ? QStringLiteral("Noto Sans CJK JP") : ToQString(font.family));
    f.setPointSizeF(font.size > 0 ? font.size : 9.0);
    f.setBold(font.bold);
    return f;
}

QRectF ToQRect(RectF r) { return QRectF(r.x, r.y, r.width, r.height); }

// The outline is not closed here: drawPolyline leaves the ends open, while drawPolygon joins the
// last point to the first by itself.
QPolygonF ToQPolygon(const std::vector<PointF>& points) {
    QPolygonF poly;
    for (const auto& p : points) poly << QPointF(p.x, p.y);
    return poly;
}

// Values other than Near and Center fall through to right or bottom. One horizontal and one
// vertical flag are always set, so the result can be passed to drawText as it is.
Qt::Alignment ToAlignment(TextFormat f) {
    Qt::Alignment a;
    a |= f.horizontal == TextAlign::Near ? Qt::AlignLeft : f.horizontal == TextAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
    a |= f.vertical == TextAlign::Near ? Qt::AlignTop : f.vertical == TextAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom;
    return a;
}

DialogResult FromButton(int button) {
    switch (button) {
        case QMessageBox::Ok: return DialogResult::OK;
        case QMessageBox::Cancel: return DialogResult::Cancel;
        case QMessageBox::Yes: return DialogResult::Yes;
        case QMessageBox::No: return DialogResult::No;
        default: return DialogResult::None;
    }
}

}  // namespace

// The length is passed along, so text with embedded NUL characters is not cut short. Bytes that
// are not valid UTF-8 become replacement characters and do not survive a round trip.
QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }

// Walks the list in pairs of description and pattern. For "Images (*.png)|*.png;*.jpg" the text
// from the first parenthesis on is replaced by the pattern with spaces for semicolons, giving
// "Images (*.png *.jpg)".
QString ToQtFilter(const std::string& filter) {
    const QStringList parts = ToQString(filter).split('|');
    QStringList out;
    // The bound i + 1 drops a trailing description that has no pattern, and makes an empty filter
    // give an empty string.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // A description that already names its pattern is kept as it is.
        if (!name.contains('(')) name += " (" + parts[i + 1] + ")";
        else name = name.left(name.indexOf('(')) + "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << name;
    }
    return out.join(";;");
}

DialogResult QtMessageBox::Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                                MessageIcon icon) {
    QMessageBox box(parent_);
    box.setText(ToQString(text));
    box.setWindowTitle(ToQString(caption));
    switch (icon) {
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
        case MessageButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // exec() runs a nested event loop and returns the pressed standard button, which FromButton
    // maps back to the port's result.
    return FromButton(box.exec());
}

std::optional<std::string> QtFileDialog::ChooseFileToOpen(const std::string& title, const std::string& filter) {
    const QString path = QFileDialog::getOpenFileName(parent_, ToQString(title), QString(), ToQtFilter(filter));
    // Qt reports a cancelled dialog as an empty path; nullopt passes that on, so callers never
    // receive an empty file name.
    if (path.isEmpty()) return std::nullopt;
    return FromQString(path);
}

std::optional<std::string> QtFileDialog::ChooseFileToSave(const std::string& title, const std::string& filter,
                                                          const std::string& defaultName) {
    // The default name goes into Qt's directory argument, from which the dialog also preselects a
    // file name.
    const QString path =
        QFileDialog::getSaveFileName(parent_, ToQString(title), ToQString(defaultName), ToQtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return FromQString(path);
}

// mimeData() can be null, so it is tested before use.
bool QtClipboard::ContainsText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::string QtClipboard::GetText() const { return FromQString(QGuiApplication::clipboard()->text()); }

void QtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

// Undoes each override still pending, since Qt keeps them on an application-wide stack that would
// outlive this object.
QtBusyIndicator::~QtBusyIndicator() {
    while (cursorDepth_ > 0) SetWaitCursor(false);
    // The guarded pointer is null when the parent has already destroyed the window, and deleting
    // null does nothing.
    delete window_.data();
}

// Overrides nest: on, on, off still leaves the wait cursor. The depth counts only this object's
// overrides, so a surplus "off" cannot pop one set elsewhere.
void QtBusyIndicator::SetWaitCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++cursorDepth_;
    } else if (cursorDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --cursorDepth_;
    }
}

// Each piece of long work gets a fresh window, showing its initial text until the first line.
void QtBusyIndicator::ShowProgress() {
    delete window_.data();
    window_ = new FormStatusOutput(parent_);
    window_->show();
    window_->repaint();
    // Lets the window system's pending events through so that the window appears, while clicks and
    // keys stay queued and cannot start other work in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Text sent before ShowProgress or after CloseProgress is dropped.
void QtBusyIndicator::DrawString(const std::string& text) {
    if (window_) window_->DrawString(text);
}

void QtBusyIndicator::CloseProgress() {
    if (!window_) return;
    window_->close();
    // Deleting resets window_ through QPointer, so a second CloseProgress returns early.
    delete window_.data();
}

std::optional<std::string> QtTimetableGrid::GetCellText(int row, int column) const {
    const QAbstractItemModel* model = view_.model();
    if (!model) return std::nullopt;
    const QVariant v = model->data(model->index(row, column), Qt::DisplayRole);
    // Tested before toString(), which would turn a missing value into an empty string and lose the
    // difference.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return FromQString(v.toString());
}

int QtTimetableGrid::RowCount() const { return view_.model() ? view_.model()->rowCount() : 0; }

int QtTimetableGrid::ColumnCount() const { return view_.model() ? view_.model()->columnCount() : 0; }

std::optional<GridCell> QtTimetableGrid::CurrentCell() const {
    const QModelIndex i = view_.currentIndex();
    if (!i.isValid()) return std::nullopt;
    return GridCell{i.row(), i.column()};
}

// The cells come in the selection model's order, which is not sorted; callers that need row order
// must sort them.
std::vector<GridCell> QtTimetableGrid::SelectedCells() const {
    std::vector<GridCell> cells;
    if (const QItemSelectionModel* selection = view_.selectionModel()) {
        for (const QModelIndex& i : selection->selectedIndexes()) cells.push_back({i.row(), i.column()});
    }
    return cells;
}

// The returned pointers belong to children_ and are valid until the next call on this item, which
// destroys them, or until the item itself goes. An action without a submenu gives an empty list.
std::vector<IMenuItem*> QtMenuItem::DropDownItems() {
    children_.clear();
    std::vector<IMenuItem*> items;
    if (QMenu* menu = action_.menu()) {
        for (QAction* a : menu->actions()) {
            children_.push_back(std::make_unique<QtMenuItem>(*a));
            // The pointer stays good while children_ grows, because the vector moves the
            // unique_ptrs and not the items.
            items.push_back(children_.back().get());
        }
    }
    return items;
}

void QtCanvas::DrawLine(const Pen& pen, PointF from, PointF to) {
    painter_.setPen(ToQPen(pen));
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void QtCanvas::DrawLines(const Pen& pen, const std::vector<PointF>& points) {
    painter_.setPen(ToQPen(pen));
    painter_.drawPolyline(ToQPolygon(points));
}

void QtCanvas::DrawPolygon(const Pen& pen, const std::vector<PointF>& points) {
    painter_.setPen(ToQPen(pen));
    // drawPolygon fills as well as strokes, so a brush left on the painter by other code must be
    // switched off.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolygon(ToQPolygon(points));
}

// Without a pen the shape gets no outline beyond its edge. The pen stays off afterwards, which is
// why the stroke and text methods each set their own. Qt's default odd-even rule leaves doubly
// covered areas of a self-crossing polygon empty.
void QtCanvas::FillPolygon(Color color, const std::vector<PointF>& points) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(color));
    painter_.drawPolygon(ToQPolygon(points));
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::DrawRectangle(const Pen& pen, RectF rect) {
    painter_.setPen(ToQPen(pen));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(ToQRect(rect));
}

// fillRect takes the colour directly and leaves the painter's pen and brush alone.
void QtCanvas::FillRectangle(Color color, RectF rect) { painter_.fillRect(ToQRect(rect), ToQColor(color)); }

// A start of 30 and a sweep of 90 degrees become -480 and -1440. The casts cut off fractions below
// a sixteenth of a degree.
void QtCanvas::DrawArc(const Pen& pen, RectF bounds, float startAngle, float sweepAngle) {
    painter_.setPen(ToQPen(pen));
    // Qt counts sixteenths of a degree, counter-clockwise; the port's angles run clockwise.
    painter_.drawArc(ToQRect(bounds), static_cast<int>(-startAngle * 16), static_cast<int>(-sweepAngle * 16));
}

void QtCanvas::DrawEllipse(const Pen& pen, RectF bounds) {
    painter_.setPen(ToQPen(pen));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(ToQRect(bounds));
}

void QtCanvas::FillEllipse(Color color, RectF bounds) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(color));
    painter_.drawEllipse(ToQRect(bounds));
    painter_.setBrush(Qt::NoBrush);
}

// On screen the font is used unchanged. For documents, 9 points on a 600 dpi device become 9 * 96
// / 600 = 1.44 points, which is 12 device units, just as 9 points are 12 pixels at 96 dpi.
QFont QtCanvas::FontOf(const Font& font) const {
    QFont f = ToQFont(font);
    if (!bDocumentText_) return f;
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Drawings are laid out in screen pixels (96 per inch) and scaled onto the page by the
    // painter; a point size would otherwise be taken at the printer's own resolution.
    if (const QPaintDevice* device = painter_.device(); device && device->logicalDpiY() > 0)
        f.setPointSizeF(f.pointSizeF() * 96.0 / device->logicalDpiY());
    return f;
}

// The point given is the top left corner of the text, but drawText expects the baseline, so the
// font's ascent is added to y.
void QtCanvas::DrawString(const std::string& text, const Font& font, Color color, PointF at) {
    painter_.setFont(FontOf(font));
    painter_.setPen(ToQColor(color));
    const QFontMetricsF fm(painter_.font());
    painter_.drawText(QPointF(at.x, at.y + fm.ascent()), ToQString(text));
}

void QtCanvas::DrawStringInBox(const std::string& text, const Font& font, Color color, RectF box, TextFormat format) {
    painter_.setFont(FontOf(font));
    painter_.setPen(ToQColor(color));
    painter_.drawText(ToQRect(box), static_cast<int>(ToAlignment(format)) | Qt::TextWordWrap, ToQString(text));
}

// The file is read on each call and stretched to the box without keeping its proportions; an image
// that cannot be loaded draws nothing.
void QtCanvas::DrawImage(const std::string& path, RectF box) {
    const QImage image(ToQString(path));
    if (!image.isNull()) painter_.drawImage(ToQRect(box), image);
}

// Takes the font from FontOf, as the drawing methods do, and returns the width in x and the height
// in y. Line breaks count, so the height covers all lines.
PointF QtCanvas::MeasureString(const std::string& text, const Font& font) {
    const QFontMetricsF fm(FontOf(font));
    const QSizeF size = fm.size(0, ToQString(text));
    return PointF{static_cast<float>(size.width()), static_cast<float>(size.height())};
}

}  // namespace velmarik::qt
