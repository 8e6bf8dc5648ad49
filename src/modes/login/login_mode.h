// The login mode: the notice and agreement screens, the account-server choice and login,
// the character servers, the character list with its requests, the zone choice and the
// map server's acceptance, then the hand-over to the game mode; also the start of a
// replay. A sub-state machine of 32 numbers drives it: windows and packet handlers
// request the next sub-state, and the run loop enters it between two frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/mode.h"
#include "modes/login/login_records.h"

class CPacketReader;
class UIWindow;

// Messages of the login mode (a, b, c as noted).
enum {
    LM_REQUEST = 0,           // a: one of the sub-commands below
    LM_CONNECTION_LOST = 1,   // box, then back to the login window
    LM_QUIT = 2,              // ends the program's main loop
    LM_GET_CHAR_BY_SLOT = 8,  // a: slot, b: const CHARACTER_INFO** set to the record or null; 1 when found
    LM_CHAR_MENU_CHOSEN = 24, // a: entry of the character menu
    LM_BACK_TO_LOGIN = 28,
    LM_SECOND_PASSWORD = 189, // a: first number, b: request type, c: second number
    LM_GET_LAST_CHAR = 259,   // a: const CHARACTER_INFO** set to the last record or null; 1 when set
    LM_START_LOGIN = 10000,
    LM_CHOOSE_SERVER = 10003, // a = row
    LM_MAKE_CHAR = 10005,     // sends the make-character request of the global character record
    LM_BACK = 10006,
    LM_SET_PASSWORD = 10007, // a = text, copied
    LM_SET_ACCOUNT = 10008,  // a = text, copied
    LM_CHOOSE_CHAR = 10009,  // copies the chosen character into the game state
    LM_DISCONNECT = 10011,
    LM_SET_DELETE_TEXT = 10012,        // a = text, copied
    LM_GET_DELETE_TEXT = 10013,        // a = buffer of 128 bytes the mode fills
    LM_GET_CHAR_NAME = 10014,          // a = buffer of 64 bytes the mode fills
    LM_SET_CHAR_NAME = 10015,          // a = text, copied
    LM_GET_MAKECHAR_PARAMS = 10016,    // a = int32[8] the mode fills: six stats, hair colour, hair style
    LM_SET_MAKECHAR_PARAMS = 10017,    // a = int32[8] in the same order, copied
    LM_CANCEL_LOGIN = 10018,           // b = 190 quits instead
    LM_CHOOSE_ACCOUNT_SERVER = 10019,  // a = row
    LM_GET_TEXT100 = 10020,            // a = std::string* set to the pay-information text
    LM_CANCEL_ACCOUNT_LOGIN = 10021,   // cancel or time-out of the account login
    LM_CHOOSE_ACCOUNT_SERVER2 = 10022, // a = row
    LM_LEAVE_REPLAY = 10025,
    LM_REPLAY = 10026,
    LM_PLAY_REPLAY = 10027,
    LM_CHOOSE_ZONE = 10028,   // a = row
    LM_REQUEST_STATE = 10037, // a = sub-state
};

// LM_REQUEST's sub-commands.
enum {
    LMREQ_MAKE_CHAR = 10001,
    LMREQ_CHAR_CHOSEN = 10002,
    LMREQ_CHAR_SELECT = 10004,
    LMREQ_SERVER_LIST = 10006,
    LMREQ_DELETE_CHAR = 10010,
};
// LM_REQUEST's value that returns to character selection.
constexpr int kLoginRequestCharSelect = LMREQ_CHAR_SELECT;

// The sub-states.
enum {
    LS_NOTICE = 0,
    LS_AGREEMENT = 1,
    LS_SERVER_SELECT = 2,
    LS_LOGIN_INPUT = 3,
    LS_ACCOUNT_CONNECT = 4,
    LS_CHAR_CONNECT = 5,
    LS_SERVER_LIST = 6,
    LS_CHAR_SELECT = 7,
    LS_MAKE_CHAR = 8,
    LS_CHAR_CHOSEN = 9,
    LS_MAKE_CHAR_SEND = 10,
    LS_DELETE_CHAR_SEND = 11,
    LS_MAP_CONNECT = 12,
    LS_SUBCONNECTION_SELECT = 13,
    LS_UNUSED = 14, // 14 to 24
    LS_REPLAY_CHECK = 25,
    LS_REPLAY_SERVER_LIST = 26,
    LS_REPLAY_SELECT = 27,
    LS_REPLAY_PLAY = 28,
    LS_REPLAY_INIT = 29,
    LS_ZONE_LIST = 30,
    LS_ZONE_SELECT_SEND = 31,
};

