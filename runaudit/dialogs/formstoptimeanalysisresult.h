// "停車時間分析結果": the classified stops, by kind and by train.
#pragma once

#include <QDialog>

class QListWidget;
class QTabWidget;

namespace velmarik {

class ChartCoreInterface;
class ResultPictureBox;
class StopTimeAnalysis;

class FormStopTimeAnalysisResult : public QDialog {
    Q_OBJECT

public:
    // bisurban selects the score tables that colour the waits.
    FormStopTimeAnalysisResult(const StopTimeAnalysis& analysis, const ChartCoreInterface& dgInfoIntfc, bool bisurban,
                               QWidget* parent = nullptr);

private:
    void ShowSelectedKind();
    void ShowSelectedTrain();

    const StopTimeAnalysis& analysis_;
    bool bisurban_;
    QListWidget* StopTimeListBox_ = nullptr;
    QListWidget* TrainIDListBox_ = nullptr;
    ResultPictureBox* StopTimeResultPictureBox_ = nullptr;
    ResultPictureBox* TrainResultPictureBox_ = nullptr;
};

}  // namespace velmarik
