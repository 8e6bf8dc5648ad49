// The slash commands of the chat inputs: the routing of plain lines by chat mode and marks,
// the request commands, the head and body turns, the greeting, the web page and the route
// guide. The settings, notices and the chat log are in game_mode_slash_settings.cpp.
#include <cstdlib>
#include <cstring>
#include <string>

#include "actors/player.h"
#include "app/web_browser.h"
#include "foundation/msg_format.h"
#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_chat_ids.h"
#include "modes/game/game_mode_requests.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

using namespace gamechat;

namespace {

// Turns a command code and its texts into a mode message, a network request or a window action.
// ProcessChatCommand is the entry: it drops codes out of range, sends plain talk to RouteChatLine
// and offers the rest to RunRequestCommand, then to RunSettingCommand when that returns false.
// RunRequestCommand searches its tables before its switch, so a code found in a table never
// reaches the switch. Talk travels as the window manager's chat text, not as an argument, so that
// text has to be right before a chat send message goes out.
constexpr int kLastCode = 239;
constexpr int kUnknownCode = 3;
constexpr int kRoomTalkCode = 50;
constexpr int kRoomSaveLogCode = 52;
constexpr int kWhoCode = 6;
constexpr DWORD kWhoRefusedService = 4;
constexpr int kUnknownMsg = 95;
constexpr DWORD kUnknownColour = 0xFFFF;
constexpr DWORD kGreetingColour = 0x1EFFFF;
constexpr std::size_t kBlockNameField = 24;
constexpr int kActorStand = 30;
constexpr int kActorSit = 31;
constexpr int kSittingState = 6;
constexpr int kHeadshakeBlockStatus = 933;
constexpr DWORD kHeadshakeMin = 1500;
constexpr DWORD kHeadshakeMax = 3000;
constexpr int kRouteError = -100;
constexpr int kRouteExtra = 1002;
constexpr int kShopSetUpWnd = WID_MERCHANTSHOPMAKEWND;
constexpr int kOwnShopWnd = WID_MERCHANTITEMMYSHOPWND;
constexpr int kShopOpenMsg = 587;
constexpr int kRaiseLevelCount = 32;
constexpr int kRaiseSpCount = 5;

// The emotion each emotion command sends.
struct SEmotionCode {
    int code;
    int emotion;
};
// The emotion numbers do not follow the codes by a fixed step (41 gives 12, 66 gives 15, 79 gives
// 14), so each pair is written out.
constexpr SEmotionCode kEmotionCodes[] = {
    {29, 0},   {30, 1},   {31, 2},   {32, 3},   {33, 4},   {34, 5},   {35, 6},   {36, 7},   {37, 8},   {38, 9},
    {39, 10},  {40, 11},  {41, 12},  {66, 15},  {67, 16},  {68, 17},  {69, 18},  {70, 19},  {71, 20},  {72, 21},
    {73, 22},  {74, 23},  {75, 24},  {76, 25},  {77, 26},  {78, 27},  {79, 14},  {80, 28},  {81, 29},  {82, 30},
    {83, 31},  {84, 32},  {85, 33},  {123, 36}, {124, 37}, {125, 38}, {126, 39}, {127, 40}, {128, 41}, {129, 42},
    {130, 43}, {131, 44}, {132, 45}, {133, 46}, {134, 47}, {154, 52}, {155, 53}, {156, 54}, {157, 55}, {158, 56},
    {159, 57}, {171, 65}, {187, 74}, {188, 75}, {189, 76}, {190, 77}, {191, 78}, {192, 79}, {193, 80},
};
constexpr int kDiceCode = 160;
// The first of six emotions in a row; the dice command adds 0 to 5, which gives 58 to 63.
constexpr int kDiceFirst = 58;

// Commands that send one game-mode message with the first argument.
struct SArgCommand {
    int code;
    int message;
};
constexpr SArgCommand kArgCommands[] = {
    {26, MM_PARTY_MAKE_UI},      {28, MM_PARTY_EXPEL},         {48, MM_GM_CREATE},          {55, MM_GUILD_MAKE},
    {56, MM_GUILD_BREAK},        {95, MM_GM_REMOVE},           {96, MM_GM_SHIFT},           {97, MM_GM_RECALL},
    {98, MM_GM_SUMMON},          {101, MM_REQ_PLAY_TIME},      {143, MM_GM_CHECK},          {144, MM_GM_RC},
    {184, MM_PARTY_INVITE_NAME}, {196, MM_OPEN_PARTY_RECRUIT}, {200, MM_OPEN_BOOKING_LIST}, {211, MM_GUILD_INVITE_NAME},
};

// Commands that send one game-mode message with fixed arguments.
struct SPlainCommand {
    int code;
    int message;
    int a;
};
constexpr SPlainCommand kPlainCommands[] = {
    {1, MM_BROADCAST, 0},
    {87, MM_BROADCAST, 1},
    {90, MM_BROADCAST, 2},
    {91, MM_BROADCAST, 3},
    {102, MM_BROADCAST, 4},
    {103, MM_BROADCAST, 5},
    {4, MM_GM_KILL, 0},
    {5, MM_GM_KILL_ALL, 0},
    {24, MM_LEAVE_CHAT_ROOM, 0},
    {27, MM_PARTY_LEAVE, 0},
    {43, MM_REQ_MEMO, 0},
    {61, MM_GM_RESET, 0},
    {62, MM_GM_RESET, 1},
    {88, MM_GM_HIDE, 64},
    {146, MM_REQ_RANKING, 0},
    {147, MM_REQ_RANKING, 1},
    {152, MM_REQ_RANKING, 2},
    {161, MM_REQ_RANKING, 3},
    {163, MM_HOMUN_AI_COMMAND, 0},
    {169, MM_REQ_HUNTING_LIST, 0},
};

// Commands that send a request of a byte or of the id alone.
struct SPacketCommand {
    int code;
    std::uint16_t id;
    int byte; // -1: the id alone
};
// Rows may share an id and differ in the byte: 16 and 17 both send 0xD0, with 0 and 1.
constexpr SPacketCommand kPacketCommands[] = {
    {15, 0xD3, -1}, {16, 0xD0, 0}, {17, 0xD0, 1}, {182, 0x2C8, 0}, {183, 0x2C8, 1}, {230, 0xA88, -1}, {239, 0xAE8, -1},
};

constexpr std::uint16_t kBlockPacket = 0xCF;
constexpr int kCallOptionKind = 1;

// Gives an empty text when there are no arguments. The index is not checked, so a non-null args
// has to point to at least three strings, as codes 49, 63 and 210 read index 2.
const std::string& Arg(const std::string* args, int i) {
    static const std::string kEmpty;
    return args != nullptr ? args[i] : kEmpty;
}

// Passes the address of the characters, not a copy, so the text has to stay alive and unchanged
// while the message is handled.
std::intptr_t Ptr(const std::string& text) { return reinterpret_cast<std::intptr_t>(text.c_str()); }

// The high bit tells that the key is down now; the mask drops the other bits of the result.
bool IsKeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// "f1/f2/f3", each 0 or 1, as the route guide reads its options: the route flags (1 for
// f2, 2 for f1, 4 for f3), or -1.
int ParseFlagText(const std::string& text) {
    bool first = false;
    bool second = false;
    bool third = false;
    if (!CNaviMgr::ParseRouteOptions(text, first, second, third)) {
        return -1;
    }
    // With first and third set and second clear, the sum is 2 + 4 = 6.
    return (second ? 1 : 0) + (first ? 2 : 0) + (third ? 4 : 0);
}

// A bad cell and bad flags share one error path: the -1 of ParseFlagText arrives here as flags and
// is reported like a negative coordinate, and no guide is started.
void StartRoute(const std::string& map, const std::string& cell, int flags) {
    CNaviMgr* guide = &g_naviMgr;
    const auto [x, y] = CNaviMgr::ParseCellPair(cell);
    if (x < 0 || y < 0 || flags < 0) {
        guide->ReportError(kRouteError, 1);
        return;
    }
    guide->StartGuide(map, 0, flags, true, x, y, kRouteExtra);
}

} // namespace

