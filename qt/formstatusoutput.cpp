#include "qt/formstatusoutput.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "qt/qtports.h"

namespace velmarik {

FormStatusOutput::FormStatusOutput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(qt::ToQString("処理状況"));
    setModal(false);

    label1_ = new QLabel("label1", this);
    label1_->setObjectName("label1");
    QFont large = label1_->font();
    large.setPointSize(14);
    label1_->setFont(large);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(label1_);
    // At least this wide, and wider whenever the text needs it.
    layout->addSpacerItem(new QSpacerItem(420, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

void FormStatusOutput::DrawString(const std::string& s) {
    label1_->setText(qt::ToQString(s));
    // A longer text (a long station name) widens the window at once instead of being cut off.
    const int before = width();
    layout()->activate();
    if (isVisible() && width() != before) CentreOnScreen();
    label1_->repaint();
    // Only paint and other non-input events: a click while the work goes on must not start
    // another command on the same data.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FormStatusOutput::ShowCancelButton() {
    auto* cancel = new QPushButton(qt::ToQString("キャンセル"), this);
    cancel->setObjectName("CancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    static_cast<QVBoxLayout*>(layout())->addWidget(cancel, 0, Qt::AlignRight);
}

void FormStatusOutput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen();
}

void FormStatusOutput::CentreOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace velmarik
