// The character server's answers (lists, creation, deletion, renaming, zones, second
// password) and the map server's acceptance, which ends the login mode.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/connection_progress.h"
#include "modes/login/login_code_tables.h"
#include "modes/login/login_mode.h"
#include "modes/login/login_requests.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kBoxOk = 0;
constexpr int kBoxYesNo = 2;
// A page with exactly this many records announces another one; a shorter page, even an empty one,
// ends the list.
constexpr std::size_t kPageSize = 3;
constexpr std::uint32_t kMaxPageRequests = 0xFFFF;
// Four bytes of state followed by the map name.
constexpr std::size_t kZoneEntrySize = 20;
// Four bytes of character id followed by 20 bytes of name.
constexpr std::size_t kNameEntrySize = 24;
constexpr int kSelectCharCommandDelete = 340;
constexpr int kSelectCharCommandRenamed = 341;
constexpr int kSecondPasswordWnd = WID_STOREPASSWORDINPUTWND;

// "캐릭터명 변경" (character name change)
constexpr char kCharNameChange[] = "\xC4\xB3\xB8\xAF\xC5\xCD\xB8\xED \xBA\xAF\xB0\xE6";

// Seconds since 1970 in 64 bits.
std::int64_t Now64() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A command to the character-selection window, when it is open.
void CommandSelectWnd(int command) {
    if (UIWindow* select = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND)) {
        select->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
    }
}

// The box for the free functions and handlers of this file. It returns the player's answer, which
// matters for the questions and for steps that wait for OK.
int Box(const std::string& text, int kind = kBoxOk, bool addToOpen = false) {
    return g_windowMgr.ShowMessageBox(text.c_str(), kind, 0, addToOpen ? 1 : 0, 0, "message", 280, 120, 0);
}

// Adds one entry for the map server being entered and then starts the ping measurement afresh. If
// the log cannot be opened, the function returns early and the samples are kept.
void AppendPingLog() {
    std::FILE* file = std::fopen("PingLog.txt", "a");
    if (file == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::fprintf(file, "\n");
    std::fprintf(file, "server:%s\n", g_gameState.m_serverName.c_str());
    std::fprintf(file, "ip:%s\n", g_gameState.m_loginSession.mapServer.address);
    std::fprintf(file, "map:%s.gat\n", g_gameState.GetCurrentMap());
    // The text from ctime already ends in a line break, so blank lines follow the entry.
    std::fprintf(file, "time:%s\n\n", std::ctime(&now));
    std::fclose(file);
    g_gameState.m_pingSamples.clear();
    g_gameState.m_averagePing = 0;
}

} // namespace

// Writes the records from the start of m_chars, at most kMaxChars of them, and returns how many it
// took. Entries behind them keep their old content, so the caller must set m_charCount from the
// result.
int CLoginMode::TakeCharList(CPacketReader& packet, std::size_t offset) {
    int count = 0;
    for (CPacketReader record :
         packet.Entries(offset, CHARACTER_INFO::kSize, CPacketReader::kNoLimit, static_cast<std::size_t>(kMaxChars))) {
        m_chars[static_cast<std::size_t>(count++)] = CHARACTER_INFO::Read(record);
    }
    return count;
}