void CGameMode::ProcessChatCommand(int code, const std::string* args) {
    // Codes outside 0 to 239 are dropped without a notice, so a new command above that also needs
    // kLastCode raised.
    if (code < 0 || code > kLastCode) {
        return;
    }
    // Rewritten before any dispatch, so for this service type code 6 ends in the unknown command
    // notice of RunRequestCommand.
    if (code == kWhoCode && g_clientInfo.ServiceType == kWhoRefusedService) {
        code = kUnknownCode;
    }
    // The chat room window sends its talk as code 50 and its log saving as code 52.
    if (code == 0 || code == kRoomTalkCode) {
        RouteChatLine();
        return;
    }
    if (code == kRoomSaveLogCode) {
        g_windowMgr.SendMsg(UIMGR_SAVECHATROOMLOG, 0, 0, 0, 0);
        return;
    }
    if (!RunRequestCommand(code, args)) {
        RunSettingCommand(code, args);
    }
}

// Sends the line to exactly one channel, or nowhere when it is a lone mark. Battle chat comes
// first, then the chat mode with its membership, and last the mark or held key.
void CGameMode::RouteChatLine() {
    std::string text = g_windowMgr.GetChatText();
    bool party = false;
    bool guild = false;
    if (!text.empty() && (text[0] == '%' || text[0] == '$')) {
        if (text.size() == 1) {
            return;
        }
        (text[0] == '%' ? party : guild) = true;
        // The send messages carry no text, so the line without its mark has to be stored again:
        // "%hello" becomes "hello" with party set.
        g_windowMgr.SetChatText(text.substr(1));
    }
    // A held Ctrl counts like the % mark and Alt like $. Both flags can be set at once, and the
    // final choice below then prefers the party if there is one.
    party = party || IsKeyDown(VK_CONTROL);
    guild = guild || IsKeyDown(VK_MENU);
    if (g_gameState.m_isBattleChat != 0) {
        SendMsg(MM_BATTLE_CHAT_SEND, 0, 0, 0, 0);
        return;
    }
    const bool hasParty = g_gameState.GetPartyCount() != 0;
    switch (g_gameState.m_chatMode) {
    case 2:
        if (g_gameState.m_guildId != 0) {
            // In this mode the guild is the normal target, so the guild mark works the other way
            // round and sends to the ordinary chat.
            SendMsg(guild ? MM_CHAT_SEND : MM_GUILD_CHAT_SEND, 0, 0, 0, 0);
            return;
        }
        // Without a guild the mode has no effect, and the line is routed by its marks below.
        break;
    // The party mark is reversed here too. Without a party the line goes to the ordinary chat, and
    // the guild mark is not looked at.
    case 1: SendMsg(!party && hasParty ? MM_PARTY_CHAT_SEND : MM_CHAT_SEND, 0, 0, 0, 0); return;
    case 3:
        if (g_gameState.IsInClan()) {
            SendMsg(MM_CLAN_CHAT_SEND, 0, 0, 0, 0);
            return;
        }
        break;
    default: break;
    }
    // A party mark without a party is not an error: the line goes on to the guild test and,
    // failing that, to the ordinary chat.
    if (party && hasParty) {
        SendMsg(MM_PARTY_CHAT_SEND, 0, 0, 0, 0);
    } else if (guild) {
        SendMsg(MM_GUILD_CHAT_SEND, 0, 0, 0, 0);
    } else {
        SendMsg(MM_CHAT_SEND, 0, 0, 0, 0);
    }
}