struct SConnectionEntry {
    std::string display;
    std::string desc;
    std::string balloon;
    std::string unused1;
    std::string unused2;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

struct SZoneEntry {
    std::uint32_t index = 0;
    char mapName[16] = {};
};

class CLoginMode : public CMode {
public:
    static constexpr int kMaxServers = 100;
    static constexpr int kMaxChars = 68;
    static constexpr DWORD kKeepAliveMs = 12000;
    static constexpr std::size_t kTextSize = 64;
    static constexpr std::size_t kDeleteTextSize = 128;

    CLoginMode();
    ~CLoginMode() override;

    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    void PollFrame(int pollNetwork) override;
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override;
    void OnChangeState(int subState) override;

    // Every frame: the time-outs of the connecting sub-states, and the keep-alive of the
    // character screens.
    void CheckTimeouts(int subState);
    void SendKeepAlive();
    // Takes every whole packet from the connection to its handler (once a frame).
    void DispatchPackets();
    // One whole packet to its handler, which reads a copy of its own (a box it shows runs
    // further frames whose dispatch refills the shared buffer). False, with the
    // connection's queues reset, for an id the login does not take; false, with only this
    // packet dropped, for a packet shorter than its id's minimum.
    bool DispatchPacket(const BYTE* packet, std::size_t length);

    using PacketHandler = void (CLoginMode::*)(CPacketReader& packet);
    // The handler of an id (null: the id is taken and dropped); false for an id the login
    // dispatch does not take.
    static bool FindPacketHandler(WORD id, PacketHandler& handler);

    // The map server's address from the character server: the character is chosen, the
    // map name and address stored, and the map server connected next.
    void EnterMapServer(std::int32_t charId, std::string_view mapField, std::uint32_t address, std::uint16_t port,
                        std::string_view domain);

    // The account servers of the client information; false without a list or while the
    // client information hides it.
    bool LoadConnectionList();
    bool LoadSubConnectionList(int index);
    // Adds an entry to the character menu (a new menu unless `addToOpen`); false when the
    // menu is empty or cannot be made.
    bool AddServiceMenuItem(int code, bool addToOpen);
    void SetSexAndJobNames(int sex);
    // The highest slot among the records up to the first empty one; -1 when the first is empty.
    int GetMaxCharSlot() const;

    const std::vector<SZoneEntry>& GetZones() const { return m_zones; }
    const std::vector<SConnectionEntry>& GetConnections() const { return m_connections; }
    const std::vector<SConnectionEntry>& GetSubConnections() const { return m_subConnections; }
    const char* GetPassword() const { return m_password; }
    const char* GetAccountName() const { return m_accountName; }
    const std::string& GetBackgroundImage() const { return m_backgroundImage; }
    DWORD GetStateEnterTime() const { return m_stateEnterTime; }
    DWORD GetNextKeepAliveTime() const { return m_nextKeepAliveTime; }
    UIWindow* GetWaitWnd() const { return m_waitWnd; }
    int GetSelectedServer() const { return m_selectedServer; }
    int GetServerCount() const { return m_serverCount; }
    int GetCharCount() const { return m_charCount; }
    int GetCharPageCount() const { return m_charPageCount; }
    const std::vector<int>& GetCharMenuCodes() const { return m_charMenuCodes; }

