// Runs the long total analysis off the user-interface thread: the progress window "処理状況" stays
// modal meanwhile (nothing can be edited, the window keeps painting), shows the progress texts as
// they come and offers "キャンセル", which stops the analysis between its steps.
#pragma once

#include "runaudit/runauditinterface.h"

class QWidget;

namespace velmarik {

class ThreadedAnalysisRunner : public IAnalysisRunner {
public:
    explicit ThreadedAnalysisRunner(QWidget* parent) : parent_(parent) {}
    bool Run(const Work& work) override;

private:
    QWidget* parent_;
};

}  // namespace velmarik
