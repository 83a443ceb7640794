// Export and printing in the file menu: the diagram to PDF, SVG or PNG (the whole time range or
// the part the view shows), the timetables to paged PDF, and printing through Qt's print dialog
// with a preview. Nothing here changes the diagram.
#pragma once

#include <QDialog>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;
class QComboBox;
class QPrinter;
class QSpinBox;

namespace velmarik {

// What to export and how: asked before the file name.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    enum Content { DiagramContent = 0, DownTimetableContent = 1, UpTimetableContent = 2 };
    explicit ExportDialog(QWidget* parent = nullptr);
    Content ChosenContent() const;
    bool VisiblePartOnly() const;  // the diagram's part the view shows, not the whole time range
    bool A3() const;               // PDF paper A3 instead of A4 (landscape)
    int ImageWidth() const;        // PNG width in pixels; 0 for the drawing's own size

private:
    QComboBox* content_;
    QComboBox* range_;
    QComboBox* paper_;
    QSpinBox* width_;
};

class FileCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    void UpdateMenus() override;

    void Export();
    // The diagram on the diagram tab, the timetable of the grid tab shown otherwise.
    void Print();

private:
    void PaintForPrinter(QPrinter& printer);
    QString Title() const;

    QAction* export_ = nullptr;
    QAction* print_ = nullptr;
};

}  // namespace velmarik
