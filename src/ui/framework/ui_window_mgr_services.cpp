// UIWindowMgr: the services several window families share: chat target names, whisper
// delivery, detached chat tabs, the add-friend request, the mini-party grid, key
// translation and hot-key lookup, the Enter and arrow fans, and the snap offsets.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/sound_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "gamedata/guild_info_store.h"
#include "locale/msg_str.h"
#include "net/tes_connection.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/snap_edges.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_menu_wnd.h"

namespace {

// Carries the work that several kinds of window share, built on the manager's lists of whisper,
// sub-chat and mini-party windows and on the rectangles used for snapping. A whisper first tries
// to open a window through SendMsg, then looks it up by name and sends it the line. Mini-party
// windows hold a slot number from which the grid works out their place, while g_gameState keeps
// the slots for a later restore. TranslateKey has to run before GetHotKeyBehavior, which reads the
// key and modifier it stored. Enter goes to the first taker in a fixed order, and snapping tries
// the screen before other windows.
constexpr int kFriendCaptionMessage = 102;
constexpr int kListedNameMessage = 917;
constexpr int kFilteredWordMessage = 919;
constexpr DWORD kWarningColour = 0xFFFF;
constexpr int kWhisperLineMessage = 37;
constexpr int kAddFriendPacket = 0x0202;
constexpr std::size_t kFriendNameField = 24;
constexpr int kMiniPartyCellGap = 3;
constexpr int kMiniPartyLeft = 20;
constexpr int kMiniPartyWidth = 174;
constexpr int kMiniPartyHeight = 52;
constexpr int kOpenMenuMessage = 49;
constexpr int kSubChatWidth = 300;
constexpr int kSubChatHeight = 95;
constexpr int kImeProcessKey = 229;
constexpr int kDefaultHotKeyGroup = 0;
constexpr int kEnterCommandStorePassword = 293;
constexpr int kEnterIdComboMessage = 19;
constexpr int kParkedFocusX = -100;

constexpr char kWhisperSound[] = "..\\..\\BGM\\Msg_NewMsg.wav";

// The letters of the three short-cut rows by PC scan code, and the two punctuation keys.
struct ScanKey {
    int scanCode;
    int virtualKey;
};
constexpr ScanKey kScanKeys[] = {
    {0x10, 'Q'}, {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x15, 'Y'}, {0x16, 'U'},
    {0x17, 'I'}, {0x18, 'O'}, {0x19, 'P'}, {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'},
    {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'}, {0x26, 'L'}, {0x2C, 'Z'}, {0x2D, 'X'},
    {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'}, {0x32, 'M'}, {0x33, 188}, {0x34, 190},
};
// The short-cut bar rows: row 1 Q-O, row 2 A-L, row 0 Z-M and the two punctuation keys.
constexpr int kShortCutRows[3][9] = {
    {'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190},
    {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O'},
    {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'},
};

// The scan code sits in bits 16 to 23 of a key message's lParam: 0x00100001 gives 0x10 and so 'Q'.
// A code that is not in the table gives 0, which callers treat as no key.
int KeyOfScanCode(LPARAM lParam) {
    const int scanCode = static_cast<int>((lParam >> 16) & 0xFF);
    for (const ScanKey& key : kScanKeys) {
        if (key.scanCode == scanCode) {
            return key.virtualKey;
        }
    }
    return 0;
}

bool IsDown(int virtualKey) { return GetAsyncKeyState(virtualKey) != 0; }

} // namespace

// Goes by the physical key, so the keyboard layout does not matter: scan code 0x1E gives 'A',
// which is row 2, column 0. On false, column and row are left as they were.
bool ShortCutPositionOfScanCode(LPARAM lParam, int& column, int& row) {
    const int key = KeyOfScanCode(lParam);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (key != 0 && kShortCutRows[r][c] == key) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

// ---- chat and whisper ----

void UIWindowMgr::AddChatTargetName(const char* name) {
    UIWindow* chat = GetWindow(WID_NEWCHATWND);
    UIWindowHooks* hooks = HooksOf(chat);
    std::vector<std::string>* names = hooks != nullptr ? hooks->GetChatTargetNames() : nullptr;
    if (names == nullptr || name == nullptr) {
        return;
    }
    auto found = std::find(names->begin(), names->end(), std::string(name));
    if (found == names->end()) {
        names->push_back(name);
        // push_back may move the vector's storage, which makes the old iterator unusable, so it is
        // taken afresh.
        found = names->end() - 1;
    }
    const int index = static_cast<int>(found - names->begin());
    hooks->SetChatTargetSelection(index);
    // The message is sent as if from the name box, so the chat window handles it like a choice
    // made by the user. The selection is stored first and is already in place when the handler
    // runs.
    chat->SendMsg(hooks->GetChatNameBox(), UIM_COMBO_SELCHANGE, index, 0, 0, 0);
}

// Unlike AddChatTargetName, this leaves the current selection alone unless it lies past the end of
// the list. The result is 0 without a list or a name, 1 for a name already listed, and otherwise
// the index of the new entry.
int UIWindowMgr::RememberChatTargetName(const char* name) {
    UIWindowHooks* hooks = HooksOf(GetWindow(WID_NEWCHATWND));
    std::vector<std::string>* names = hooks != nullptr ? hooks->GetChatTargetNames() : nullptr;
    if (names == nullptr || name == nullptr) {
        return 0;
    }
    if (std::find(names->begin(), names->end(), std::string(name)) != names->end()) {
        return 1;
    }
    names->push_back(name);
    const int size = static_cast<int>(names->size());
    if (hooks->GetChatTargetSelection() >= size) {
        hooks->SetChatTargetSelection(size - 1);
    }
    return size - 1;
}

bool UIWindowMgr::IsFriendName(const char* name) const { return name != nullptr && g_gameState.IsFriend(name); }

// Returns true only when the line was put into a whisper window. False covers a missing name, the
// player's own name, and the case where no window for the name is open after the opening step.
bool UIWindowMgr::DeliverWhisper(const char* name, const char* text, DWORD colour, int number) {
    if (name == nullptr) {
        return false;
    }
    const bool isFriend = IsFriendName(name);
    bool opened = false;
    // Two separate switches decide about opening, one for friends and one for everybody else. An
    // already open window receives the line below whatever the switches say.
    if ((g_gameState.m_isShowWhisperWnd != 0 && !isFriend) ||
        (g_gameState.m_isShowWhisperWnd_Friend != 0 && isFriend)) {
        // The first match decides. Friends and guild members get a note in the title, while a
        // listed or filtered name gets a warning line in chat; the window is still opened then,
        // without a note.
        const char* caption = nullptr;
        if (isFriend) {
            caption = MsgStr(kFriendCaptionMessage);
        } else if (g_guildInfoStore.FindMemberByName(name) != -1) {
            caption = "GuildMember";
        } else if (g_gameState.ContainsListedName(name)) {
            SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kListedNameMessage)), kWarningColour, 0,
                    0);
        } else if (g_gameState.ContainsFilteredWord(name)) {
            SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kFilteredWordMessage)), kWarningColour, 0,
                    0);
        }
        // Must be a named string that outlives the call, because SendMsg receives a bare pointer
        // into it.
        const std::string glyphs = g_gameState.NumberToGlyphString(number);
        opened =
            SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>(name), reinterpret_cast<std::intptr_t>(caption),
                    reinterpret_cast<std::intptr_t>(glyphs.c_str()), 0) != 0;
        // The sound switch decides for both sounds: the new-message sound beside the data
        // folder when it is there, else the button sound.
        if (opened && g_gameState.m_isPlayWhisperOpenSound != 0) {
            const char* sound = CResMgr::GetInstance().IsExist(kWhisperSound) ? kWhisperSound : CSoundMgr::kButtonSound;
            CSoundMgr::PlayWave(sound, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
        }
    }
    // Comes after the opening step, so a window and its sound may already have been produced for
    // the player's own name; no line follows.
    if (g_gameState.GetPlayerName() == name) {
        return false;
    }
    // Depends on the general switch alone. A friend's window opened under the friend switch, with
    // the general one off, does not add the name to the chat targets.
    if (g_gameState.m_isShowWhisperWnd != 0 && opened) {
        RememberChatTargetName(name);
    }
    UIWindow* window = GetWhisperWindow(name);
    if (window == nullptr) {
        return false;
    }
    window->SendMsg(nullptr, kWhisperLineMessage, reinterpret_cast<std::intptr_t>(text), colour, 2, 0);
    BringToFront(window);
    return true;
}

// The first registration of a name wins; a second window under the same name is ignored and the
// stored one stays.
void UIWindowMgr::RegisterWhisperWindow(const std::string& name, UIWindow* window) {
    if (window != nullptr && m_whisperWindows.count(name) == 0) {
        m_whisperWindows[name] = window;
    }
}

// Has to happen before the same partner can get a new window, since OpenWhisperWindow refuses a
// name that is still in the map.
void UIWindowMgr::UnregisterWhisperWindow(const std::string& name) { m_whisperWindows.erase(name); }

// There is at most one window per index. When it exists it is simply shown again, and the position
// and size passed in have no effect.
UIWindow* UIWindowMgr::OpenSubChatWindow(int index, int x, int y, int width, int height) {
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    // Both coordinates at -1 ask for a default place staggered by index: index 3 gives x 130 and y
    // 160.
    if (x == -1 && y == -1) {
        x = index * 10 + 100;
        y = index * 20 + 100;
    }
    if (width == 0 || width > screenWidth) {
        width = kSubChatWidth;
    }
    if (height == 0 || height > screenHeight) {
        height = kSubChatHeight;
    }
    UIWindow* window = nullptr;
    if (auto found = m_subChatWindows.find(index); found != m_subChatWindows.end()) {
        window = found->second;
    } else {
        window = MakeWindowOfClass("UISubChatHisWnd", 0);
        // The index is set before Create and AddWindow, so it is in place when they run.
        if (UIWindowHooks* hooks = HooksOf(window)) {
            hooks->SetModeWord(index);
        }
        window->Create(width, height);
        // Only the left and top edges are tested. On a screen 1024 wide, x 1200 with width 300
        // becomes 724, while a y below the screen becomes 100.
        window->Move(screenWidth < x ? screenWidth - width : x, screenHeight < y ? 100 : y);
        AddWindow(window);
        m_subChatWindows[index] = window;
    }
    window->SetShow(1);
    return window;
}

void UIWindowMgr::CloseSubChatWindow(int index) {
    if (auto found = m_subChatWindows.find(index); found != m_subChatWindows.end()) {
        UIWindow* window = found->second;
        // Taken out of the map before it is queued, so that opening the same index again makes a
        // new window instead of showing one about to be destroyed.
        m_subChatWindows.erase(found);
        DestroyWindowLater(window);
    }
}

void UIWindowMgr::RequestAddFriend(const char* name) {
    // At least 26 bytes, two for the packet id and 24 for the name, so the copy below fits even if
    // the packet table gives a smaller size.
    const int size =
        std::max<int>(2 + static_cast<int>(kFriendNameField), CConnection::GetPacketSize(kAddFriendPacket));
    std::vector<std::uint8_t> packet(static_cast<std::size_t>(size), 0);
    // The id goes out low byte first.
    packet[0] = static_cast<std::uint8_t>(kAddFriendPacket & 0xFF);
    packet[1] = static_cast<std::uint8_t>(kAddFriendPacket >> 8);
    if (name != nullptr) {
        // A shorter name is padded by the zeroes the buffer was filled with. A name of 24 bytes or
        // more fills the field and leaves no terminator in it.
        std::memcpy(packet.data() + 2, name, std::min(std::strlen(name), kFriendNameField));
    }
    GetConnection().Send(size, packet.data());
}

// ---- mini-party windows ----

int UIWindowMgr::MiniPartyTop() const {
    // The grid starts right below the menu icon window. Without that window it starts at 30
    // percent of the screen height, for example at 230 on a screen 768 high.
    if (const UIWindow* menu = GetWindow(WID_MENUICONWND)) {
        return menu->GetY() + menu->GetHeight();
    }
    return static_cast<int>(0.3 * ScreenHeight());
}

int UIWindowMgr::MiniPartyRows() const {
    // Three rows are kept free at the bottom. With height 768, top 230 and windows 52 high, 538 /
    // 55 gives 9, which leaves 6 rows. The lower bound of one also keeps the division by rows in
    // LayoutMiniPartyWindows valid.
    const int rows = (ScreenHeight() - MiniPartyTop()) / (m_miniPartyHeight + kMiniPartyCellGap) - 3;
    // A screen too short for the grid still has one row.
    return std::max(1, rows);
}

void UIWindowMgr::LayoutMiniPartyWindows() {
    const int rows = MiniPartyRows();
    const int top = MiniPartyTop();
    for (UIWindow* window : m_miniPartyWindows) {
        UIWindowHooks* hooks = HooksOf(window);
        const int slot = hooks != nullptr ? std::max(0, hooks->GetMiniPartySlot()) : 0;
        // Slots fill a column from top to bottom and then go on to the right. With 6 rows, slot 7
        // is column 1, row 1: for windows 174 by 52 and top 230 that is x 197, y 285.
        window->Move((slot / rows) * (m_miniPartyWidth + kMiniPartyCellGap) + kMiniPartyLeft,
                     (slot % rows) * (m_miniPartyHeight + kMiniPartyCellGap) + top);
    }
}

int UIWindowMgr::FirstFreeMiniPartySlot() const {
    // Only 90 percent of the width is used: on 1024 pixels with windows 174 wide, 921.6 / 177
    // gives 5 columns.
    const int columns = static_cast<int>(0.9 * ScreenWidth() / (m_miniPartyWidth + kMiniPartyCellGap));
    const int capacity = std::max(0, MiniPartyRows() * columns);
    std::vector<bool> used(static_cast<std::size_t>(capacity), false);
    for (UIWindow* window : m_miniPartyWindows) {
        UIWindowHooks* hooks = HooksOf(window);
        const int slot = hooks != nullptr ? hooks->GetMiniPartySlot() : -1;
        // A slot outside the grid marks nothing.
        if (slot >= 0 && slot < capacity) {
            used[static_cast<std::size_t>(slot)] = true;
        }
    }
    const int count = static_cast<int>(m_miniPartyWindows.size());
    // Searching as many slots as there are windows is enough, since n windows cannot fill more
    // than n slots. Slots 0, 1 and 3 taken give 2; slots 0, 1 and 2 taken give 3. The count
    // returned at the end is not held to the capacity, so it may lie outside the grid.
    for (int slot = 0; slot < count && slot < capacity; ++slot) {
        if (!used[static_cast<std::size_t>(slot)]) {
            return slot;
        }
    }
    return count;
}

void UIWindowMgr::AddMiniPartyWindow(UIWindow* window) {
    if (window == nullptr) {
        return;
    }
    AddWindow(window);
    // Adding the same window twice must not list it twice, or the loops over the list would handle
    // it twice.
    if (std::find(m_miniPartyWindows.begin(), m_miniPartyWindows.end(), window) == m_miniPartyWindows.end()) {
        m_miniPartyWindows.push_back(window);
    }
    LayoutMiniPartyWindows();
}

UIWindow* UIWindowMgr::MakeMiniPartyWindow(const SPartyMemberRecord& record, int slot) {
    UIWindow* window = MakeWindowOfClass("UIMiniPartyWnd", 0);
    window->Create(kMiniPartyWidth, kMiniPartyHeight);
    if (UIWindowHooks* hooks = HooksOf(window)) {
        // The slot must be set before AddMiniPartyWindow, because the layout run there reads it to
        // place the window.
        hooks->SetMiniPartySlot(slot);
        hooks->SetMiniPartyFriend(record.name, record.accountId);
    }
    AddMiniPartyWindow(window);
    window->SendMsg(nullptr, UIM_REFRESHITEMS, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    return window;
}

void UIWindowMgr::RestoreMiniPartyWindows() {
    // A menu a mini window had open opens again on the new window of that slot.
    int menuSlot = -1;
    POINT menuAt{};
    if (const auto* menu = dynamic_cast<const UIMenuWnd*>(GetWindow(WID_MENUWND));
        menu != nullptr && menu->GetOwnerCode() == UIMenuWnd::kOwnerScriptWindow) {
        // Slot and position are noted before the old windows are deleted, so the menu can be put
        // back where the user had it.
        menuSlot = menu->GetScriptKey();
        menuAt = POINT{menu->GetX(), menu->GetY()};
    }
    DeleteMiniPartyWindows();
    // The party members and friends with a saved mini window; the pins of anybody else go.
    std::vector<std::pair<const SPartyMemberRecord*, int>> saved;
    // The party list is walked first, so somebody who is both a member and a friend is kept once,
    // with the party record. The saved pointers lead into these two lists, which must not change
    // until the loop that makes the windows is done.
    for (const auto* list : {&g_gameState.m_partyList, &g_gameState.m_friendList}) {
        for (const SPartyMemberRecord& entry : *list) {
            const SMiniPartyInfo info = g_gameState.GetMiniPartyInfo(entry.accountId);
            const bool listed = std::any_of(saved.begin(), saved.end(), [&entry](const auto& kept) {
                return kept.first->accountId == entry.accountId;
            });
            if (info.shown != 0 && !listed) {
                saved.emplace_back(&entry, info.slot);
            }
        }
    }
    // The slots have been copied into saved by now, so the table can be emptied; the loop below
    // enters the kept ones again.
    g_gameState.ResetMiniSlotTable();
    for (const auto& [entry, slot] : saved) {
        UIWindow* window = MakeMiniPartyWindow(*entry, slot);
        g_gameState.AddMiniPartyInfo(entry->accountId, slot);
        if (slot == menuSlot) {
            window->SendMsg(nullptr, kOpenMenuMessage, 0, 0, 0, 0);
            if (UIWindow* menu = GetWindow(WID_MENUWND)) {
                menu->Move(menuAt.x, menuAt.y);
            }
        }
    }
    // The new windows were added on top, so the dragged window is lifted above them. The menu
    // comes last and ends up above both.
    if (IsDragWindowActive()) {
        BringToFront(m_dragWindow);
    }
    if (UIWindow* menu = GetWindow(WID_MENUWND)) {
        BringToFront(menu);
    }
}

void UIWindowMgr::DeleteMiniPartyWindows() {
    std::vector<UIWindow*> windows;
    // The list is empty before the first window is queued, so a lookup or layout from here on no
    // longer finds windows that are going away.
    windows.swap(m_miniPartyWindows);
    for (UIWindow* window : windows) {
        DestroyWindowLater(window);
    }
}

// No window is made here: the name waits in m_pendingMiniPartyNames, while the registration is
// saved at once.
void UIWindowMgr::QueueMiniPartyName(const std::string& name) {
    g_gameState.RegisterMiniPartyFriend(name);
    m_pendingMiniPartyNames.push_back(name);
    g_gameState.SaveMiniPartyInfo();
}

void UIWindowMgr::QueueMiniPartyRemoval(int memberId) { m_miniPartyRemovals.push_back(memberId); }

UIWindow* UIWindowMgr::FindMiniPartyWindowByName(const std::string& name) const {
    for (UIWindow* window : m_miniPartyWindows) {
        UIWindowHooks* hooks = HooksOf(window);
        const std::string* shown = hooks != nullptr ? hooks->GetMiniPartyName() : nullptr;
        if (shown != nullptr && *shown == name) {
            return window;
        }
    }
    return nullptr;
}

UIWindow* UIWindowMgr::FindMiniPartyWindowBySlot(int slot) const {
    for (UIWindow* window : m_miniPartyWindows) {
        UIWindowHooks* hooks = HooksOf(window);
        if (hooks != nullptr && hooks->GetMiniPartySlot() == slot) {
            return window;
        }
    }
    return nullptr;
}

bool UIWindowMgr::HasMiniPartyWindow(const std::string& name) const {
    return FindMiniPartyWindowByName(name) != nullptr;
}

// Makes room at a slot by pushing the window there one slot up, then the one it runs into, until a
// gap takes the last. With A in 0, B in 1 and C in 3, freeing slot 0 moves A to 1 and B to 2, and
// C stays. A non-null outSlot also receives the slot, which is recorded under name.
void UIWindowMgr::ShiftMiniPartySlots(const std::string& name, int* outSlot, int slot, const std::string& skip) {
    if (outSlot != nullptr) {
        *outSlot = slot;
        g_gameState.RecordMiniSlot(name, slot);
    }
    std::string skipName = skip;
    // Each round moves one chain link up; the chain is no longer than the windows.
    for (std::size_t round = 0; round <= m_miniPartyWindows.size(); ++round, ++slot) {
        UIWindow* moved = nullptr;
        for (UIWindow* window : m_miniPartyWindows) {
            UIWindowHooks* hooks = HooksOf(window);
            const std::string* shown = hooks != nullptr ? hooks->GetMiniPartyName() : nullptr;
            // The window moved in the previous round now sits in this very slot, so it is passed
            // over by name; otherwise it would be pushed along again instead of the one it
            // displaced.
            if (hooks != nullptr && hooks->GetMiniPartySlot() == slot && (shown == nullptr || *shown != skipName)) {
                hooks->SetMiniPartySlot(slot + 1);
                if (shown != nullptr) {
                    g_gameState.RecordMiniSlot(*shown, slot + 1);
                }
                moved = window;
            }
        }
        if (moved == nullptr) {
            break;
        }
        const std::string* movedName = HooksOf(moved)->GetMiniPartyName();
        skipName = movedName != nullptr ? *movedName : std::string();
    }
    // Saved once, after the whole chain has settled. The layout is not run from here.
    g_gameState.SaveMiniPartyInfo();
}

// ---- keys ----

int UIWindowMgr::TranslateKey(int vk, LPARAM lParam) {
    // The result tells the caller what was pressed: 0 for Escape, 2 for a modifier key alone, 3
    // for a Tab combination that is not used, and 4 for a key to look up. With a modal window up
    // and the hot-key window present it is 1, and the stored key and modifier keep their previous
    // values.
    if (m_modal != nullptr && DedicatedOrNull(WID_HOTKEYWND) != nullptr) {
        return 1;
    }
    int key = vk;
    // While an input method handles the key, Windows reports this code in place of the real one,
    // so the key is recovered from the scan code. An unlisted key becomes 0.
    if (vk == kImeProcessKey) {
        key = KeyOfScanCode(lParam);
    }
    m_lastKey = key;
    m_lastModifier = 0;
    if (key == VK_ESCAPE) {
        return 0;
    }
    int modifier = 0;
    for (int candidate : {VK_MENU, VK_SHIFT, VK_CONTROL, VK_TAB}) {
        // A key never counts as its own modifier, and just one modifier is kept, the first in the
        // order Alt, Shift, Ctrl, Tab. A pressed with Ctrl and Shift held is therefore stored with
        // Shift.
        if (candidate != key && IsDown(candidate)) {
            modifier = candidate;
            break;
        }
    }
    m_lastModifier = modifier;
    const bool modifierKey = key == VK_TAB || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
    if (modifier == 0) {
        return modifierKey ? 2 : 4;
    }
    if ((key == VK_TAB && modifier != VK_CONTROL) || (key == VK_MENU && modifier == VK_TAB) ||
        (key == VK_SHIFT && modifier == VK_TAB)) {
        return 3;
    }
    // Makes a pair of modifier keys come out the same whichever was pressed first. Alt pressed
    // while Ctrl is held is swapped to key Ctrl with modifier Alt, which is what Ctrl pressed
    // while Alt is held gives without a swap.
    if ((key == VK_MENU && (modifier == VK_CONTROL || modifier == VK_SHIFT)) ||
        (key == VK_CONTROL && (modifier == VK_TAB || modifier == VK_SHIFT))) {
        std::swap(m_lastKey, m_lastModifier);
    }
    return 4;
}

// By Windows virtual-key code: Tab, Enter, Shift, Ctrl, Alt, Caps Lock, Insert and F1 to F12.
bool UIWindowMgr::IsSpecialKey(int vk) {
    return vk == 9 || vk == 13 || vk == 16 || vk == 17 || vk == 18 || vk == 20 || vk == 45 || (vk >= 112 && vk <= 123);
}

int UIWindowMgr::GetHotKeyBehavior() {
    int behaviour = -1;
    CLuaHost* lua = g_gameState.m_luaState;
    // Asked once a key press: a script that cannot answer shows its box once, not per press.
    if (lua == nullptr ||
        !lua->CallFunctionUntilFailure("GetBehaviorOfHotKey", "dd>d", m_lastKey, m_lastModifier, &behaviour)) {
        behaviour = -1;
    }
    // The list below is a fallback for Shift with a key the script does not know, and is left out
    // while the user types, when Shift just makes capitals.
    if (behaviour != -1 || m_lastModifier != VK_SHIFT || m_chatInputActive != 0 || IsTypingInOtherWindow()) {
        return behaviour;
    }
    const int count = g_gameState.GetOriginalHotKeyListSize(kDefaultHotKeyGroup);
    for (int i = 0; i < count; ++i) {
        const SHotKeyDef hotKey = g_gameState.GetHotKey(kDefaultHotKeyGroup, i);
        // Only the key is compared, not a modifier. The result is then the entry's index in the
        // default group, not a number from the script.
        if (hotKey.key == m_lastKey && hotKey.enable != 0) {
            return i;
        }
    }
    return -1;
}

// During playback a behaviour is refused unless it is listed here; some are allowed outright and
// others depend on an option byte of the replay. A new behaviour therefore stays blocked until it
// gets a case.
bool UIWindowMgr::IsHotKeyAllowedInReplay(int behaviour) const {
    switch (behaviour) {
    case 103:
    case 108:
    case 113:
    case 115:
    case 120:
    case 139:
    case 140:
    case 141: return true;
    case 100: return GetReplayOptionByte(0) != 0;
    case 107:
    case 109: return GetReplayOptionByte(2) != 0;
    case 102: return GetReplayOptionByte(3) != 0;
    case 104:
    case 105: return GetReplayOptionByte(5) != 0;
    case 118:
    case 119: return GetReplayOptionByte(6) != 0;
    case 117: return GetReplayOptionByte(7) != 0;
    case 101:
    case 122:
    case 123:
    case 124: return GetReplayOptionByte(1) != 0;
    default: return false;
    }
}

bool UIWindowMgr::EscapeSpecialWindow(int id) {
    UIWindow* window = GetWindow(id);
    if (window == nullptr) {
        return false;
    }
    switch (id) {
    case WID_MERCHANTSHOPMAKEWND:
    case WID_MERCHANTITEMPURCHASEWND:
    case WID_MERCHANTSHOPMAKEWND2:
    case WID_MERCHANTITEMPURCHASEWND2:
        // During playback nothing is sent, yet the result is still true, so Escape counts as used
        // up by the open shop window.
        if (!IsReplayPlayingBack()) {
            window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        }
        return true;
    case WID_BATTLEMSGOPTIONWND:
    case WID_SERACHSTOREINFOWND:
    case WID_NAVIGATIONV4WND: window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0); return true;
    default: return false;
    }
}

bool UIWindowMgr::EscapeInChatEdit() {
    UIWindow* chat = GetWindow(WID_NEWCHATWND);
    UIWindowHooks* hooks = HooksOf(chat);
    // A focused control at the parked x position is not treated as being edited, so Escape is left
    // to other handling.
    if (hooks == nullptr || m_focus == nullptr || m_focus->GetParent() == nullptr || m_focus->GetX() == kParkedFocusX) {
        return false;
    }
    UIWindow* parent = m_focus->GetParent();
    const bool subChat = std::any_of(m_subChatWindows.begin(), m_subChatWindows.end(),
                                     [parent](const auto& entry) { return entry.second == parent; });
    if (parent != hooks->GetChatInputArea() && !subChat) {
        return false;
    }
    // The same message as for Enter, but with 1 as its first value and the edit as the sender,
    // where SendEnterToActive sends 0 and no sender.
    parent->SendMsg(m_focus, UIM_DEFAULT, 1, 0, 0, 0);
    return true;
}

bool UIWindowMgr::IsTypingInOtherWindow() const {
    if (m_focus == nullptr || m_focus->GetParent() == nullptr) {
        return false;
    }
    UIWindow* parent = m_focus->GetParent();
    const UIWindow* chat = GetWindow(WID_NEWCHATWND);
    // The chat window's edits sit in its own input area.
    return parent != chat && parent->GetRootWindow() != chat && parent->GetShow() != 0;
}

bool UIWindowMgr::IsFirstFocusableControl(UIWindow* control) {
    return control != nullptr && control->GetParent() != nullptr &&
           control->GetParent()->FindPrevFocusable(control) == nullptr;
}

bool UIWindowMgr::IsLastFocusableControl(UIWindow* control) {
    return control != nullptr && control->GetParent() != nullptr &&
           control->GetParent()->FindNextFocusable(control) == nullptr;
}

// ---- message fans ----

bool UIWindowMgr::SendEnterToActive() {
    // Tries the modal window, the dialogs in the table, the focused control and the character
    // selection, in that order, and stops at the first one present. True means one of them took
    // the key; if none did, the frame windows are told and the result is still false.
    if (IsReplayPlayingBack()) {
        return false;
    }
    if (m_modal != nullptr) {
        m_modal->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        return true;
    }
    struct Step {
        int id;
        int message;
        std::intptr_t a;
    };
    // The order is the priority: when several of these are open, only the earliest in the table
    // receives Enter.
    static constexpr Step kChain[] = {
        {WID_QUITWND, UIM_DEFAULT, 0},
        {WID_NPCEDITDIALOGWND, UIM_DEFAULT, 0},
        {WID_NPCTEXTEDITDIALOGWND, UIM_DEFAULT, 0},
        {WID_CHOOSEWND, UIM_DEFAULT, 0},
        {WID_STOREPASSWORDINPUTWND, UIM_COMMAND, kEnterCommandStorePassword},
        {WID_SAYDIALOGWND, UIM_DEFAULT, 0},
        {WID_COMBOBOXWND, UIM_DEFAULT, 0},
        {WID_COMBOBOXIDWND, kEnterIdComboMessage, 0},
        {WID_CHOOSEWARPWND, UIM_DEFAULT, 0},
        {WID_MAKETARGETLISTWND, UIM_DEFAULT, 0},
        {WID_MAKETARGETPROCESSWND, UIM_DEFAULT, 0},
    };
    for (const Step& step : kChain) {
        if (UIWindow* window = GetWindow(step.id)) {
            window->SendMsg(nullptr, step.message, step.a, 0, 0, 0);
            return true;
        }
    }
    if (m_focus != nullptr) {
        UIWindow* chat = GetWindow(WID_NEWCHATWND);
        UIWindow* parent = m_focus->GetParent();
        // With this option set, Enter in a chat edit is not handled here, and false leaves it to
        // the caller.
        if (chat != nullptr && parent != nullptr && (parent == chat || parent->GetRootWindow() == chat) &&
            m_chatEnterOption != 0) {
            return false;
        }
        // Recorded before the message goes out, because its handler may clear the edits or close
        // the window.
        if (IsReplayRecording()) {
            m_focus->GetRootWindow()->RecordReplayEditTexts();
        }
        m_focus->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        return true;
    }
    if (UIWindow* select = GetWindow(WID_NEWSELECTCHARWND)) {
        select->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        return true;
    }
    // Works on a copy, since a handler may close or reorder windows. IsInZList then skips one that
    // has left the list in the meantime.
    const std::vector<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows) {
        if (IsInZList(window) && window->IsFrameWnd()) {
            window->RecordReplayEditTexts();
            window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        }
    }
    return false;
}

