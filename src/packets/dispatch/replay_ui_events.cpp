#include "packets/dispatch/replay_ui_events.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/mode.h"
#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/chat_services.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace {

enum : WORD {
    kWindowCommand = 900,
    kItemDrop = 901,
    kEditTexts = 902,
    kExchangeAmount = 903,
    kChatRoom = 904,
    kModeRequest = 905,
    kWhisper = 906,
    kStoreTitle = 907,
    kWindowText = 908,
    kWindowOpen = 909,
    kGuideToTarget = 910,
    kSearchResults = 911,
    kGuideToPosition = 912,
    kWindowMessage = 913,
    kWindowClose = 914,
};

constexpr std::size_t kHeaderSize = 6;
// The bytes each sub-id's layout needs, 900 first (the fixed part of 902, 904 and 911).
constexpr std::size_t kLayoutSizes[] = {26, 401, 14, 10, 30, 22, 254, 114, 118, 10, 54, 6, 44, 30, 10};

// The drag record of 901 and its fields.
constexpr std::size_t kDragOffset = 18;
constexpr std::size_t kTextField = 100;
constexpr int kMaxDragOptions = 5;
constexpr std::size_t kDragOptionSize = 5;
// Fixed text fields: whisper name and text (906), map or target name (910, 912).
constexpr std::size_t kWhisperNameField = 25;
constexpr std::size_t kWhisperTextField = 220;
constexpr std::size_t kMapNameField = 30;
// The chat room title and password of 904 are cut to this many bytes.
constexpr std::size_t kMaxRoomText = 199;

// The game-mode request 905 repeats: the pseudo skill 10000 used on a target.
constexpr int kRecordedModeMessage = MM_USE_SKILL;
constexpr std::int32_t kRecordedModeSkill = 10000;

// Item types for which a single held piece still asks the window.
constexpr std::int32_t kLastPlainItemType = 3;
constexpr std::int32_t kSingleAskItemType = 7;
constexpr std::int32_t kCardItemType = 6;
// The amount window's message that names the held item.
constexpr int kAmountItemNameMsg = 29;

std::intptr_t Arg(std::uint32_t value) { return static_cast<std::intptr_t>(static_cast<std::int32_t>(value)); }

std::string FieldText(const CPacketReader& record, std::size_t offset, std::size_t field) {
    return std::string(record.Text(offset, field));
}

// A text of a given length from the record, read as a C string (up to its first zero) and
// cut to `limit` bytes.
std::string LengthText(const CPacketReader& record, std::size_t offset, std::size_t length, std::size_t limit) {
    const BYTE* bytes = record.Pointer(offset, length);
    if (bytes == nullptr) {
        return std::string();
    }
    const char* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, strnlen(text, std::min(length, limit)));
}

// The store set-up windows' OK: window 41 takes it as a cancel, window 174 never gets it.
// False when the record is dropped.
bool MapStoreCommand(int windowId, int& command) {
    if (command == CMD_OK && windowId == WID_MERCHANTSHOPMAKEWND) {
        command = CMD_CANCEL;
    }
    return !(command == CMD_OK && windowId == WID_MERCHANTSHOPMAKEWND2);
}

void ReplayWindowCommand(const CPacketReader& record) {
    const int windowId = record.I32(6);
    int command = record.I32(10);
    if (!MapStoreCommand(windowId, command)) {
        return;
    }
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->SendMsg(nullptr, UIM_COMMAND, command, Arg(record.U32(14)), Arg(record.U32(18)), Arg(record.U32(22)));
    }
}

void ReplayWindowMessage(const CPacketReader& record) {
    const int windowId = record.I32(6);
    int first = record.I32(10);
    if (!MapStoreCommand(windowId, first)) {
        return;
    }
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->SendMsg(nullptr, record.I32(26), first, Arg(record.U32(14)), Arg(record.U32(18)), Arg(record.U32(22)));
    }
}

