// One item of the host's menus.
#pragma once

#include <vector>

namespace velmarik {

class IMenuItem {
public:
    virtual ~IMenuItem() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The items of this item's drop-down list (not owned).
    virtual std::vector<IMenuItem*> DropDownItems() = 0;
};

// The host's tab control: only its selected index is read.
class ITabControl {
public:
    virtual ~ITabControl() = default;
    virtual int SelectedIndex() const = 0;
};

}  // namespace velmarik
