/*
 * Shows a list of items by name and turns the picked row, a cancel or OK on an empty list into an
 * answer. The base class owns the list box, the buttons, the replay handling and the snapshot; the
 * three derived classes keep the data behind the rows and send the answers. Rows come in through
 * UIM_ADDROW or Restore, and a derived class stores its own data before AddNameRow adds the text,
 * so position n means the same item in its arrays and in the list box. OnCreate has to run before
 * the first row, because it makes that list box.
 */
#include "ui/windows/items/ui_item_pick_list_wnd.h"

#include <string>

#include "app/mode.h"
#include "gamedata/item_record.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kRepairTitle = 812;
constexpr int kMakeTitle = 425;
constexpr int kWeaponTitle = 910;
// Each list counts its chunk tags from its begin tag: repair opens a snapshot with 22150, closes
// it with 22151 and marks a row with 22152.
constexpr WORD kRepairBegin = 22150;
constexpr WORD kMakeBegin = 22050;
constexpr WORD kWeaponBegin = 22200;

// Joins the bytes low byte first and needs no alignment: hex 10 27 00 00 gives 10000.
std::uint32_t ReadU32(const BYTE* data) {
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

// The cast brings the sign back, so FF FF reads as -1 and not as 65535.
std::int16_t ReadI16(const BYTE* data) { return static_cast<std::int16_t>(data[0] | data[1] << 8); }

void PutU32(std::vector<BYTE>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<BYTE>((value >> shift) & 0xFF));
    }
}

} // namespace

UIItemPickListWnd::UIItemPickListWnd(int windowId, int titleMessage, WORD beginTag, DWORD rowBytes)
    : m_windowId(windowId), m_titleMessage(titleMessage), m_beginTag(beginTag), m_rowBytes(rowBytes) {}

UIItemPickListWnd::~UIItemPickListWnd() = default;

void UIItemPickListWnd::OnCreate(int width, int height) {
    m_list = new UIListBox();
    m_list->Setup(12, 22, width - 24, height - 55, 0);
    m_list->SetBackColor(240, 240, 240);
    // The list box carries OK's command id, so a double click on a row takes the same path as the
    // button.
    m_list->SetId(CMD_OK);
    AddChild(m_list);
    AddABStateButton(*this, CMD_OK, width - 91, height - 24, "btn_ok", nullptr);
    AddABStateButton(*this, CMD_CANCEL, width - 46, height - 24, "btn_cancel", nullptr);
    SetDefaultCommand(CMD_OK);
}

void UIItemPickListWnd::OnDraw() {
    const int top = DrawTitleBar(true, MsgStr(m_titleMessage), 0);
    DrawBackground(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
}

// Gives 0 before OnCreate has made the list box.
int UIItemPickListWnd::GetRowCount() const {
    return m_list != nullptr ? static_cast<int>(m_list->GetRows().size()) : 0;
}

void UIItemPickListWnd::AddNameRow(std::uint32_t itemId) {
    SItemRecord item;
    item.Clear();
    item.SetItemId(static_cast<std::int32_t>(itemId));
    item.identified = 1;
    item.refine = 0;
    m_list->AddItem(item.GetDisplayName().c_str());
    m_list->Invalidate();
}

// Deletes this very window by its id, so callers do it last and touch no member afterwards.
void UIItemPickListWnd::Close() { g_windowMgr.DeleteWindow(m_windowId); }

// In a replay the recorded row replaces the live selection: with 3 rows, a recorded 5 becomes -1
// and nothing is answered.
void UIItemPickListWnd::Confirm(std::intptr_t recordedSelection) {
    int selected = m_list->GetSelected();
    if (IsReplayPlayingBack()) {
        // A recorded row the list does not have selects nothing.
        const bool inList = recordedSelection >= 0 && recordedSelection < GetRowCount();
        selected = inList ? static_cast<int>(recordedSelection) : -1;
        if (inList) {
            m_list->SendMsg(this, UIM_SETSELECTION, selected, 0, 0, 0);
        }
        m_list->Invalidate();
    }
    // Tested before the selection, since an empty list has no valid row and the range check below
    // would leave the window open.
    if (GetRowCount() == 0) {
        AnswerEmpty();
        Close();
        return;
    }
    if (selected < 0 || selected >= GetRowCount()) {
        return;
    }
    Answer(selected);
}

int UIItemPickListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        // The selection is recorded as the fourth value and comes back as d on playback, where
        // Confirm reads it.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
                            m_list != nullptr ? m_list->GetSelected() : -1);
        if (a == CMD_OK) {
            Confirm(d);
        } else if (a == CMD_CANCEL) {
            Refuse();
            Close();
        }
        return 0;
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT: return m_list->SendMsg(this, message, a, b, c, d);
    case UIM_ADDROW: AddRow(a, b); return 0;
    case UIM_RESTORESTATE:
        // a is the address of the snapshot bytes and b their count; a null address or a count of 0
        // or less is ignored.
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

std::vector<BYTE> UIItemPickListWnd::MakeSnapshot() {
    std::vector<BYTE> bytes;
    AppendWndStateChunk(bytes, MakeWndStateChunk(m_beginTag, nullptr, 0));
    for (std::size_t row = 0; row < static_cast<std::size_t>(GetRowCount()); ++row) {
        AppendWndStateChunk(bytes, MakeWndStateChunkFromVector(static_cast<WORD>(m_beginTag + 2), RowChunk(row)));
    }
    AppendWndStateChunk(bytes, MakeWndStateChunk(static_cast<WORD>(m_beginTag + 1), nullptr, 0));
    return bytes;
}

