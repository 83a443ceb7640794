// "優等列車分析": the stop ratios and scheduled speeds of the express kinds, by kind and by train.
#pragma once

#include <QDialog>

class QListWidget;

namespace velmarik {

class ChartCoreInterface;
class ResultPictureBox;
class SpecialRunAudit;

class FormSpecialRunAudit : public QDialog {
    Q_OBJECT

public:
    FormSpecialRunAudit(const ChartCoreInterface& dgInfoIntfc, const SpecialRunAudit& analysis,
                        QWidget* parent = nullptr);

    // The index of the first train kind named as the selected entry; -1 when none is selected.
    int SelectedType() const;

private:
    void OnTypeSelected();
    void OnTrainSelected();

    const ChartCoreInterface& dgInfoIntfc_;
    const SpecialRunAudit& analysis_;
    QListWidget* TrainTypeListBox_ = nullptr;
    QListWidget* TrainIDListBox_ = nullptr;
    ResultPictureBox* TotalResultPictureBox_ = nullptr;
    ResultPictureBox* EachResultPictureBox_ = nullptr;
};

}  // namespace velmarik
