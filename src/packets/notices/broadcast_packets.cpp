// Broadcasts to the map or the server, notices in a colour of the server's choosing, the
// status report and the disconnect notice.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "actors/game_actor.h"
#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/chat_notice_packets.h"
#include "packets/notices/notice_balloons.h"
#include "state/game_state.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "world/world.h"

namespace {

// Turns server packets into chat lines and, for broadcasts, a notice balloon as well. The handlers
// read fields at fixed packet offsets, build the text and pass it through AddLine to the window
// manager as a message code. OnBroadcast alone decodes text prefixes: ParseBroadcast fills an
// SBroadcast, which then decides the colour, the chat lists and which of the two balloons is used.
// The styled and item broadcasts write to the second balloon directly. OnBanNotice stands apart:
// it closes the connection and sends the game mode back to the login.
constexpr std::size_t kBroadcastBytes = 1023;
constexpr std::size_t kStyledBytes = 255;
// Colour words hold red in the lowest byte, so 0x0000FFFF is full red and full green, which shows
// as yellow.
constexpr DWORD kNoticeColour = 0x0000FFFF;
constexpr DWORD kCryingColour = 0x0000FF00;
constexpr DWORD kObtainedColour = 0x0062B0FF;
constexpr DWORD kActorChatColour = 0x009B00FF;
constexpr DWORD kStandardColour = 0x0000FF37;
constexpr int kBroadcastKind = 22;
// Font sizes a styled broadcast may give its balloon; any other keeps the balloon's size
// (a size in the thousands would make a balloon window of gigabytes).
constexpr int kMinBalloonFontSize = 1;
constexpr int kMaxBalloonFontSize = 72;
constexpr int kShoutKind = 13;
constexpr int kActorChatKind = 1;
// The chat text starts at byte 32, so these packet lengths allow a text of 1 to 256 bytes.
constexpr std::size_t kActorChatMin = 33;
constexpr std::size_t kActorChatMax = 288;
constexpr int kObtainedMsg = 1628;
constexpr int kObtainedPlainMsg = 1868;
constexpr std::int32_t kDebugAccountId = 348712;
constexpr int kForcedOutReason = 15;
constexpr DWORD kForcedOutService = 4;

// The text and the speaker travel as raw pointers into the caller's strings, so both must stay
// alive until SendMsg returns. Callers without a speaker pass null, while OnBroadcast passes an
// empty string when its text names none.
void AddLine(int code, const std::string& text, DWORD colour, int kind, const char* speaker = nullptr) {
    g_windowMgr.SendMsg(code, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind,
                        reinterpret_cast<std::intptr_t>(speaker));
}

void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

// Six hexadecimal digits RRGGBB as the colour word 0x00BBGGRR; false when they are not
// six hexadecimal digits.
bool ReadColourDigits(const std::string& text, std::size_t at, DWORD& colour) {
    // The size is checked first because the loop indexes without bounds checks. On a false return
    // the caller's colour is left untouched.
    if (text.size() < at + 6) {
        return false;
    }
    DWORD rgb = 0;
    for (std::size_t i = at; i < at + 6; ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) {
            return false;
        }
        rgb = rgb << 4 | static_cast<DWORD>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    // Swaps the red and blue bytes and keeps green in place: "FF8000" is read as 0xFF8000 and
    // becomes 0x000080FF.
    colour = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    return true;
}

// Everything from the first "#" (after the first character) up to the first ":" (after
// the first character) is left out; a text without such a "#" stays whole.
bool CutHashPart(std::string& text) {
    // With "Name#12: hi" the hash is at 4 and the colon at 7, so "Name" and ": hi" are joined to
    // "Name: hi". Without a colon the rest is dropped, and "Name#12" becomes "Name". The true
    // result also matters to ParseBroadcast, which moves such a text to the second balloon.
    const std::size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0) {
        return false;
    }
    const std::size_t colon = text.find(':');
    std::string shown = text.substr(0, hash);
    if (colon != std::string::npos && colon > 0) {
        shown += text.substr(colon);
    }
    text = shown;
    return true;
}

// The defaults describe a plain broadcast: notice colour, kind 22, both chat lists and the first
// balloon. ParseBroadcast changes only what a prefix or a cut hash part calls for.
struct SBroadcast {
    std::string text;
    std::string speaker;
    DWORD colour = kNoticeColour;
    int kind = kBroadcastKind;
    bool secondList = true;
    bool secondBalloon = false;
};

