// The chat requests of the game mode: public chat with its flood guard, whisper, broadcast,
// party, guild, battleground and clan chat, the joke line and the empty chat. Every chat
// request sends the window manager's pending chat text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "actors/player.h"
#include "foundation/file.h"
#include "foundation/msg_format.h"
#include "gamedata/clan_info_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "locale/service_type_rules.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_chat_ids.h"
#include "modes/game/game_mode_requests.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace gamechat;

namespace {

// What the chat input holds at most, and a whisper's share of it.
constexpr std::size_t kChatInputBytes = 246;
constexpr std::size_t kWhisperBytes = 222;
// Leaves three bytes of the whisper's 222 for the language prefix. The joined text is cut once
// more, so a longer prefix cannot push it over.
constexpr std::size_t kWhisperBytesWithPrefix = 219;
constexpr std::size_t kChatLineBytes = 360;
constexpr std::size_t kClanChatBytes = 220;
// The size of the name field in a whisper packet. A name may have at most 23 bytes, which leaves
// room for the terminating zero.
constexpr std::size_t kNameField = 24;
// Lines of this length or shorter are not compared with the history, so brief replies can be
// repeated without a strike.
constexpr std::size_t kShortLine = 6;
constexpr std::size_t kFastLineBytes = 20;
constexpr std::size_t kJokeLineBytes = 255;
// The history holds this many lines, and once it is full the newest goes into the slot after them.
// Both history arrays therefore need eleven entries.
constexpr int kHistoryFull = 10;
constexpr DWORD kFloodWindow = 10000;
constexpr DWORD kFastWindow = 30000;
constexpr DWORD kStrikeWindow = 90000;
constexpr DWORD kRefusalColour = 0xFF;
constexpr DWORD kFastColour = 0x6E96FF;
constexpr int kRepeatMsg = 49;
constexpr int kChantRefusedMsg = 2015;
constexpr int kChantMsgs[4] = {790, 791, 792, 793};
constexpr int kDeadState = 3;
constexpr int kGuildEditionServer = 3;
constexpr DWORD kNoGuardService = 10;
constexpr std::uint16_t kChatPacket = 0x8C;
constexpr std::uint16_t kWhisperPacket = 0x96;
constexpr std::uint16_t kBroadcastPacket = 0x99;
constexpr std::uint16_t kLocalBroadcastPacket = 0x19C;
constexpr std::uint16_t kPartyChatPacket = 0x108;
constexpr std::uint16_t kGuildChatPacket = 0x17E;
constexpr std::uint16_t kBattleChatPacket = 0x2DB;
constexpr std::uint16_t kClanChatPacket = 0x98D;
constexpr std::uint16_t kChantPacket = 0x1ED;
constexpr std::uint8_t kPenaltyKind = 2;
constexpr std::uint16_t kPenaltyAmount = 10;

UINT ServiceCodePage() { return EffectiveCodePage(g_clientInfo.CodePage); }

// At most `limit` bytes of the text, never splitting a double-byte character.
std::string CutText(const std::string& text, std::size_t limit) {
    return text.size() <= limit ? text : text.substr(0, FitToCharBoundary(text, limit, ServiceCodePage()));
}

// Gives an empty string when no language or prefix is set, so callers can join it without a test.
std::string LangPrefix() {
    CLanguage* language = g_clientInfo.CurrentLanguage;
    const char* prefix = language != nullptr ? language->GetLangCodePrefix(false) : nullptr;
    return prefix != nullptr ? prefix : "";
}

// The variable-length chat packets: id, total length, an optional 24-byte name field, then
// the text with or without its terminating zero. A packet whose length would not fit its
// 16-bit length field is not sent.
bool SendChatPacket(std::uint16_t id, const std::string& text, bool terminated, const char* name = nullptr) {
    CByteWriter w;
    w.U16(id);
    w.U16(0);
    if (name != nullptr) {
        w.FixedString(name, kNameField);
    }
    w.Bytes(text.data(), text.size());
    if (terminated) {
        w.U8(0);
    }
    if (w.Size() > 0xFFFF) {
        return false;
    }
    // The length is known only after the text is written, so its field is filled in last. It
    // counts the id and the length field too: a nameless packet with 8 bytes of text and no zero
    // has length 12.
    w.PatchU16(2, static_cast<std::uint16_t>(w.Size()));
    gamereq::SendBytes(w.Data(), static_cast<int>(w.Size()));
    return true;
}

// The pending text, cut to what the chat input holds and masked when it holds a forbidden
// word; the pending text becomes that text.
std::string TakeChatText(std::size_t limit) {
    std::string text = CutText(g_windowMgr.GetChatText(), limit);
    if (g_forbiddenWordFilter.ContainsForbiddenWord(text.c_str())) {
        g_forbiddenWordFilter.MaskText(text);
    }
    g_windowMgr.SetChatText(text);
    return text;
}

// "name : prefix text".
std::string SpeakerLine(const std::string& text) {
    // The prefix stands between the colon and the text, so it counts toward the limits applied to
    // the finished line.
    return FormatMsgText("%s : %s%s", {g_gameState.GetPlayerName(), LangPrefix(), text});
}

bool IsInClan() {
    const CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    return clan != nullptr && clan->m_inClan;
}

} // namespace