// Searches only the filled part of the list and returns null for an unknown id. The pointer leads
// into m_chars, where OnCharDeleted moves entries, so it should not be kept.
CHARACTER_INFO* CLoginMode::FindCharById(std::int32_t charId) {
    for (int i = 0; i < m_charCount; ++i) {
        if (m_chars[static_cast<std::size_t>(i)].charId == charId) {
            return &m_chars[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

void CLoginMode::OnCharServerRefused(CPacketReader& packet) {
    const int code = packet.U8(2);
    GetConnection().Disconnect();
    // These two codes lead back to the choice of server; the others lead back to the login.
    if (code == 118 || code == 119) {
        m_pendingSubState = LS_SERVER_LIST;
    } else {
        BackToLogin();
    }
    if (code == 241) {
        const int answer = Box(kCharNameChange, kBoxYesNo, true);
        if (answer == CMD_YES && IsWebAddress(g_clientInfo.HomePage)) {
            OpenHomePage(g_clientInfo.HomePage.c_str());
        }
        // The client closes after either answer.
        g_modeMgr.Quit();
        return;
    }
    // Codes without an entry show message 9, and only code 1 adds its box to those already open.
    Box(MsgStr(kCharServerRefusalTexts.Find(code, 9)), kBoxOk, code == 1);
}

// Takes the five slot values from bytes 4 to 8 and empties the list. OnCharListPage appends at
// m_charPageCount, so setting it to zero starts a new collection.
void CLoginMode::OnCharSlotInfo(CPacketReader& packet) {
    SLoginSession& session = g_gameState.m_loginSession;
    for (std::size_t i = 0; i < 5; ++i) {
        session.slotValues[i] = packet.U8(4 + i);
    }
    m_chars.fill(CHARACTER_INFO());
    session.charCount = 0;
    m_charPageCount = 0;
}

void CLoginMode::OnCharPageCount(CPacketReader& packet) {
    // One request per announced page; pages past the list's room are refused as they come.
    // A count beyond any real list would only flood the connection: it is cut.
    const std::uint32_t pages = std::min(packet.U32(2), kMaxPageRequests);
    for (std::uint32_t i = 0; i < pages; ++i) {
        SendLoginPacket(BuildCharPageRequest());
    }
}

// Collects the list page by page, with m_charPageCount as the write position, and publishes it
// only when a short page arrives. Seven characters come as 3, 3 and 1. Six need a third, empty
// page, because the second full one still promises more.
void CLoginMode::OnCharListPage(CPacketReader& packet) {
    // A packet shorter than its header counts as an empty body instead of wrapping round.
    const std::size_t body = packet.Length() >= 4 ? packet.Length() - 4 : 0;
    const int count = static_cast<int>(body / CHARACTER_INFO::kSize);
    if (body % CHARACTER_INFO::kSize != 0) {
        Box(FormatMsgText("CHARACTER_INFO size error!! CHARACTER_INFO size : %d", {CHARACTER_INFO::kSize}));
        return;
    }
    // Tested before the first record is written, so a page that would overrun the list is dropped
    // whole.
    if (m_charPageCount + count > kMaxChars) {
        Box(FormatMsgText("CHARACTER_INFO Cnt Over %d / %d", {m_charPageCount + count, kMaxChars}));
        return;
    }
    const std::int64_t now = Now64();
    int index = m_charPageCount;
    for (CPacketReader record : packet.Entries(4, CHARACTER_INFO::kSize)) {
        CHARACTER_INFO& info = m_chars[static_cast<std::size_t>(index++)];
        info = CHARACTER_INFO::Read(record);
        // The server sends the seconds left, while the list keeps a point in time. Zero means that
        // no deletion is pending and must stay zero. With a clock of 1,000,000, a value of 3600
        // becomes 1,003,600.
        if (info.deleteTime != 0) {
            info.deleteTime += now;
        }
    }
    m_charPageCount += count;
    if (count == static_cast<int>(kPageSize)) {
        return; // more pages follow
    }
    m_charCount = m_charPageCount;
    g_gameState.m_loginSession.charCount = m_charPageCount;
    // Lets the next list begin at the first entry again.
    m_charPageCount = 0;
    // Clears the mark that OnCharDeleteAnswer sets, since the list is now fresh.
    m_charDeleteDone = 0;
    for (CHARACTER_INFO& info : m_chars) {
        info.LastMapToRsw();
    }
    m_pendingSubState = LS_CHAR_SELECT;
}

// Takes a whole list from one packet, with the records starting at byte 7.
void CLoginMode::OnCharList(CPacketReader& packet) {
    const std::size_t length = packet.Length();
    const int count = TakeCharList(packet, 7);
    m_charCount = count;
    g_gameState.m_loginSession.charCount = count;
    for (CHARACTER_INFO& info : m_chars) {
        info.LastMapToRsw();
    }
    m_pendingSubState = LS_CHAR_SELECT;
    // Leftover bytes bring only a warning here: the records already taken stay and the selection
    // still opens. OnCharListPage refuses such a packet.
    if (length >= 7 && (length - 7) % CHARACTER_INFO::kSize != 0) {
        Box(FormatMsgText("CHARACTER_INFO size error!! character num : %d  CHARACTER_INFO size : %d",
                          {count, CHARACTER_INFO::kSize}),
            kBoxOk, true);
    }
}

// The same one-packet list as in OnCharList, but with the records starting at byte 4.
void CLoginMode::OnCharListPlain(CPacketReader& packet) {
    const int count = TakeCharList(packet, 4);
    m_charCount = count;
    g_gameState.m_loginSession.charCount = count;
    m_pendingSubState = LS_CHAR_SELECT;
}

void CLoginMode::OnCharCreated(CPacketReader& packet) {
    // Set before the test for a full list, so that path returns to the selection too.
    m_pendingSubState = LS_CHAR_SELECT;
    if (m_charCount >= kMaxChars) {
        // The list is full: the new character shows once the server sends the list again.
        Box(FormatMsgText("CHARACTER_INFO Cnt Over %d / %d", {m_charCount + 1, kMaxChars}));
        return;
    }
    CPacketReader record = packet.Sub(2, CHARACTER_INFO::kSize);
    CHARACTER_INFO info = CHARACTER_INFO::Read(record);
    // Done before the record is copied, so the current character and the list entry hold the same
    // map name.
    info.LastMapToRsw();
    StoreCurrentCharacter(info);
    m_chars[static_cast<std::size_t>(m_charCount++)] = info;
    g_gameState.m_loginSession.charCount += 1;
}

void CLoginMode::OnMakeCharRefused(CPacketReader& packet) {
    const int code = packet.U8(2);
    m_pendingSubState = LS_CHAR_SELECT;
    // Codes without an entry show message 11.
    Box(MsgStr(kMakeCharRefusalTexts.Find(code, 11)));
}

// The packet itself is not read. The deleted character is the one in chosenSlot, so that value
// must not change between the request and this answer. If no entry has the slot, the list stays as
// it is.
void CLoginMode::OnCharDeleted(CPacketReader&) {
    const int slot = g_gameState.m_loginSession.chosenSlot;
    const auto end = m_chars.begin() + m_charCount;
    const auto found =
        std::find_if(m_chars.begin(), end, [slot](const CHARACTER_INFO& info) { return info.slot == slot; });
    if (found != end) {
        // Closes the gap and keeps the order. With four characters and the second deleted, entries
        // 2 and 3 move to 1 and 2, and entry 3 is cleared before the count drops to three.
        std::move(found + 1, end, found);
        m_chars[static_cast<std::size_t>(m_charCount - 1)] = CHARACTER_INFO();
        --m_charCount;
        g_gameState.m_loginSession.charCount -= 1;
    }
    m_pendingSubState = LS_CHAR_SELECT;
}

void CLoginMode::OnDeleteCharRefused(CPacketReader& packet) {
    const int code = packet.U8(2);
    m_pendingSubState = LS_CHAR_SELECT;
    const int zeroText = g_clientInfo.ServiceType == 0 ? 303 : 301;
    // Code 0 has a text that depends on the service type; the other codes use the table, with
    // message 12 as the fallback.
    Box(MsgStr(code == 0 ? zeroText : kDeleteCharRefusalTexts.Find(code, 12)));
}

void CLoginMode::OnCharServerNotice(CPacketReader& packet) {
    const int code = packet.U8(2);
    // The selection makes sense only while the server is still connected; otherwise the player
    // goes to the login.
    m_pendingSubState = GetConnection().IsConnected() ? LS_CHAR_SELECT : LS_LOGIN_INPUT;
    if (const int message = kCharServerNoticeTexts.Find(code); message != kNoText) {
        Box(MsgStr(message));
    }
}

// Result 1 confirms that a deletion is scheduled. The other results only show a text and leave the
// sub-state alone.
void CLoginMode::OnCharDeleteReserved(CPacketReader& packet) {
    const std::int32_t charId = packet.I32(2);
    const std::uint32_t result = packet.U32(6);
    const std::uint32_t seconds = packet.U32(10);
    if (result == 1) {
        if (CHARACTER_INFO* info = FindCharById(charId)) {
            // Turned into a point in time, the same form OnCharListPage stores. An id that is not
            // in the list is ignored.
            info->deleteTime = Now64() + seconds;
        }
        m_pendingSubState = LS_CHAR_SELECT;
        return;
    }
    if (const int message = kDeleteReserveTexts.Find(result, 1816); message != kNoText) {
        Box(MsgStr(message));
    }
}

// Success only sets m_charDeleteDone and leaves the sub-state alone. While that mark is set, a
// failure shows its text without requesting the selection again; the last page of a new list
// clears it.
void CLoginMode::OnCharDeleteAnswer(CPacketReader& packet) {
    const std::uint32_t result = packet.U32(6);
    if (result == 1) {
        m_charDeleteDone = 1;
        return;
    }
    if (m_charDeleteDone != 1) {
        m_pendingSubState = LS_CHAR_SELECT;
    }
    Box(MsgStr(kDeleteAnswerTexts.Find(result, 1816)));
}

void CLoginMode::OnCharDeleteCancelled(CPacketReader& packet) {
    const std::int32_t charId = packet.I32(2);
    const std::uint32_t result = packet.U32(6);
    if (result == 1) {
        if (CHARACTER_INFO* info = FindCharById(charId)) {
            // Zero is the mark for no pending deletion.
            info->deleteTime = 0;
        }
        m_pendingSubState = LS_CHAR_SELECT;
        return;
    }
    Box(MsgStr(result == 2 ? 1817 : 1816));
}

// Offers the maps the player can choose from. A body that is not a whole number of entries, or a
// list with no usable map, leads back to the selection with a message.
void CLoginMode::OnZoneList(CPacketReader& packet) {
    const std::size_t body = packet.Length() >= 4 ? packet.Length() - 4 : 0;
    if (body % kZoneEntrySize != 0) {
        m_pendingSubState = LS_CHAR_SELECT;
        Box(FormatMsgText("mismatch MapState size(size = %d)", {kZoneEntrySize}));
        return;
    }
    m_zones.clear();
    std::uint32_t index = 0;
    for (CPacketReader entry : packet.Entries(4, kZoneEntrySize)) {
        // Only entries with state 0 are offered.
        if (entry.U32(0) == 0) {
            SZoneEntry zone;
            zone.index = index;
            entry.Bytes(4, zone.mapName, sizeof(zone.mapName));
            m_zones.push_back(zone);
        }
        // Counts the skipped entries as well, so an index is the position in the server's list:
        // states 0, 1, 0 give zones with the indexes 0 and 2.
        ++index;
    }
    if (m_zones.empty()) {
        m_pendingSubState = LS_CHAR_SELECT;
        Box(MsgStr(1811));
        return;
    }
    m_pendingSubState = LS_ZONE_LIST;
}

void CLoginMode::OnCharNotice2017(CPacketReader& packet) {
    if (packet.U16(4) == 1) {
        Box(MsgStr(2017));
    }
}

void CLoginMode::OnNameList(CPacketReader& packet) {
    // One entry per character at most: the list names characters of the account.
    std::vector<SBlockedChar>& names = g_gameState.m_loginSession.blockedChars;
    names.clear();
    for (CPacketReader entry : packet.Entries(4, kNameEntrySize, CPacketReader::kNoLimit, kMaxChars)) {
        names.push_back({entry.I32(0), std::string(entry.Text(4, kNameEntrySize - 4))});
    }
}

// Replaces one record as a whole after a change to it. The entry must have the slot of the new
// record and the id in renameCharId, so that id has to be kept until this answer. Without a match
// the update is dropped, but the selection still opens.
void CLoginMode::OnCharInfoUpdate(CPacketReader& packet) {
    CPacketReader record = packet.Sub(2, CHARACTER_INFO::kSize);
    CHARACTER_INFO info = CHARACTER_INFO::Read(record);
    for (int i = 0; i < m_charCount; ++i) {
        CHARACTER_INFO& held = m_chars[static_cast<std::size_t>(i)];
        if (held.slot == info.slot && held.charId == g_gameState.m_loginSession.renameCharId) {
            info.LastMapToRsw();
            held = info;
            break;
        }
    }
    m_pendingSubState = LS_CHAR_SELECT;
}

// A value other than zero asks the player to confirm the new name. Declining, or a value of zero
// once its message is accepted, sends command 340 to the selection window.
void CLoginMode::OnRenameCheck(CPacketReader& packet) {
    const SLoginSession& session = g_gameState.m_loginSession;
    if (packet.U16(2) != 0) {
        // Copied before the box opens, so the confirmation names the character the question was
        // about even if the session changes meanwhile.
        const std::int32_t charId = session.renameCharId;
        if (Box(FormatMsgText(MsgStr(1213), {session.renameName}), kBoxYesNo) == CMD_YES) {
            SendLoginPacket(BuildRenameConfirm(charId));
        } else {
            CommandSelectWnd(kSelectCharCommandDelete);
        }
        return;
    }
    if (Box(MsgStr(10), kBoxOk, true) == CMD_OK) {
        CommandSelectWnd(kSelectCharCommandDelete);
    }
}

// Each known result has a text and a follow-up for the selection window: 0 reports success with
// command 341, 3 and 4 send command 340, and the rest cancel. Results not listed are ignored.
void CLoginMode::OnRenameResult(CPacketReader& packet) {
    const int result = packet.U16(2);
    switch (result) {
    case 0:
        Box(MsgStr(1214));
        CommandSelectWnd(kSelectCharCommandRenamed);
        return;
    case 1:
    case 2:
    case 5:
    case 6:
    case 10: {
        const int message = result == 1 ? 1218 : result == 2 ? 1219 : result == 5 ? 2022 : result == 6 ? 2023 : 2024;
        if (Box(MsgStr(message), kBoxOk, true) == CMD_OK) {
            CommandSelectWnd(CMD_CANCEL);
        }
        return;
    }
    case 3:
    case 4:
        if (Box(MsgStr(result == 3 ? 1215 : 1220), kBoxOk, true) == CMD_OK) {
            CommandSelectWnd(kSelectCharCommandDelete);
        }
        return;
    default: return;
    }
}

// Carries a 32-bit result and numbers some cases differently from OnRenameResult. Result 3 shows
// message 1215 in both, but here it closes the name window, where the other sends command 340.
void CLoginMode::OnRenameResult2(CPacketReader& packet) {
    const std::uint32_t result = packet.U32(2);
    switch (result) {
    case 0:
        Box(MsgStr(1214));
        CommandSelectWnd(kSelectCharCommandRenamed);
        return;
    case 1:
    case 3:
    case 5:
    case 6:
    case 10: {
        const int message = result == 1 ? 1218 : result == 3 ? 1215 : result == 5 ? 2022 : result == 6 ? 2023 : 2024;
        if (Box(MsgStr(message), kBoxOk, true) == CMD_OK) {
            g_windowMgr.DeleteWindow(WID_CHANGENAMEWND);
        }
        return;
    }
    // The only result here that cancels in the selection window.
    case 2:
        if (Box(MsgStr(1219), kBoxOk, true) == CMD_OK) {
            CommandSelectWnd(CMD_CANCEL);
        }
        return;
    case 4:
    case 7:
    case 8:
    case 9: {
        const int message = result == 4 ? 1220 : result == 7 ? 2027 : result == 8 ? 2028 : 2029;
        if (Box(MsgStr(message), kBoxOk, true) == CMD_OK) {
            CommandSelectWnd(kSelectCharCommandDelete);
        }
        return;
    }
    default: return;
    }
}

// Sets up the second-password window according to the state the server reports. The session fields
// are written before MakeWindow, so they are in place when the window is created.
void CLoginMode::OnSecondPassword(CPacketReader& packet) {
    SLoginSession& session = g_gameState.m_loginSession;
    // Only this packet id switches the flag on; other ids leave it as it was.
    if (packet.Id() == 0x2AD) {
        session.secondPassword = 1;
    }
    const int state = packet.U16(2);
    session.secondPasswordValue = packet.U32(4);
    switch (state) {
    case 0:
        session.passwordWndMode = 2;
        session.newSecondPassword = 1;
        g_windowMgr.MakeWindow(kSecondPasswordWnd);
        return;
    case 1:
        // Moves the flag on to 3 only if it was already set, so a session without it stays at 0.
        if (session.secondPassword != 0) {
            session.secondPassword = 3;
        }
        session.newSecondPassword = 0;
        session.passwordWndMode = 3;
        g_windowMgr.MakeWindow(kSecondPasswordWnd);
        return;
    case 2:
        // The old window is removed before the message and built again after it.
        g_windowMgr.DeleteWindow(kSecondPasswordWnd);
        Box(MsgStr(1015));
        session.newSecondPassword = 0;
        session.passwordWndMode = 3;
        g_windowMgr.MakeWindow(kSecondPasswordWnd);
        return;
    case 3:
        Box(MsgStr(1010));
        session.newSecondPassword = 0;
        session.passwordWndMode = 3;
        g_windowMgr.MakeWindow(kSecondPasswordWnd);
        return;
    // Shows its message and the window again without touching the mode, so the player continues in
    // the mode set earlier.
    case 4:
        Box(MsgStr(7));
        g_windowMgr.MakeWindow(kSecondPasswordWnd);
        return;
    case 5:
        Box(MsgStr(1009), kBoxYesNo);
        // The account login is cancelled only when the flag is set.
        if (g_gameState.m_loginSession.secondPassword != 0) {
            SendMsg(LM_CANCEL_ACCOUNT_LOGIN, 0, 0, 0, 0);
        }
        return;
    default: return;
    }
}

void CLoginMode::OnParamValue(CPacketReader& packet) {
    const std::int32_t value = packet.I32(2);
    // Zero and negative values are ignored and the previous percentage stays.
    if (value > 0) {
        g_gameState.m_overweightPercent = value;
    }
}

void CLoginMode::OnCharServerError(CPacketReader&) {
    GetConnection().Disconnect();
    BackToLogin();
    Box(MsgStr(9));
}

// The layout is the character id at 2, the map name at 6, the address at 22 and the port at 26.
// This form has no domain, so an empty one is passed on.
void CLoginMode::OnMapServerInfo(CPacketReader& packet) {
    EnterMapServer(packet.I32(2), packet.Text(6, 16), packet.U32(22), packet.U16(26), std::string_view());
}

// The same layout as the shorter form, with a domain of up to 128 bytes from byte 28.
void CLoginMode::OnMapServerInfoEx(CPacketReader& packet) {
    EnterMapServer(packet.I32(2), packet.Text(6, 16), packet.U32(22), packet.U16(26), packet.Text(28, 128));
}

// Moves from the character server to the map server: it records the character, its map and the
// server's address, closes the connection and requests LS_MAP_CONNECT.
void CLoginMode::EnterMapServer(std::int32_t charId, std::string_view mapField, std::uint32_t address,
                                std::uint16_t port, std::string_view domain) {
    // Both views are copied first, so the text no longer depends on the packet while the messages
    // and the disconnect below run.
    const std::string map(mapField);
    const std::string domainText(domain);
    g_gameState.m_charId = charId;
    // The choice goes to the current mode, or to this object when the manager has none.
    if (CMode* current = g_modeMgr.GetCurMode()) {
        current->SendMsg(LM_CHOOSE_CHAR, g_gameState.m_loginSession.chosenSlot, 0, 0, 0);
    } else {
        SendMsg(LM_CHOOSE_CHAR, g_gameState.m_loginSession.chosenSlot, 0, 0, 0);
    }
    if (UIWindow* select = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND)) {
        g_windowMgr.DestroyWindowLater(select);
    }
    g_gameState.SetCurrentMapFromFile(map.c_str(), map.size());
    SServerAddress& server = g_gameState.m_loginSession.mapServer;
    server = SServerAddress{};
    // Used only to turn the 32-bit address into its text form.
    SServerEntry dotted;
    dotted.address = address;
    std::snprintf(server.address, sizeof(server.address), "%s", dotted.AddressText().c_str());
    server.port = port;
    // The field in the packet is 128 bytes long, and snprintf also cuts the text to the room in
    // server.domain.
    std::snprintf(server.domain, sizeof(server.domain), "%.128s", domainText.c_str());
    // The character server has to be let go before the next sub-state turns to the map server.
    GetConnection().Disconnect();
    m_pendingSubState = LS_MAP_CONNECT;
}

// Ends the login: takes the server's clock and the packed values, switches to the game mode with
// the current map and stops this dispatch pass. Packet 0x2EB is the extended form, which also
// carries the balloon style and clears more state.
void CLoginMode::OnEnterMapAccepted(CPacketReader& packet) {
    const bool extended = packet.Id() == 0x2EB;
    g_gameState.SetServerTick(packet.U32(2));
    if (extended) {
        g_connectionProgress[kMapAcceptedProgress] = SConnectionProgress{1, 0};
    }
    const int b6 = packet.U8(6);
    const int b7 = packet.U8(7);
    const int b8 = packet.U8(8);
    // Unpacks three bytes into two 10-bit values and one 4-bit value. The bytes 0x25, 0x8C, 0x84
    // give 37 * 4 + 2 = 150, then 12 * 16 + 8 = 200, then 4.
    g_gameState.SetTriple(b6 << 2 | b7 >> 6, (b7 & 0x3F) << 4 | b8 >> 4, b8 & 0x0F);
    SLoginSession& session = g_gameState.m_loginSession;
    if (extended) {
        g_gameState.m_ownBalloonStyle = packet.U8(11);
    }
    char world[40];
    std::snprintf(world, sizeof(world), "%s.rsw", g_gameState.GetCurrentMap());
    g_modeMgr.Switch(MODE_GAME, world);
    MakeWaitWnd(121);
    GetConnection().SetHoldSend(false);
    // The log entry names the map server that EnterMapServer stored and the current map, so both
    // must be set by now.
    if (session.pingLog != 0) {
        AppendPingLog();
    }
    if (extended) {
        g_gameState.SetEquipWndValue(0);
        m_chars.fill(CHARACTER_INFO());
    }
    // Set last, once the game mode has been requested, so that this pass does not go on handling
    // packets for the login.
    m_endDispatchPass = true;
}
