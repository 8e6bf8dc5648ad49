/*
 * Shows a selectable list in a dialog and sends the picked row to the current game mode, once for
 * NPC menus and once for warp destinations. Both windows build on a shared base that creates the
 * list and the ok and cancel buttons. Each keeps a vector parallel to the list's rows, so that the
 * selected row leads back to the value the game mode expects and not to the text on screen. The
 * NPC id or skill id arrives in its own message and must be set before an answer is given.
 * Snapshots store the rows as text, and restoring feeds them through the same add methods as live
 * messages.
 */
#include "ui/windows/general/ui_choose_wnd.h"

#include <algorithm>
#include <cstring>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/item_record.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kHiddenOptionMessage = 666;
constexpr int kWarpCaptionMessage = 213;
constexpr int kRandomMessage = 212;
constexpr int kCancelMessage = 218;
constexpr int kRectX = 200;
constexpr int kRectY = 300;

// Returns 0 when there is no current mode; the callers here ignore the result, so their requests
// are then dropped silently.
int SendToMode(int message, std::intptr_t a, std::intptr_t b) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, 0, 0) : 0;
}

// What a menu option shows: an item token becomes the item's name (nothing for item 0).
std::string ShownOption(const char* text) {
    const char* end = text + std::strlen(text);
    int length = 0;
    int itemId = 0;
    // Text that is not an item token is shown unchanged. For a token the item's base name replaces
    // the entire option, so the parsed length is not needed.
    if (!ParseItemIdToken(text, end, length, itemId)) {
        return text;
    }
    if (itemId == 0) {
        return {};
    }
    SItemRecord item;
    item.SetItemId(itemId);
    std::string name;
    item.GetBaseName(name);
    return name;
}

// A message text that is empty hides nothing.
bool IsHiddenOption(const char* text) {
    const char* marker = MsgStr(kHiddenOptionMessage);
    // The marker may stand anywhere in the option. The test for an empty marker matters because
    // strstr finds an empty string in every text, which would hide the whole menu.
    return marker != nullptr && marker[0] != '\0' && std::strstr(text, marker) != nullptr;
}

// The list's rows as one text chunk each between the begin and end chunks.
std::vector<BYTE> RowsSnapshot(const std::vector<std::string>& rows, WORD begin, WORD tag, WORD end) {
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(begin, nullptr, 0));
    for (const std::string& row : rows) {
        // The chunk length is the row's size without a terminator, so an empty row becomes a chunk
        // of length 0 and still keeps its place in the order.
        AppendWndStateChunk(out, MakeWndStateChunk(tag, row.data(), static_cast<DWORD>(row.size())));
    }
    AppendWndStateChunk(out, MakeWndStateChunk(end, nullptr, 0));
    return out;
}

// Hands each text chunk of the tag back in order; false when the snapshot is unreadable.
template <typename AddRow>
bool RestoreRows(const BYTE* bytes, std::size_t size, WORD begin, WORD tag, AddRow addRow) {
    CWndStateReader reader(bytes, size, begin);
    if (!reader.IsValid()) {
        return false;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // Chunks with other tags are skipped. The text is handed over for the duration of the
        // call, so addRow has to copy what it wants to keep.
        if (header.tag == tag) {
            addRow(WholeChunkText(data, header.length).c_str());
        }
    }
    return true;
}

} // namespace

// ---- the shared list dialog ----

void UIChooseBaseWnd::OnCreate(int width, int height) {
    m_list = new UIListBox();
    // The lower bounds keep the list usable in a small window: 280 x 120 gives 256 x 65, while a
    // height of 60 would leave 5 and is raised to 30.
    m_list->Setup(12, 26, std::max(width - 24, 20), std::max(height - 55, 30), 0);
    m_list->SetBackColor(240, 240, 240);
    // The list has the same id as the ok button, so a command sent under that id is handled as ok.
    m_list->SetId(CMD_OK);
    m_list->ClearItems();
    AddChild(m_list);
    AddABStateButton(*this, CMD_OK, width - 92, height - 24, "btn_ok", nullptr);
    AddABStateButton(*this, CMD_CANCEL, width - 46, height - 24, "btn_cancel", nullptr);
    SetDefaultCommand(CMD_OK);
}

void UIChooseBaseWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

int UIChooseBaseWnd::SelectedRow() const {
    if (m_list == nullptr) {
        return -1;
    }
    const int row = m_list->GetSelected();
    // The selection is checked against the current rows, so a caller gets either a valid index or
    // -1.
    return row >= 0 && row < static_cast<int>(m_list->GetRows().size()) ? row : -1;
}

// ---- the NPC menu ----

void UIChooseWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

int UIChooseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    // This check comes before the switch, so while it refuses, added options, the NPC id and
    // restores are dropped as well as button presses.
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    switch (message) {
    case UIM_CHOOSE_ADD: AddOption(reinterpret_cast<const char*>(a)); return 0;
    case UIM_CHOOSE_SETNPC: m_npcId = static_cast<std::uint32_t>(a); return 0;
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        OnCommand(static_cast<int>(a));
        return 0;
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_list != nullptr) {
            m_list->SendMsg(this, message, a, b, c, d);
        }
        return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_RESTORESTATE: Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Every option takes the next number, shown or not, so that the answer is the server's
// position even when options are hidden or replaced by an item's name.
void UIChooseWnd::AddOption(const char* text) {
    if (text == nullptr || m_list == nullptr) {
        return;
    }
    // Counts before the hidden test so that hidden options use up a number. If the second of three
    // options is hidden, the two visible rows hold numbers that are two apart.
    ++m_optionCounter;
    if (IsHiddenOption(text)) {
        return;
    }
    m_list->AddItem(ShownOption(text).c_str());
    m_list->UpdateScrollBar();
    m_list->Invalidate();
    // Exactly one number is stored per added row, which keeps m_rowOptions and the list on the
    // same index.
    m_rowOptions.push_back(m_optionCounter);
}

