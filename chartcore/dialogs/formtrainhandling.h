// "車両運用": the box diagram of the roster chosen in the list, drawn by TrainHandlingDrawing.
#pragma once

#include <QDialog>

#include "chartcore/operations/carmgmtrunlookup.h"
#include "chartcore/operations/trainhandlingdrawing.h"

class QListWidget;
class QScrollArea;

namespace velmarik {

class CarManagementInfo;
class CarManagementItem;
class TrainSplitMergeInfo;

class FormTrainHandling : public QDialog {
    Q_OBJECT

public:
    FormTrainHandling(const CarManagementInfo& rosters, const TrainInfo& trains, const LineList& lines,
                      const StationMap& stations, const ExternalFuncLib& funcLib,
                      const TrainSplitMergeInfo& splitmerge, QWidget* parent = nullptr);

    // The roster drawn, or nullptr before one is chosen.
    const CarManagementItem* CurrentRoster() const { return current_; }

private:
    void OnRosterSelected();

    const CarManagementInfo& rosters_;
    CarMgmtRunLookup runs_;
    TrainHandlingDrawing drawing_;
    const CarManagementItem* current_ = nullptr;
    QListWidget* carMgmtListBox_ = nullptr;
    QWidget* picture_ = nullptr;
};

}  // namespace velmarik