// The text from `offset` of the copied bytes up to its first zero, cut on a whole
// character at the copy's size.
std::string TextAt(std::string_view bytes, std::size_t offset) {
    // This check keeps substr from throwing on a short packet. It also keeps the limit below from
    // wrapping around, since OnBroadcast passes at most kBroadcastBytes bytes and the offset is
    // therefore smaller than that.
    if (offset >= bytes.size()) {
        return {};
    }
    const std::string_view rest = bytes.substr(offset);
    return std::string(CutOnWholeCharacter(rest.substr(0, rest.find('\0')), kBroadcastBytes - offset));
}

// The prefix conventions, read at their offsets in the copied bytes; a "tool" or "micc"
// text too short for its layout or with colour digits that are not hexadecimal is a plain
// broadcast.
SBroadcast ParseBroadcast(std::string_view bytes) {
    const std::string text = TextAt(bytes, 0);
    std::string prefix = text.substr(0, 4);
    // The prefix is compared in lower case, so "TOOL" and "Tool" work as well. The cast to
    // unsigned char is needed because tolower is undefined for negative values, which bytes above
    // 0x7F can give.
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // The colour digits are looked up in all the copied bytes, not in the text that ends at the
    // first zero. In the "micc" layout a speaker shorter than its field may be followed by a zero,
    // and the digits at 28 lie beyond it.
    const std::string copied(bytes);
    SBroadcast out;
    DWORD colour = 0;
    // Layout: 4 bytes of prefix, 6 colour digits, then the text at 10. "toolFF0000Hello" shows
    // "Hello" with the colour 0x000000FF, which is red.
    if (prefix == "tool" && ReadColourDigits(copied, 4, colour)) {
        out.text = TextAt(bytes, 10);
        out.colour = colour;
        return out;
    }
    if (prefix == "micc" && ReadColourDigits(copied, 28, colour)) {
        // The speaker field is bytes 4 to 27. Cutting the view at 28 stops a name that fills all
        // 24 bytes from running on into the colour digits.
        out.speaker = TextAt(bytes.substr(0, 28), 4);
        out.text = TextAt(bytes, 34);
        out.colour = colour;
        out.kind = 0;
        out.secondBalloon = true;
        return out;
    }
    if (prefix == "ssss") {
        // The prefix matched, so the text holds at least 4 bytes and substr cannot throw.
        out.text = text.substr(4);
        out.kind = kShoutKind;
        out.secondList = false;
        out.secondBalloon = true;
        return out;
    }
    out.text = text;
    out.secondBalloon = CutHashPart(out.text);
    return out;
}

// Uses one balloon per broadcast. The tags and the display conversion are applied to the balloon's
// copy only; OnBroadcast sends the chat lists the parsed text.
void ShowBroadcastBalloon(CGameMode& mode, const SBroadcast& broadcast) {
    std::vector<std::string> lines;
    const std::string shown = CTagMgr::TranslateTags(UINewChatWnd::ConvertDisplayText(broadcast.text));
    WrapTextByLength(shown.c_str(), lines, kNoticeBalloonWrap);
    if (!broadcast.secondBalloon) {
        UITransBalloonText& first = TouchFirstNoticeBalloon(mode);
        SetNoticeLines(first, lines, broadcast.colour);
        CentreNoticeBalloon(first, kNoticeBalloonTop);
        // Placed after the first balloon has its new lines and position, because the second one's
        // place depends on the first.
        PlaceSecondBelowFirst(mode);
        return;
    }
    UITransBalloonText& second = TouchSecondNoticeBalloon(mode);
    SetNoticeLines(second, lines, broadcast.colour);
    CentreNoticeBalloon(second, SecondNoticeBalloonY(mode));
}

// The packets carry only an item id, so a cleared record with that id and the identified flag is
// built just to ask it for the display name.
std::string IdentifiedItemName(std::uint32_t itemId) {
    SItemRecord record;
    record.Clear();
    record.SetItemId(static_cast<std::int32_t>(itemId));
    record.identified = 1;
    return record.GetDisplayName();
}

// `count` bytes from `offset` as far as the packet holds them, up to a zero byte; a
// negative count reads nothing.
std::string LengthText(const CPacketReader& packet, std::size_t offset, int count) {
    if (count <= 0 || offset >= packet.Length()) {
        return {};
    }
    // The count comes from the packet, so it is limited to the bytes left: a count of 20 with 8
    // bytes remaining reads 8.
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(count), packet.Length() - offset);
    return std::string(packet.Text(offset, size));
}

const char* BanReasonName(int reason) {
    switch (reason) {
    case 0: return "BAN_UNFAIR";
    case 1: return "BAN_SERVER_SHUTDOWN";
    case 2: return "BAN_ANOTHER_LOGIN";
    case 3: return "BAN_DETECTED_SPEEDHACK";
    case 4: return "BAN_PC_OVERFLOW";
    case 5: return "BAN_UNDER_AGE";
    case 9: return "BAN_IP_OVERFLOW";
    case 10: return "BAN_PAY_OUT";
    case 15: return "BAN_OP_FORCE";
    // "No matching error code."
    default: return "\xB8\xC5\xC4\xA1\xB5\xC7\xB4\xC2 \xBF\xA1\xB7\xAF\xC4\xDA\xB5\xE5 \xBE\xF8\xC0\xBD.";
    }
}