// Returns true when the code belongs here, even if the command then did nothing, such as a name
// that was too long. False makes the caller try the settings.
bool CGameMode::RunRequestCommand(int code, const std::string* args) {
    const std::string& a = Arg(args, 0);
    for (const SEmotionCode& entry : kEmotionCodes) {
        if (entry.code == code) {
            SendMsg(MM_EMOTION, entry.emotion, 0, 0, 0);
            return true;
        }
    }
    for (const SArgCommand& entry : kArgCommands) {
        if (entry.code == code) {
            SendMsg(entry.message, Ptr(a), 0, 0, 0);
            return true;
        }
    }
    for (const SPlainCommand& entry : kPlainCommands) {
        if (entry.code == code) {
            SendMsg(entry.message, entry.a, 0, 0, 0);
            return true;
        }
    }
    for (const SPacketCommand& entry : kPacketCommands) {
        if (entry.code == code) {
            CByteWriter w = gamereq::Request(entry.id);
            // Zero is a real value to send, so only a negative entry leaves the byte out: code 16
            // sends the id and a 0, code 15 the id alone.
            if (entry.byte >= 0) {
                w.U8(static_cast<std::uint8_t>(entry.byte));
            }
            gamereq::SendFixed(w);
            // Code 17 also empties the local lists of excluded ids and names, at once and without
            // waiting for a reply.
            if (code == 17) {
                g_gameState.ClearExcludedIds();
                g_gameState.ClearExcludedNames();
            }
            return true;
        }
    }
    CPlayer* player = GetPlayer();
    switch (code) {
    case kUnknownCode: gamereq::ChatLine(kUnknownMsg, kUnknownColour); return true;
    case kDiceCode: SendMsg(MM_EMOTION, kDiceFirst + std::rand() % 6, 0, 0, 0); return true;
    case 18:
    case 19: {
        // Stored before the length test, so a name that is too long to send is still remembered.
        m_commandTexts[0] = a;
        // A name of 24 bytes still fits the field; one of 25 is dropped without a notice.
        if (a.size() > kBlockNameField) {
            return true;
        }
        CByteWriter w = gamereq::Request(kBlockPacket);
        w.FixedString(a, kBlockNameField);
        w.U8(code == 18 ? 0 : 1);
        gamereq::SendFixed(w);
        return true;
    }
    case 21:
    case 22:
        if (player != nullptr) {
            player->SendMsg(nullptr, code == 21 ? kActorStand : kActorSit, 0, 0, 0, 0);
        }
        return true;
    case 23:
        // With neither shop window open this makes the chat room window. An open own shop gives
        // the message box, even if the set-up window is open too; the set-up window alone leads to
        // MM_OPEN_VENDING.
        if (!gamereq::HasWindow(kShopSetUpWnd) && !gamereq::HasWindow(kOwnShopWnd)) {
            g_windowMgr.MakeWindow(WID_CHATROOMMAKEWND);
        } else if (gamereq::HasWindow(kOwnShopWnd)) {
            g_windowMgr.ShowMessageBox(MsgStr(kShopOpenMsg), 0, 1, 0, 0, "message", 280, 120, 0);
        } else {
            SendMsg(MM_OPEN_VENDING, 0, 0, 0, 0);
        }
        return true;
    case 25: {
        const std::uint32_t id = m_nameCardHolder.FindIdByName(a);
        // An id of 0 stands for a name that was not found, and then no request is sent.
        if (id != 0) {
            SendMsg(MM_REQ_EXCHANGE, static_cast<std::intptr_t>(id), 0, 0, 0);
        }
        return true;
    }
    case 42:
        // Works as a switch: the window is made only when there was none to delete.
        if (!g_windowMgr.DeleteWindow(WID_TIPOFTHEDAYWND)) {
            g_windowMgr.MakeWindow(WID_TIPOFTHEDAYWND);
        }
        return true;
    case 49:
        // A missing number is an empty text, which atoi reads as 0, so a map name alone asks for
        // cell 0, 0.
        SendMsg(MM_GM_MAP_MOVE, Ptr(a), std::atoi(Arg(args, 1).c_str()), std::atoi(Arg(args, 2).c_str()), 0);
        return true;
    case 51: g_windowMgr.SendMsg(UIMGR_SAVECHATLOG, 0, 0, 0, 0); return true;
    case 57:
    case 214:
        // The send message takes no text, so the argument replaces the stored chat text first.
        g_windowMgr.SetChatText(a);
        SendMsg(code == 57 ? MM_GUILD_CHAT_SEND : MM_CLAN_CHAT_SEND, 0, 0, 0, 0);
        return true;
    case 63:
        SendMsg(MM_GM_MAP_TYPE, std::atoi(a.c_str()), std::atoi(Arg(args, 1).c_str()), std::atoi(Arg(args, 2).c_str()),
                0);
        return true;
    case 110:
    case 111:
    case 112: TurnHead(code); return true;
    case 149:
        for (int i = 0; i < kRaiseLevelCount; ++i) {
            SendMsg(MM_GM_CREATE, reinterpret_cast<std::intptr_t>("LEVEL"), 0, 0, 0);
        }
        return true;
    case 150:
        // Each round sends two messages, ten in all.
        for (int i = 0; i < kRaiseSpCount; ++i) {
            SendMsg(MM_GM_CREATE, reinterpret_cast<std::intptr_t>("SPPOINT"), 0, 0, 0);
            SendMsg(MM_GM_CREATE, reinterpret_cast<std::intptr_t>("JOBLEVEL"), 0, 0, 0);
        }
        return true;
    case 151: {
        const std::string chat = g_windowMgr.GetChatText();
        std::string line;
        // The argument only decides which greeting is used; the text sent to friends is the whole
        // stored chat text.
        if (a.empty()) {
            g_gameState.GreetFriends(nullptr);
            line = "[ To Friends ] : (Hi) *^_^*";
        } else {
            g_gameState.GreetFriends(chat.c_str());
            CLanguage* language = g_clientInfo.CurrentLanguage;
            // The language prefix goes only into the line shown here, not into the text given to
            // GreetFriends.
            const std::string prefix = g_clientInfo.ServiceType != 0 && language != nullptr
                                           ? language->GetLangCodePrefix(false)
                                           : std::string();
            line = "[ To Friends ] : (Hi) " + prefix + chat;
        }
        gamereq::ChatText(line, kGreetingColour);
        return true;
    }
    // Asks for the opposite of the present state; the stored state is not changed here.
    case 185: SendMsg(MM_SET_EQUIP_OPEN, g_gameState.m_equipOpen == 0 ? 1 : 0, 0, 0, 0); return true;
    case 205:
        if (CWebBrowser* browser = g_windowMgr.ActiveWebBrowser) {
            browser->ShowAddressBar(!browser->IsAddressBarVisible());
        }
        return true;
    case 208: {
        const int width = g_renderer != nullptr ? g_renderer->GetWidth() : 0;
        const int height = g_renderer != nullptr ? g_renderer->GetHeight() : 0;
        if (CWebBrowser* browser = g_windowMgr.GetMainWebBrowser(width, height)) {
            browser->Navigate(a.c_str());
        }
        return true;
    }
    // The fixed flags 5 are 1 + 4, the same as second and third set in ParseFlagText.
    case 209: StartRoute(a, Arg(args, 1), 5); return true;
    case 210: StartRoute(a, Arg(args, 1), ParseFlagText(Arg(args, 2))); return true;
    case 217: g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND); return true;
    case 231: CGameState::SendOptionFlagRequest(kCallOptionKind, g_gameState.m_configOption1 == 0 ? 1 : 0); return true;
    default: return false;
    }
}