int CGameMode::SendChatMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled) {
    // Assumed handled until the default case says otherwise, so a new case needs no line for it.
    // The return value is 0 either way, and the caller has to look at the flag.
    handled = true;
    switch (message) {
    case MM_CHAT_SEND: SendPublicChat(); return 0;
    case MM_BROADCAST: SendBroadcast(static_cast<int>(a)); return 0;
    case MM_WHISPER_SEND: SendWhisper(reinterpret_cast<const char*>(a)); return 0;
    case MM_CHAT_LINE:
        // Here b carries the address of a string and in a whisper a carries a C string. The sender
        // has to keep them alive until the call returns.
        ProcessChatCommand(static_cast<int>(a), reinterpret_cast<const std::string*>(b));
        // The command list is redrawn after the command has run, so it can show what the command
        // changed.
        if (UIWindow* list = g_windowMgr.GetWindow(WID_COMMANDLISTWND)) {
            list->Invalidate();
        }
        return 0;
    case MM_PARTY_CHAT_SEND:
    case MM_GUILD_CHAT_SEND:
    case MM_BATTLE_CHAT_SEND:
    case MM_CLAN_CHAT_SEND: SendGroupChat(message); return 0;
    case MM_EMPTY_CHAT: {
        // Packet 0x8C whose length field reads 2.
        const std::string bytes = {'\x8C', '\x00', '\x02', '\x00'};
        gamereq::SendBytes(bytes, static_cast<int>(bytes.size()));
        return 0;
    }
    case MM_JOKE_LINE: SendJokeLine(static_cast<int>(a)); return 0;
    default: handled = false; return 0;
    }
}

// Returns true when the line is refused, and the pending text is then already cleared. A count of
// 2 means the same line for the third time in a row; the first two pass.
bool CGameMode::ChatRepeatGuard(int repeatCount) {
    if (g_clientInfo.ServerType == kGuildEditionServer || g_clientInfo.ServiceType == kNoGuardService ||
        repeatCount < 2) {
        return false;
    }
    gamereq::ChatLine(kRepeatMsg, kRefusalColour, 0, true);
    g_windowMgr.ClearChatText();
    return true;
}

void CGameMode::SendChatPenalty() {
    // Admin accounts and servers of this type get no penalty, whichever check asked for it.
    if (IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId)) || g_clientInfo.ServerType == kGuildEditionServer) {
        return;
    }
    gamereq::SendManner(static_cast<std::uint32_t>(g_gameState.m_accountId), kPenaltyKind, kPenaltyAmount);
}

