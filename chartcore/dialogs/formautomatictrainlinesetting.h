// "自動列車追加 - 路線": per line, the track count of every stretch and whether trains can wait
// (待避) or cross (交換) at every station. The rules live in AutomaticLineSettingEditor.
#pragma once

#include <QDialog>
#include <memory>

#include "chartcore/facade/automaticlinesettingeditor.h"

class QComboBox;
class QTableWidget;

namespace velmarik {

class IMessageBox;

class FormAutomaticTrainLineSetting : public QDialog {
    Q_OBJECT

public:
    FormAutomaticTrainLineSetting(const LineList& lines, const AutomaticTrainInfo& settings, IMessageBox& messages,
                                  QWidget* parent = nullptr);

    // Read after OK.
    int GetTrackCount(int nLineID, int k) const { return editor_.Values().GetTrackCount(nLineID, k); }
    bool GetSidingPossible(int nLineID, int k) const { return editor_.Values().GetSidingPossible(nLineID, k); }
    bool GetExchangePossible(int nLineID, int k) const { return editor_.Values().GetExchangePossible(nLineID, k); }
    const AutomaticLineSettingValues& Values() const { return editor_.Values(); }

private:
    void FillGrid();
    void RefreshRows();
    void OnCellChanged(int row, int column);
    void OnTrackButton(int count);
    void OnAllModification();

    AutomaticLineSettingEditor editor_;
    IMessageBox& messages_;
    QComboBox* lineComboBox_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};

}  // namespace velmarik
