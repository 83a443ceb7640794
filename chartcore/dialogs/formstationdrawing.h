// "配線図 - <station>": a station's track-layout image in a scrollable panel. A missing file or
// one that is not an image is said so in the window.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace velmarik {

class FormStationDrawing : public QDialog {
    Q_OBJECT

public:
    FormStationDrawing(const std::string& name, const std::string& path, QWidget* parent = nullptr);

    const std::string& Name() const { return strName_; }
    const std::string& Path() const { return strPath_; }
    // Whether the image was loaded; otherwise the picture box holds the reason.
    bool HasImage() const { return hasImage_; }

private:
    std::string strName_;
    std::string strPath_;
    bool hasImage_ = false;
};

}  // namespace velmarik
