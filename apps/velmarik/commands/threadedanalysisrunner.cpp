#include "apps/velmarik/commands/threadedanalysisrunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <thread>

#include "qt/formstatusoutput.h"

namespace velmarik {

namespace {

// The indicator the analysis writes to from its own thread: each text is handed to the progress
// window on the user-interface thread. The cursor and the window itself belong to the runner.
class ProgressRelay : public IBusyIndicator {
public:
    explicit ProgressRelay(FormStatusOutput& window) : window_(&window) {}
    void SetWaitCursor(bool) override {}
    void ShowProgress() override {}
    void CloseProgress() override {}
    void DrawString(const std::string& text) override {
        QPointer<FormStatusOutput> window = window_;
        QMetaObject::invokeMethod(
            window_, [window, text] { if (window) window->DrawString(text); }, Qt::QueuedConnection);
    }

private:
    FormStatusOutput* window_;
};

}  // namespace

bool ThreadedAnalysisRunner::Run(const Work& work) {
    std::atomic<bool> cancel{false};
    FormStatusOutput window(parent_);
    window.setWindowModality(Qt::ApplicationModal);
    window.ShowCancelButton();
    QObject::connect(&window, &QDialog::rejected, &window, [&cancel] { cancel = true; });
    ProgressRelay relay(window);
    QEventLoop loop;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::thread worker([&] {
        work(relay, cancel);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    window.show();
    loop.exec();
    worker.join();
    QApplication::restoreOverrideCursor();
    const bool completed = !cancel;
    window.hide();
    return completed;
}

}  // namespace velmarik
