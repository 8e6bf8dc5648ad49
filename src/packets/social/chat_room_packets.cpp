// Chat rooms. The room the player is in is the chat-room window's current room record;
// the room-owner table of the game mode finds the actor that shows a room's title.
#include "packets/social/chat_room_packets.h"

#include <string>

#include "actors/game_actor.h"
#include "modes/game/game_mode.h"
#include "packets/social/social_lines.h"
#include "state/game_state.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_chat_room_wnd.h"

namespace {

using namespace social;

// Keeps the chat-room window, the current room record and the titles over actors in step with the
// server's room packets. A room packet names a room by id, and m_chatRoomOwners leads from that id
// to the actor holding the title. Entering a room copies the title's record into the current room
// and refills the member list; later joins and leaves adjust the count and one member. Answers to
// the player's own requests clear m_joinRoomPending first, whatever the result.
constexpr std::size_t kNameField = 24;
constexpr std::size_t kTitleBytes = 60;
constexpr std::size_t kMemberEntry = 28;
constexpr int kRoomMadeMsg = 64;
constexpr int kJoinedMsg = 179;
constexpr int kLeftMsg = 180;
constexpr int kSentOutMsg = 181;
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kJoinedColour = 0x00808000;
constexpr DWORD kLeftColour = 0x00000080;

// The pointer often leads to a local of the caller, so it holds only during the call; a receiver
// that keeps the data must copy it.
std::intptr_t Arg(const void* pointer) { return reinterpret_cast<std::intptr_t>(pointer); }

void SendToRoom(UIWindow* room, int message, std::intptr_t a, std::intptr_t b = 0) {
    // A missing window is skipped here, so callers can pass on the result of MakeWindow untested.
    if (room != nullptr) {
        room->SendMsg(nullptr, message, a, b, 0, 0);
    }
}

// The record the chat-room window shows: its own when it is the room window, else the
// current room.
ChatRoomInfo WindowRoom(UIWindow* window) {
    if (const auto* room = dynamic_cast<const UIChatRoomWnd*>(window)) {
        return room->GetRoom();
    }
    return GetCurrentChatRoom();
}

// A new member count for the shown room.
void ShowMemberCount(UIWindow* window, int count) {
    ChatRoomInfo room = WindowRoom(window);
    room.count = count;
    // The whole record is stored, not just the count, so the current room also takes over title,
    // type and limit from the window's own record.
    GetCurrentChatRoom() = room;
    SendToRoom(window, UIM_BINDRECTINFO, Arg(&room));
}

void RoomLine(int messageId, const std::string& name, DWORD colour) {
    const std::string line = Formatted(messageId, {name});
    g_windowMgr.SendMsg(UIMGR_CHATROOMLINE, Arg(line.c_str()), colour, 0, 0);
}

CGameActor* RoomOwner(CGameMode& mode, std::uint32_t roomId) {
    // A lookup with find leaves the table unchanged for an unknown room; indexing would add an
    // entry with owner 0.
    const auto it = mode.m_chatRoomOwners.find(roomId);
    return it != mode.m_chatRoomOwners.end() ? FindActorOrPlayer(mode, it->second) : nullptr;
}

} // namespace

void OnChatRoomChanged(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t roomId = packet.U32(8);
    // The owner has to be stored under the room id, since the handlers for entering and closing a
    // room find the actor through this table.
    mode.m_chatRoomOwners[roomId] = packet.U32(4);
    ChatRoomInfo room;
    // The title has no length field: it is the rest of the packet from 17, cut to at most 60
    // bytes.
    room.title = std::string(CutOnWholeCharacter(packet.RestText(17), kTitleBytes));
    room.type = packet.U8(16);
    room.count = packet.I16(14);
    room.limit = packet.I16(12);
    room.roomId = static_cast<int>(roomId);
    SendToRoom(g_windowMgr.MakeWindow(WID_CHATROOMWND), UIM_BINDRECTINFO, Arg(&room));
}

void OnChatRoomInfo(CGameMode& mode, CPacketReader& packet, int) {
    // Cleared before any early return, so an unknown room cannot leave the request pending.
    mode.m_joinRoomPending = 0;
    const std::uint32_t roomId = packet.U32(4);
    CGameActor* owner = RoomOwner(mode, roomId);
    if (owner == nullptr) {
        return;
    }
    SChatRoomRecord shown;
    bool current = false;
    if (const UIChatRoomTitle* title = owner->GetChatRoomTitle()) {
        // The record is copied before the title is hidden below, because the packet itself carries
        // only the members and no title, type or limit.
        shown = title->GetRoom();
        current = static_cast<std::uint32_t>(shown.roomId) == roomId;
    }
    owner->SendMsg(nullptr, AM_HIDE_CHAT_ROOM_TITLE, 0, 0, 0, 0);
    // A title that belongs to another room, or no title at all, ends the handling here: the title
    // is hidden but no room window opens.
    if (!current) {
        return;
    }
    ChatRoomInfo room;
    room.title = shown.title;
    room.password = shown.secondText;
    room.type = shown.type;
    room.limit = shown.memberLimit;
    room.roomId = shown.roomId;
    // The count comes from the member entries: two entries of 28 bytes after the 8-byte header
    // give 2.
    room.count = static_cast<int>(packet.EntryCount(8, kMemberEntry));
    UIWindow* window = g_windowMgr.MakeWindow(WID_CHATROOMWND);
    // Old members are cleared before the new ones are added, or a reused window would show both.
    SendToRoom(window, UIM_CHATROOM_CLEARMEMBERS, 0);
    SendToRoom(window, UIM_BINDRECTINFO, Arg(&room));
    for (CPacketReader entry : packet.Entries(8, kMemberEntry)) {
        const std::string name(entry.Text(4, kNameField));
        SendToRoom(window, UIM_CHATROOM_ADDMEMBER, Arg(name.c_str()), static_cast<std::intptr_t>(entry.U32(0)));
    }
    GetCurrentChatRoom() = room;
}

