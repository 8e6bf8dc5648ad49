// CLoginMode::SendMsg: what the login windows and the packet handlers ask of the mode,
// and the copy of the chosen character into the game state.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "app/win_main.h"
#include "foundation/markup_node.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "modes/login/login_mode.h"
#include "modes/login/login_requests.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The box answer on which LoseConnection and CancelAccountLogin do not go back to the login
// window.
constexpr int kBoxKeepState = 258;
// Primary language numbers of the service-type-19 languages.
constexpr WORD kLangArabic = 1;
constexpr WORD kLangEnglish = 9;
// Commands the slot services menu's entries send the character-selection window: take
// the character for a move, move it here, rename it.
constexpr int kMenuMoveFromCommand = 421;
constexpr int kMenuMoveHereCommand = 422;
constexpr int kMenuRenameCommand = 340;

// Copies a text into a fixed buffer, cut to leave the terminator, zeros after it.
void CopyBounded(char* out, std::size_t size, std::intptr_t text) {
    // The whole buffer is cleared first, so nothing of a longer earlier text stays behind the new
    // one, and a null text simply empties it. A buffer of 64 bytes takes at most 63 characters,
    // and strnlen reads no further into the source than that.
    std::memset(out, 0, size);
    if (text != 0) {
        const char* source = reinterpret_cast<const char*>(text);
        std::memcpy(out, source, strnlen(source, size - 1));
    }
}

// Service type 19 serves two languages: its second account server the right-to-left one.
void ChooseServiceLanguage(int connectionIndex) {
    // Only index 1 selects the right-to-left language; other indexes give English.
    const bool rightToLeft = connectionIndex == 1;
    if (CLanguage* language = g_clientInfo.CurrentLanguage) {
        language->LanguageFolder = rightToLeft ? "uae\\" : "english\\";
        language->UiLangId = rightToLeft ? kLangArabic : kLangEnglish;
    }
    g_windowMgr.SetRightToLeft(rightToLeft);
    // Comes last because the language folder has to be set before the tables are loaded again.
    g_gameState.ReloadLanguageTables();
}

int ShowBox(int message, int addToOpen) {
    return g_windowMgr.ShowMessageBox(MsgStr(message), 0, 0, addToOpen, 0, "message", 280, 120, 0);
}

} // namespace

void CLoginMode::LoseConnection() {
    // The connection is closed before the box appears, because the box runs further frames while
    // it waits for its answer.
    GetConnection().Disconnect();
    if (ShowBox(2, 1) != kBoxKeepState) {
        BackToLogin();
    }
}

void CLoginMode::CancelAccountLogin() {
    GetConnection().Disconnect();
    // Wiped ahead of the branches below, so the password is gone whichever way the cancel ends,
    // also when the box answer leaves the sub-state alone.
    WipePassword();
    SLoginSession& session = g_gameState.m_loginSession;
    // With a second password in the session the return to the login window is silent: the value is
    // cleared and no box is shown.
    if (session.secondPassword != 0) {
        session.secondPassword = 0;
        m_stateEnterTime = timeGetTime();
        BackToLogin();
        return;
    }
    if (ShowBox(1, 0) != kBoxKeepState) {
        m_stateEnterTime = timeGetTime();
        BackToLogin();
    }
}

// Checks the row, then prepares the session's character-server address and requests the
// connection. The row is stored before the check, so an index out of range still becomes the
// selected server although nothing else happens.
void CLoginMode::ChooseServer(int index) {
    m_selectedServer = index;
    if (index < 0 || index >= m_serverCount) {
        return;
    }
    const SServerEntry& entry = m_servers[index];
    if (entry.state == SServerEntry::kStateClosed) {
        ShowBox(764, 0);
        // Requests the list again, so that the user can pick another server after the box.
        m_pendingSubState = LS_SERVER_LIST;
        return;
    }
    g_gameState.m_serverName = entry.name;
    SLoginSession& session = g_gameState.m_loginSession;
    // Starts from an empty address so that no field of an earlier server remains. The snprintf
    // calls below cut texts that are too long and always leave a terminator.
    session.charServer = SServerAddress{};
    std::snprintf(session.charServer.address, sizeof(session.charServer.address), "%s", entry.AddressText().c_str());
    session.charServer.port = entry.port;
    std::snprintf(session.charServer.domain, sizeof(session.charServer.domain), "%s", entry.domain.c_str());
    m_pendingSubState = LS_CHAR_CONNECT;
}

