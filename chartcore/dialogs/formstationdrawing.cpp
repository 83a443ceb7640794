/*
 * Shows one image file at its own size in a scrollable panel, or a text saying why there is no
 * picture. The constructor does all the work: it tests the path, reads the file and records in
 * hasImage_ whether a picture came out of it. That flag then decides the margin and whether the
 * panel may stretch the label.
 */
#include "chartcore/dialogs/formstationdrawing.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

FormStationDrawing::FormStationDrawing(const std::string& name, const std::string& path, QWidget* parent)
    : QDialog(parent), strName_(name), strPath_(path) {
    setWindowTitle(ToQString("配線図 - " + name));

    auto* picture = new QLabel(this);
    picture->setObjectName("pictureBox1");
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString file = ToQString(path);
    // An empty path is tested first, so a station without a drawing gets its own text and not the
    // one for a missing file.
    if (path.empty()) {
        picture->setText(ToQString("この駅には配線図が設定されていません"));
    } else if (!QFileInfo(file).isFile()) {
        picture->setText(ToQString("ファイルが存在しません：" + path));
    } else {
        QImageReader reader(file);
        const QImage image = reader.read();
        if (image.isNull()) {
            picture->setText(ToQString("画像として読み込めません：" + path + "\n") + reader.errorString());
        } else {
            picture->setPixmap(QPixmap::fromImage(image));
            hasImage_ = true;
        }
    }
    if (!hasImage_) picture->setMargin(12);

    auto* panel = new QScrollArea(this);
    panel->setObjectName("panel1");
    // The label is filled before this call because the scroll area takes the label's size from its
    // content here, and an image label is not resized later.
    panel->setWidget(picture);
    panel->setWidgetResizable(!hasImage_);

    auto* close = new QPushButton(ToQString("閉じる"), this);
    close->setObjectName("CloseButton");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    resize(640, 480);
}

}  // namespace velmarik
