// "乗車区間分析結果": the summary of all riding chances and, page by page, each riding chance with
// its trains and changes.
#pragma once

#include <QDialog>

class QPushButton;

namespace velmarik {

class ResultPictureBox;
class TripAnalysis;

class FormTripAnalysisResult : public QDialog {
    Q_OBJECT

public:
    explicit FormTripAnalysisResult(TripAnalysis& analysis, QWidget* parent = nullptr);

    // The riding chance shown, from 0.
    int CurResultID() const { return nCurResultID_; }

private:
    void Step(int delta);

    TripAnalysis& analysis_;
    int nCurResultID_ = 0;
    ResultPictureBox* TotalResultPictureBox_ = nullptr;
    ResultPictureBox* IndividualResultPictureBox_ = nullptr;
    QPushButton* BackwardButton_ = nullptr;
    QPushButton* ForwardButton_ = nullptr;
};

}  // namespace velmarik
