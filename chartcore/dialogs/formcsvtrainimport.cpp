/*
 * Builds the result window and runs the import within the constructor, so that the outcome is
 * settled before the dialog is shown. The log goes into the list, while the added IDs and the
 * success flag are kept for the caller.
 */
#include "chartcore/dialogs/formcsvtrainimport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "chartcore/exchange/csvtrainimport.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "qt/qtports.h"

namespace velmarik {

using qt::ToQString;

FormCSVTrainImport::FormCSVTrainImport(ChartCoreInterface& dgInfoIntfc, const std::string& strCSVPath, bool bIsDown,
                                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(ToQString("CSVインポート"));
    setModal(true);
    resize(520, 420);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName("listBox1");
    auto* close = new QPushButton(ToQString("閉じる"), this);
    close->setObjectName("CloseButton");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString("インポート結果"), this));
    layout->addWidget(listBox1_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    CsvTrainImport import(dgInfoIntfc, bIsDown, dgInfoIntfc.Messages());
    // The import must run before its IDs and log are read. The import object is local, so whatever
    // is needed later is stored in members or in the list here.
    imported_ = import.ExecuteCSVImport(strCSVPath);
    addedtrnids_ = import.GetAddedTrainIDs();
    for (const std::string& line : import.GetLog()) listBox1_->addItem(ToQString(line));
    // The reason of a stop is the line to read first.
    if (!imported_ && listBox1_->count() > 0) listBox1_->setCurrentRow(listBox1_->count() - 1);
}

}  // namespace velmarik
