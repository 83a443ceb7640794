/*
 * Lets the user pick a start station and then an end station from a list that depends on the
 * start. A change of start runs FillEnds, which reloads the end stations and drops the earlier end
 * choice. The chosen names are kept in startStnName_ and endStnName_, where the caller reads them
 * after exec(); an empty name means nothing is chosen.
 */
#include "chartcore/dialogs/formtrainsplitmergemodification.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "chartcore/dialogs/operationformparts.h"
#include "chartcore/operations/trainsplitmergestations.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

namespace {

// Gives -1 for a name not in the list, which as a combo box index means no selection.
int PositionOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

FormTrainSplitMergeModification::FormTrainSplitMergeModification(const TrainItem& train, const LineList& lines,
                                                                 const std::string& startstn,
                                                                 const std::string& endstn, QWidget* parent)
    : QDialog(parent), train_(train), lines_(lines), starts_(GetSplitMergeStartStations(train, lines)) {
    setWindowTitle(ToQString("情報の編集"));
    setModal(true);
    startStationComboBox_ = MakeListComboBox(this, "StartStationComboBox", starts_);
    endStationComboBox_ = MakeListComboBox(this, "EndStationComboBox", {});
    // Overrides the first item that MakeListComboBox selected, so an unknown or empty start leaves
    // the box blank.
    startStationComboBox_->setCurrentIndex(PositionOf(starts_, startstn));
    startStnName_ = startStationComboBox_->currentIndex() >= 0 ? startstn : std::string();
    // Must run before the end station is selected, since it fills ends_ and clears the selection.
    FillEnds();
    endStationComboBox_->setCurrentIndex(PositionOf(ends_, endstn));
    endStnName_ = endStationComboBox_->currentIndex() >= 0 ? endstn : std::string();
    endStationComboBox_->setEnabled(!startStnName_.empty());

    // Connected only after the initial selection, so the handlers run for later changes alone.
    connect(startStationComboBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        startStnName_ = starts_[static_cast<std::size_t>(index)];
        FillEnds();
        endStationComboBox_->setEnabled(true);
    });
    connect(endStationComboBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        endStnName_ = index >= 0 ? ends_[static_cast<std::size_t>(index)] : std::string();
    });

    const OKCancel buttons = MakeOKCancel(this);
    auto* fields = new QFormLayout;
    fields->addRow(ToQString("開始駅："), startStationComboBox_);
    fields->addRow(ToQString("終了駅："), endStationComboBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow({buttons.ok, buttons.cancel}));
}

void FormTrainSplitMergeModification::FillEnds() {
    ends_ = GetSplitMergeEndStations(train_, lines_, startStnName_);
    // Keeps the refill from running the end station handler for each passing index change.
    const QSignalBlocker block(endStationComboBox_);
    endStationComboBox_->clear();
    for (const auto& name : ends_) endStationComboBox_->addItem(ToQString(name));
    // Adding to an empty box selects its first item; this undoes it so that the user has to
    // choose.
    endStationComboBox_->setCurrentIndex(-1);
    endStnName_.clear();
}

}  // namespace velmarik