void CLoginMode::ChooseAccountServer(int index) {
    // Kept for LM_CHOOSE_ACCOUNT_SERVER2, which needs this row together with the row of the second
    // list.
    m_selectedConnection = index;
    LoadConnectionInfo(index);
    const int service = static_cast<int>(g_clientInfo.ServiceType);
    if (service == 19) {
        ChooseServiceLanguage(index);
    }
    // Service types 5 and 7 have a second list to choose from before the login window; the others
    // go straight to it.
    m_pendingSubState = service == 5 || service == 7 ? LS_SUBCONNECTION_SELECT : LS_LOGIN_INPUT;
}

// Works in two parts: the window settings are loaded in any case, then the record's values go to
// the game state if the chosen slot has a record.
void CLoginMode::CopyChosenCharacter() {
    CGameState& state = g_gameState;
    // The character windows keep the chosen slot in the session; the record's word at 152
    // is not a slot.
    g_windowMgr.LoadShortCutInfo();
    // The windows that reopen by themselves at a map entry start closed for the entering
    // character. The record holds no byte of its own for the short-cut bar and the chat
    // window that this client reads: those keep their saved shown words.
    g_windowMgr.ApplyServerUIState(static_cast<BYTE>(g_windowMgr.GetRectInfo()[RECT_SHORTCUT].show),
                                   static_cast<BYTE>(g_windowMgr.m_chatShown));
    g_windowMgr.LoadSkillUseLevelInfo();
    const CHARACTER_INFO* record = FindCharBySlot(state.m_loginSession.chosenSlot);
    // Without a record the character fields of the game state keep their earlier values.
    if (record == nullptr) {
        return;
    }
    const CHARACTER_INFO& r = *record;
    state.SetJob(r.job);
    state.m_charId = r.charId;
    state.m_baseLevel = r.baseLevel;
    // The 64-bit experience is passed as its low half, then its high half: 5000000000 becomes
    // 705032704 and 1. The job experience below is split in the same way.
    state.SetBaseExp(static_cast<std::uint32_t>(r.baseExp), static_cast<std::uint32_t>(r.baseExp >> 32));
    state.SetHp(r.hp);
    state.SetMaxHp(r.maxHp);
    state.SetSp(r.sp);
    state.SetMaxSp(r.maxSp);
    state.m_zell = r.money;
    state.SetJobExp(static_cast<std::uint32_t>(r.jobExp), static_cast<std::uint32_t>(r.jobExp >> 32));
    state.m_bodyState = r.stateWords[0];
    state.m_healthState = r.stateWords[1];
    state.m_jobLevel = r.jobLevel;
    state.m_headStyle = r.headStyle;
    state.m_weapon = 0;
    // The record's numbering does not follow the order of the head positions: accessory 1 is the
    // bottom one, 2 the top and 3 the middle.
    state.m_accessoryBottom = r.accessory1;
    state.m_shield = r.shield;
    int bodyPalette = r.bodyPalette;
    // Jobs 4001 to 4007 need a body palette of at least 1: job 4003 with palette 0 gets 1, with
    // palette 5 it keeps 5. The test reads the job from the game state, so SetJob has to run
    // before it.
    if (state.m_job >= 4001 && state.m_job <= 4007 && bodyPalette < 1) {
        bodyPalette = 1;
    }
    state.m_bodyPalette = bodyPalette;
    state.m_headPalette = r.headPalette;
    state.m_accessoryTop = r.accessory2;
    state.m_accessoryMid = r.accessory3;
    state.m_robe = r.robe;
    state.m_bodyStyle = r.bodyStyle;
    // Follows the assignments so that the equipment window is refreshed with the new character's
    // values.
    state.RefreshEquipWnd();
}