void UIWindowMgr::SendToFrameWindows(int message) {
    const std::vector<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows) {
        if (IsInZList(window) && window->IsFrameWnd()) {
            window->SendMsg(nullptr, message, 0, 0, 0, 0);
        }
    }
}

// ---- snapping ----

void UIWindowMgr::GetSnapOffset(UIWindow* window, int& dx, int& dy, int againstAll) {
    // Both offsets start at 0, meaning no snap. The two axes are settled separately, so x may come
    // from the screen edge and y from another window.
    dx = 0;
    dy = 0;
    if (window == nullptr) {
        return;
    }
    const SnapEdges moving(window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight());
    SnapEdges screen(0, 0, m_uiWidth, m_uiHeight);
    // A window lies inside the screen but beside its neighbours, so for the screen the sides have
    // to trade places before they are compared.
    screen.SwapSides();
    int ox = 0;
    int oy = 0;
    screen.GetSnapOffset(moving, ox, oy);
    bool settledX = ox != 0;
    bool settledY = oy != 0;
    dx = ox;
    dy = oy;
    // With snapping off ("/window") a window still snaps to the screen edges, not to the
    // other windows.
    if ((settledX && settledY) || !g_snapMgr.IsEnabled()) {
        return;
    }
    const auto* self = dynamic_cast<const UIFrameWnd*>(window);
    const bool selfIsAnchor = g_snapMgr.IsAnchorWindow(self);
    for (const auto& [other, box] : m_snapRects) {
        if (other == window) {
            continue;
        }
        const auto* frame = dynamic_cast<const UIFrameWnd*>(other);
        const bool grouped = g_snapMgr.IsDockedToAnchor(frame) || g_snapMgr.AreConnected(self, frame);
        // When asked to snap against all, anchor windows and those docked or connected are left
        // out. Otherwise the group is left out only when the moving window is itself the anchor,
        // which keeps it from snapping to windows attached to it.
        if (againstAll != 0 ? (g_snapMgr.IsAnchorWindow(frame) || grouped) : (selfIsAnchor && grouped)) {
            continue;
        }
        const SnapEdges edges(box.x, box.y, box.width, box.height);
        edges.GetSnapOffset(moving, ox, oy);
        // The first non-zero offset on an axis stays. If one window offers 4 and 0 and the next
        // offers -2 and 3, the result is 4 and 3.
        if (!settledX && ox != 0) {
            dx = ox;
            settledX = true;
        }
        if (!settledY && oy != 0) {
            dy = oy;
            settledY = true;
        }
        if (settledX && settledY) {
            return;
        }
    }
}

// Erased whether snapping is on or not: snapping can be switched off while windows are
// open, and a deleted window's rectangle must not stay behind.
void UIWindowMgr::RemoveSnapRect(UIWindow* frameWindow) { m_snapRects.erase(frameWindow); }