// The held item of 901 in its wire form; every text stays inside its field.
SDragInfo ReadDragRecord(const CPacketReader& record) {
    const CPacketReader drag = record.Sub(kDragOffset, kLayoutSizes[kItemDrop - kWindowCommand] - kDragOffset);
    SDragInfo held;
    held.source = drag.I32(0);
    held.id = drag.I32(4);
    held.itemA = drag.I32(8);
    held.itemB = drag.I32(12);
    held.count = drag.I32(16);
    held.slot = drag.I32(20);
    held.index = drag.I32(24);
    held.itemC = drag.I32(28);
    held.identified = drag.U8(32);
    held.resourceName = FieldText(drag, 33, kTextField);
    held.name = FieldText(drag, 133, kTextField);
    held.skillName = FieldText(drag, 233, kTextField);
    held.level = drag.I32(333);
    for (int i = 0; i < 4; ++i) {
        held.cards[i] = drag.I32(337 + 4 * static_cast<std::size_t>(i));
    }
    held.kind = drag.U8(353);
    const std::int32_t options = drag.I32(354);
    held.optionCount = options >= 0 && options <= kMaxDragOptions ? options : 0;
    for (int i = 0; i < held.optionCount; ++i) {
        const std::size_t at = 358 + kDragOptionSize * static_cast<std::size_t>(i);
        held.options[i].value = static_cast<std::int32_t>(static_cast<std::uint32_t>(drag.U16(at)) |
                                                          static_cast<std::uint32_t>(drag.U16(at + 2)) << 16);
        held.options[i].param = drag.U8(at + 4);
    }
    return held;
}

// The name the amount window shows for the held item: its description entry's, or its
// card entry's for a card.
const char* HeldItemName(const SDragInfo& held) {
    const std::int32_t itemId = std::atoi(held.name.c_str());
    const ItemText& text = held.index == kCardItemType ? GetCardEntryById(itemId).illustName
                                                       : GetItemDescById(itemId).identifiedDisplayName;
    return text.has_value() ? text->c_str() : "";
}

void ReplayItemDrop(CGameMode& mode, const CPacketReader& record) {
    const int windowId = record.I32(6);
    mode.m_drag = ReadDragRecord(record);
    const SDragInfo& held = mode.m_drag;
    const bool asksWindow =
        windowId == WID_ITEMSHOPWND || windowId == WID_ITEMPURCHASEWND || windowId == WID_MERCHANTITEMPURCHASEWND;
    const bool plainType = held.index <= kLastPlainItemType || held.index == kSingleAskItemType;
    if (held.count != 1 || (asksWindow && plainType)) {
        mode.m_dropAccepted = mode.IsWindowValueMatch(windowId, held.source) ? 1 : 0;
    }
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->OnDrop(record.I32(10), record.I32(14), &held);
    }
    if (windowId == WID_SHORTCUTWND || windowId == WID_QUIKSLOTWND) {
        mode.m_dropAccepted = 0;
    }
    if (mode.m_dropAccepted != 0) {
        if (UIWindow* amount = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
            amount->SendMsg(nullptr, kAmountItemNameMsg, 0, reinterpret_cast<std::intptr_t>(HeldItemName(held)), 0, 0);
        }
    }
    mode.SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
}

void ReplayEditTexts(const CPacketReader& record) {
    UIWindow* window = g_windowMgr.GetWindow(record.I32(6));
    if (window == nullptr || record.U32(10) == 0) {
        return;
    }
    // From the count field to the record's end: the restore reads no length past it and
    // cuts every text to its edit buffer.
    window->ReplayEditTexts(record.Pointer(10, record.Length() - 10), record.Length() - 10);
}

