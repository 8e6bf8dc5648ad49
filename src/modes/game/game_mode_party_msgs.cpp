// The game-mode messages of chat rooms, parties, friends and manner points, and the two
// sets of coloured minimap dots.
#include <algorithm>
#include <cstring>
#include <string>

#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace gamemsg;

namespace {

using gamereq::ChatLine;
using gamereq::HasWindow;
using gamereq::NameField;
using gamereq::Request;
using gamereq::SendFixed;
using gamereq::SendIdOnly;
using gamereq::SendU32;
using gamereq::ShowBox;

// Turns the game mode's chat room, party, friend and manner messages into request packets or
// changes of local state. SendPartyMsg is the entry: it picks a case by message code, casts the
// untyped arguments and either writes the packet itself or calls one of the methods below it. Some
// steps depend on earlier ones: OpenPartySetup stores the party name that MM_PARTY_MAKE sends
// later, and a join request holds back the next one through m_joinRoomPending. LeaveParty and the
// mute messages go back through SendMsg for the handover and the manner change.
constexpr DWORD kJoinAnswerWait = 1000;
constexpr std::size_t kNameField = 24;
constexpr std::size_t kRoomPasswordField = 8;
constexpr int kPartyRefusedMsg = 1387;
constexpr int kNameTooLongMsg = 531;
constexpr int kInvitedMsg = 2059;
constexpr int kNoMemberHereMsg = 3273;
constexpr int kLeaveAloneMsg = 3257;
constexpr DWORD kPartyRefusedColour = 0x6E96FF;
constexpr DWORD kInvitedColour = 0xFFFF00;
constexpr DWORD kNoMemberHereColour = 0xFF;
constexpr DWORD kMarkDotColour = 0xFFFFA6D2;
constexpr int kMessengerCommand = 204;
constexpr DWORD kNoMannerServer = 3;
constexpr int kMaxManner = 30000;

// A zero argument becomes an empty string, so the helpers that take a name can measure it without
// a null test.
const char* Text(std::intptr_t a) { return a != 0 ? reinterpret_cast<const char*>(a) : ""; }

// 23 bytes is the longest name that passes, which leaves one byte of the 24-byte field for a
// closing zero.
bool TooLongName(const char* name) { return std::strlen(name) >= kNameField; }

bool LeadsParty() { return g_gameState.m_partyFlags != 0; }

// The 8 password bytes: the password's own bytes, zeros after them.
void RoomPassword(CByteWriter& w, const char* password) {
    w.FixedString(password != nullptr ? password : "", kRoomPasswordField);
}

void SendChatRoom(std::uint16_t id, const SChatRoomSetup& room) {
    CByteWriter w = Request(id);
    // The 15 bytes before the title are id 2, length 2, limit 2, type 1 and password 8. A title of
    // 10 bytes gives a length of 25, and since no zero follows the title, this length is what
    // marks its end.
    w.U16(static_cast<std::uint16_t>(room.title.size() + 15));
    w.U16(static_cast<std::uint16_t>(room.limit));
    w.U8(static_cast<std::uint8_t>(room.type));
    RoomPassword(w, room.password.c_str());
    w.Bytes(room.title);
    gamereq::SendBytes(w.Data(), static_cast<int>(w.Size()));
}

} // namespace