void CGameMode::SendPublicChat() {
    // Leaving here keeps the pending text, unlike a refusal by the repeat guard.
    if (g_windowMgr.GetChatText().empty() || g_gameState.HasStatus107()) {
        return;
    }
    const std::string text = TakeChatText(kChatInputBytes);
    // The text compared is the cut and masked one, so two lines that differ only beyond the limit
    // count as the same. Another line sets the count back to 0.
    m_chatRepeatCount = text == m_chatLastLine ? m_chatRepeatCount + 1 : 0;
    if (ChatRepeatGuard(m_chatRepeatCount)) {
        return;
    }
    m_chatLastLine = text;
    const DWORD now = timeGetTime();
    // When ten lines are kept, the lines move down one slot, which drops the oldest, and the new
    // line goes into slot 10. The times move with the lines so that both arrays keep the same
    // order.
    if (m_chatHistoryCount == kHistoryFull) {
        for (int i = 0; i < kHistoryFull; ++i) {
            m_chatHistory[i] = m_chatHistory[i + 1];
            m_chatHistoryTimes[i] = m_chatHistoryTimes[i + 1];
        }
    }
    m_chatHistory[m_chatHistoryCount] = text;
    m_chatHistoryTimes[m_chatHistoryCount] = now;
    m_chatHistoryCount = std::min(m_chatHistoryCount + 1, kHistoryFull);
    // The result is not used here: a penalty or a strike does not hold the line back.
    ScanChatHistory(text, now);
    const std::string line = CutText(SpeakerLine(g_windowMgr.GetChatText()), kChatLineBytes);
    g_windowMgr.ClearChatText();
    SendChatPacket(kChatPacket, line, false);
}

// Looks through the history for three things: ten lines within ten seconds, ten long lines within
// thirty seconds, and near copies of the new line. It returns true as soon as one check ends the
// scan. The new line must be stored already, since the scan counts it too.
bool CGameMode::ScanChatHistory(const std::string& text, DWORD now) {
    // The line and four near copies: its last two bytes once more, its last byte once
    // more, without its last byte, without its last two bytes.
    const bool comparable = text.size() > kShortLine;
    std::string variants[5] = {text, text, text, text, text};
    // More than six bytes are needed, so taking off or repeating the last two cannot run past the
    // start of the text. For "good day" the copies are "good dayay", "good dayy", "good da" and
    // "good d".
    if (comparable) {
        const std::size_t n = text.size();
        if (n < kChatInputBytes - 2) {
            variants[1] = text + text.substr(n - 2);
        }
        if (n < kChatInputBytes) {
            variants[2] = text + text.substr(n - 1);
        }
        variants[3] = text.substr(0, n - 1);
        variants[4] = text.substr(0, n - 2);
    }
    int similar = 0;
    for (int i = 0; i <= m_chatHistoryCount; ++i) {
        // False while the oldest line has the present time, as it does for the very first line.
        // None of the time checks then applies.
        const bool recent = now != m_chatHistoryTimes[0];
        // Reached only with a full history. The near copies in slots 0 to 9 have been counted by
        // then, and a third one ends the scan before these checks.
        if (i == kHistoryFull) {
            if (now - m_chatHistoryTimes[0] < kFloodWindow && recent) {
                SendChatPenalty();
                m_chatStrikeCount = 0;
                return true;
            }
            // Short lines are let through at this pace: one line under 20 bytes among the ten is
            // enough to avoid the penalty. Unlike the ten-second check this does not return, so
            // the chant is still looked for.
            const bool allLong = std::all_of(m_chatHistory, m_chatHistory + kHistoryFull,
                                             [](const std::string& line) { return line.size() >= kFastLineBytes; });
            if (now - m_chatHistoryTimes[0] < kFastWindow && recent && allLong) {
                gamereq::ChatText("TOO FAST CHATTING!", kFastColour);
                SendChatPenalty();
                m_chatStrikeCount = 0;
            }
            if (CheckChant(now)) {
                return true;
            }
        }
        if (!comparable || now - m_chatHistoryTimes[i] >= kFastWindow || !recent) {
            continue;
        }
        if (std::find(std::begin(variants), std::end(variants), m_chatHistory[i]) == std::end(variants)) {
            continue;
        }
        // The new line matches itself and counts as the first, so two earlier near copies within
        // thirty seconds make a strike. This catches copies with other lines between them, which
        // the repeat guard lets through.
        if (++similar == 3) {
            ChatStrike(now);
            return true;
        }
    }
    return false;
}

// Keeps the times of the last three strikes and sends a penalty when they fall within ninety
// seconds. Strikes at 0, 50 and 100 seconds span 100 and pass; one more at 120 moves the window to
// 50, 100 and 120, which spans 70 and brings the penalty.
void CGameMode::ChatStrike(DWORD now) {
    // A full list drops its oldest time, so the new strike lands in slot 2 and is measured against
    // the two before it.
    if (m_chatStrikeCount == 3) {
        m_chatStrikeTimes[0] = m_chatStrikeTimes[1];
        m_chatStrikeTimes[1] = m_chatStrikeTimes[2];
        m_chatStrikeCount = 2;
    }
    m_chatStrikeTimes[m_chatStrikeCount] = now;
    if (m_chatStrikeCount >= 2 && m_chatStrikeTimes[2] - m_chatStrikeTimes[0] < kStrikeWindow) {
        SendChatPenalty();
        m_chatStrikeCount = 0;
    } else if (m_chatStrikeCount < 3) {
        ++m_chatStrikeCount;
    }
}