    // Packet handlers, called by the dispatch with a reader bounded to the packet.
    // Account server.
    void OnAccountAccepted(CPacketReader& packet);
    void OnRefuseLogin(CPacketReader& packet);
    void OnLoginRefusedCode(CPacketReader& packet);
    void OnLoginError(CPacketReader& packet);
    void OnLoginChallenge(CPacketReader& packet);
    void OnLoginConfirmRequest(CPacketReader& packet);
    void OnLoginRefusedText(CPacketReader& packet);
    void OnAccountNotice(CPacketReader& packet);
    void OnNoEncryption(CPacketReader& packet);
    void OnBanNotice(CPacketReader& packet);
    void OnBillingInfo(CPacketReader& packet);
    // Character server.
    void OnCharServerRefused(CPacketReader& packet);
    void OnCharSlotInfo(CPacketReader& packet);
    void OnCharPageCount(CPacketReader& packet);
    void OnCharListPage(CPacketReader& packet);
    void OnCharList(CPacketReader& packet);
    void OnCharListPlain(CPacketReader& packet);
    void OnCharCreated(CPacketReader& packet);
    void OnMakeCharRefused(CPacketReader& packet);
    void OnCharDeleted(CPacketReader& packet);
    void OnDeleteCharRefused(CPacketReader& packet);
    void OnCharServerNotice(CPacketReader& packet);
    void OnCharDeleteReserved(CPacketReader& packet);
    void OnCharDeleteAnswer(CPacketReader& packet);
    void OnCharDeleteCancelled(CPacketReader& packet);
    void OnZoneList(CPacketReader& packet);
    void OnCharNotice2017(CPacketReader& packet);
    void OnNameList(CPacketReader& packet);
    void OnCharInfoUpdate(CPacketReader& packet);
    void OnRenameCheck(CPacketReader& packet);
    void OnRenameResult(CPacketReader& packet);
    void OnRenameResult2(CPacketReader& packet);
    void OnSecondPassword(CPacketReader& packet);
    void OnParamValue(CPacketReader& packet);
    void OnCharServerError(CPacketReader& packet);
    // Map server.
    void OnMapServerInfo(CPacketReader& packet);
    void OnMapServerInfoEx(CPacketReader& packet);
    void OnEnterMapAccepted(CPacketReader& packet);

private:
    // The login's modal box with the caption "message" (kind 0 OK, 2 yes/no); its answer.
    static int ShowLoginBox(const std::string& text, int kind, bool addToOpen);
    void RefuseLogin(std::int64_t code, const std::string& text);
    // Takes up to 68 records from `offset`; the count taken.
    int TakeCharList(CPacketReader& packet, std::size_t offset);
    CHARACTER_INFO* FindCharById(std::int32_t charId);
    void FrameSteps();
    // Draws the windows over the login background and presents the frame.
    void RenderFrame();
    // Service types whose login screens draw the tiled background (their centre image
    // only on the notice screen).
    static bool DrawsTiledBackground();
    void ShowBackground(const char* image);
    void MakeWaitWnd(int message);
    void ConnectFailure();
    void BackToLogin();
    void WipePassword();
    bool ConnectTo(const struct SServerAddress& address);
    void FillServerWindow(UIWindow* window, const std::vector<SConnectionEntry>& entries);
    void EnterCharSelect();
    void EnterServerList();
    void EnterZoneList();
    void EnterReplaySelect();
    // The start of a playback: the header's character and map, the snapshot of the
    // character, then the game mode on the recorded map.
    void EnterReplayPlay();
    void SendLoginRequest();
    void ChooseServer(int index);
    void ChooseAccountServer(int index);
    void CopyChosenCharacter();
    const CHARACTER_INFO* FindCharBySlot(int slot) const;
    void CancelAccountLogin();
    void LoseConnection();

    std::int32_t m_makeCharValues[8] = {};
    char m_makeCharName[kTextSize] = {};
    char m_deleteConfirmText[kDeleteTextSize] = {};
    char m_password[kTextSize] = {};
    char m_accountName[kTextSize] = {};
    std::int32_t m_serverCount = 0;
    std::int32_t m_selectedServer = -1;
    std::int32_t m_charCount = 0;
    std::int32_t m_charPageCount = 0;
    BYTE m_charDeleteDone = 0;
    DWORD m_stateEnterTime = 0;
    std::array<SServerEntry, kMaxServers> m_servers{};
    std::array<CHARACTER_INFO, kMaxChars> m_chars{};
    std::string m_backgroundImage;
    DWORD m_nextKeepAliveTime = 0;
    UIWindow* m_waitWnd = nullptr;
    std::vector<int> m_charMenuCodes;
    std::vector<SConnectionEntry> m_connections;
    std::vector<SConnectionEntry> m_subConnections;
    BYTE m_savedLangMarker = 0;
    std::int32_t m_selectedConnection = -1;
    std::vector<SZoneEntry> m_zones;
    // Set by the map server's acceptance: the dispatch pass ends there.
    bool m_endDispatchPass = false;
};

// Fills the sex-dependent entries of the game state's job names (1: male).
void SetJobNamesBySex(int male);
// The text that stands for a user count.
const char* UserCountText(int count);
// Opens the registration page of the service; only web addresses, never a shell.
void OpenRegistrationPage();

// The name balloons take the game state's show-name option (turned off first for the
// service types that never offer it).
void ApplyNameBalloonOption();
// The login mode's GetMaxCharSlot; 0 without a login mode.
int GetMaxCharSlot();
