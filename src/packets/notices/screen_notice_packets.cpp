// Newer notices that put text on the screen or change a small piece of screen state: a
// message-table line with the server's text, the 64-bit experience notice, the bonus
// rates, speech balloons, route guidance, the mailbox mark, the overweight threshold and
// the echo request.
#include <array>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/chat_notice_packets.h"
#include "packets/notices/notice_balloons.h"
#include "packets/services/chat_services.h"
#include "packets/social/party_list_ops.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "world/world.h"

namespace {

// Handlers that turn server notices into chat lines, balloon text, actor speech or small changes
// to the client's state. Some receive fields already split into SPacketArgs, the others read a
// CPacketReader at fixed byte offsets. Chat output goes through AddLine, and the rates handler
// shows the same lines in a notice balloon as well. Several handlers return early, for instance
// when the notice belongs to another account or the actor is not in the world.
constexpr int kFamilyMsg = 2962;
constexpr int kFamilyKind = 21;
constexpr int kExpKind = 17;
constexpr DWORD kNoticeColour = 0x0000FFFF;
constexpr DWORD kQuestExpColour = 0x00BE58BE;
constexpr DWORD kRateColour = 0x0062B0FF;
constexpr std::size_t kRateEntrySize = 13;
constexpr std::uint8_t kKeptRateType = 2;
constexpr std::size_t kSpeechBytes = 255;
constexpr int kMailboxIcon = 465;
constexpr int kMarkIconCommand = 275;
constexpr WORD kEchoAnswer = 0x0A2A;

// The text travels as a raw pointer inside an integer, so the string must stay alive until SendMsg
// returns.
void AddLine(const std::string& text, DWORD colour, int kind) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind, 0);
}

} // namespace

void OnMsgText(CGameMode&, const SPacketArgs& args) {
    const auto id = static_cast<std::uint32_t>(args[0].value);
    const std::string text(args[2].block.RestText(0));
    // The server's text fills the place in the table line, and an empty result prints nothing. One
    // message id gets its own chat kind; the others go out as kind 0.
    const std::string line = FormatServerMessage(id, {text});
    if (!line.empty()) {
        AddLine(line, static_cast<DWORD>(args[1].value), id == kFamilyMsg ? kFamilyKind : 0);
    }
}

void OnExpNotice64(CGameMode&, CPacketReader& packet, int) {
    if (packet.I32(2) != g_gameState.m_accountId) {
        return;
    }
    const long long amount = packet.I64(6);
    const int kind = packet.I16(14);
    std::string text;
    if (kind == 1) {
        text = FormatServerMessage(3220, {amount});
    } else if (kind == 2) {
        text = FormatServerMessage(3227, {amount});
    }
    // The sign picks the ending, and zero counts as a gain. For a kind other than 1 or 2 the text
    // is still empty here, so the line is this ending alone.
    text += ServerMessageText(amount < 0 ? 1616 : 1615);
    AddLine(text, packet.I16(16) == 1 ? kQuestExpColour : kNoticeColour, kExpKind);
}

void OnBonusRates(CGameMode& mode, CPacketReader& packet, int) {
    if (packet.EntryCount(16, kRateEntrySize) == 0) {
        return;
    }
    // Starts zeroed, so a packet without an entry of type 2 still gives BuildBonusRateLines a full
    // 13-byte entry. If several entries have that type, the last one wins.
    std::array<BYTE, kRateEntrySize> kept{};
    for (CPacketReader entry : packet.Entries(16, kRateEntrySize)) {
        if (entry.U8(0) == kKeptRateType) {
            entry.Bytes(0, kept.data(), kept.size());
        }
    }
    const BonusRateLines rates =
        BuildBonusRateLines(packet.I32(4), packet.I32(8), packet.I32(12), CPacketReader(kept.data(), kept.size()));
    const std::vector<std::string> lines = {rates.experience, rates.drop, rates.deathPenalty};
    UITransBalloonText& balloon = TouchFirstNoticeBalloon(mode);
    SetNoticeLines(balloon, lines, kNoticeColour);
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    const std::string rule(66, '=');
    AddLine(rule, kRateColour, 0);
    for (const std::string& line : lines) {
        AddLine(line, kRateColour, 0);
    }
    AddLine(rule, kRateColour, 0);
}

void OnSpeech(CGameMode& mode, CPacketReader& packet, int) {
    // The text starts at byte 8, so a packet of 8 bytes or fewer has nothing to say.
    if (packet.Length() <= 8) {
        return;
    }
    CWorld* world = mode.GetWorld();
    CGameActor* actor = world != nullptr ? world->GetGameActor(static_cast<int>(packet.U32(4))) : nullptr;
    if (actor == nullptr) {
        return;
    }
    const std::string text(packet.RestText(8, kSpeechBytes));
    actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
}

void OnNavigateTo(CGameMode&, CPacketReader& packet, int) {
    StartRouteGuide(std::string(packet.Text(5, 16)), packet.U8(2), RouteCodeFlags(packet.U8(3)), packet.U8(4),
                    packet.I16(21), packet.I16(23), packet.I16(25));
}

void OnMailboxNotice(CGameMode&, CPacketReader& packet, int) {
    if (packet.U8(2) != 1) {
        g_windowMgr.DeleteWindow(WID_OPENMAILBOXWND);
        return;
    }
    g_windowMgr.MakeWindow(WID_OPENMAILBOXWND);
    // The mark is set only when the icon menu is open; the mailbox window itself does not depend
    // on it.
    if (UIWindow* menu = g_windowMgr.GetWindow(WID_MENUICONWND)) {
        menu->SendMsg(nullptr, UIM_COMMAND, kMarkIconCommand, kMailboxIcon, 1, 0);
    }
}

void OnOverweightLimit(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t percent = packet.I32(2);
    // Zero or a negative figure keeps the threshold that is already stored.
    if (percent > 0) {
        g_gameState.m_overweightPercent = percent;
    }
}

void OnEcho(CGameMode&, const SPacketArgs& args) {
    const auto value = static_cast<std::uint32_t>(args[0].value);
    // Both numbers go out low byte first: a value of 0x12345678 is answered with 2A 0A 78 56 34
    // 12.
    BYTE answer[6] = {
        static_cast<BYTE>(kEchoAnswer & 0xFF), static_cast<BYTE>(kEchoAnswer >> 8), static_cast<BYTE>(value),
        static_cast<BYTE>(value >> 8),         static_cast<BYTE>(value >> 16),      static_cast<BYTE>(value >> 24)};
    GetConnection().Send(sizeof(answer), answer);
}

void OnQuietNotice(CGameMode&, CPacketReader&, int) {}

void OnQuietNoticeArgs(CGameMode&, const SPacketArgs&) {}