// Gives the message-table number for a reason; unlisted reasons fall back to message 3. Its cases
// differ from those of BanReasonName: 110 and 113 have a message here but no name there.
int BanReasonMessage(int reason) {
    switch (reason) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 241;
    case 4: return 264;
    case 5: return 305;
    case 9: return 529;
    case 10: return 530;
    case 15: return 579;
    case 110: return 1589;
    case 113: return 2021;
    default: return 3;
    }
}

} // namespace

void OnBroadcast(CGameMode& mode, CPacketReader& packet, int) {
    // The text starts at byte 4. Testing the length first avoids an unsigned wrap on shorter
    // packets, which then give an empty broadcast.
    const std::size_t size = packet.Length() > 4 ? std::min(packet.Length() - 4, kBroadcastBytes) : 0;
    const BYTE* bytes = size != 0 ? packet.Pointer(4, size) : nullptr;
    SBroadcast broadcast = ParseBroadcast(
        bytes != nullptr ? std::string_view(reinterpret_cast<const char*>(bytes), size) : std::string_view());
    // Tested after parsing, so this colour also replaces one given by a "tool" or "micc" prefix.
    // The match is case-sensitive.
    if (broadcast.text.find("is crying like") != std::string::npos) {
        broadcast.colour = kCryingColour;
    }
    ShowChat();
    AddLine(UIMGR_ADDCHATLINE, broadcast.text, broadcast.colour, broadcast.kind, broadcast.speaker.c_str());
    if (broadcast.secondList) {
        AddLine(UIMGR_ADDCHATLINE2, broadcast.text, broadcast.colour, broadcast.kind, broadcast.speaker.c_str());
    }
    ShowBroadcastBalloon(mode, broadcast);
}

void OnStyledBroadcast(CGameMode& mode, CPacketReader& packet, int) {
    std::string text(packet.RestText(16, kStyledBytes));
    // The result is ignored because a styled broadcast uses the second balloon either way.
    CutHashPart(text);
    // The three bytes go into the word in packet order without a swap: 0x12, 0x34, 0x56 give
    // 0x00123456.
    const DWORD colour = static_cast<DWORD>(packet.U8(4)) << 16 | static_cast<DWORD>(packet.U8(5)) << 8 | packet.U8(6);
    UITransBalloonText& balloon = TouchSecondNoticeBalloon(mode);
    balloon.m_fontColor = colour;
    balloon.m_bgFontColor = 0;
    const std::string translated = CTagMgr::TranslateTags(text);
    balloon.SetText(UINewChatWnd::ConvertDisplayText(translated).c_str(), kNoticeBalloonWrap);
    const int fontSize = packet.I16(10);
    if (fontSize >= kMinBalloonFontSize && fontSize <= kMaxBalloonFontSize) {
        balloon.SetFontSize(fontSize);
    }
    // Centred only after the text and the font size are set, as both can change the balloon's
    // size.
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    ShowChat();
    AddLine(UIMGR_ADDCHATLINE, translated, colour, kBroadcastKind);
    AddLine(UIMGR_ADDCHATLINE2, translated, colour, kBroadcastKind);
}

void OnItemObtainedBroadcast(CGameMode& mode, CPacketReader& packet, int) {
    const int kind = packet.U8(4);
    const std::string item = IdentifiedItemName(packet.U32(5));
    const int nameLength = packet.Length() > 9 ? packet.I8(9) : 0;
    const std::string player = LengthText(packet, 10, nameLength);
    const std::size_t room = packet.Length() > 10 ? packet.Length() - 10 : 0;
    // Offset of the first byte after the player name. A length of 5 gives 15; a negative length
    // counts as zero and gives 10, and one that is too large is limited to the end of the packet.
    const std::size_t after =
        10 + std::min<std::size_t>(nameLength > 0 ? static_cast<std::size_t>(nameLength) : 0, room);
    std::string line;
    if (kind == 2) {
        line = FormatServerMessage(kObtainedPlainMsg, {player, item});
    } else {
        std::string source;
        // For kind 0 the byte at `after` is skipped and a 4-byte item id follows, hence the 5
        // bytes required. For kind 1 that byte is the length of a source text. Other kinds, and
        // packets cut short, leave the source empty.
        if (kind == 0 && packet.Length() >= after + 5) {
            source = IdentifiedItemName(packet.U32(after + 1));
        } else if (kind == 1 && packet.Length() > after) {
            source = LengthText(packet, after + 1, packet.I8(after));
        }
        line = FormatServerMessage(kObtainedMsg, {player, source, item});
    }
    AddLine(UIMGR_ADDCHATLINE, line, kNoticeColour, 0);
    UITransBalloonText& balloon = TouchSecondNoticeBalloon(mode);
    balloon.SetText(line.c_str(), kNoticeBalloonWrap);
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    balloon.m_fontColor = kObtainedColour;
    balloon.m_bgFontColor = 0;
}