void UIChooseWnd::OnCommand(int command) {
    if (command == CMD_OK) {
        if (!AcceptNpcClick()) {
            return;
        }
        // With nothing to choose from, ok becomes cancel. It goes back through SendMsg, so the
        // cancel is recorded for the replay too.
        if (m_rowOptions.empty()) {
            SendMsg(this, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
            return;
        }
        const int row = SelectedRow();
        // Without a valid selection the menu stays open and nothing is sent.
        if (row < 0 || row >= static_cast<int>(m_rowOptions.size())) {
            return;
        }
        // The answer is the stored option number plus 1, not the row index. It is sent before the
        // deletion because it reads this window's members.
        SendToMode(MM_NPC_CHOOSE, m_rowOptions[static_cast<std::size_t>(row)] + 1, static_cast<std::intptr_t>(m_npcId));
        g_windowMgr.DeleteWindow(WID_CHOOSEWND);
    } else if (command == CMD_CANCEL) {
        // The value -1 marks a cancelled menu. The window is not deleted here; the second request
        // leaves the closing to the game mode.
        SendToMode(MM_NPC_CHOOSE, -1, static_cast<std::intptr_t>(m_npcId));
        SendToMode(MM_CLOSE_GAME_WINDOWS, 0, 0);
    }
}

void UIChooseWnd::Bind(UIWindowRect* rect) {
    // Keeps the pointer and not a copy, since StoreInfo later writes through it; the rectangle has
    // to outlive that use. A null unbinds it and leaves the window where it is.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    BindNpcWindowRect(*this, *rect, kRectX, kRectY, kWidth, kHeight);
}

std::vector<BYTE> UIChooseWnd::MakeSnapshot() {
    return RowsSnapshot(m_list != nullptr ? m_list->GetRows() : std::vector<std::string>{}, kChunkBegin, kChunkRow,
                        kChunkEnd);
}

void UIChooseWnd::Restore(const BYTE* bytes, std::size_t size) {
    if (!RestoreRows(bytes, size, kChunkBegin, kChunkRow, [this](const char* row) { AddOption(row); })) {
        return;
    }
    // Reached only when the snapshot was readable; an open say dialog then loses its button, as
    // the menu now takes the answer.
    if (UIWindow* dialog = g_windowMgr.GetWindow(WID_SAYDIALOGWND)) {
        dialog->SendMsg(this, UISayDialogWnd::UIM_SAY_REMOVEBUTTON, 0, 0, 0, 0);
    }
}

// ---- the warp list ----

UIChooseWarpWnd::UIChooseWarpWnd() { m_entries.reserve(3); }

void UIChooseWarpWnd::OnCreate(int width, int height) {
    m_caption = new UIStaticText();
    m_caption->Create(width - 30, 15);
    // The caption spans y 9 to 24 and so ends just above the list, which the base class places at
    // y 26.
    m_caption->Move(12, 9);
    m_caption->SetFont(0, 12, 0, 0);
    m_caption->SetText(MsgStr(kWarpCaptionMessage), 0);
    AddChild(m_caption);
    UIChooseBaseWnd::OnCreate(width, height);
}

int UIChooseWarpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_CHOOSE_ADD: AddEntry(reinterpret_cast<const char*>(a)); return 0;
    case UIM_WARP_SETSKILL: m_skillId = static_cast<int>(a); return 0;
    case UIM_COMMAND: {
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (a == CMD_OK) {
            const int row = SelectedRow();
            if (row >= 0 && row < static_cast<int>(m_entries.size())) {
                // A copy is taken because Answer passes the characters on as a raw pointer and
                // then deletes the window that owns m_entries.
                const std::string name = m_entries[static_cast<std::size_t>(row)];
                Answer(name.c_str());
            }
        } else if (a == CMD_CANCEL) {
            // The button sends the same word that a "cancel" entry in the list would send.
            Answer("cancel");
        }
        return 0;
    }
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_list != nullptr) {
            m_list->SendMsg(this, message, a, b, c, d);
        }
        return 0;
    case UIM_RESTORESTATE: Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIChooseWarpWnd::AddEntry(const char* name) {
    if (name == nullptr || m_list == nullptr) {
        return;
    }
    std::string shown;
    // The two special words are compared exactly, case included; any other name is treated as a
    // map and looked up by its rsw name.
    if (std::strcmp(name, "Random") == 0) {
        shown = MsgStr(kRandomMessage);
    } else if (std::strcmp(name, "cancel") == 0) {
        shown = MsgStr(kCancelMessage);
    } else {
        shown = g_gameState.GetMapDisplayName(CGameState::MapNameToRsw(name).c_str());
    }
    m_list->AddItem(shown.c_str());
    m_list->UpdateScrollBar();
    m_list->Invalidate();
    // Stores the name as received, not the translated text, because Answer must send it back
    // unchanged. Row and entry share one index.
    m_entries.emplace_back(name);
}

void UIChooseWarpWnd::Answer(const char* mapName) {
    SendToMode(MM_SELECT_WARP, reinterpret_cast<std::intptr_t>(mapName), m_skillId);
    g_windowMgr.DeleteWindow(WID_CHOOSEWARPWND);
}

// Saves the received names and not the displayed texts, so AddEntry can translate them again on
// restore.
std::vector<BYTE> UIChooseWarpWnd::MakeSnapshot() { return RowsSnapshot(m_entries, kChunkBegin, kChunkEntry, kChunkEnd); }

void UIChooseWarpWnd::Restore(const BYTE* bytes, std::size_t size) {
    RestoreRows(bytes, size, kChunkBegin, kChunkEntry, [this](const char* entry) { AddEntry(entry); });
}
