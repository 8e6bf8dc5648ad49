/*
 * Carries the steps that the store handlers would otherwise repeat: sending messages to windows
 * that may be absent, reading titles and working out how many entries a packet has. The window
 * helpers all go through Send, which takes the null check off their callers.
 */
#include "packets/stores/store_packet_support.h"

#include <ctime>

#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "platform/win32/code_page.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace storepackets {

std::uint32_t Now32() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void Send(UIWindow* window, int message, std::intptr_t a, std::intptr_t b) {
    if (window != nullptr) {
        window->SendMsg(nullptr, message, a, b, 0, 0);
    }
}

UIWindow* MakeAndSend(int windowId, std::initializer_list<SWndMsg> messages) {
    UIWindow* window = g_windowMgr.MakeWindow(windowId);
    for (const SWndMsg& message : messages) {
        Send(window, message.message, message.a, message.b);
    }
    return window;
}

UIWindow* RefreshIfOpen(int windowId) {
    UIWindow* window = g_windowMgr.GetWindow(windowId);
    Send(window, UIM_REFRESHITEMS);
    return window;
}

std::string StoreTitle(const CPacketReader& packet, std::size_t offset) {
    const std::string_view text = packet.Text(offset, kTitleBytes);
    std::size_t length = 0;
    // Steps by whole characters, so a two-byte one is never split. With 79 single bytes and a lead
    // byte as the 80th, 79 + 2 exceeds 80 and the title keeps 79 bytes.
    while (length < text.size()) {
        const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(text[length])) != 0 ? 2 : 1;
        if (length + width > text.size()) {
            break; // a lead byte whose second byte lies past the field
        }
        length += width;
    }
    return std::string(text.substr(0, length));
}

bool IsChatRoomOpen() {
    return g_windowMgr.GetWindow(WID_CHATROOMWND) != nullptr || g_windowMgr.GetWindow(WID_CHATROOMMAKEWND) != nullptr;
}

void RefuseSetup(CGameMode& mode, int modeMessage) {
    g_windowMgr.ShowMessageBox(MsgStr(kMsgChatRoomOpen), 0, 1, 0, 0, "message", 280, 120, 0);
    mode.SendMsg(modeMessage, 0, 0, 0, 0);
}

std::size_t EntryCountByLength(const CPacketReader& packet, std::size_t header, std::size_t entrySize) {
    const std::size_t total = packet.TotalLength();
    // A total of 45 with a header of 16 and entries of 8 gives 29 / 8 = 3, and the 5 bytes left
    // over are ignored. The comparison keeps the unsigned subtraction from wrapping for a short
    // packet. The entry size must not be 0.
    const std::size_t stated = total > header ? (total - header) / entrySize : 0;
    return packet.EntryCount(header, entrySize, stated);
}

} // namespace storepackets
