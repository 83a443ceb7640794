/*
 * Lists the car rosters and draws the box diagram of the selected one in a scrollable picture.
 * Selecting a row points current_ at the roster, sets the picture's height from its number of
 * trains and asks for a repaint. The paint function handed to the picture then draws whatever
 * current_ points at, or nothing when it is null.
 */
#include "chartcore/dialogs/formtrainhandling.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

#include "chartcore/dialogs/operationformparts.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "qt/qtports.h"

namespace velmarik {

using namespace operationform;
using qt::ToQString;

namespace {

// The picture box: white, painted by the given function.
class BoxDiagramPicture : public QWidget {
public:
    // The painting is passed in as a function, so the picture knows nothing of rosters and
    // receives only a painter and its current width.
    BoxDiagramPicture(std::function<void(QPainter&, int)> paint, QWidget* parent)
        : QWidget(parent), paint_(std::move(paint)) {
        // A plain QWidget does not fill its own background; with this set, Qt fills it with the
        // palette's Window colour before paintEvent.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter, width());
    }

private:
    std::function<void(QPainter&, int)> paint_;
};

}  // namespace

// drawing_ is given runs_, so runs_ has to stay declared before it in the class. rosters_ is held
// by reference and must outlive the dialog.
FormTrainHandling::FormTrainHandling(const CarManagementInfo& rosters, const TrainInfo& trains, const LineList& lines,
                                     const StationMap& stations, const ExternalFuncLib& funcLib,
                                     const TrainSplitMergeInfo& splitmerge, QWidget* parent)
    : QDialog(parent), rosters_(rosters), runs_(trains, rosters, splitmerge), drawing_(runs_, lines, stations, funcLib) {
    setWindowTitle(ToQString("車両運用"));
    setModal(true);

    carMgmtListBox_ = new QListWidget(this);
    carMgmtListBox_->setObjectName("CarMgmtListBox");
    FillList(*carMgmtListBox_, rosters_.GetCarManagementNumbers());
    // Connected after the list is filled, so filling can't reach OnRosterSelected, which needs
    // picture_ while that is still null.
    connect(carMgmtListBox_, &QListWidget::currentRowChanged, this, &FormTrainHandling::OnRosterSelected);

    auto* box = new QGroupBox(ToQString("箱ダイヤ"), this);
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName("BoxDiagramPanel");
    scroll->setFrameShape(QFrame::Box);
    // Lets the picture follow the width of the scroll area, while its fixed height makes a long
    // diagram scroll vertically.
    scroll->setWidgetResizable(true);
    picture_ = new BoxDiagramPicture(
        [this](QPainter& painter, int width) {
            if (!current_) return;
            qt::QtCanvas canvas(painter);
            drawing_.Paint(canvas, *current_, static_cast<float>(width));
        },
        scroll);
    picture_->setObjectName("BoxDiagramPictureBox");
    picture_->setFixedHeight(TrainHandlingDrawing::PictureHeight(0));
    scroll->setWidget(picture_);
    (new QVBoxLayout(box))->addWidget(scroll);

    QPushButton* close = MakeButton(this, "CloseButton", "閉じる");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(ToQString("車両運用"), this));
    lists->addWidget(carMgmtListBox_, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(lists);
    middle->addWidget(box, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(ButtonRow({close}));
    resize(820, 460);
}

void FormTrainHandling::OnRosterSelected() {
    const int row = carMgmtListBox_->currentRow();
    const auto& items = rosters_.GetCarManagementItems();
    // The list row is used as an index into the items, so both must keep the same order. With
    // three rosters, rows 0 to 2 give a pointer, and -1 for no selection gives nullptr. The
    // pointer leads into the rosters' own container, which must not change while the dialog is
    // open.
    current_ = row >= 0 && row < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(row)] : nullptr;
    picture_->setFixedHeight(TrainHandlingDrawing::PictureHeight(current_ ? current_->GetTrainCount() : 0));
    // Needed because two rosters with the same number of trains leave the height as it is, which
    // alone would cause no repaint.
    picture_->update();
}

}  // namespace velmarik
