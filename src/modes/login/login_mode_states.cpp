// CLoginMode::OnChangeState: each sub-state builds its screen from nothing and sends what
// it has to send.
#include <cstdio>
#include <cstring>

#include "actors/player.h"
#include "actors/player_name_dictionary.h"
#include "app/command_line.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/character_record.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "modes/login/login_requests.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "modes/replay/replay_snapshot.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_select_server_wnd.h"

namespace {

// Window messages of the agreement dialog: a button (command, image), the dialog's text.
constexpr int kDialogAddButton = 85;
constexpr int kDialogText = 26;
// "유저인터페이스\login_interface\" (user interface) warning images.
constexpr char kWarning2[] = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\login_interface\\warning2.bmp";
// LS_NOTICE shows this one for service types other than 0. Type 0 and the replay notice of
// LS_REPLAY_INIT use the image above.
constexpr char kWarning[] = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\login_interface\\warning.bmp";
// Counted in bytes, with the marker in front of a new server's name included.
constexpr int kMaxListLine = 63;

// The text travels as a pointer cast to an integer, so it has to stay alive until SendMsg returns.
// A null window is skipped, which lets callers pass on the result of MakeWindow without a test of
// their own.
void SendText(UIWindow* window, int message, std::intptr_t a, const char* text) {
    if (window != nullptr) {
        window->SendMsg(nullptr, message, a, reinterpret_cast<std::intptr_t>(text), 0, 0);
    }
}

// The cash shop opens on its first category in the next game.
void ResetCashCategory() {
    // RegCreateKeyExA opens the key or creates it when it is not there. On failure the stored
    // category stays as it was and the map login goes on, because the caller gets no result.
    const std::string path = std::string(ShellRegistryRoot()) + "\\AuraCash";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const DWORD zero = 0;
    RegSetValueExA(key, "CASH_CATEGORY", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero));
    RegCloseKey(key);
}

// dynamic_cast turns a null window and a window of another type alike into null, so one test is
// enough before rows are added.
UIServerListBox* ServerList(UIWindow* window) {
    auto* servers = dynamic_cast<UISelectServerWnd*>(window);
    return servers != nullptr ? servers->GetList() : nullptr;
}

} // namespace

// Serves the account-server screen and the sub-connection screen. A row and its balloon text are
// added as a pair, so in a list that starts empty one index finds both; leaving out either for an
// entry would shift the balloons of the rows after it.
void CLoginMode::FillServerWindow(UIWindow* window, const std::vector<SConnectionEntry>& entries) {
    if (UIServerListBox* list = ServerList(window)) {
        for (const SConnectionEntry& entry : entries) {
            list->AddItem(entry.display.c_str());
            list->m_descriptions.push_back(entry.balloon);
        }
    }
    if (window != nullptr) {
        // Row 0 is selected once the rows are in; sent earlier, there would be no row to select.
        window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
        window->SendMsg(nullptr, UIM_SHOWEXIT, 0, 0, 0, 0);
    }
}

