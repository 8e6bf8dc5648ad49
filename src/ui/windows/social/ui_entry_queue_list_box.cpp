/*
 * Ties each display text to the first id added with it: emplace refuses a repeated text, so no
 * second row appears, and GetIdAt looks the id up by the row's text. A release with a valid row
 * selected is reported to the parent.
 */
#include "ui/windows/social/ui_entry_queue_list_box.h"

void UIEntryQueueListBox::AddEntry(const std::string& text, std::int32_t id) {
    if (m_ids.emplace(text, id).second) {
        AddItem(text.c_str());
    }
}

std::int32_t UIEntryQueueListBox::GetIdAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return -1;
    }
    const auto found = m_ids.find(m_rows[row]);
    return found != m_ids.end() ? found->second : -1;
}

void UIEntryQueueListBox::OnLBtnUp(int x, int y) {
    UIListBox::OnLBtnUp(x, y);
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size()) || GetParent() == nullptr) {
        return;
    }
    GetParent()->SendMsg(this, UIM_ENTRYQUEUE_ROW, GetId(), m_selected, 0, 0);
}
