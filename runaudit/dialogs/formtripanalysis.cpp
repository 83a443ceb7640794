/*
 * Collects a pair of stations, an hour range and a choice of time basis, then runs a trip search
 * with them. OnAnalyse reads the widgets, searches under a busy cursor and ends in an error
 * message, a notice that nothing was found, or the result dialog. One search object lives as long
 * as this dialog and is reused by each run, so a new run works on the object that held the former
 * result.
 */
#include "runaudit/dialogs/formtripanalysis.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"
#include "runaudit/analyses/tripanalysis.h"
#include "runaudit/dialogs/formtripanalysisresult.h"
#include "runaudit/dialogs/resultpicturebox.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

using qt::ToQString;

FormTripAnalysis::FormTripAnalysis(ChartCoreInterface& dgInfoIntfc, TempChartCoreInterface& tempDgInfoIntfc,
                                   IMessageBox& messages, QWidget* parent)
    : QDialog(parent),
      dgInfoIntfc_(dgInfoIntfc),
      messages_(messages),
      tripanalysis_(std::make_unique<TripAnalysis>(dgInfoIntfc, tempDgInfoIntfc)) {
    setWindowTitle(ToQString("乗車区間分析"));
    setModal(true);

    // Both combo boxes are filled from the same station list and differ only in their object name
    // and in the default chosen below.
    auto station = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        for (const std::string& s : dgInfoIntfc_.GetAllStationNames()) box->addItem(ToQString(s));
        return box;
    };
    StartStationComboBox_ = station("StartStationComboBox");
    EndStationComboBox_ = station("EndStationComboBox");
    if (StartStationComboBox_->count() > 0) StartStationComboBox_->setCurrentIndex(0);
    // The defaults span the whole line, from the first station to the last. With no stations both
    // boxes stay without a selection.
    if (EndStationComboBox_->count() > 0) EndStationComboBox_->setCurrentIndex(EndStationComboBox_->count() - 1);
    auto hour = [this](const char* name, int lo, int hi, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(lo, hi);
        box->setValue(value);
        box->setSuffix(ToQString(" 時"));
        return box;
    };
    // The start can be 0 to 23 and the end 1 to 24, so the end of the day can be entered as 24.
    // The defaults, 0 and 24, cover the full day. The two ranges are independent: the widgets do
    // not keep the start before the end.
    StartHourNumericUpDown_ = hour("StartHourNumericUpDown", 0, 23, 0);
    EndHourNumericUpDown_ = hour("EndHourNumericUpDown", 1, 24, 24);
    TimeStandardComboBox_ = new QComboBox(this);
    TimeStandardComboBox_->setObjectName("TimeStandardComboBox");
    // The order matters: OnAnalyse takes index 0 as departure and the other entry as arrival.
    TimeStandardComboBox_->addItems({ToQString("出発"), ToQString("到着")});
    TimeStandardComboBox_->setCurrentIndex(0);
    auto* analyse = new QPushButton(ToQString("分析"), this);
    analyse->setObjectName("AnalyseButton");
    analyse->setDefault(true);
    connect(analyse, &QPushButton::clicked, this, &FormTripAnalysis::OnAnalyse);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQString("区間"), this), 0, 0);
    grid->addWidget(StartStationComboBox_, 0, 1);
    grid->addWidget(new QLabel(ToQString("↓"), this), 1, 1, Qt::AlignHCenter);
    grid->addWidget(EndStationComboBox_, 2, 1);
    grid->addWidget(new QLabel(ToQString("時間"), this), 0, 2);
    grid->addWidget(StartHourNumericUpDown_, 0, 3);
    grid->addWidget(new QLabel(ToQString("↓"), this), 1, 3, Qt::AlignHCenter);
    grid->addWidget(EndHourNumericUpDown_, 2, 3);
    grid->addWidget(new QLabel(ToQString("時刻基準"), this), 3, 0);
    grid->addWidget(TimeStandardComboBox_, 3, 1);
    QHBoxLayout* buttons = MakeButtonRow(this, {analyse});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// The destructor is defined here, where TripAnalysis is a complete type, as its unique_ptr member
// requires.
FormTripAnalysis::~FormTripAnalysis() = default;

void FormTripAnalysis::OnAnalyse() {
    const std::string start = qt::FromQString(StartStationComboBox_->currentText());
    const std::string end = qt::FromQString(EndStationComboBox_->currentText());
    const bool bisdpt = TimeStandardComboBox_->currentIndex() == 0;
    bool done = false;
    {
        // The inner block ends the busy state before a message or the result dialog opens;
        // otherwise the wait cursor would stay while the user has to respond. The cursor scope
        // refers to the indicator and, being declared after it, is destroyed first.
        qt::QtBusyIndicator busy(this);
        WaitCursorScope wait(busy);
        // Only whole hours can be entered, so both minute arguments are 0.
        done = tripanalysis_->StartAnalysis(bisdpt, start, end, StartHourNumericUpDown_->value(), 0,
                                            EndHourNumericUpDown_->value(), 0);
    }
    // A false return means the pair of stations could not be searched. A search that ran but found
    // no trip is a different case, handled next with a plain notice.
    if (!done) {
        messages_.ShowError("分析が実施できない駅間が指定されました");
        return;
    }
    if (tripanalysis_->GetTripCount() == 0) {
        messages_.Show("結果が一つも存在しません", "", MessageButtons::OK, MessageIcon::None);
        return;
    }
    // The result dialog works on this dialog's own search object by reference. exec() blocks until
    // it closes, so no new search can replace the data being shown.
    FormTripAnalysisResult result(*tripanalysis_, this);
    result.exec();
}

}  // namespace velmarik