void OnColouredNotice(CGameMode&, CPacketReader& packet, int) {
    AddLine(UIMGR_ADDCHATLINE, std::string(packet.RestText(8)), packet.U32(4), 0);
}

void OnColouredNoticeKind(CGameMode&, CPacketReader& packet, int) {
    const std::string text(packet.RestText(9));
    // An empty text adds no line here, whereas OnColouredNotice passes it on.
    if (!text.empty()) {
        AddLine(UIMGR_ADDCHATLINE, text, packet.U32(5), packet.U8(4));
    }
}

void OnActorColouredChat(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t actorId = packet.U32(4);
    if (g_gameState.IsExcludedId(static_cast<std::int32_t>(actorId)) || packet.Length() < kActorChatMin ||
        packet.Length() > kActorChatMax) {
        return;
    }
    const std::string text(packet.RestText(32));
    // Either option hides only the chat line; the actor still says the text and the chat log still
    // receives it.
    if (g_gameState.m_optNoTalkMsg != 1 && g_gameState.m_optNoTalkMsg2 != 1) {
        AddLine(UIMGR_ADDCHATLINE, text, kActorChatColour, kActorChatKind);
    }
    CWorld* world = mode.GetWorld();
    // The world or the actor may be absent, in which case only the speech is skipped.
    if (CGameActor* actor = world != nullptr ? world->FindActor(static_cast<int>(actorId)) : nullptr) {
        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
    if (g_gameState.m_autoChatSave != 0) {
        mode.WriteChatLog(text.c_str());
    }
}

void OnStatusReport(CGameMode&, CPacketReader& packet, int) {
    // The bytes from 2 to 13 come in pairs, the value for the first line at the even offset and
    // the one for the "standard" line right after it: STR is 2 and 3, AGI 4 and 5. From 14 on the
    // values are signed 16-bit words.
    auto b = [&packet](std::size_t at) { return static_cast<int>(packet.U8(at)); };
    auto s = [&packet](std::size_t at) { return static_cast<int>(packet.I16(at)); };
    AddLine(UIMGR_ADDCHATLINE,
            FormatMsgText("             STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%d",
                          {b(2), b(4), b(6), b(8), b(10), b(12)}),
            kNoticeColour, 0);
    AddLine(UIMGR_ADDCHATLINE,
            FormatMsgText("standard STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%2d",
                          {b(3), b(5), b(7), b(9), b(11), b(13)}),
            kStandardColour, 0);
    AddLine(UIMGR_ADDCHATLINE,
            FormatMsgText("    attPower=%3d    refiningPow=%3d    MAXmatPow=%3d    MINmatPower=%3d       ASPD=%3d",
                          {s(14), s(16), s(18), s(20), s(38)}),
            kNoticeColour, 0);
    AddLine(UIMGR_ADDCHATLINE,
            FormatMsgText("itemdefPow=%3d     plusdefPow=%3d    mdefPower=%3d    plusmdefPow=%3d    plusASPD=%3d",
                          {s(22), s(24), s(26), s(28), s(40)}),
            kStandardColour, 0);
    AddLine(
        UIMGR_ADDCHATLINE,
        FormatMsgText("hitSuccessVal=%3d    avoidSuccessVal=%3d    plusAvoidSuccessValue=%3d", {s(30), s(32), s(34)}),
        kNoticeColour, 0);
}

void OnBanNotice(CGameMode& mode, CPacketReader& packet, int) {
    GetConnection().Disconnect();
    const int reason = packet.U8(2);
    const DWORD service = g_clientInfo.ServiceType;
    // The symbolic reason name appears only for service type 0 together with this one account id;
    // everyone else gets the message-table text.
    const std::string text = service == 0 && g_gameState.m_accountId == kDebugAccountId
                                 ? std::string(BanReasonName(reason))
                                 : ServerMessageText(static_cast<std::uint32_t>(BanReasonMessage(reason)));
    // Reason 15 shows no box except under service type 4. The return to the login below happens in
    // either case.
    if (reason != kForcedOutReason || service == kForcedOutService) {
        g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 1, 0, "message", 280, 120, 0);
    }
    mode.SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0, 0);
}