// Chooses the login request by service type, and the order of the tests decides: 14 and 20 first,
// then the challenge flags, then the AES services, then the general form. Service 0 with
// PasswordEncrypt set therefore asks for a challenge and does not reach the AES branch. The
// branches that send the password wipe it afterwards; the challenge branch has to keep it.
void CLoginMode::SendLoginRequest() {
    const int service = static_cast<int>(g_clientInfo.ServiceType);
    const int server = static_cast<int>(g_clientInfo.ServerType);
    const auto version = static_cast<std::uint32_t>(g_clientInfo.ClientVersion);
    const int clientType = GetClientType(service, server);
    // The digest goes ahead of the login request and does not replace it: there is no return here,
    // so one of the requests below still follows. Service 6 sends it for any server type, service
    // 0 for server type 1.
    if (service == 6 || (service == 0 && server == 1)) {
        SendLoginPacket(BuildClientDigest());
    }
    if (service == 14 || service == 20) {
        std::string account = m_accountName;
        std::string password = m_password;
        // The command line's account and password are copied into the locals before
        // EndCommandLineLogin runs, so the request below does not depend on what that call leaves
        // behind.
        if (g_cmdLineLoginPending != 0) {
            account = g_cmdLineAccount;
            password = g_cmdLinePassword;
            EndCommandLineLogin();
        }
        SendLoginPacket(BuildLoginToken(version, account, password, clientType));
        // A std::string does not clear its memory when it is destroyed, so this local copy is
        // overwritten by hand. WipePassword then deals with the member.
        SecureZero(password.data(), password.size());
        WipePassword();
        return;
    }
    if (g_clientInfo.PasswordEncrypt || g_clientInfo.PasswordEncrypt2) {
        // The password stays until the challenge is answered.
        SendLoginPacket(BuildChallengeRequest());
        return;
    }
    // This form also carries the host address, the adapter address and the account type, which the
    // general form below has no fields for.
    if (service == 0 || service == 12 || service == 18) {
        SendLoginPacket(BuildLoginAes(version, m_accountName, m_password, clientType, HostAddressText(),
                                      AdapterAddressText(), g_gameState.m_loginSession.accountType));
        WipePassword();
        return;
    }
    std::string account = m_accountName;
    // The prefix "wn_" takes 3 bytes and the result must stay below 24: a name of 20 characters
    // gives 23 and passes, one of 21 gives 24 and is refused. A refused name sends no login
    // request; the player gets a message and the input screen is set as the next sub-state.
    if (g_isRegionalPublisher != 0 && !PrefixedAccountName(m_accountName, account)) {
        g_windowMgr.ShowMessageBox(MsgStr(2550), 0, 0, 0, 0, "message", 280, 120, 0);
        m_pendingSubState = LS_LOGIN_INPUT;
        WipePassword();
        return;
    }
    // The service type goes along because BuildLogin picks the password's encryption by it.
    SendLoginPacket(BuildLogin(version, account, m_password, clientType, service));
    WipePassword();
}

// Lists the first m_serverCount entries of m_servers. No entry is skipped, so row i stands for
// m_servers[i]; a filter added here would break that match.
void CLoginMode::EnterServerList() {
    GetReplayMgr()->SetState(REPLAY_IDLE);
    ShowBackground(nullptr);
    UIWindow* window = g_windowMgr.MakeWindow(WID_SELECTSERVERWND);
    SendText(window, UIM_SETRESULTMSG, LM_CHOOSE_SERVER, "NUMSERVER");
    if (UIServerListBox* list = ServerList(window)) {
        for (int i = 0; i < m_serverCount; ++i) {
            std::string line = m_servers[i].property == SServerEntry::kPropertyNew ? MsgStr(482) : "";
            line += m_servers[i].name;
            // SServerEntry::Read takes a name of at most 20 bytes, so such a line passes 63 only
            // when the marker is longer than 43 bytes. The marker stands in front, so the cut
            // falls on the name's end.
            if (line.size() > kMaxListLine) {
                line.resize(kMaxListLine);
            }
            list->AddItem(line.c_str());
        }
    }
    if (window != nullptr) {
        window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
    }
}

// Clears what the last character left in the shared game state, so that the next one does not
// start with its cart, pet, ammunition, items or equipment. A new per-character value in the game
// state may need its reset here too.
void CLoginMode::EnterCharSelect() {
    // A replay watched before this login restored its own statuses; the next character's
    // map entries restore the player's status visuals again.
    g_statusListRestored = 0;
    g_gameState.m_cartCount = 0;
    g_gameState.m_cartWeight = 0;
    g_gameState.m_petId = -1;
    g_gameState.SetAmmoIndex(0);
    ShowBackground(nullptr);
    g_windowMgr.MakeWindow(WID_NEWSELECTCHARWND);
    g_gameState.ClearBuyingStoreState();
    g_windowMgr.DeleteWindow(WID_REPLAYRECCONTROLWND);
    // The order counts: pending items are returned before their list is cleared, and both steps
    // come before the inventory is emptied.
    g_gameState.ReturnPendingItems();
    g_gameState.ClearPendingItems();
    g_gameState.ClearInventory();
    g_gameState.ClearEquipSlots();
    g_gameState.ClearCostumeEquipSlots();
    g_gameState.ClearCart();
    g_gameState.ClearSwapEquipSet1();
    if (CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance()) {
        mail->Reset();
    }
    g_gameState.ClearSwapEquipSet2();
}