// Returns true only when the chant is refused for a character at maximum level. Sending the
// request returns false, so the history scan goes on.
bool CGameMode::CheckChant(DWORD /*now*/) {
    const int job = g_gameState.GetDisplayJob();
    if (!CGameState::IsJobSetAOr4190(job)) {
        return false;
    }
    // The expected lines are built from the message table in the same form as the typed text,
    // because the comparison is exact. The second line has the player's own name in it.
    auto text = [](int id) { return std::string(g_clientInfo.ServiceType == 0 ? MsgStr(id) : MsgStrRaw(id)); };
    const std::string lines[3] = {
        text(kChantMsgs[0]),
        FormatMsgText("%s %s%s", {text(kChantMsgs[1]), g_gameState.GetPlayerName(), text(kChantMsgs[2])}),
        text(kChantMsgs[3]),
    };
    const CPlayer* player = GetPlayer();
    // The three lines must stand next to each other and in this order in slots 7 to 9; a line
    // between them breaks the chant. A dead player cannot complete it.
    if (m_chatHistory[7] != lines[0] || m_chatHistory[8] != lines[1] || m_chatHistory[9] != lines[2] ||
        (player != nullptr && player->m_state == kDeadState)) {
        return false;
    }
    const bool atMaximum = g_gameState.m_baseLevel >= g_gameState.GetMaxBaseLevel(job);
    if ((CGameState::IsJobSetA(job) || CGameState::IsJob4190To4193(job)) && atMaximum) {
        gamereq::ChatLine(kChantRefusedMsg, kRefusalColour);
        return true;
    }
    gamereq::SendFixed(gamereq::Request(kChantPacket));
    return false;
}

void CGameMode::SendWhisper(const char* target) {
    if (g_windowMgr.GetChatText().empty() || g_gameState.HasStatus107()) {
        return;
    }
    const std::string name = target != nullptr ? target : "";
    std::string text = CutText(g_windowMgr.GetChatText(), kWhisperBytes);
    if (g_forbiddenWordFilter.ContainsForbiddenWord(text.c_str())) {
        g_forbiddenWordFilter.MaskText(text);
        g_windowMgr.SetChatText(text);
    }
    // The repeat count is shared with the other kinds of chat, so the same line sent to several
    // places adds up. While greetings are awaited the count is left alone, and with the away
    // switch on it runs but does not refuse.
    if (g_greetingsAwaited == 0) {
        m_chatRepeatCount = text == m_chatLastLine ? m_chatRepeatCount + 1 : 0;
        if (g_awayMessageSwitch == 0 && ChatRepeatGuard(m_chatRepeatCount)) {
            return;
        }
    }
    m_chatLastLine = text;
    // A name that does not fit the 24-byte field with its terminator goes nowhere.
    if (name.size() >= kNameField) {
        g_windowMgr.ClearChatText();
        return;
    }
    // Stored before the test for the player's own name, so a whisper to oneself is remembered as
    // the last target although it is not sent.
    m_lastWhisperTarget = name;
    if (name == g_gameState.GetPlayerName()) {
        g_windowMgr.ClearChatText();
        return;
    }
    const std::string& pending = g_windowMgr.GetChatText();
    // The pending text is cut here again because the shorter text above replaced it only when a
    // word was masked. The message has to be built before the pending text is cleared, as pending
    // may refer to that same string.
    std::string message = g_clientInfo.UseCharsetTags ? LangPrefix() + CutText(pending, kWhisperBytesWithPrefix)
                                                      : CutText(pending, kWhisperBytes);
    message = CutText(message, kWhisperBytes);
    m_lastWhisperText = message;
    g_windowMgr.ClearChatText();
    if (message.empty() || message.size() > kWhisperBytes - 1) {
        return;
    }
    RecordWhisperEvent(name, message);
    SendChatPacket(kWhisperPacket, message, false, name.c_str());
}

