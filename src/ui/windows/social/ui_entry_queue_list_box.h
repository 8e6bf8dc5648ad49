// The battleground list of the entry-queue window: one row per display name, each row
// standing for the first entry added under it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ui/controls/ui_list_box.h"

class UIEntryQueueListBox : public UIListBox {
public:
    // The message the list sends its parent when a row is chosen: (list id, row).
    static constexpr int UIM_ENTRYQUEUE_ROW = 135;

    // Appends a row for a text not seen before; a known text keeps its first id.
    virtual void AddEntry(const std::string& text, std::int32_t id);
    // The id of the row's text, -1 for none.
    virtual std::int32_t GetIdAt(int row) const;
    void OnLBtnUp(int x, int y) override;

private:
    std::map<std::string, std::int32_t> m_ids;
};
