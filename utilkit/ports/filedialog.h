// File open and save dialogs.
#pragma once

#include <optional>
#include <string>

namespace velmarik {

class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    // filter in the toolkit-neutral form "Description|*.ext|Other|*.*"; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& title,
                                                        const std::string& filter) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string& defaultName) = 0;
};

}  // namespace velmarik