// Uses the same window as the server lists; the result message LM_CHOOSE_ZONE and the "NUMZONE"
// text set it apart. Rows follow the order of m_zones, one for each zone.
void CLoginMode::EnterZoneList() {
    UIWindow* window = g_windowMgr.MakeWindow(WID_SELECTSERVERWND);
    SendText(window, UIM_SETRESULTMSG, LM_CHOOSE_ZONE, "NUMZONE");
    if (UIServerListBox* list = ServerList(window)) {
        for (const SZoneEntry& zone : m_zones) {
            // The map name may fill its field without a closing zero, so its length is bounded by
            // the field's size.
            std::string map(zone.mapName, strnlen(zone.mapName, sizeof(zone.mapName)));
            // The display name is looked up by the ".rsw" name, so the last three characters are
            // exchanged: "abc.gat" becomes "abc.rsw". A name shorter than three characters is left
            // alone, since the subtraction would wrap around.
            if (map.size() >= 3) {
                map.replace(map.size() - 3, 3, "rsw");
            }
            // A map the name table does not know shows its file name rather than a blank row.
            const std::string shown = g_gameState.GetMapDisplayName(map.c_str());
            list->AddItem(shown.empty() ? map.c_str() : shown.c_str());
        }
    }
    if (window != nullptr) {
        window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
    }
}

// Reached from LS_REPLAY_SELECT and also directly from LS_REPLAY_SERVER_LIST, once that has filled
// m_servers. Besides building the screen it hands the current server list to the replay file list,
// in wire form.
void CLoginMode::EnterReplaySelect() {
    ShowBackground(nullptr);
    UIWindow* window = g_windowMgr.MakeWindow(WID_SELECTREPLAYDATAWND);
    CReplayFileList* files = GetReplayFileList();
    // The refresh comes before the entries are counted and named, so the rows show the files as
    // they are now.
    files->Refresh();
    if (window != nullptr) {
        for (int i = 0; i < files->GetEntryCount(); ++i) {
            window->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(files->GetEntryName(i)), 0, 0, 0);
        }
        window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
    }
    std::vector<std::array<BYTE, CReplayFileList::kServerEntrySize>> servers;
    for (int i = 0; i < m_serverCount; ++i) {
        CByteWriter bytes;
        m_servers[i].Write(bytes);
        // Write gives 4 + 2 + 20 + 2 + 2 + 2 + 128 = 160 bytes, which is SServerEntry::kSize, so
        // the copy stays within the written data. The replay list's kServerEntrySize must not be
        // smaller than that.
        std::memcpy(servers.emplace_back().data(), bytes.Data().data(), SServerEntry::kSize);
    }
    files->SaveServerList(servers);
}

// Puts the recorded character's name, map, cell and direction into the game state and then
// switches to the game mode. The switch comes last because the game mode starts from these values.
void CLoginMode::EnterReplayPlay() {
    CReplayMgr* replay = GetReplayMgr();
    replay->SetState(REPLAY_PLAY_STOP);
    // A copy, so the values used below stay the same whatever the later calls do to the manager's
    // header.
    const SReplayHeader header = replay->m_header;
    g_gameState.SetPlayerName(header.charName);
    g_gameState.m_curMapId = static_cast<std::int32_t>(header.mapProperty);
    g_gameState.SetCurrentMap(header.mapName, strnlen(header.mapName, sizeof(header.mapName)));
    g_gameState.m_startCellX = static_cast<std::int32_t>(header.cellX);
    g_gameState.m_startCellY = static_cast<std::int32_t>(header.cellY);
    g_gameState.m_startDir = static_cast<std::int32_t>(header.direction);
    // The window manager reads the option flags from the manager's header while playing.
    CReplaySnapshot::ResetForPlayback();
    CReplaySnapshot::ReadChunk3(replay->ReadChunk(3));
    char world[64];
    // The precision bounds the read, because the header's map name may lack a closing zero. The
    // extension is appended here, not exchanged as in EnterZoneList, so the header is taken to
    // hold the bare name: "abc" becomes "abc.rsw".
    std::snprintf(world, sizeof(world), "%.*s.rsw", static_cast<int>(strnlen(header.mapName, sizeof(header.mapName))),
                  header.mapName);
    g_modeMgr.Switch(MODE_GAME, world);
}

