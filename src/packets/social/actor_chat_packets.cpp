// Chat lines of actors: the chat window or the chat-room window, the speaker's balloon and
// the chat log. A line is always passed on as text, never as a format.
#include "packets/social/actor_chat_packets.h"

#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Turns chat packets into a line on screen, a message to the speaking actor and a log entry. While
// the chat-room window is open, ordinary lines and the player's own go there and no balloon is
// shown; coloured lines ignore the room. The text is copied from the packet into a string local to
// the handler, because the messages carry just a pointer to its characters.
constexpr std::size_t kActorChatHeader = 8;
constexpr std::size_t kPlayerChatHeader = 4;
constexpr std::size_t kColorChatHeader = 12;
constexpr std::size_t kMaxChatBytes = 361;
constexpr std::size_t kColorChatBytes = 255;
constexpr int kActorChatLine = 1;
constexpr int kNoticeLine = 0;
constexpr DWORD kChatRoomColour = 0x00222222;
constexpr DWORD kOwnChatRoomColour = 0x00007800;
constexpr DWORD kOwnChatColour = 0x0000FF00;
constexpr DWORD kChatColour = 0x00FFFFFF;

std::intptr_t AsArg(const std::string& text) { return reinterpret_cast<std::intptr_t>(text.c_str()); }

// The text of L - header bytes, or nothing when that length is outside 1 to the limit.
bool ChatText(const CPacketReader& packet, std::size_t header, std::string& text) {
    const std::size_t length = packet.Length();
    // The first test must come first: the lengths are unsigned, so a packet shorter than its
    // header would wrap in the subtraction. With a header of 8, lengths 9 to 369 pass.
    if (length <= header || length - header > kMaxChatBytes) {
        return false;
    }
    text = std::string(packet.RestText(header));
    return true;
}

bool InChatRoom() { return g_windowMgr.GetWindow(WID_CHATROOMWND) != nullptr; }

DWORD YellowColour() {
    switch (g_clientInfo.ServiceType) {
    case 5: return 0x00FFFF00;
    case 10: return 0x001D8DFF;
    default: return 0x0000FFFF;
    }
}

CGameActor* FindSpeaker(CGameMode& mode, std::uint32_t id) {
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(static_cast<int>(id)) : nullptr;
}

void Log(CGameMode& mode, const std::string& text) {
    // The log is written only while the player's chat saving option is on.
    if (g_gameState.m_autoChatSave != 0) {
        mode.WriteChatLog(text.c_str());
    }
}

} // namespace

void OnActorChat(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t speakerId = packet.U32(4);
    std::string text;
    if (g_gameState.IsExcludedId(static_cast<std::int32_t>(speakerId)) || !ChatText(packet, kActorChatHeader, text)) {
        return;
    }
    if (InChatRoom()) {
        g_windowMgr.SendMsg(UIMGR_CHATROOMLINE, AsArg(text), kChatRoomColour, 0, 0);
    } else {
        // Speakers accepted by IsYellowAid bypass the two options that hide talk. For others, a
        // hidden line still reaches the balloon and the log.
        if (IsYellowAid(speakerId)) {
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, AsArg(text), YellowColour(), kActorChatLine, 0);
        } else if (g_gameState.m_optNoTalkMsg != 1 && g_gameState.m_optNoTalkMsg2 != 1) {
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, AsArg(text), kChatColour, kActorChatLine, 0);
        }
        // Without a world or a matching actor, just the balloon is left out.
        if (CGameActor* speaker = FindSpeaker(mode, speakerId)) {
            speaker->SendMsg(nullptr, AM_SAY, AsArg(text), 0, 0, 0);
        }
    }
    Log(mode, text);
}

void OnPlayerChat(CGameMode& mode, CPacketReader& packet, int) {
    std::string text;
    if (!ChatText(packet, kPlayerChatHeader, text)) {
        return;
    }
    if (InChatRoom()) {
        g_windowMgr.SendMsg(UIMGR_CHATROOMLINE, AsArg(text), kOwnChatRoomColour, 0, 0);
    } else {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, AsArg(text), kOwnChatColour, kActorChatLine, 0);
        if (CPlayer* player = mode.GetPlayer()) {
            player->SendMsg(nullptr, AM_SAY, AsArg(text), 0, 0, 0);
        }
    }
    Log(mode, text);
}

void OnActorColorChat(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t speakerId = packet.U32(4);
    if (g_gameState.IsExcludedId(static_cast<std::int32_t>(speakerId))) {
        return;
    }
    const DWORD colour = packet.U32(8);
    // There is no length check as in ChatText: the text is limited to 255 bytes, and an empty one
    // is still passed on.
    const std::string text(packet.RestText(kColorChatHeader, kColorChatBytes));
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, AsArg(text), colour, kNoticeLine, 0);
    if (CGameActor* speaker = FindSpeaker(mode, speakerId)) {
        // The packet's colour goes along here, where the other handlers pass 0.
        speaker->SendMsg(nullptr, AM_SAY, AsArg(text), colour, 0, 0);
    }
    Log(mode, text);
}