// Most requests only store a pending sub-state, which the run loop enters later; a second request
// before that replaces the first. The result is 0 except for the two record look-ups and for
// messages passed on to CMode. Pointer arguments arrive as integers, and their type depends on the
// message, so sender and case must agree on it.
int CLoginMode::SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    switch (message) {
    case LM_REQUEST:
        switch (static_cast<int>(a)) {
        case LMREQ_MAKE_CHAR: m_pendingSubState = LS_MAKE_CHAR; break;
        case LMREQ_CHAR_CHOSEN: m_pendingSubState = LS_CHAR_CHOSEN; break;
        case LMREQ_CHAR_SELECT: m_pendingSubState = LS_CHAR_SELECT; break;
        case LMREQ_SERVER_LIST:
            // Honoured only on the character selection; in another sub-state the request is
            // dropped and the connection stays open.
            if (m_subState == LS_CHAR_SELECT) {
                g_windowMgr.DeleteAllWindows();
                GetConnection().Disconnect();
                m_pendingSubState = LS_SERVER_LIST;
            }
            break;
        case LMREQ_DELETE_CHAR: m_pendingSubState = LS_DELETE_CHAR_SEND; break;
        default: break;
        }
        return 0;
    case LM_CONNECTION_LOST: LoseConnection(); return 0;
    case LM_GET_CHAR_BY_SLOT: {
        const CHARACTER_INFO* record = FindCharBySlot(static_cast<int>(a));
        // The output is optional: a caller that passes 0 learns from the result alone whether the
        // slot has a record.
        if (b != 0) {
            *reinterpret_cast<const CHARACTER_INFO**>(b) = record;
        }
        return record != nullptr ? 1 : 0;
    }
    case LM_GET_LAST_CHAR: {
        // The last record is the one at count - 1, so with three characters it is index 2. The
        // pointer leads into the mode's own array, so its content changes when the list is filled
        // again.
        const CHARACTER_INFO* record = m_charCount > 0 ? &m_chars[static_cast<std::size_t>(m_charCount - 1)] : nullptr;
        if (a != 0) {
            *reinterpret_cast<const CHARACTER_INFO**>(a) = record;
        }
        return record != nullptr ? 1 : 0;
    }
    case LM_CHAR_MENU_CHOSEN: {
        // The row must match an entry that AddServiceMenuItem added; other values are ignored.
        if (a < 0 || static_cast<std::size_t>(a) >= m_charMenuCodes.size()) {
            return 0;
        }
        UIWindow* select = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND);
        const int code = m_charMenuCodes[static_cast<std::size_t>(a)];
        // The fallback stands for '/', the only other code that AddServiceMenuItem puts into the
        // list.
        const int command = code == '-'   ? kMenuMoveFromCommand
                            : code == '.' ? kMenuMoveHereCommand
                                          : kMenuRenameCommand;
        if (select != nullptr) {
            select->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        }
        return 0;
    }
    case LM_BACK_TO_LOGIN: BackToLogin(); return 0;
    case LM_SECOND_PASSWORD: {
        SLoginSession& session = g_gameState.m_loginSession;
        // A step of 3 is set back to 0 before the request goes out; other steps are left as they
        // are.
        if (session.secondPasswordStep == 3) {
            session.secondPasswordStep = 0;
        }
        // While the session has its new-second-password mark set, the first number is sent as -1
        // in place of the caller's value.
        const auto first = session.newSecondPassword != 0 ? -1 : static_cast<std::int32_t>(a);
        SendLoginPacket(BuildSecondPassword(static_cast<int>(b), first, static_cast<std::int32_t>(c)));
        return 0;
    }
    case LM_START_LOGIN: m_pendingSubState = LS_ACCOUNT_CONNECT; return 0;
    case LM_CHOOSE_SERVER: ChooseServer(static_cast<int>(a)); return 0;
    case LM_MAKE_CHAR: m_pendingSubState = LS_MAKE_CHAR_SEND; return 0;
    case LM_BACK:
        // The way back depends on the sub-state. The server list and the replay selection close
        // the connection and return to the login, the zone list keeps the connection and returns
        // to the characters, and elsewhere the message does nothing.
        if (m_subState == LS_SERVER_LIST || m_subState == LS_REPLAY_SELECT) {
            GetConnection().Disconnect();
            BackToLogin();
        } else if (m_subState == LS_ZONE_LIST) {
            m_pendingSubState = LS_CHAR_SELECT;
        }
        return 0;
    case LM_SET_PASSWORD: CopyBounded(m_password, sizeof(m_password), a); return 0;
    case LM_SET_ACCOUNT: CopyBounded(m_accountName, sizeof(m_accountName), a); return 0;
    case LM_CHOOSE_CHAR: CopyChosenCharacter(); return 0;
    case LM_DISCONNECT:
        GetConnection().Disconnect();
        BackToLogin();
        return 0;
    case LM_SET_DELETE_TEXT:
        g_windowMgr.InvalidateAll();
        CopyBounded(m_deleteConfirmText, sizeof(m_deleteConfirmText), a);
        return 0;
    case LM_GET_DELETE_TEXT:
        if (a != 0) {
            // The full buffer is copied, not just the text, so the receiver needs room for all of
            // it; the same holds for the name and the values below.
            std::memcpy(reinterpret_cast<char*>(a), m_deleteConfirmText, sizeof(m_deleteConfirmText));
        }
        return 0;
    case LM_GET_CHAR_NAME:
        if (a != 0) {
            std::memcpy(reinterpret_cast<char*>(a), m_makeCharName, sizeof(m_makeCharName));
        }
        return 0;
    case LM_SET_CHAR_NAME: CopyBounded(m_makeCharName, sizeof(m_makeCharName), a); return 0;
    case LM_GET_MAKECHAR_PARAMS:
        if (a != 0) {
            std::memcpy(reinterpret_cast<std::int32_t*>(a), m_makeCharValues, sizeof(m_makeCharValues));
        }
        return 0;
    case LM_SET_MAKECHAR_PARAMS:
        if (a != 0) {
            std::memcpy(m_makeCharValues, reinterpret_cast<const std::int32_t*>(a), sizeof(m_makeCharValues));
        }
        return 0;
    case LM_CANCEL_LOGIN:
        // Only the close command quits, through the base class; other values of b lead back to the
        // account-server choice.
        if (b == CMD_CLOSE) {
            CMode::SendMsg(MM_QUIT, 0, 0, 0, 0);
        } else {
            m_pendingSubState = LS_SERVER_SELECT;
        }
        return 0;
    case LM_CHOOSE_ACCOUNT_SERVER: ChooseAccountServer(static_cast<int>(a)); return 0;
    case LM_GET_TEXT100:
        // The target must be an already constructed string, since the text is assigned to it.
        if (a != 0) {
            *reinterpret_cast<std::string*>(a) = MsgStr(100);
        }
        return 0;
    case LM_CANCEL_ACCOUNT_LOGIN: CancelAccountLogin(); return 0;
    case LM_CHOOSE_ACCOUNT_SERVER2:
        // Emptied so that LoadSubConnectionList reads the markup again next time; otherwise it
        // would keep returning the entries of this account server.
        m_subConnections.clear();
        LoadSubConnectionInfo(m_selectedConnection, static_cast<int>(a));
        m_pendingSubState = LS_LOGIN_INPUT;
        return 0;
    case LM_LEAVE_REPLAY:
        // Takes back the drop flag that LM_REPLAY set, before the normal login starts over.
        GetConnection().SetDropFlag(false);
        g_isReplayMode = 0;
        m_pendingSubState = GetFirstLoginState();
        return 0;
    case LM_REPLAY:
        GetConnection().SetDropFlag(true);
        m_pendingSubState = LS_REPLAY_SELECT;
        return 0;
    case LM_PLAY_REPLAY:
        // The sex comes from the recording's header, and the job names are set by it before the
        // playback sub-state is entered.
        SetSexAndJobNames(static_cast<int>(GetReplayMgr()->m_header.sex));
        m_pendingSubState = LS_REPLAY_PLAY;
        return 0;
    case LM_CHOOSE_ZONE: {
        if (a < 0 || static_cast<std::size_t>(a) >= m_zones.size()) {
            return 0;
        }
        // Taken as a copy because the assign below replaces the elements of the vector, which
        // would leave a reference invalid. Afterwards the chosen zone is the only entry, at index
        // 0.
        const SZoneEntry chosen = m_zones[static_cast<std::size_t>(a)];
        m_zones.assign(1, chosen);
        m_pendingSubState = LS_ZONE_SELECT_SEND;
        return 0;
    }
    case LM_REQUEST_STATE: m_pendingSubState = static_cast<int>(a); return 0;
    default: return CMode::SendMsg(message, a, b, c, d);
    }
}
