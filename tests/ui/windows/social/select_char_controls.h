// The character selection window's controls as the player clicks them: the children that
// send each command, in the order the window adds them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace selectchartest {

// The slot marker of a column of the page.
inline UISlotBitmap* Marker(const UINewSelectCharWnd& window, int column) {
    return testsupport::ChildrenWithId<UISlotBitmap>(window, UINewSelectCharWnd::kCmdMarker)
        .at(static_cast<std::size_t>(column));
}

inline UIBitmapButton* PageBall(const UINewSelectCharWnd& window, int page) {
    return testsupport::ChildrenWithId<UIBitmapButton>(window, UINewSelectCharWnd::kCmdPageBall)
        .at(static_cast<std::size_t>(page));
}

inline bool HasPageArrows(const UINewSelectCharWnd& window) {
    return testsupport::ChildWithId(window, UINewSelectCharWnd::kCmdPrevPage) != nullptr &&
           testsupport::ChildWithId(window, UINewSelectCharWnd::kCmdNextPage) != nullptr;
}

// The detail label i: name, job, the numbers, then the map.
inline std::string DetailText(const UINewSelectCharWnd& window, int i) {
    const std::vector<UIStaticText*> labels = testsupport::ChildrenOfType<UIStaticText>(window);
    return labels.at(static_cast<std::size_t>(i))->GetText();
}

} // namespace selectchartest
