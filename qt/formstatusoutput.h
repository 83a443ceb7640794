// "処理状況": the progress window of long analyses. It is shown modeless while the caller keeps the
// user-interface thread busy, so every new line is painted at once.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace velmarik {

class FormStatusOutput : public QDialog {
    Q_OBJECT

public:
    explicit FormStatusOutput(QWidget* parent = nullptr);

    // Shows the text and paints it before returning.
    void DrawString(const std::string& s);
    // Adds "キャンセル" (CancelButton) under the text, for work that runs elsewhere and can be
    // stopped; it rejects the window, as closing it does.
    void ShowCancelButton();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreOnScreen();

    QLabel* label1_ = nullptr;
};

}  // namespace velmarik