void CGameMode::SendBroadcast(int kind) {
    const std::string& pending = g_windowMgr.GetChatText();
    std::string text;
    // The kind decides both the form and the packet. Kinds 0 and 1 start with the player's name, 4
    // and 5 with "blue", and 2 and 3 have the text alone. Even kinds take the general packet and
    // odd ones the local packet.
    if (kind == 0 || kind == 1) {
        text = g_gameState.GetPlayerName() + ": " + pending;
    } else if (kind == 4 || kind == 5) {
        text = "blue" + pending;
    } else {
        text = pending;
    }
    // The cut comes after the name or the mark is added, so the limit covers the whole line.
    text = CutText(text, kChatInputBytes);
    if (!pending.empty() && kind >= 0 && kind <= 5) {
        SendChatPacket(kind % 2 == 0 ? kBroadcastPacket : kLocalBroadcastPacket, text, true);
    }
    // Cleared last, since pending is still tested above. This happens for an unknown kind too,
    // although nothing was sent.
    g_windowMgr.ClearChatText();
}

void CGameMode::SendGroupChat(int message) {
    if (g_windowMgr.GetChatText().empty() || g_gameState.HasStatus107()) {
        return;
    }
    // Without a guild or clan the request ends here, before the repeat count changes, and the
    // pending text stays.
    if ((message == MM_GUILD_CHAT_SEND && g_gameState.m_guildId == 0) ||
        (message == MM_CLAN_CHAT_SEND && !IsInClan())) {
        return;
    }
    const std::string text = TakeChatText(kChatInputBytes);
    m_chatRepeatCount = text == m_chatLastLine ? m_chatRepeatCount + 1 : 0;
    if (ChatRepeatGuard(m_chatRepeatCount)) {
        return;
    }
    m_chatLastLine = text;
    std::string line = SpeakerLine(g_windowMgr.GetChatText());
    g_windowMgr.ClearChatText();
    // The packets differ in their ending: party and guild chat are cut to 360 bytes and go without
    // a terminating zero, while battleground and clan chat carry one. A clan line over 220 bytes
    // is dropped and not cut, and the pending text is gone by then.
    switch (message) {
    case MM_PARTY_CHAT_SEND: SendChatPacket(kPartyChatPacket, CutText(line, kChatLineBytes), false); break;
    case MM_GUILD_CHAT_SEND: SendChatPacket(kGuildChatPacket, CutText(line, kChatLineBytes), false); break;
    case MM_BATTLE_CHAT_SEND: SendChatPacket(kBattleChatPacket, line, true); break;
    default:
        if (line.size() <= kClanChatBytes) {
            SendChatPacket(kClanChatPacket, line, true);
        }
        break;
    }
}

void CGameMode::SendJokeLine(int which) {
    const bool english = g_clientInfo.ServiceType == 10;
    const char* name = which == 0 ? (english ? "english\\DC_scream.txt" : "DC_scream.txt")
                                  : (english ? "english\\BA_chilljest.txt" : "BA_chilljest.txt");
    CFile file;
    if (!file.Open(name, 0, true, false)) {
        return;
    }
    // Picks a number from 1 to 114 or from 1 to 117. Lines are counted from 0, so the first line
    // of the file is not chosen.
    const int wanted = std::rand() % (which == 0 ? 114 : 117) + 1;
    const char* data = reinterpret_cast<const char*>(file.GetData());
    std::string joke;
    int line = 0;
    // A carriage return ends a line, and the loop stops at the one after the wanted line. Line
    // feeds and tabs are left out, and bytes beyond 255 are passed over.
    for (DWORD i = 0; i < file.GetSize() && line <= wanted; ++i) {
        const char ch = data[i];
        if (ch == '\r') {
            ++line;
        } else if (line == wanted && ch != '\n' && ch != '\t' && joke.size() < kJokeLineBytes) {
            joke += ch;
        }
    }
    // The text is unscrambled after the line is cut out, so the line ends are looked for in the
    // file's bytes as stored.
    UnscrambleText(joke);
    const std::string text = CutText(FormatMsgText("%s : %s", {g_gameState.GetPlayerName(), joke}), kChatInputBytes);
    g_windowMgr.ClearChatText();
    // Goes out as public chat with a terminating zero, but skips the history and the repeat guard,
    // so jokes bring no strikes.
    SendChatPacket(kChatPacket, text, true);
}
