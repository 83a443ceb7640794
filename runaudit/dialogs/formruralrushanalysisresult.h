// "混雑時間分析結果(地方路線)": the trains of each high-school station's morning and afternoon windows.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace velmarik {

class ResultPictureBox;
class RuralRushAnalysis;

class FormRuralRushAnalysisResult : public QDialog {
    Q_OBJECT

public:
    // allnames: every station of the diagram, in order.
    FormRuralRushAnalysisResult(const RuralRushAnalysis& analysis, std::vector<std::string> allnames,
                                QWidget* parent = nullptr);

private:
    void OnStationSelected();

    const RuralRushAnalysis& analysis_;
    std::vector<std::string> allnames_;
    QListWidget* listBox1_ = nullptr;
    ResultPictureBox* pictureBox1_ = nullptr;
};

}  // namespace velmarik