// 904: a length that runs past the record leaves that text, and what follows it, empty.
void ReplayChatRoom(CGameMode& mode, const CPacketReader& record) {
    constexpr std::size_t kTitleOffset = 30;
    const std::size_t room = record.Length() - kTitleOffset;
    const std::uint32_t titleLength = record.U32(6);
    const std::uint32_t passwordLength = record.U32(10);
    mode.m_chatRoomTitle.clear();
    mode.m_chatRoomPassword.clear();
    if (titleLength <= room) {
        mode.m_chatRoomTitle = LengthText(record, kTitleOffset, titleLength, kMaxRoomText);
        if (passwordLength <= room - titleLength) {
            mode.m_chatRoomPassword = LengthText(record, kTitleOffset + titleLength, passwordLength, kMaxRoomText);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        mode.m_chatRoomValues[i] = record.I32(14 + 4 * i);
    }
}

// 905 repeats only what the recorder writes: message 69 for the pseudo skill 10000.
void ReplayModeRequest(CGameMode& mode, const CPacketReader& record) {
    if (record.I32(6) != kRecordedModeMessage || record.I32(10) != kRecordedModeSkill) {
        return;
    }
    mode.SendMsg(kRecordedModeMessage, kRecordedModeSkill, Arg(record.U32(14)), Arg(record.U32(18)), 0);
    mode.SendMsg(MM_END_SKILL_AIM, 0, 0, 0, 0);
}

void ReplayStoreTitle(const CPacketReader& record) {
    const int windowId = record.I32(6);
    if (windowId == WID_MERCHANTSHOPMAKEWND || windowId == WID_MERCHANTSHOPMAKEWND2) {
        g_gameState.m_myShopTitle = FieldText(record, 14, kTextField);
    }
}

void ReplayWindowText(const CPacketReader& record) {
    if (record.I32(6) != WID_NAVIGATIONV4WND) {
        return;
    }
    if (UIWindow* navigation = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
        const std::string text = FieldText(record, 18, kTextField);
        navigation->SendMsg(nullptr, record.I32(10), Arg(record.U32(14)), reinterpret_cast<std::intptr_t>(text.c_str()),
                            0, 0);
    }
}

// 909 makes only windows that a replay may open.
void ReplayWindowOpen(const CPacketReader& record) {
    const int windowId = record.I32(6);
    if (g_windowMgr.IsReplayOpenable(windowId)) {
        g_windowMgr.MakeWindow(windowId);
    }
}

void ReplaySearchResults(const CPacketReader& record) {
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    const std::size_t size = record.Length() - kHeaderSize;
    g_naviMgr.LoadResultList(size != 0 ? record.Pointer(kHeaderSize, size) : nullptr, size);
    // The list was recorded as loaded from a file: one group per result, as it was shown.
    g_naviMgr.GroupResultsSingly();
    if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND))) {
        navigation->RefreshSearchList();
    }
}

void ReplayWindowClose(const CPacketReader& record) { g_windowMgr.CloseWindowById(record.I32(6)); }

} // namespace

void OnReplayUiEvent(CGameMode& mode, CPacketReader& packet, int) {
    if (packet.Length() < kHeaderSize) {
        return;
    }
    const WORD subId = packet.U16(2);
    if (subId < kWindowCommand || subId > kWindowClose) {
        return;
    }
    // The record ends at its stated length or at its last byte, whichever comes first.
    const std::size_t size = std::min<std::size_t>(packet.U16(4), packet.Length());
    if (size < kLayoutSizes[subId - kWindowCommand]) {
        return;
    }
    const CPacketReader record = packet.Sub(0, size);
    switch (subId) {
    case kWindowCommand: ReplayWindowCommand(record); break;
    case kItemDrop: ReplayItemDrop(mode, record); break;
    case kEditTexts: ReplayEditTexts(record); break;
    case kExchangeAmount: mode.m_exchangeAddAmount = record.I32(6); break;
    case kChatRoom: ReplayChatRoom(mode, record); break;
    case kModeRequest: ReplayModeRequest(mode, record); break;
    case kWhisper:
        mode.m_lastWhisperTarget = FieldText(record, 6, kWhisperNameField);
        mode.m_lastWhisperText = FieldText(record, 31, kWhisperTextField);
        break;
    case kStoreTitle: ReplayStoreTitle(record); break;
    case kWindowText: ReplayWindowText(record); break;
    case kWindowOpen: ReplayWindowOpen(record); break;
    case kGuideToTarget:
        StartRouteGuide(FieldText(record, 6, kMapNameField), record.I32(36), record.U8(40), record.U8(41),
                        record.I32(42), record.I32(46), record.I32(50));
        break;
    case kSearchResults: ReplaySearchResults(record); break;
    case kGuideToPosition:
        g_naviMgr.StartGuideToPosition(FieldText(record, 6, kMapNameField), record.I32(36), record.I32(40));
        break;
    case kWindowMessage: ReplayWindowMessage(record); break;
    case kWindowClose: ReplayWindowClose(record); break;
    default: break;
    }
}
