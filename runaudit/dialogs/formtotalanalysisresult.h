// "総合評価結果": the total score, the details and the comments of a total analysis.
#pragma once

#include <QDialog>
#include <vector>

class QLabel;

namespace velmarik {

class ResultPictureBox;
class TotalAnalysis;
class TrainTypeSetting;

class FormTotalAnalysisResult : public QDialog {
    Q_OBJECT

public:
    FormTotalAnalysisResult(const TotalAnalysis& analysis, std::vector<TrainTypeSetting*> trntypesettings,
                            QWidget* parent = nullptr);

private:
    const TotalAnalysis& analysis_;
    std::vector<TrainTypeSetting*> trntypesettings_;
    QLabel* FinalResultLabel_ = nullptr;
    ResultPictureBox* DetailsPictureBox_ = nullptr;
    ResultPictureBox* CommentPictureBox_ = nullptr;
};

}  // namespace velmarik