void OnChatRoomJoined(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(4, kNameField));
    UIWindow* window = g_windowMgr.MakeWindow(WID_CHATROOMWND);
    // The packet's new total replaces the old count; nothing is added up here, so a missed packet
    // does not shift later counts.
    ShowMemberCount(window, packet.I16(2));
    SendToRoom(window, UIM_CHATROOM_ADDMEMBER, Arg(name.c_str()), 1);
    RoomLine(kJoinedMsg, name, kJoinedColour);
}

void OnChatRoomLeft(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(4, kNameField));
    // When the player is the one who left, both room windows close and the handler returns; going
    // on would call MakeWindow for the room just left.
    if (name == g_gameState.GetPlayerName()) {
        g_windowMgr.DeleteWindow(WID_CHATROOMWND);
        g_windowMgr.DeleteWindow(WID_CHATROOMCHANGEWND);
        return;
    }
    UIWindow* window = g_windowMgr.MakeWindow(WID_CHATROOMWND);
    ShowMemberCount(window, packet.I16(2));
    SendToRoom(window, UIM_CHATROOM_REMOVEMEMBER, Arg(name.c_str()));
    // The reason follows the name, which fills bytes 4 to 27. An unknown reason prints no line,
    // but the member has already been removed.
    switch (packet.U8(28)) {
    case 0: RoomLine(kLeftMsg, name, kLeftColour); break;
    case 1: RoomLine(kSentOutMsg, name, kLeftColour); break;
    default: break;
    }
}

void OnChatRoomDestroyed(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t roomId = packet.U32(2);
    if (CGameActor* owner = RoomOwner(mode, roomId)) {
        owner->SendMsg(nullptr, AM_HIDE_CHAT_ROOM_TITLE, 0, 0, 0, 0);
    }
    // GetWindow rather than MakeWindow, so the closing of a nearby room does not open a window.
    // The windows close only if the one shown has this room's id.
    UIWindow* window = g_windowMgr.GetWindow(WID_CHATROOMWND);
    if (window != nullptr && static_cast<std::uint32_t>(WindowRoom(window).roomId) == roomId) {
        g_windowMgr.DeleteWindow(WID_CHATROOMWND);
        g_windowMgr.DeleteWindow(WID_CHATROOMCHANGEWND);
    }
}

void OnChatRoomCreateResult(CGameMode& mode, CPacketReader& packet, int) {
    mode.m_joinRoomPending = 0;
    switch (packet.U8(2)) {
    case 0: {
        ShowChat();
        MessageLine(kRoomMadeMsg, kCyan);
        UIWindow* window = g_windowMgr.MakeWindow(WID_CHATROOMWND);
        // The room the player asked for becomes the current room, with the player alone in it.
        ChatRoomInfo room;
        // The answer carries just a result code, so title, password, type and limit come from the
        // values kept in the game mode.
        room.title = mode.m_chatRoomTitle;
        room.password = mode.m_chatRoomPassword;
        room.type = mode.m_chatRoomValues[0];
        room.limit = mode.m_chatRoomValues[2];
        room.count = 1;
        GetCurrentChatRoom() = room;
        SendToRoom(window, UIM_BINDRECTINFO, Arg(&room));
        // Clearing first leaves the player as the single member, matching the count of 1 set
        // above.
        SendToRoom(window, UIM_CHATROOM_CLEARMEMBERS, 0);
        const std::string player = g_gameState.GetPlayerName();
        SendToRoom(window, UIM_CHATROOM_ADDMEMBER, Arg(player.c_str()), 0);
        break;
    }
    case 1:
        ShowChat();
        MessageLine(65, kRed);
        break;
    case 2:
        ShowChat();
        MessageLine(66, kRed);
        break;
    default: break;
    }
}

void OnChatRoomJoinFail(CGameMode& mode, CPacketReader& packet, int) {
    mode.m_joinRoomPending = 0;
    int message = 0;
    switch (packet.U8(2)) {
    case 0: message = 67; break;
    case 1: message = 7; break;
    case 2: message = 68; break;
    case 4: message = 55; break;
    case 5: message = 432; break;
    case 6: message = 433; break;
    case 7: message = 434; break;
    // Answers not listed, 3 among them, show no line; the pending request has already been
    // cleared.
    default: return;
    }
    ShowChat();
    MessageLine(message, kRed);
}

void OnChatRoomRole(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(6, kNameField));
    // The value at 2 is passed on unread, together with the name that selects the member.
    SendToRoom(g_windowMgr.MakeWindow(WID_CHATROOMWND), UIM_CHATROOM_SETROLE, Arg(name.c_str()),
               static_cast<std::intptr_t>(packet.U32(2)));
}
