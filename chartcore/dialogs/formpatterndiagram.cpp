/*
 * Takes the width of a timetable pattern, in minutes and seconds, and the number of repetitions.
 * The fields are copied to the result members only in OnOK, so the getters do not follow the
 * typing.
 */
#include "chartcore/dialogs/formpatterndiagram.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chartcore/dialogs/timetabletoolwidgets.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;
using timetabletools::MakeNumeric;

FormPatternDiagram::FormPatternDiagram(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString("パターンダイヤ作成"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timetabletools::MakeBoldLabel(*this, ToQString("選択した列車群をもとに"), 11));
    layout->addWidget(timetabletools::MakeBoldLabel(*this, ToQString("パターンダイヤを作成します"), 11));

    // Width is split over two fields that belong together: 10 and 30 mean 10 minutes 30 seconds.
    // Repetitions have a lower limit of 1, so 0 from Repetition() means OK was not pressed.
    patternMinuteNumericUpDown_ = MakeNumeric(*this, "PatternMinuteNumericUpDown", 0, 600);
    patternSecondNumericUpDown_ = MakeNumeric(*this, "PatternSecondNumericUpDown", 0, 59, 15);
    repetitionNumericUpDown_ = MakeNumeric(*this, "RepetitionNumericUpDown", 1, 20, 1, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(ToQString("パターン幅："), this), 0, 0);
    fields->addWidget(patternMinuteNumericUpDown_, 0, 1);
    fields->addWidget(new QLabel(ToQString("分"), this), 0, 2);
    fields->addWidget(patternSecondNumericUpDown_, 0, 3);
    fields->addWidget(new QLabel(ToQString("秒"), this), 0, 4);
    fields->addWidget(new QLabel(ToQString("繰り返し回数："), this), 1, 0);
    fields->addWidget(repetitionNumericUpDown_, 1, 1);
    fields->addWidget(new QLabel(ToQString("回"), this), 1, 2);
    layout->addLayout(fields);

    QPushButton* ok = nullptr;
    // The helper hands the OK button back through the pointer, so it must run before the connect
    // below.
    timetabletools::AddOkCancelRow(*this, *layout, &ok);
    connect(ok, &QPushButton::clicked, this, &FormPatternDiagram::OnOK);
}

// The values are copied before accept(), so they are in place when a waiting exec() returns.
void FormPatternDiagram::OnOK() {
    minute_ = patternMinuteNumericUpDown_->value();
    second_ = patternSecondNumericUpDown_->value();
    repetition_ = repetitionNumericUpDown_->value();
    accept();
}

}  // namespace velmarik
