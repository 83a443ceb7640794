// "名称指定": asks for a name, opening on a given text.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace velmarik {

class FormName : public QDialog {
    Q_OBJECT

public:
    explicit FormName(const std::string& text = {}, QWidget* parent = nullptr);

    // The text shown on opening, and after OK the text typed.
    const std::string& Text() const { return strText_; }

private:
    void OnOK();

    std::string strText_;
    QLineEdit* textBox_ = nullptr;
};

}  // namespace velmarik