// Adds the stored rows behind those already listed; it clears nothing first.
void UIItemPickListWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, m_beginTag);
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // Only a row chunk of the row's exact size is a row.
        if (header.tag == m_beginTag + 2 && header.length == m_rowBytes) {
            AddRowFromChunk(data);
        }
    }
}

// ---- repair ----

UIItemRepairWnd::UIItemRepairWnd() : UIItemPickListWnd(WID_ITEMREPAIRWND, kRepairTitle, kRepairBegin, kEntryBytes) {}

// Splits a 23-byte entry: bytes 0-1 are the key, 2-5 the item id and 6-22 stay raw. No length is
// passed, so data must have all 23 bytes readable.
void UIItemRepairWnd::AddEntry(const BYTE* data) {
    Entry entry{};
    std::copy(data, data + kEntryBytes, entry.begin());
    m_entries.push_back(entry);
    m_keys.push_back(ReadI16(data));
    m_itemIds.push_back(ReadU32(data + 2));
    AddNameRow(m_itemIds.back());
}

void UIItemRepairWnd::AddRow(std::intptr_t a, std::intptr_t) {
    if (a != 0) {
        AddEntry(reinterpret_cast<const BYTE*>(a));
    }
}

void UIItemRepairWnd::AddRowFromChunk(const BYTE* data) { AddEntry(data); }

// Returns the entry unchanged, so its length equals the row size Restore asks for.
std::vector<BYTE> UIItemRepairWnd::RowChunk(std::size_t row) const {
    return {m_entries[row].begin(), m_entries[row].end()};
}

// Looks the entry up by the row's key and sends the first match. The record is a local, so its
// address is good only while the request is being handled.
void UIItemRepairWnd::Answer(int row) {
    const int key = m_keys[static_cast<std::size_t>(row)];
    for (const Entry& entry : m_entries) {
        if (ReadI16(entry.data()) != key) {
            continue;
        }
        SRepairRecord record;
        record.index = ReadI16(entry.data());
        record.itemId = ReadU32(entry.data() + 2);
        std::copy(entry.begin() + 6, entry.end(), record.rest);
        SendGameModeRequest(MM_REPAIR_ITEM, reinterpret_cast<std::intptr_t>(&record));
        break;
    }
    Close();
}

void UIItemRepairWnd::AnswerEmpty() { Refuse(); }

// A refusal puts -1 where an answer has the record's address.
void UIItemRepairWnd::Refuse() { SendGameModeRequest(MM_REPAIR_ITEM, -1); }

// ---- make target ----

UIMakeTargetListWnd::UIMakeTargetListWnd() : UIItemPickListWnd(WID_MAKETARGETLISTWND, kMakeTitle, kMakeBegin, 4) {}

// Here a is the item id itself, not an address as in the repair list.
void UIMakeTargetListWnd::AddRow(std::intptr_t a, std::intptr_t) {
    m_itemIds.push_back(static_cast<std::uint32_t>(a));
    AddNameRow(m_itemIds.back());
}

void UIMakeTargetListWnd::AddRowFromChunk(const BYTE* data) { AddRow(ReadU32(data), 0); }

std::vector<BYTE> UIMakeTargetListWnd::RowChunk(std::size_t row) const {
    std::vector<BYTE> out;
    PutU32(out, m_itemIds[row]);
    return out;
}

// Sends no request itself: it hands the item id to the next window and places that one where this
// list stands, so the position is read before Close.
void UIMakeTargetListWnd::Answer(int row) {
    if (UIWindow* make = g_windowMgr.MakeWindow(WID_MAKETARGETPROCESSWND)) {
        make->SendMsg(this, UIM_SETSELECTION, static_cast<std::intptr_t>(m_itemIds[static_cast<std::size_t>(row)]), 0,
                      0, 0);
        make->Move(m_x, m_y);
    }
    Close();
}

// Nothing is sent for an empty list; Confirm still closes the window.
void UIMakeTargetListWnd::AnswerEmpty() {}

// Refuses with item id 0 and three cleared records, which live only until the request returns.
void UIMakeTargetListWnd::Refuse() {
    SItemRecord none[3];
    for (SItemRecord& record : none) {
        record.Clear();
    }
    SendGameModeRequest(MM_MAKE_ITEM, 0, reinterpret_cast<std::intptr_t>(none));
}

// ---- weapon refine ----

UIWeaponRefineWnd::UIWeaponRefineWnd() : UIItemPickListWnd(WID_WEAPONREFINEWND, kWeaponTitle, kWeaponBegin, 8) {}

void UIWeaponRefineWnd::AddRow(std::intptr_t a, std::intptr_t b) {
    m_itemIds.push_back(static_cast<std::uint32_t>(a));
    m_indexes.push_back(static_cast<int>(b));
    AddNameRow(m_itemIds.back());
}

// The index passes through int32 so that a negative one survives the round trip: -1 is stored as
// FF FF FF FF and read back as -1.
void UIWeaponRefineWnd::AddRowFromChunk(const BYTE* data) {
    AddRow(ReadU32(data), static_cast<std::int32_t>(ReadU32(data + 4)));
}

std::vector<BYTE> UIWeaponRefineWnd::RowChunk(std::size_t row) const {
    std::vector<BYTE> out;
    PutU32(out, m_itemIds[row]);
    PutU32(out, static_cast<std::uint32_t>(m_indexes[row]));
    return out;
}

// Answers with the index that came with the row, not with the item id; -1 is the value Refuse
// sends.
void UIWeaponRefineWnd::Answer(int row) {
    SendGameModeRequest(MM_REFINE_WEAPON, m_indexes[static_cast<std::size_t>(row)], 0);
    Close();
}

void UIWeaponRefineWnd::AnswerEmpty() { Refuse(); }

void UIWeaponRefineWnd::Refuse() { SendGameModeRequest(MM_REFINE_WEAPON, -1, 0); }
