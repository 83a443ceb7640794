// "列車交差分析": the findings of a crossing analysis, modeless beside the editor. It keeps the
// analysis for as long as it is open and shows the result as computed when it was opened.
#pragma once

#include <QDialog>
#include <memory>

namespace velmarik {

class ResultPictureBox;
class TrainCrossingAnalysis;

class FormTrainCrossingAnalysis : public QDialog {
    Q_OBJECT

public:
    FormTrainCrossingAnalysis(std::unique_ptr<TrainCrossingAnalysis> analysis, QWidget* parent = nullptr);
    ~FormTrainCrossingAnalysis() override;

    const TrainCrossingAnalysis& Analysis() const { return *analysis_; }
    ResultPictureBox* Picture() const { return pictureBox1_; }

private:
    std::unique_ptr<TrainCrossingAnalysis> analysis_;
    ResultPictureBox* pictureBox1_ = nullptr;
};

}  // namespace velmarik
