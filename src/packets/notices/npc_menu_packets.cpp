// An NPC's choice menu, the end of a conversation and the item-making window's lists.
#include "packets/notices/npc_menu_packets.h"

#include <cstdint>

#include "modes/game/game_mode.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Menu, close and item-list packets become window messages here. A menu text is split into choices
// that fill a newly made choice window, and an open say dialog is told about the menu. A close
// packet leaves the ending to the say dialog when one is open, and otherwise clears the click
// block itself. Both item lists fill the same window through one helper, after emptying it.
constexpr std::size_t kMenuBytes = 2048;
constexpr std::size_t kMenuHeader = 8;
constexpr std::size_t kArrowListHeader = 4;
constexpr std::size_t kMakingListHeader = 6;
constexpr char kChoiceSeparator = ':';
constexpr int kAddChoiceMsg = 27;
constexpr int kMenuNpcMsg = 28;
constexpr int kDialogMenuMsg = 32;
constexpr int kDialogCloseMsg = 63;
constexpr int kAddItemMsg = 31;
constexpr int kListKindMsg = 34;
constexpr int kEmptyListMsg = 75;
constexpr int kArrowListKind = 2;
constexpr int kNpcWindow226 = 226;

void SendTo(UIWindow* window, int message, std::intptr_t a = 0) {
    if (window != nullptr) {
        window->SendMsg(nullptr, message, a, 0, 0, 0);
    }
}

void AddItems(UIWindow* window, const CPacketReader& packet, std::size_t header) {
    // The length test keeps the unsigned subtraction from wrapping. A length of 18 with a header
    // of 6 gives 12 / 4 = 3 entries, and leftover bytes are ignored.
    const std::size_t count = packet.TotalLength() > header ? (packet.TotalLength() - header) / 4 : 0;
    for (CPacketReader entry : packet.Entries(header, 4, count)) {
        SendTo(window, kAddItemMsg, static_cast<std::intptr_t>(entry.U32(0)));
    }
}

} // namespace

std::vector<std::string> SplitMenuChoices(std::string_view text) {
    bool cutChoice = false;
    if (text.size() >= kMenuBytes) {
        // This is the first byte dropped. When it is a separator, the last choice kept ended
        // exactly at the bound and is whole.
        cutChoice = text[kMenuBytes - 1] != kChoiceSeparator;
        text = text.substr(0, kMenuBytes - 1);
    }
    std::vector<std::string> choices;
    std::size_t start = 0;
    // For "a::b" start goes 0, 2, 3, 5: "a" is kept, the empty stretch at 2 is skipped, "b" is
    // kept, and 5 is past the size of 4.
    while (start <= text.size()) {
        std::size_t end = text.find(kChoiceSeparator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            choices.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    // The last choice ran on past the bound when the byte there is no separator.
    if (cutChoice && !text.empty() && text.back() != kChoiceSeparator && !choices.empty()) {
        // A kept text that ends in a separator holds nothing of the cut choice, so its last entry
        // is whole and is not removed.
        choices.pop_back();
    }
    return choices;
}

void OnNpcMenu(CGameMode& mode, CPacketReader& packet, int) {
    mode.m_clickBlocked = 1;
    const std::uint32_t npcId = packet.U32(4);
    const std::vector<std::string> choices = SplitMenuChoices(packet.RestText(kMenuHeader));
    g_windowMgr.DeleteWindow(WID_CHOOSEWND);
    UIWindow* menu = g_windowMgr.MakeWindow(WID_CHOOSEWND);
    for (const std::string& choice : choices) {
        SendTo(menu, kAddChoiceMsg, reinterpret_cast<std::intptr_t>(choice.c_str()));
    }
    SendTo(menu, kMenuNpcMsg, static_cast<std::intptr_t>(npcId));
    SendTo(g_windowMgr.GetWindow(WID_SAYDIALOGWND), kDialogMenuMsg);
}

void OnNpcClose(CGameMode& mode, CPacketReader&, int) {
    // With a dialog open the click block stays set and the windows stay up; the dialog only
    // receives the two messages.
    if (UIWindow* dialog = g_windowMgr.GetWindow(WID_SAYDIALOGWND)) {
        SendTo(dialog, kDialogMenuMsg);
        SendTo(dialog, kDialogCloseMsg);
        return;
    }
    mode.m_clickBlocked = 0;
    g_windowMgr.DeleteWindow(WID_SAYDIALOGWND);
    g_windowMgr.DeleteWindow(WID_CHOOSEWND);
    g_windowMgr.DeleteWindow(kNpcWindow226);
}

void OnMakingArrowList(CGameMode&, CPacketReader& packet, int) {
    UIWindow* making = g_windowMgr.MakeWindow(WID_MAKINGARROWLISTWND);
    SendTo(making, kEmptyListMsg);
    AddItems(making, packet, kArrowListHeader);
    // This packet carries no kind, so the fixed one is sent.
    SendTo(making, kListKindMsg, kArrowListKind);
}

void OnMakingList(CGameMode&, CPacketReader& packet, int) {
    UIWindow* making = g_windowMgr.MakeWindow(WID_MAKINGARROWLISTWND);
    if (making == nullptr) {
        return;
    }
    SendTo(making, kEmptyListMsg);
    // The kind fills the two bytes after the length, which is why the entries start at 6 here and
    // not at 4.
    SendTo(making, kListKindMsg, packet.I16(4));
    AddItems(making, packet, kMakingListHeader);
}
