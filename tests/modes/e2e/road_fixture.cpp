/*
 * Runs the client's login and game modes inside the test process against local servers and lets
 * the test act after each frame. SetUp points the static s_current at the running fixture, because
 * the mode factory and the clock are plain functions that cannot carry it. Run hands the factory
 * to the mode manager; the modes made there report to LoginFrame and GameFrame, which count the
 * frame, then call the test's callback and wait briefly for server bytes. StartServers has to come
 * before Run, since the client information holds the account server's port.
 */
#include "road_fixture.h"

#include <filesystem>

#include "app/command_line.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "locale/client_info.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "support/map_generator.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

namespace e2etest {

RoadTest* RoadTest::s_current = nullptr;

namespace {

// The real login frame, then the test's look at it.
class RoadLoginMode : public CLoginMode {
public:
    // The entry is noted before the real handler runs, so the sub-state is already in the trace if
    // something the handler does ends the run.
    void OnChangeState(int subState) override {
        RoadTest::s_current->NoteEntry(subState);
        CLoginMode::OnChangeState(subState);
    }
    void OnUpdate() override {
        CLoginMode::OnUpdate();
        RoadTest::s_current->LoginFrame(*this);
    }
};

// The real game frame, then the test's look at it. A modal box runs frames of its own, in
// which the box is answered as in the login mode.
class RoadGameMode : public CGameMode {
public:
    // While a box runs its own loop, Run below does not come round and GameFrame is not called, so
    // the answer has to come from here or the box would stay open. These inner frames do not count
    // toward kMaxFrames.
    void OnUpdate() override {
        CGameMode::OnUpdate();
        if (g_windowMgr.GetModalWindow() != nullptr) {
            RoadTest::s_current->AnswerModalBox();
        }
    }
    // The pending state is applied before the update, and the test looks last, so its callback
    // sees what this frame's update left behind.
    int Run() override {
        while (m_isRunning != 0 && g_sysQuit == 0) {
            ApplyPendingState();
            OnUpdate();
            RoadTest::s_current->GameFrame(*this);
        }
        return 1;
    }
};

CMode* MakeRoadMode(int type) {
    if (type == MODE_LOGIN) {
        return new RoadLoginMode();
    }
    return type == MODE_GAME ? new RoadGameMode() : nullptr;
}

// Now adds one at each reading, so time passes even when no test calls Advance. It goes through
// s_current, which must be set for as long as this clock is installed.
DWORD RoadClock() { return RoadTest::s_current->Now(); }

// Only the port varies. StartServers checks the parsed result: "america" has to read as service
// type 1, and the port has to come back as the same text.
std::string ClientInformation(std::uint16_t accountPort) {
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<clientinfo>\n"
           "  <servicetype>america</servicetype>\n"
           "  <servertype>primary</servertype>\n"
           "  <connection>\n"
           "    <display>velmora</display>\n"
           "    <address>127.0.0.1</address>\n"
           "    <port>" +
           std::to_string(accountPort) +
           "</port>\n"
           "    <version>20</version>\n"
           "  </connection>\n"
           "</clientinfo>\n";
}

} // namespace

void RoadTest::SetUp() {
    WindowMgrTest::SetUp();
    // Set before the clock is installed below, because RoadClock follows this pointer at its first
    // reading.
    s_current = this;
    m_oldRegistry = platform::GetRegistryFile();
    platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
    platform::SetMillisecondClock(RoadClock);
    // As the program's start-up sets it.
    SetFrameRate(60);
    g_awaitAccountGreeting = 0;
    // A key whose stepper would change every id: each connect resets it.
    CPacketIdKey::Destroy();
    ASSERT_TRUE(CPacketIdKey::Create());
    CPacketIdKey::GetInstance()->m_multiplier = 0x343FD;
    CPacketIdKey::GetInstance()->m_addend = 0x269EC3;
    ASSERT_TRUE(InitNetwork());
    // Texts the boxes show: "m<n>" for text n.
    std::vector<std::pair<int, std::string>> texts;
    // Covers numbers 0 to 3999; text 1965, for example, reads "m1965", so a test can tell which
    // message was shown.
    for (int i = 0; i < 4000; ++i) {
        texts.emplace_back(i, "m" + std::to_string(i));
    }
    LoadMessages(texts);
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
}

void RoadTest::TearDown() {
    // The client's connection goes first, while the servers and the network layer it uses still
    // exist; the network is shut down only after both are gone.
    DestroyConnection();
    m_servers.reset();
    ShutdownNetwork();
    g_modeMgr.Reset();
    CPacketIdKey::Destroy();
    g_awaitAccountGreeting = 0;
    g_firstLoginState = LS_LOGIN_INPUT;
    SetFrameRate(0);
    // The clock is taken out before s_current becomes null, since RoadClock would otherwise follow
    // a null pointer.
    platform::SetMillisecondClock(nullptr);
    platform::SetRegistryFile(m_oldRegistry);
    ResetClientInfo();
    s_current = nullptr;
    WindowMgrTest::TearDown();
}

testsupport::LocalServerSettings RoadTest::UsualSettings() {
    testsupport::LocalServerSettings settings;
    CHARACTER_INFO tove;
    // The id and slot are the fixture's constants because Drive chooses slot kSlot; a character
    // stored in another slot would not be the one it asks for.
    tove.charId = kCharId;
    tove.slot = kSlot;
    tove.name = "tove";
    tove.lastMap = "testmap.gat";
    tove.hp = 40;
    tove.maxHp = 40;
    settings.characters.push_back(tove);
    settings.mapName = testsupport::testmap::kName;
    return settings;
}

void RoadTest::StartServers(const testsupport::LocalServerSettings& settings) {
    // The servers start first because their port is known only then and goes into the file that
    // LoadClientInfo reads.
    m_servers = std::make_unique<testsupport::LocalServers>(settings);
    ASSERT_TRUE(m_servers->IsReady());
    m_env.WriteData("clientinfo.xml", ClientInformation(m_servers->Port(testsupport::LocalServerKind::Account)));
    LoadClientInfo("clientinfo.xml");
    ASSERT_EQ(g_clientInfo.ServiceType, 1u);
    ASSERT_EQ(g_clientInfo.ServerPort, std::to_string(m_servers->Port(testsupport::LocalServerKind::Account)));
}

// Blocks until the mode manager ends. The frame count and sub-states start anew, but the clock and
// the noted box texts carry over, so a test may call it twice and time goes on. The callbacks are
// cleared at the end because they usually refer to the caller's local variables.
void RoadTest::Run(const std::function<void(CLoginMode&)>& login, const std::function<void(CGameMode&)>& game) {
    m_login = login;
    m_game = game;
    m_frames = 0;
    m_subStates.clear();
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(&MakeRoadMode);
    g_firstLoginState = LS_LOGIN_INPUT;
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    g_modeMgr.Reset();
    m_login = nullptr;
    m_game = nullptr;
}

bool RoadTest::Entered(int subState) const {
    return std::find(m_subStates.begin(), m_subStates.end(), subState) != m_subStates.end();
}

void RoadTest::NoteEntry(int subState) {
    m_subStates.push_back(subState);
    m_entryPending = true;
}

void RoadTest::LoginFrame(CLoginMode& mode) {
    // Frames 1 to 4000 are handled; the 4001st quits. m_frames is then 4001, which is how a test
    // that asserts m_frames < kMaxFrames notices a run that never finished.
    if (++m_frames > kMaxFrames) {
        g_modeMgr.Quit();
        return;
    }
    // Returning here leaves m_entryPending set, so a box that opens on entry does not use up the
    // sub-state's first frame: m_justEntered becomes true in the first frame without a box.
    if (g_windowMgr.GetModalWindow() != nullptr) {
        AnswerBox();
        return;
    }
    m_justEntered = m_entryPending;
    m_entryPending = false;
    if (mode.m_subState == LS_ACCOUNT_CONNECT && m_justEntered) {
        m_passwordAfterLogin = mode.GetPassword();
    }
    if (m_login) {
        m_login(mode);
    }
    WaitForTraffic();
}

void RoadTest::GameFrame(CGameMode& mode) {
    if (++m_frames > kMaxFrames) {
        g_modeMgr.Quit();
        return;
    }
    // With no game callback the run ends at the first game frame, which suits tests that only
    // follow the login.
    if (m_game) {
        m_game(mode);
    } else {
        g_modeMgr.Quit();
    }
    WaitForTraffic();
}

void RoadTest::Drive(CLoginMode& mode) {
    // One action per entry; without this check the account, password and start would be sent again
    // in every frame the sub-state lasts.
    if (!m_justEntered) {
        return;
    }
    switch (mode.m_subState) {
    case LS_LOGIN_INPUT:
        mode.SendMsg(LM_SET_ACCOUNT, reinterpret_cast<std::intptr_t>(kAccount), 0, 0, 0);
        mode.SendMsg(LM_SET_PASSWORD, reinterpret_cast<std::intptr_t>(kPassword), 0, 0, 0);
        mode.SendMsg(LM_START_LOGIN, 0, 0, 0, 0);
        break;
    case LS_SERVER_LIST: mode.SendMsg(LM_CHOOSE_SERVER, 0, 0, 0, 0); break;
    case LS_CHAR_SELECT: // what the character-selection window does
        g_gameState.m_loginSession.chosenSlot = kSlot;
        mode.SendMsg(LM_REQUEST, LMREQ_CHAR_CHOSEN, 0, 0, 0);
        break;
    default: break;
    }
}

std::vector<testsupport::LocalRequest> RoadTest::RequestsOf(testsupport::LocalServerKind kind) const {
    std::vector<testsupport::LocalRequest> requests;
    for (const testsupport::LocalRequest& request : m_servers->Requests()) {
        if (request.server == kind) {
            requests.push_back(request);
        }
    }
    return requests;
}

std::string RoadTest::Trace() const {
    std::string text = "sub-states";
    // Sub-states are listed in order of entry with repeats kept, so a login that went back shows
    // the same number twice.
    for (int subState : m_subStates) {
        text += " " + std::to_string(subState);
    }
    text += "; requests";
    for (const testsupport::LocalRequest& request : m_servers->Requests()) {
        text += " " + std::to_string(static_cast<int>(request.server)) + ":" +
                testsupport::ToHex(request.bytes.substr(0, 2));
    }
    text += "; boxes";
    for (const std::string& box : m_boxTexts) {
        text += " [" + box + "]";
    }
    return text;
}

void RoadTest::AnswerModalBox() { AnswerBox(); }

void RoadTest::AnswerBox() {
    auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
    // A modal window that is not a message box has no text to note, so it is cancelled instead of
    // being left open.
    if (box == nullptr) {
        g_windowMgr.SetModalResult(CMD_CANCEL);
        return;
    }
    // The text is taken before the command is sent, since the command may close the box.
    m_boxTexts.push_back(box->GetShownText());
    const int answer = m_answer ? m_answer(box->GetShownText()) : CMD_OK;
    box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
}

// Frames wait a little for the servers' bytes instead of spinning; the test clock does not
// move while they wait.
void RoadTest::WaitForTraffic() {
    CTesConnection& connection = GetConnection();
    // Bytes already waiting skip the pause, so the next frame can take them at once; without a
    // connection there is no socket to wait on.
    if (connection.IsConnected() && testsupport::PendingBytes(connection.GetSocket()) == 0) {
        testsupport::WaitReadable(connection.GetSocket(), 1);
    }
}

} // namespace e2etest