// Code 110 turns the head and 111 and 112 turn the body by 45 degrees; each sends the new
// direction with MM_CHANGE_DIR. Head turns made while sitting are also timed.
void CGameMode::TurnHead(int code) {
    CPlayer* player = GetPlayer();
    if (player == nullptr) {
        return;
    }
    if (code == 110) {
        if (g_gameState.HasStatus(kHeadshakeBlockStatus)) {
            return;
        }
        // The head goes to 2 from any value but 2, so starting at 0 it runs 2, 1, 2, 1.
        player->m_headDir = player->m_headDir == 2 ? 1 : 2;
        SendMsg(MM_CHANGE_DIR, AngleToDirection(player->m_angle), player->m_headDir, 0, 0);
        if (player->m_state != kSittingState) {
            return;
        }
        // Drops the oldest time so that the array holds the last six turns in order, the newest at
        // index 5.
        for (int i = 0; i < 5; ++i) {
            m_headshakeTimes[i] = m_headshakeTimes[i + 1];
        }
        m_headshakeTimes[5] = timeGetTime();
        const DWORD span = m_headshakeTimes[5] - m_headshakeTimes[0];
        // Both limits are exclusive, and the span covers five gaps: six turns 400 ms apart give
        // 2000 and match, while 300 ms apart give 1500 and do not.
        if (span > kHeadshakeMin && span < kHeadshakeMax) {
            SendMsg(MM_REQ_1E7, 0, 0, 0, 0);
            // Without clearing, the next turn could match again with the same old times; now six
            // new turns are needed.
            std::fill(std::begin(m_headshakeTimes), std::end(m_headshakeTimes), 0);
        }
        return;
    }
    float angle = player->m_angle + (code == 111 ? 45.0f : -45.0f);
    // One correction is enough for an angle that started from 0 to below 360, as the step is 45:
    // 330 + 45 = 375 becomes 15, and 0 - 45 becomes 315.
    if (angle >= 360.0f) {
        angle -= 360.0f;
    } else if (angle < 0.0f) {
        angle += 360.0f;
    }
    player->m_angle = angle;
    SendMsg(MM_CHANGE_DIR, AngleToDirection(angle), 0, 0, 0);
}