// Every sub-state starts from a screen without windows. A case then builds its own, or sets
// m_pendingSubState or sends a mode message when it has to move on to another state.
void CLoginMode::OnChangeState(int subState) {
    m_stateEnterTime = timeGetTime();
    g_windowMgr.DeleteAllWindows();
    // The windows have just been deleted, so a kept pointer to the wait window would dangle.
    m_waitWnd = nullptr;
    const int service = static_cast<int>(g_clientInfo.ServiceType);
    switch (subState) {
    case LS_NOTICE: {
        ShowBackground(service == 0 ? kWarning2 : kWarning);
        UIWindow* notice = g_windowMgr.MakeWindow(WID_NOTICECONFIRMWND);
        SendText(notice, UIM_SETRESULTMSG, LM_CANCEL_LOGIN, nullptr);
        break;
    }
    case LS_AGREEMENT: {
        // The screen is drawn with the image held so far, and the configured one is stored only
        // afterwards. With the two lines swapped, the configured image would already appear here.
        ShowBackground(m_backgroundImage.empty() ? nullptr : m_backgroundImage.c_str());
        m_backgroundImage = g_clientInfo.LoginBackgroundImage;
        UIWindow* dialog = g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
        if (dialog != nullptr) {
            dialog->Resize(400, 300);
            // Centres the dialog through a centred 640x480 area: 120 and 90 are half of 640 - 400
            // and 480 - 300. On a 1024x768 screen this gives x = 192 + 120 = 312 and y = 144 + 90
            // = 234. A change of the size above needs new offsets here.
            dialog->Move((ModeScreenWidth() - 640) / 2 + 120, (ModeScreenHeight() - 480) / 2 + 90);
        }
        SendText(dialog, kDialogAddButton, CMD_CLOSE, "btn_disagree");
        SendText(dialog, kDialogAddButton, CMD_PAGE_NEXT, "btn_agree");
        // The dialog takes its text in the first value.
        const std::string eula = LoadEulaText();
        // The message carries a bare pointer; the named string keeps the text alive during the
        // call.
        if (dialog != nullptr) {
            dialog->SendMsg(nullptr, kDialogText, reinterpret_cast<std::intptr_t>(eula.c_str()), 0, 0, 0);
        }
        SendText(dialog, UIM_SETRESULTMSG, LM_CANCEL_LOGIN, nullptr);
        break;
    }
    case LS_SERVER_SELECT: {
        // Without a list no window is built; the mode is told to go back to the login instead.
        if (!LoadConnectionList()) {
            SendMsg(LM_BACK_TO_LOGIN, 0, 0, 0, 0);
            break;
        }
        ShowBackground(nullptr);
        UIWindow* window = g_windowMgr.MakeWindow(WID_SELECTSERVERWND);
        SendText(window, UIM_SETRESULTMSG, LM_CHOOSE_ACCOUNT_SERVER, "NUMACCOUNT");
        FillServerWindow(window, m_connections);
        break;
    }
    case LS_LOGIN_INPUT:
        ShowBackground(nullptr);
        WipePassword();
        // These two services have no input screen. The account comes from the command line, and
        // without a pending command-line login the program quits.
        if (service == 14 || service == 20) {
            if (g_cmdLineLoginPending != 0) {
                m_pendingSubState = LS_ACCOUNT_CONNECT;
            } else {
                g_modeMgr.Quit();
            }
            break;
        }
        if (UIWindow* login = g_windowMgr.MakeWindow(WID_LOGINWND); login != nullptr && !g_clientInfo.HideAccountList) {
            login->SendMsg(nullptr, UIM_SHOWCANCEL, 0, 0, 0, 0);
        }
        break;
    // Connects to the configured account server and sends the first request. The connection must
    // stand before SendLoginRequest, which sends through it.
    case LS_ACCOUNT_CONNECT: {
        if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
            names->Clear();
        }
        ShowBackground(nullptr);
        SServerAddress address{};
        // snprintf cuts a text that is too long and still closes it with a zero. The port goes
        // through atoi, which gives 0 for text that does not start with a number.
        std::snprintf(address.address, sizeof(address.address), "%s", g_clientInfo.ServerAddress.c_str());
        address.port = std::atoi(g_clientInfo.ServerPort.c_str());
        std::snprintf(address.domain, sizeof(address.domain), "%s", g_clientInfo.ServerDomain.c_str());
        if (!ConnectTo(address)) {
            // No request will use the password after a failed connection, so it is wiped before
            // the failure is reported.
            WipePassword();
            ConnectFailure();
            break;
        }
        // The three connecting states do this at the same point, after the connection stands and
        // before their first packet.
        if (CPacketIdKey* key = CPacketIdKey::GetInstance()) {
            key->Next(true);
        }
        SendLoginRequest();
        MakeWaitWnd(122);
        // The pointer is kept only when SendLoginRequest has asked for a challenge, so this
        // condition must match the branches there. Clearing it does not close the window; it only
        // makes the mode forget it.
        if (!(g_clientInfo.PasswordEncrypt || g_clientInfo.PasswordEncrypt2) || service == 14 || service == 20) {
            m_waitWnd = nullptr;
        }
        break;
    }
    case LS_CHAR_CONNECT: {
        ShowBackground(nullptr);
        // The previous character's search and recruitment end here.
        g_gameState.m_partyBooking.Reset();
        // The account server's connection ends first, because the character server is reached
        // through the same connection object.
        GetConnection().Disconnect();
        if (!ConnectTo(g_gameState.m_loginSession.charServer)) {
            ConnectFailure();
            break;
        }
        if (CPacketIdKey* key = CPacketIdKey::GetInstance()) {
            key->Next(true);
        }
        // Raised before the request goes out, so the flag already stands when the answer is read.
        g_awaitAccountGreeting = 1;
        std::uint8_t machine[16];
        MachineValue(machine);
        const SLoginSession& session = g_gameState.m_loginSession;
        SendLoginPacket(BuildEnterCharServer(g_gameState.m_accountId, session.loginId1, session.loginId2,
                                             g_gameState.GetSex(), machine));
        MakeWaitWnd(122);
        m_waitWnd = nullptr;
        break;
    }
    case LS_SERVER_LIST: EnterServerList(); break;
    case LS_CHAR_SELECT: EnterCharSelect(); break;
    case LS_MAKE_CHAR:
        ShowBackground(nullptr);
        g_windowMgr.MakeWindow(WID_NEWMAKECHARWND);
        break;
    case LS_CHAR_CHOSEN:
        ShowBackground(nullptr);
        SendLoginPacket(BuildSelectChar(g_gameState.m_loginSession.chosenSlot));
        MakeWaitWnd(122);
        m_waitWnd = nullptr;
        break;
    case LS_MAKE_CHAR_SEND:
        ShowBackground(nullptr);
        // The new character's name, slot, hair and job are taken from g_CharacterRecord, which
        // must be filled before this state is entered.
        SendLoginPacket(BuildMakeChar(g_CharacterRecord));
        MakeWaitWnd(123);
        m_waitWnd = nullptr;
        break;
    case LS_DELETE_CHAR_SEND: {
        ShowBackground(nullptr);
        const CHARACTER_INFO* record = FindCharBySlot(g_gameState.m_loginSession.chosenSlot);
        // If no character is found in the chosen slot, the request still goes out, with character
        // id 0.
        SendLoginPacket(BuildDeleteChar(record != nullptr ? record->CharId() : 0, m_deleteConfirmText));
        MakeWaitWnd(124);
        m_waitWnd = nullptr;
        break;
    }
    case LS_MAP_CONNECT: {
        g_gameState.m_isMemorialDunWndOpen = 0;
        // The character's status visuals come back on its first map.
        s_statusVisualsRestored = 0;
        ShowBackground(nullptr);
        if (!ConnectTo(g_gameState.m_loginSession.mapServer)) {
            ConnectFailure();
            break;
        }
        if (CPacketIdKey* key = CPacketIdKey::GetInstance()) {
            key->Next(true);
        }
        // Runs only after the connection has succeeded, so a failed attempt leaves the registry
        // untouched.
        ResetCashCategory();
        const SLoginSession& session = g_gameState.m_loginSession;
        SendLoginPacket(BuildEnterMapServer(g_gameState.m_accountId, g_gameState.m_charId, session.loginId1,
                                            timeGetTime(), g_gameState.GetSex()));
        // Switched on after the enter request has been handed over, so that the request itself is
        // not held back.
        GetConnection().SetHoldSend(true);
        MakeWaitWnd(122);
        m_waitWnd = nullptr;
        break;
    }
    case LS_SUBCONNECTION_SELECT: {
        // The list depends on the connection picked on the earlier screen, so m_selectedConnection
        // has to be set before this state.
        if (!LoadSubConnectionList(m_selectedConnection)) {
            SendMsg(LM_BACK_TO_LOGIN, 0, 0, 0, 0);
            break;
        }
        ShowBackground(nullptr);
        UIWindow* window = g_windowMgr.MakeWindow(WID_SELECTSERVERWND);
        SendText(window, UIM_SETRESULTMSG, LM_CHOOSE_ACCOUNT_SERVER2, "NUMACCOUNT");
        FillServerWindow(window, m_subConnections);
        break;
    }
    case LS_REPLAY_CHECK:
        // Only the result 1 leads to playback. Any other result shows a message and goes back
        // through the saved server list.
        if (GetReplayFileList()->Open(32) == 1) {
            m_pendingSubState = LS_REPLAY_PLAY;
        } else {
            g_windowMgr.ShowMessageBox(MsgStr(3150), 4, 0, 0, 0, "message", 280, 120, 0);
            m_pendingSubState = LS_REPLAY_SERVER_LIST;
        }
        break;
    case LS_REPLAY_SERVER_LIST: {
        const auto& saved = GetReplayFileList()->GetSavedServers();
        // A saved list longer than kMaxServers is dropped whole, not cut to fit, so the loop below
        // cannot run past m_servers.
        m_serverCount = saved.size() > static_cast<std::size_t>(kMaxServers) ? 0 : static_cast<int>(saved.size());
        for (int i = 0; i < m_serverCount; ++i) {
            // The way back from EnterReplaySelect, which saved the entries with
            // SServerEntry::Write. The reader is bounded to one entry.
            CPacketReader entry(saved[i].data(), saved[i].size());
            m_servers[i] = SServerEntry::Read(entry);
        }
        SendMsg(LM_REPLAY, 0, 0, 0, 0);
        EnterReplaySelect();
        break;
    }
    case LS_REPLAY_SELECT: EnterReplaySelect(); break;
    case LS_REPLAY_PLAY: EnterReplayPlay(); break;
    case LS_REPLAY_INIT: {
        ApplyNameBalloonOption();
        GetReplayFileList()->SetReplayMgr(GetReplayMgr());
        ShowBackground(kWarning2);
        UIWindow* notice = g_windowMgr.MakeWindow(WID_NOTICECONFIRMWND);
        // The same notice window as in LS_NOTICE, but with LM_REPLAY as its result message instead
        // of the cancel message.
        SendText(notice, UIM_SETRESULTMSG, LM_REPLAY, nullptr);
        break;
    }
    case LS_ZONE_LIST: EnterZoneList(); break;
    case LS_ZONE_SELECT_SEND:
        // Sends the index of the first zone in m_zones, or 0 when the list is empty.
        SendLoginPacket(BuildSelectZone(g_gameState.m_loginSession.chosenSlot, m_zones.empty() ? 0 : m_zones[0].index));
        break;
    default: break;
    }
}