int CGameMode::SendPartyMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled) {
    // The return value is 0 in every case, so only `handled` tells the caller whether the message
    // belonged here. The default case alone clears it.
    handled = true;
    switch (message) {
    case MM_MAKE_CHAT_ROOM:
    case MM_CHANGE_CHAT_ROOM:
        // `a` points to the room setup. A change needs the chat room window to be open, while
        // making a room does not; both packets share one layout and differ only in the id.
        if (a != 0 && (message == MM_MAKE_CHAT_ROOM || HasWindow(WID_CHATROOMWND))) {
            MakeChatRoom(*reinterpret_cast<const SChatRoomSetup*>(a), message == MM_MAKE_CHAT_ROOM ? 0xD5 : 0xDE);
        }
        return 0;
    case MM_JOIN_CHAT_ROOM: JoinChatRoom(static_cast<std::uint32_t>(a), reinterpret_cast<const char*>(b)); return 0;
    case MM_CHAT_ROOM_ROLE: {
        CByteWriter w = Request(0xE0);
        w.U32(static_cast<std::uint32_t>(b));
        // The packet goes out only when NameField accepts the name; otherwise the request is
        // dropped.
        if (NameField(w, Text(a), kNameField)) {
            SendFixed(w);
        }
        return 0;
    }
    case MM_CHAT_ROOM_EXPEL: {
        CByteWriter w = Request(0xE2);
        if (NameField(w, Text(a), kNameField)) {
            SendFixed(w);
        }
        return 0;
    }
    case MM_LEAVE_CHAT_ROOM:
        if (HasWindow(WID_CHATROOMWND)) {
            SendIdOnly(0xE3);
        }
        return 0;
    case MM_PARTY_MAKE_UI:
    case MM_PARTY_MAKE_UI2: OpenPartySetup(Text(a), message == MM_PARTY_MAKE_UI); return 0;
    case MM_PARTY_INVITE_NAME: InvitePartyByName(Text(a)); return 0;
    case MM_PARTY_INVITE_REPLY: {
        if (b == 0) {
            // A refused invitation is forgotten; the player's own party name stays.
            g_gameState.m_invitedPartyName.clear();
        } else {
            g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
        }
        // The answer is sent for a refusal as well as for an acceptance, and any non-zero `b` goes
        // out as 1.
        CByteWriter w = Request(0x2C7);
        w.U32(static_cast<std::uint32_t>(a));
        w.U8(b != 0 ? 1 : 0);
        SendFixed(w);
        return 0;
    }
    case MM_PARTY_LEAVE: LeaveParty(); return 0;
    case MM_PARTY_EXPEL:
        // Without party flags the message does nothing. The packet names the member twice, by the
        // account id looked up from the name and by the name itself.
        if (LeadsParty()) {
            const SPartyMemberRecord member = g_gameState.GetPartyMemberByName(Text(a));
            CByteWriter w = Request(0x103);
            w.I32(member.accountId);
            if (NameField(w, Text(a), kNameField)) {
                SendFixed(w);
            }
        }
        return 0;
    case MM_SET_MEMBER_DOT:
        // Keyed by the member's id, so a new position replaces the old dot. The colour is taken
        // from the party record at this moment.
        m_minimapDotsA[static_cast<int>(a)] =
            SMinimapDot{static_cast<int>(b), static_cast<int>(c),
                        g_gameState.GetPartyMemberById(static_cast<std::int32_t>(a)).colour};
        return 0;
    case MM_CLEAR_MEMBER_DOTS: m_minimapDotsA.clear(); return 0;
    case MM_SET_MARK_DOT:
        m_minimapDotsB[static_cast<int>(a)] = SMinimapDot{static_cast<int>(b), static_cast<int>(c), kMarkDotColour};
        return 0;
    case MM_ERASE_MARK_DOT: m_minimapDotsB.erase(static_cast<int>(a)); return 0;
    case MM_CLEAR_MARK_DOTS: m_minimapDotsB.clear(); return 0;
    case MM_PARTY_EXP_OPTION: SendU32(0x102, static_cast<std::uint32_t>(a)); return 0;
    case MM_GIVE_MANNER:
        if (g_clientInfo.ServerType != kNoMannerServer) {
            // Clamped before the cast to 16 bits: 40000 becomes 30000 and -5 becomes 0, whereas a
            // bare cast would turn 65537 into 1.
            const int amount = std::clamp(static_cast<int>(c), 0, kMaxManner);
            gamereq::SendManner(static_cast<std::uint32_t>(a), static_cast<std::uint8_t>(b),
                                static_cast<std::uint16_t>(amount));
        }
        return 0;
    case MM_UNMUTE_TARGET:
    case MM_MUTE_TARGET: {
        const bool mute = message == MM_MUTE_TARGET;
        // Here `a` is the amount and moves to the third argument. Going through MM_GIVE_MANNER
        // keeps the server type test and the clamp in one place.
        SendMsg(MM_GIVE_MANNER, m_menuActorId, mute ? 1 : 0, a, 0);
        if (mute) {
            g_gameState.AddProhibitionLog(static_cast<std::int32_t>(m_menuActorId), static_cast<std::int32_t>(a));
        } else {
            g_gameState.RemoveProhibitionLog(static_cast<std::int32_t>(m_menuActorId), static_cast<std::uint32_t>(a));
        }
        return 0;
    }
    case MM_PARTY_MAKE: {
        CByteWriter w = Request(0x1E8);
        // The message carries only the two option bytes; the name is the one OpenPartySetup stored
        // before.
        if (NameField(w, m_partyNameToMake.c_str(), kNameField)) {
            w.U8(static_cast<std::uint8_t>(b));
            w.U8(static_cast<std::uint8_t>(c));
            SendFixed(w);
        }
        return 0;
    }
    case MM_FRIEND_REPLY: {
        // Only an accepting reply opens the messenger group window, but the packet below is sent
        // for any answer.
        if (c != 0) {
            if (UIWindow* group = g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND)) {
                group->SendMsg(nullptr, UIM_COMMAND, kMessengerCommand, 1, 0, 0);
            }
        }
        CByteWriter w = Request(0x208);
        w.U32(static_cast<std::uint32_t>(a));
        w.U32(static_cast<std::uint32_t>(b));
        w.U32(static_cast<std::uint32_t>(c));
        SendFixed(w);
        return 0;
    }
    case MM_FRIEND_DELETE: {
        CByteWriter w = Request(0x203);
        w.U32(static_cast<std::uint32_t>(a));
        w.U32(static_cast<std::uint32_t>(b));
        SendFixed(w);
        return 0;
    }
    case MM_PARTY_OPTIONS: {
        CByteWriter w = Request(0x7D7);
        w.U32(static_cast<std::uint32_t>(a));
        w.U8(static_cast<std::uint8_t>(b));
        w.U8(static_cast<std::uint8_t>(c));
        SendFixed(w);
        return 0;
    }
    case MM_PARTY_CHANGE_LEADER: SendU32(0x7DA, static_cast<std::uint32_t>(a)); return 0;
    default: handled = false; return 0;
    }
}

