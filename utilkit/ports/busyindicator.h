// The wait cursor and the progress window of long work.
#pragma once

#include <string>

namespace velmarik {

class IBusyIndicator {
public:
    virtual ~IBusyIndicator() = default;
    virtual void SetWaitCursor(bool on) = 0;
    // Opens, writes a line into and closes the progress window.
    virtual void ShowProgress() = 0;
    virtual void DrawString(const std::string& text) = 0;
    virtual void CloseProgress() = 0;
};

// Keeps the wait cursor on for the lifetime of the guard.
class WaitCursorScope {
public:
    explicit WaitCursorScope(IBusyIndicator& busy) : busy_(busy) { busy_.SetWaitCursor(true); }
    ~WaitCursorScope() { busy_.SetWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    IBusyIndicator& busy_;
};

}  // namespace velmarik
