// Requests from other players and the social notices that answer the player's settings.
// The accept windows are reached by their id and take the request with a window message.
#include "packets/social/request_packets.h"

#include <string>

#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/dispatch/server_message.h"
#include "packets/social/social_lines.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using namespace social;

// Passes requests from other players to accept windows, and turns setting and block answers into
// stored options and chat lines. A request handler unpacks its fields, makes the window by its id
// and sends it one message, with any name passed as a pointer. Trade and friend requests can be
// answered at once instead, without a window, depending on the player's options. The option and
// block handlers derive message ids from the codes they receive and print nothing for codes
// outside the known range.
constexpr std::size_t kNameField = 24;
constexpr int kPartyInviteMsg = 56;
constexpr int kTradeRequestMsg = 50;
constexpr int kCoupleRequestMsg = 90;
constexpr int kAdoptRequestMsg = 91;
constexpr int kFriendRequestMsg = 95;
constexpr int kStarPlaceMsg = 91;
constexpr int kTradeRefused = 4;
constexpr int kOptionLineKind = 11;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kInviteSettingColour = 0x0064FFFF;

// Carries an address through an integer message parameter and does not keep the text alive. The
// names sent this way are locals of their handlers, so a window must copy them while it handles
// the message.
std::intptr_t Arg(const void* pointer) { return reinterpret_cast<std::intptr_t>(pointer); }

// The accept window of a request, made anew when missing; null when it cannot be made.
UIWindow* AcceptWindow(int windowId) { return g_windowMgr.MakeWindow(windowId); }

// One party-option line: "%s - %s : %s" of three message texts, or the longer form with a
// fourth text in brackets.
void OptionLine(int what, int value, int note = 0) {
    const std::string head = ServerMessageTextOf(291);
    std::string line = head + " - " + ServerMessageTextOf(what) + " : " + ServerMessageTextOf(value);
    if (note != 0) {
        line += "(" + ServerMessageTextOf(note) + ")";
    }
    // The cut applies to the joined line, so with long message texts it is the end, the bracketed
    // note included, that gets lost.
    ChatLine(CutLine(line, kLineBytes), kYellow, kOptionLineKind);
}

// A block answer's line: the name asked for, then the message.
void BlockLine(CGameMode& mode, int messageId) {
    // The block answer supplies only a kind and a result. The name comes from m_commandTexts[0],
    // which must still hold the one the player asked for.
    ChatLine(CutLine(mode.m_commandTexts[0] + ServerMessageTextOf(messageId), kLineBytes), kYellow);
}

} // namespace

void OnPartyInvite(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(6, kNameField));
    // Stored before the window is made, so the name is kept even when no window can be created.
    g_gameState.m_invitedPartyName = name;
    if (UIWindow* window = AcceptWindow(WID_JOINPARTYACCEPTWND)) {
        window->SendMsg(nullptr, kPartyInviteMsg, static_cast<std::intptr_t>(packet.U32(2)), Arg(name.c_str()), 0, 0);
    }
}

void OnTradeRequest(CGameMode& mode, CPacketReader& packet, int) {
    // With trades switched off the refusal goes out at once, and neither the window nor the stored
    // trader name is touched.
    if (g_gameState.m_optNoTrade != 0) {
        mode.SendMsg(MM_EXCHANGE_REPLY, kTradeRefused, 0, 0, 0);
        return;
    }
    const std::string name(packet.Text(2, kNameField));
    // Only packet 0x1F4 has two more fields after the name, at 26 (2 + 24) and 30. For the other
    // form zeros are passed, so nothing is read beyond its name.
    const bool newer = packet.Id() == 0x1F4;
    UIWindow* window = AcceptWindow(WID_EXCHANGEACCEPTWND);
    if (window == nullptr) {
        return;
    }
    window->SendMsg(nullptr, kTradeRequestMsg, Arg(name.c_str()), newer ? packet.U32(26) : 0,
                    newer ? packet.I16(30) : 0, 0);
    // Set only once the window has received the request; when no window could be made, the earlier
    // name stays.
    mode.m_commandTexts[2] = name;
}

void OnCoupleRequest(CGameMode& mode, CPacketReader& packet, int) {
    // Both ids are kept in the mode, while the window is given only the second one with the name.
    mode.m_proposalIds[0] = packet.U32(2);
    mode.m_proposalIds[1] = packet.U32(6);
    const std::string name(packet.Text(10, kNameField));
    if (UIWindow* window = AcceptWindow(WID_COUPLEACCEPTWND)) {
        window->SendMsg(nullptr, kCoupleRequestMsg, packet.U32(6), Arg(name.c_str()), 0, 0);
    }
}

