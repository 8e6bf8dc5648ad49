// The inbox window's row controls, tabs and search kinds as the player clicks them: the
// children that send each command, in the order the window adds them.
#pragma once

#include <cstddef>

#include "support/child_windows.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_text_button.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace mailtest {

inline UICheckBox* RowCheck(const UITsdexInboxWnd& inbox, int row) {
    return testsupport::ChildrenWithId<UICheckBox>(inbox, UITsdexInboxWnd::kCmdRowTicked)
        .at(static_cast<std::size_t>(row));
}

inline UITextButton* RowTitle(const UITsdexInboxWnd& inbox, int row) {
    return testsupport::ChildrenWithId<UITextButton>(inbox, UITsdexInboxWnd::kCmdTitle)
        .at(static_cast<std::size_t>(row));
}

inline UITextButton* RowSender(const UITsdexInboxWnd& inbox, int row) {
    return testsupport::ChildrenWithId<UITextButton>(inbox, UITsdexInboxWnd::kCmdSender)
        .at(static_cast<std::size_t>(row));
}

// The box tabs (received, sent, kept, search).
inline UIBmpRadioBtn* Tab(const UITsdexInboxWnd& inbox, int tab) {
    return testsupport::ChildrenWithId<UIBmpRadioBtn>(inbox, UITsdexInboxWnd::kCmdRadio)
        .at(static_cast<std::size_t>(tab));
}

// The search kinds (title, sender).
inline UIRadioBtn* SearchKind(const UITsdexInboxWnd& inbox, int kind) {
    return testsupport::ChildrenWithId<UIRadioBtn>(inbox, UITsdexInboxWnd::kCmdRadio)
        .at(static_cast<std::size_t>(kind));
}

} // namespace mailtest