void CGameMode::MakeChatRoom(const SChatRoomSetup& room, std::uint16_t id) {
    // The setup is remembered for a new room and for a changed one alike. Of the four values only
    // type and limit are sent; value2 and value4 stay on this side.
    m_chatRoomTitle = room.title;
    m_chatRoomPassword = room.password;
    m_chatRoomValues[0] = room.type;
    m_chatRoomValues[1] = room.value2;
    m_chatRoomValues[2] = room.limit;
    m_chatRoomValues[3] = room.value4;
    RecordTextEvent();
    SendChatRoom(id, room);
}

void CGameMode::JoinChatRoom(std::uint32_t roomId, const char* password) {
    const DWORD now = timeGetTime();
    if (now > m_lastJoinRoomTime + kJoinAnswerWait) {
        // A lost answer frees the guard after a second.
        m_joinRoomPending = 0;
    }
    // Asking again is pointless inside a room and held back while an answer is due. With a request
    // at 5000 ms, one at 6000 is still dropped and one at 6001 goes out.
    if (HasWindow(WID_CHATROOMWND) || m_joinRoomPending != 0) {
        return;
    }
    m_joinRoomPending = 1;
    m_lastJoinRoomTime = now;
    CByteWriter w = Request(0xD9);
    w.U32(roomId);
    RoomPassword(w, password);
    SendFixed(w);
}

void CGameMode::OpenPartySetup(const char* name, bool newWindow) {
    // Tested before party membership, so the refusal line appears even for a player who is already
    // in a party.
    if (m_partyMakeRefused != 0) {
        ChatLine(kPartyRefusedMsg, kPartyRefusedColour);
        return;
    }
    if (g_gameState.IsInParty()) {
        return;
    }
    // This form opens nothing: it closes the second settings window and keeps the name for
    // MM_PARTY_MAKE.
    if (!newWindow) {
        g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND2);
        m_partyNameToMake = name;
        return;
    }
    if (TooLongName(name)) {
        ShowBox(kNameTooLongMsg);
        return;
    }
    g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    g_windowMgr.MakeWindow(WID_PARTYSETTINGWND);
    m_partyNameToMake = name;
}

void CGameMode::InvitePartyByName(const char* name) {
    if (TooLongName(name)) {
        ShowBox(kNameTooLongMsg);
        return;
    }
    CByteWriter w = Request(0x2C4);
    NameField(w, name, kNameField);
    SendFixed(w);
    // The chat line follows the sending at once and does not wait for the invited player's answer.
    if (LeadsParty()) {
        gamereq::ChatText(std::string(name) + MsgStr(kInvitedMsg), kInvitedColour);
    }
}

void CGameMode::LeaveParty() {
    // A leader with other members must settle the leadership first; anyone else goes straight to
    // the leave request.
    if (LeadsParty() && g_gameState.GetPartyCount() > 1) {
        bool onlineElsewhere = false;
        bool handedOver = false;
        for (const SPartyMemberRecord& member : g_gameState.m_partyList) {
            // The player's own record and members whose state is not 0 cannot take over.
            if (member.accountId == g_gameState.m_accountId || member.state != 0) {
                continue;
            }
            if (member.mapName == m_worldName) {
                // The first fitting member on the player's own map becomes leader. The break keeps
                // this to one handover, sent before the leave request.
                SendMsg(MM_PARTY_CHANGE_LEADER, member.accountId, 0, 0, 0);
                handedOver = true;
                break;
            }
            onlineElsewhere = true;
        }
        // Members who could take over but stand on other maps stop the leaving with a chat line.
        // With no candidate at all, the box below asks, and any answer but yes keeps the player in
        // the party.
        if (!handedOver && onlineElsewhere) {
            ChatLine(kNoMemberHereMsg, kNoMemberHereColour);
            return;
        }
        if (!handedOver &&
            g_windowMgr.ShowMessageBox(MsgStr(kLeaveAloneMsg), 2, 1, 0, 0, "message", 280, 120, 0) != CMD_YES) {
            return;
        }
    }
    g_windowMgr.DeleteWindow(WID_PARTYINVITATIONTOWND);
    SendIdOnly(0x100);
}
