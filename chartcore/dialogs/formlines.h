// "路線設定": adds, renames and removes branch lines and chooses their junction stations, on the
// facade's copy of the line list (LineListEditor holds the rules).
#pragma once

#include <QDialog>

#include "chartcore/facade/linelisteditor.h"

class QComboBox;
class QPushButton;

namespace velmarik {

class IMessageBox;

class FormLines : public QDialog {
    Q_OBJECT

public:
    FormLines(LineList& lines, IMessageBox& messages, QWidget* parent = nullptr);

    // The edited lines: their number and the line at an index (nullptr outside).
    int ResultCount() const { return editor_.GetLineCount(); }
    LineInfo* GetLineInfo(int index) const { return editor_.GetLine(index); }

private:
    void FillLines(int select);
    void OnLineSelected(int index);
    void OnAdd();
    void OnChangeName();
    void OnDelete();
    // The name FormName gives back, or nothing when it was cancelled or refused (after the
    // refusal was shown).
    std::optional<std::string> AskName(const std::string& text);

    LineListEditor editor_;
    IMessageBox& messages_;
    QComboBox* lineCombo_ = nullptr;
    QComboBox* startCombo_ = nullptr;
    QComboBox* endCombo_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};

}  // namespace velmarik
