// Modal message boxes, as the host's toolkit shows them.
#pragma once

#include <string>

namespace velmarik {

enum class MessageButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Error, Question, Warning, Information };
enum class DialogResult { None, OK, Cancel, Yes, No, Abort, Retry, Ignore };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual DialogResult Show(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon) = 0;

    // The house forms: errors have the caption "エラー", an OK button and the error icon;
    // deletions ask with "削除確認", Yes and No and the question icon.
    void ShowError(const std::string& text) {
        Show(text, "エラー", MessageButtons::OK, MessageIcon::Error);
    }
    bool ConfirmDelete(const std::string& text) {
        return Show(text, "削除確認", MessageButtons::YesNo, MessageIcon::Question) == DialogResult::Yes;
    }
};

}  // namespace velmarik