void OnAdoptRequest(CGameMode& mode, CPacketReader& packet, int) {
    // These are the same two slots that OnCoupleRequest fills, so the later of two requests of
    // either kind replaces the ids of the earlier.
    mode.m_proposalIds[0] = packet.U32(2);
    mode.m_proposalIds[1] = packet.U32(6);
    const std::string name(packet.Text(10, kNameField));
    if (UIWindow* window = AcceptWindow(WID_BABYACCEPTWND)) {
        window->SendMsg(nullptr, kAdoptRequestMsg, packet.U32(6), Arg(name.c_str()), 0, 0);
    }
}

void OnFriendRequest(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    const std::uint32_t charId = packet.U32(6);
    // The trade option also covers friend requests. The reply carries both ids of the asker and a
    // zero as its third value, and no window opens.
    if (IsYellowAid(static_cast<DWORD>(g_gameState.m_accountId)) || g_gameState.m_optNoTrade != 0) {
        mode.SendMsg(gamemsg::MM_FRIEND_REPLY, accountId, charId, 0, 0);
        return;
    }
    const std::string name(packet.Text(10, kNameField));
    if (UIWindow* window = AcceptWindow(WID_JOINFRIENDACCEPTWND)) {
        window->SendMsg(nullptr, kFriendRequestMsg, accountId, charId, Arg(name.c_str()), 0);
    }
}

void OnStarPlaceRequest(CGameMode&, CPacketReader& packet, int) {
    if (UIWindow* window = AcceptWindow(WID_STARPLACEACCEPTWND)) {
        // The message number equals the one for adoption. The two are kept apart by the window
        // that receives them, so neither may be sent to the other's window.
        window->SendMsg(nullptr, kStarPlaceMsg, packet.I8(2), 0, 0, 0);
    }
}

void OnFriendRemoved(CGameMode&, CPacketReader& packet, int) {
    if (g_gameState.RemoveFriend(packet.I32(6))) {
        g_gameState.RefreshFriendWnd();
    }
}

void OnPartyOptions(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t expShare = packet.U32(2);
    const int pickup = packet.U8(6);
    const int share = packet.U8(7);
    // All three options are stored before the setting window is told to update, so that it can
    // find the new values. They are stored as received, including values for which no line is
    // printed below.
    g_gameState.m_partyExpShare = static_cast<std::int32_t>(expShare);
    g_gameState.m_partyItemShare[0] = pickup;
    g_gameState.m_partyItemShare[1] = share;
    if (UIWindow* setting = g_windowMgr.GetWindow(WID_PARTYSETTINGWND)) {
        setting->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
    ShowChat();
    // Values 0 and 2 share text 287; 2 adds the note 1535 in brackets. A value of 3 or more prints
    // no line.
    switch (expShare) {
    case 0: OptionLine(292, 287); break;
    case 1: OptionLine(292, 288); break;
    case 2: OptionLine(292, 287, 1535); break;
    default: break;
    }
    if (pickup == 0 || pickup == 1) {
        OptionLine(293, pickup == 0 ? 287 : 290);
    }
    if (share == 0 || share == 1) {
        OptionLine(738, share == 0 ? 287 : 288);
    }
}

void OnPartyInviteSetting(CGameMode&, CPacketReader& packet, int) {
    const std::uint8_t refused = packet.U8(2);
    g_gameState.m_partyInviteRefused = refused;
    // Any nonzero byte selects 1325, and zero selects 1326.
    MessageLine(refused != 0 ? 1325 : 1326, kInviteSettingColour);
}

void OnBlockResult(CGameMode& mode, CPacketReader& packet, int) {
    ShowChat();
    const int kind = packet.U8(2);
    const int result = packet.U8(3);
    if ((kind != 0 && kind != 1) || result > 2) {
        return;
    }
    // Each kind has three consecutive messages: kind 0 with result 2 gives 195, and kind 1 with
    // result 0 gives 196. The limit on the result above keeps one kind from running into the texts
    // of the next.
    BlockLine(mode, (kind == 0 ? 193 : 196) + result);
}

void OnBlockAllResult(CGameMode&, CPacketReader& packet, int) {
    ShowChat();
    const int kind = packet.U8(2);
    const int result = packet.U8(3);
    if ((kind != 0 && kind != 1) || result > 1) {
        return;
    }
    // The same scheme with two results per kind: 58 and 59 for kind 0, 60 and 61 for kind 1. That
    // is why the limit here is 1 and not 2.
    MessageLine((kind == 0 ? 58 : 60) + result, kYellow);
}

void OnBlockList(CGameMode&, CPacketReader& packet, int) {
    ShowChat();
    CPacketEntries names = packet.Entries(4, kNameField);
    // An empty list gets its own message, and the loop below then adds nothing. Otherwise the
    // heading is followed by one line for each 24-byte name.
    MessageLine(names.Count() == 0 ? 3395 : 3396, kCyan);
    for (CPacketReader entry : names) {
        ChatLine(std::string(entry.Text(0, kNameField)), kCyan);
    }
}
