// Small notices shown as chat lines (a few with a balloon or a side effect): the party's
// experience share, lines chosen by a code or a kind, the quit answer, a plain text and
// the announcement of a player's item.
#include "packets/notices/misc_notice_packets.h"

#include <cstdint>
#include <string>

#include "gamedata/item_record.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/notice_balloons.h"
#include "packets/world/world_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Formatted lines are made in 128-byte buffers.
constexpr std::size_t kLineBytes = 127;
constexpr std::size_t kNameField = 24;
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kLightBlue = 0x00FFFF64;
constexpr DWORD kAnnounceColour = 0x0062B0FF;
constexpr int kOptionLineKind = 11;

using itempackets::AddLine;

void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

void AddMessage(int id, DWORD colour, bool show = false) {
    AddLine(ServerMessageText(static_cast<std::uint32_t>(id)), colour, 0, show);
}

std::string Text(int id) { return ServerMessageText(static_cast<std::uint32_t>(id)); }

// The line of an experience-share value; empty for a value without one.
std::string ExpShareLine(std::uint32_t value) {
    // Values 0 and 1 share one pattern and differ in the last part: value 1 gives "291 - 292 :
    // 288" with each number replaced by its message, and value 0 ends in 287. Value 2 fills
    // messages 292 and 288 into message 373.
    switch (value) {
    case 0:
    case 1: return CutLine(Text(291) + " - " + Text(292) + " : " + Text(value == 0 ? 287 : 288), kLineBytes);
    case 2: return FormatServerMessage(373, {Text(292), Text(288)}, kLineBytes);
    default: return std::string();
    }
}

// The job line of code 3: 0 for the jobs that get none.
int JobLineMessage(int displayJob) {
    // Listed jobs get a line of their own, and any job not named here falls back to 245, so a new
    // job needs a case only if that line does not fit it.
    switch (displayJob) {
    case 12:
    case 4013:
    case 4035:
    case 4059:
    case 4065:
    case 4101: return 1040;
    case 24: return 1175;
    case 25:
    case 4222: return 0;
    default: return 245;
    }
}

// Lets OnUseNotice choose the message and its colour together, so one piece of code at its end can
// show every code's line.
struct SCodeLine {
    int message;
    DWORD colour;
};

} // namespace

void OnPartyExpShare(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t value = packet.U32(2);
    // Stored before the setting window is told to update, so the new value is in place when the
    // window handles the message. Values above 2 are stored as well.
    g_gameState.m_partyExpShare = static_cast<std::int32_t>(value);
    if (UIWindow* setting = g_windowMgr.GetWindow(WID_PARTYSETTINGWND)) {
        setting->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
    ShowChat();
    const std::string line = ExpShareLine(value);
    // This limit matches the cases of ExpShareLine; a new value needs a change in both places, or
    // its line never shows.
    if (value <= 2) {
        AddLine(line, kYellow, kOptionLineKind);
    }
}

void OnJobMessageNotice(CGameMode&, CPacketReader& packet, int) {
    switch (packet.I16(2)) {
    case 0: AddMessage(242, kRed, true); break;
    case 1: AddMessage(243, kLightBlue, true); break;
    case 2: AddMessage(244, kLightBlue, true); break;
    case 3:
        // Code 3 depends on the player's own job, not on the packet, and a result of 0 means no
        // line. Unlike codes 0 to 2 it leaves the `show` argument false.
        if (const int message = JobLineMessage(g_gameState.GetDisplayJob()); message != 0) {
            AddMessage(message, kLightBlue);
        }
        break;
    default: break;
    }
}

void OnResultNotice(CGameMode&, CPacketReader& packet, int) {
    // Codes other than 0, 3 and 4 are ignored without a line.
    switch (packet.U32(2)) {
    case 0: AddMessage(854, kCyan); break;
    case 3: AddMessage(830, kYellow); break;
    case 4: AddMessage(833, kYellow); break;
    default: break;
    }
}

void OnNameNotice(CGameMode&, CPacketReader& packet, int) {
    // Only a zero byte at offset 2 leads to a line; the name starts right after it, at offset 3.
    if (packet.U8(2) != 0) {
        return;
    }
    const std::string name(packet.Text(3, kNameField));
    AddLine(FormatServerMessage(387, {name}, kLineBytes), kCyan, 0);
}

void OnUseNotice(CGameMode& mode, CPacketReader& packet, int) {
    SCodeLine line{};
    switch (packet.U16(2)) {
    case 0: line = {500, kRed}; break;
    case 1: line = {501, kCyan}; break;
    case 2: line = {1334, kCyan}; break;
    case 3:
        // Code 3 is the only one with an effect beyond its line: it ends the pending item use.
        mode.m_useItemPending = 0;
        line = {1335, kCyan};
        break;
    // An unknown code has to leave here, because `line` is still all zero and would look up
    // message 0.
    default: return;
    }
    // Kept in a local because the second call below passes a pointer into it.
    const std::string text = Text(line.message);
    AddLine(text, line.colour, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), line.colour, 0, 0);
}

void OnQuitAnswer(CGameMode& mode, CPacketReader& packet, int) {
    switch (packet.I16(2)) {
    case 0:
        // Answer 0 drops the connection first and then tells the mode to quit. Answer 1 only shows
        // message 502 and leaves the connection up.
        GetConnection().Disconnect();
        mode.SendMsg(MM_QUIT, 0, 0, 0, 0);
        break;
    case 1: AddMessage(502, kRed); break;
    default: break;
    }
}

void OnWarningNotice(CGameMode&, CPacketReader&, int) { AddMessage(1950, kRed); }

void OnPlainTextNotice(CGameMode&, CPacketReader& packet, int) {
    const std::string text(packet.RestText(4));
    AddLine(text, kYellow, 0, true);
}

// Reads arguments 0 to 3 without a length check, so the route has to supply all four, the first as
// a block that holds the name.
void OnPlayerItemAnnouncement(CGameMode& mode, const SPacketArgs& args) {
    const std::string player(args[0].block.Text(0, kNameField));
    SItemRecord item;
    item.Clear();
    item.SetItemId(static_cast<std::int32_t>(args[1].value));
    item.identified = 1;
    const int number = static_cast<int>(args[2].value);
    // Kind 1 uses message 3271 and every other kind 3272; both are given the player, the number
    // and the item name in that order.
    const int message = args[3].value == 1 ? 3271 : 3272;
    const std::string line = FormatServerMessage(message, {player, number, item.GetDisplayName()}, kLineBytes);

    UITransBalloonText& balloon = TouchFirstNoticeBalloon(mode);
    // The text goes in before the centring, which reads the balloon's width. The colours are set
    // on each call because ShowFirstNoticeText uses the same balloon with another colour.
    balloon.SetText(line.c_str(), kNoticeBalloonWrap);
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    balloon.m_fontColor = kAnnounceColour;
    balloon.m_bgFontColor = 0;
    AddLine(line, kAnnounceColour, 0);
}

// Accepts its packets without reading them or changing anything.
void OnUnreadMiscNotice(CGameMode&, CPacketReader&, int) {}
