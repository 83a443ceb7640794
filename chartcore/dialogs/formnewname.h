// "新しい名前": asks for a new name for a train kind.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace velmarik {

class FormNewName : public QDialog {
    Q_OBJECT

public:
    explicit FormNewName(QWidget* parent = nullptr);
    // The text box's content (possibly empty).
    std::string NewName() const;

private:
    QLineEdit* name_ = nullptr;
};

}  // namespace velmarik
