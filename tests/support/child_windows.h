// The children of a window as the window manager walks them: in the order the window
// added them, picked by type and by the id a click reports.
#pragma once

#include <vector>

#include "ui/framework/ui_window.h"

namespace testsupport {

// The direct children of `window` that are of type T, in the order they were added.
template <class T> std::vector<T*> ChildrenOfType(const UIWindow& window) {
    std::vector<T*> found;
    for (UIWindow* child : window.GetChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

// The direct children of type T whose id is `id`, in the order they were added.
template <class T = UIWindow> std::vector<T*> ChildrenWithId(const UIWindow& window, int id) {
    std::vector<T*> found;
    for (T* child : ChildrenOfType<T>(window)) {
        if (child->GetId() == id) {
            found.push_back(child);
        }
    }
    return found;
}

// The first direct child of type T whose id is `id`; null when there is none.
template <class T = UIWindow> T* ChildWithId(const UIWindow& window, int id) {
    const std::vector<T*> found = ChildrenWithId<T>(window, id);
    return found.empty() ? nullptr : found.front();
}

} // namespace testsupport
