// Whispers: the two received forms, the display shared by both, and the server's answer to
// a sent whisper.
#include "packets/social/whisper_packets.h"

#include <string>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/notice_balloons.h"
#include "state/game_state.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"

namespace {

// Shows received whispers and the outcome of sent ones, either in a whisper window or as a chat
// line. Both received forms go through ReadWhisper to CGameMode::ShowWhisper, which drops excluded
// names unless the sender is privileged, offers the line to DeliverWhisper and falls back to a
// tagged chat line. OnWhisperResult does the same for the player's own text. Its packet brings
// only a result and a partner id, so m_lastWhisperTarget and m_lastWhisperText must still hold the
// whisper that is being answered.
constexpr std::size_t kNameChars = 23;
constexpr DWORD kReceivedColour = 0x00222222;
constexpr DWORD kEchoColour = 0x00007800;
constexpr DWORD kWhisperColour = 0x0000FFFF;
constexpr int kWhisperKind = 2;
constexpr int kPrivilegedKind = 22;
constexpr int kFriendLookAlikeMsg = 917;
constexpr int kMemberLookAlikeMsg = 919;
constexpr int kReplyPrefixMsg = 941;
constexpr int kNotDeliveredMsg = 148;
constexpr int kRefusedMsg = 149;
constexpr int kRefusingAllMsg = 150;
constexpr int kSendWhisperMsg = 11;

std::string IdText(std::uint32_t id) { return CGameState::NumberToGlyphString(id); }

void AddChatLine(int code, const std::string& text, DWORD colour, int kind, const char* speaker) {
    g_windowMgr.SendMsg(code, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind,
                        reinterpret_cast<std::intptr_t>(speaker));
}

void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

bool KeepsChatLog() { return g_gameState.m_autoChatSave != 0; }

// The display form of a whisper text, as the notice balloon shows it.
std::string BalloonText(const std::string& text) {
    std::string translated = CTagMgr::TranslateTags(text);
    // The tag is looked for in the text as received, so the check does not depend on what
    // TranslateTags leaves of it.
    if (text.find("<ITEML>") != std::string::npos) {
        translated = UINewChatWnd::ConvertDisplayText(translated);
    }
    return translated;
}

// While the player is away every whisper but another away reply is answered once.
void SendAwayReply(const std::string& name, const std::string& text) {
    if (g_awayMessageSwitch == 0) {
        return;
    }
    const std::string prefix = ServerMessageText(kReplyPrefixMsg);
    // A text that begins with the reply prefix is itself an away reply. Answering it would let two
    // absent players reply to each other without end.
    if (text.compare(0, prefix.size(), prefix) == 0) {
        return;
    }
    // The text has to be in place before the send message goes out, because that message carries
    // only the target's name.
    g_windowMgr.SetChatText(prefix + g_gameState.m_awayMessageText);
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(kSendWhisperMsg, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
}

void WarnLookAlike(const std::string& name) {
    int message = 0;
    // The friend check comes first, so a name that resembles both a friend and a guild member
    // gives only the friend warning.
    if (g_gameState.IsLookAlikeFriend(name)) {
        message = kFriendLookAlikeMsg;
    } else if (g_gameState.IsLookAlikeGuildMember(name)) {
        message = kMemberLookAlikeMsg;
    }
    if (message != 0) {
        const std::string warning = ServerMessageText(message);
        AddChatLine(UIMGR_ADDCHATLINE, warning, kWhisperColour, 0, nullptr);
        AddChatLine(UIMGR_ADDCHATLINE2, warning, kWhisperColour, 0, nullptr);
    }
}

// The chat line of a whisper that no whisper window took, tagged by who sent it.
std::string WhisperChatLine(std::uint32_t senderId, const std::string& name, const std::string& text, bool privileged) {
    const std::string idPart = senderId != 0 ? " (" + IdText(senderId) + ")" : "";
    // The first match decides the tag: friend, then privileged sender, then guild member. With the
    // id text 12, a friend Ann saying hi gives "[ Friend Ann (12) ] : hi" and a stranger gives "(
    // From Ann [12] ) : hi". A sender id of 0 leaves the id part out.
    if (g_windowMgr.IsFriendName(name.c_str())) {
        return "[ Friend " + name + idPart + " ] : " + text;
    }
    if (privileged) {
        return "[ " + name + idPart + " ] : " + text;
    }
    if (g_gameState.IsGuildMemberName(name)) {
        return "[ Member " + name + idPart + " ] : " + text;
    }
    // Only a sender who matched none of the tags is checked. The warning is added while the line
    // is still being built, so it stands in the chat ahead of the whisper.
    WarnLookAlike(name);
    const std::string bracket = senderId != 0 ? " [" + IdText(senderId) + "]" : "";
    return "( From " + name + bracket + " ) : " + text;
}

void ReadWhisper(CGameMode& mode, CPacketReader& packet, std::uint32_t senderId, std::size_t nameAt, bool privileged,
                 std::size_t textAt) {
    // The field is 24 bytes wide but at most 23 are kept, and the cut does not split a character
    // of several bytes.
    const std::string name(CutOnWholeCharacter(packet.Text(nameAt, 24), kNameChars));
    mode.ShowWhisper(senderId, name, std::string(packet.RestText(textAt)), privileged ? 1 : 0);
}

} // namespace

void OnWhisper(CGameMode& mode, CPacketReader& packet, int) {
    // This form has no sender id, and the 0 passed for it keeps the id out of the chat line. The
    // privileged flag takes four bytes at 28, so the text starts at 32.
    ReadWhisper(mode, packet, 0, 4, packet.U32(28) != 0, 32);
}

void OnWhisperWithId(CGameMode& mode, CPacketReader& packet, int) {
    // The id at 4 moves the name to 8, and the flag is a single byte at 32, so the text starts at
    // 33.
    ReadWhisper(mode, packet, packet.U32(4), 8, packet.U8(32) != 0, 33);
}

void OnWhisperResultPacket(CGameMode& mode, const SPacketArgs& args) {
    mode.OnWhisperResult(static_cast<BYTE>(args[0].value), static_cast<std::uint32_t>(args[1].value));
}

void CGameMode::ShowWhisper(std::uint32_t senderId, const std::string& name, const std::string& text, BYTE privileged) {
    if (privileged == 0 && g_gameState.IsExcludedName(name)) {
        return;
    }
    const std::string windowLine = name + " : " + text;
    // A whisper that a window takes ends in this block: no chat line, no remembered name and no
    // log entry. The away reply is still tried, and a privileged text still gets its balloon.
    if (g_windowMgr.DeliverWhisper(name.c_str(), windowLine.c_str(), kReceivedColour, static_cast<int>(senderId))) {
        SendAwayReply(name, text);
        if (privileged != 0) {
            ShowFirstNoticeText(*this, "[ " + name + " ] : " + BalloonText(text));
        }
        return;
    }
    const std::string line = WhisperChatLine(senderId, name, text, privileged != 0);
    if (name != g_gameState.GetPlayerName()) {
        ShowChat();
        AddChatLine(UIMGR_ADDCHATLINE, line, kWhisperColour, privileged != 0 ? kPrivilegedKind : kWhisperKind,
                    name.c_str());
        g_windowMgr.RememberChatTargetName(name.c_str());
        if (privileged != 0) {
            std::string shown = line;
            // Item links are converted before the tags are translated here, the reverse of the
            // order in BalloonText.
            if (line.find("<ITEML>") != std::string::npos) {
                shown = UINewChatWnd::ConvertDisplayText(shown);
            }
            ShowFirstNoticeText(*this, CTagMgr::TranslateTags(shown));
        }
        if (KeepsChatLog()) {
            WriteChatLog(line.c_str());
        }
    }
    SendAwayReply(name, text);
}

void CGameMode::OnWhisperResult(BYTE result, std::uint32_t partnerId) {
    const std::string target = m_lastWhisperTarget;
    const std::string text = m_lastWhisperText;
    if (result == 0) {
        const std::string echo = g_gameState.GetPlayerName() + " : " + text;
        if (g_windowMgr.DeliverWhisper(target.c_str(), echo.c_str(), kEchoColour, static_cast<int>(partnerId))) {
            return;
        }
        const bool known = g_windowMgr.IsFriendName(target.c_str()) || g_gameState.IsGuildMemberName(target);
        const std::string id = IdText(partnerId);
        const std::string line = known ? "[ To " + target + " (" + id + ") ] : " + text
                                       : "( To " + target + " (" + id + ")" + " ) : " + text;
        // An awaited greeting uses up one answer: its echo is kept out of the chat but still
        // logged. With the count at 2, the next two answers to get this far are hidden and the
        // third is shown.
        if (g_greetingsAwaited > 0) {
            --g_greetingsAwaited;
        } else {
            ShowChat();
            AddChatLine(UIMGR_ADDCHATLINE, line, kWhisperColour, kWhisperKind, target.c_str());
        }
        if (KeepsChatLog()) {
            WriteChatLog(line.c_str());
        }
        return;
    }
    // Result 2 gives message 149 and result 3 gives 150; result 1 and everything above 3 give 148.
    const int message = result == 2 ? kRefusedMsg : result == 3 ? kRefusingAllMsg : kNotDeliveredMsg;
    const std::string line = "(" + target + ")" + ServerMessageText(message);
    // Only result 1 counts against the awaited greetings; other failures are shown and leave the
    // count alone.
    if (result == 1 && g_greetingsAwaited > 0) {
        --g_greetingsAwaited;
        return;
    }
    AddChatLine(UIMGR_ADDCHATLINE, line, kWhisperColour, kWhisperKind, nullptr);
    // Results 1 to 3 are never logged, only those above 3.
    if (result > 3 && KeepsChatLog()) {
        WriteChatLog(line.c_str());
    }
}
