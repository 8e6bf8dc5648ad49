/*
 * Drives the login mode from inside a test. RunLogin and RunLoginLoop install a factory in the
 * mode manager and run it; the mode that factory makes finds the active fixture through s_current,
 * and the presence of a body decides whether that body or the mode's own loop runs. Bytes go from
 * the scripted server through Deliver and Pump into the mode's dispatch. Boxes opened on the way
 * are answered from the planned queue, and their texts are kept for the test. SetUp has to publish
 * the fixture and start the network and the server before either runner is used.
 */
#include "login_dispatch_fixture.h"

#include <chrono>
#include <thread>

#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "locale/client_info.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "platform/win32/win_registry.h"
#include "platform/winsock/winsock.h"
#include "support/game_connection.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/ui_message_box.h"

namespace logintest {

LoginDispatchTest* LoginDispatchTest::s_current = nullptr;

namespace {

class ScriptedLoginMode : public CLoginMode {
public:
    int Run() override {
        if (!LoginDispatchTest::s_current->HasBody()) {
            return CLoginMode::Run();
        }
        LoginDispatchTest::s_current->Body(*this);
        // The manager is told to quit only if the body left the mode running, so a switch that a
        // handler asked for still reaches the game mode, which notes its world.
        if (m_isRunning != 0) {
            g_modeMgr.Quit();
        }
        return 1;
    }
    void OnUpdate() override {
        if (!LoginDispatchTest::s_current->HasBody()) {
            // The login frame's network and timer steps; drawing needs a device.
            DispatchPackets();
            SendKeepAlive();
            CheckTimeouts(m_subState);
            LoginDispatchTest::s_current->AfterFrame(*this);
            return;
        }
        LoginDispatchTest::s_current->BoxFrame(*this);
    }
};

class NotingGameMode : public CMode {
public:
    int Run() override {
        LoginDispatchTest::s_current->m_gameWorld = g_modeMgr.GetWorldName();
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeScriptedMode(int type) {
    if (type == MODE_LOGIN) {
        return new ScriptedLoginMode();
    }
    return new NotingGameMode();
}

} // namespace

std::string Variable(WORD id, const std::string& body) {
    CByteWriter packet;
    packet.U16(id);
    // The length counts the id and the length field too: a body of 8 bytes gives 12.
    packet.U16(static_cast<std::uint16_t>(4 + body.size()));
    packet.Bytes(body);
    return packet.Data();
}

std::string Packet(WORD id, const std::function<void(CByteWriter&)>& fill) {
    CByteWriter packet;
    packet.U16(id);
    fill(packet);
    return packet.Data();
}

std::string Accepted(WORD id, const std::vector<SServerEntry>& servers, int sex, int headerPad) {
    CByteWriter body;
    body.U32(0x1111);  // login id 1
    body.U32(2000001); // account id
    body.U32(0x2222);  // login id 2
    body.U32(0x0100007F);
    body.FixedString("2026-12-14 10:00:00", 26);
    body.U8(static_cast<std::uint8_t>(sex));
    // These 17 bytes move the server table of 0xAC4 from byte 47 to byte 64 of the packet, counted
    // with no padding.
    if (id == 0xAC4) {
        body.Bytes(std::string(17, '\0'));
    }
    body.Bytes(std::string(static_cast<std::size_t>(headerPad), '\0'));
    for (const SServerEntry& server : servers) {
        server.Write(body);
    }
    return Variable(id, body.Data());
}

std::string Records(const std::vector<CHARACTER_INFO>& chars) {
    CByteWriter out;
    for (const CHARACTER_INFO& info : chars) {
        info.Write(out);
    }
    return out.Data();
}

std::string ZoneEntry(std::uint32_t state, const std::string& map) {
    CByteWriter entry;
    entry.U32(state);
    entry.FixedString(map, 16);
    return entry.Data();
}

void LoginDispatchTest::SetUp() {
    WindowMgrTest::SetUp();
    // Must be set before a runner starts, because the scripted modes read this pointer without a
    // null check.
    s_current = this;
    ResetClientInfo();
    g_clientInfo.ServiceType = 1;
    g_gameState.m_loginSession = SLoginSession();
    g_awaitAccountGreeting = 0;
    m_oldRegistry = platform::GetRegistryFile();
    platform::SetRegistryFile(m_folder.File("registry.ini"));
    CPacketIdKey::Destroy();
    ASSERT_TRUE(InitNetwork());
    m_server = std::make_unique<testsupport::ScriptedServer>();
    ASSERT_TRUE(m_server->IsListening());
}

void LoginDispatchTest::TearDown() {
    DestroyConnection();
    m_server.reset();
    ShutdownNetwork();
    g_modeMgr.Reset();
    g_awaitAccountGreeting = 0;
    g_firstLoginState = LS_LOGIN_INPUT;
    platform::SetRegistryFile(m_oldRegistry);
    ResetClientInfo();
    s_current = nullptr;
    WindowMgrTest::TearDown();
}

void LoginDispatchTest::RunLogin(const std::function<void(CLoginMode&)>& body) {
    m_body = body;
    m_gameWorld.clear();
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(&MakeScriptedMode);
    // A first sub-state that shows nothing.
    g_firstLoginState = LS_UNUSED;
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    g_modeMgr.Reset();
}

void LoginDispatchTest::RunLoginLoop(int firstSubState, const std::function<void(CLoginMode&)>& frame) {
    // HasBody must be false here, or a body left by an earlier RunLogin would run in place of the
    // mode's loop.
    m_body = nullptr;
    m_frame = frame;
    m_frames = 0;
    m_gameWorld.clear();
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(&MakeScriptedMode);
    g_firstLoginState = firstSubState;
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    g_modeMgr.Reset();
    m_frame = nullptr;
}

void LoginDispatchTest::AfterFrame(CLoginMode& mode) {
    // Ends a run whose awaited condition never comes; the count starts at 0 again in each
    // RunLoginLoop.
    if (++m_frames > kMaxFrames) {
        g_modeMgr.Quit();
        return;
    }
    if (g_windowMgr.GetModalWindow() != nullptr) {
        AnswerBox();
        return;
    }
    m_frame(mode);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void LoginDispatchTest::Connect() { ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server)); }

void LoginDispatchTest::Deliver(CLoginMode& mode, const std::string& bytes) {
    ASSERT_TRUE(m_server->Send(bytes));
    CTesConnection& connection = GetConnection();
    // Waiting for the first bytes keeps Pump from finding socket and queue empty and returning
    // before the data has arrived.
    if (connection.IsConnected()) {
        testsupport::WaitReadable(connection.GetSocket(), 2000);
    }
    Pump(mode);
}

void LoginDispatchTest::Pump(CLoginMode& mode) {
    CTesConnection& connection = GetConnection();
    for (int i = 0; i < 200; ++i) {
        mode.DispatchPackets();
        // Both places must be empty, since bytes can wait in the socket while the queue is
        // drained. An incomplete packet stays in the queue, so the loop gives up after 200 passes.
        const bool socketDrained = !connection.IsConnected() || testsupport::PendingBytes(connection.GetSocket()) == 0;
        if (socketDrained && connection.GetReceiveQueue().GetSize() == 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LoginDispatchTest::Sent() {
    CTesConnection& connection = GetConnection();
    if (connection.IsConnected()) {
        for (int i = 0; i < 50 && connection.GetSendQueue().GetSize() > 0; ++i) {
            connection.FlushSend();
        }
    }
    return m_server->ReceiveAvailable(30);
}

void LoginDispatchTest::BoxFrame(CLoginMode& mode) {
    // Dispatching comes first, so a packet that changes the open box does so before its text is
    // noted.
    mode.DispatchPackets();
    AnswerBox();
}

void LoginDispatchTest::AnswerBox() {
    // A modal window of another type is cancelled; it uses up no planned answer and leaves no
    // text.
    auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
    if (box == nullptr) {
        g_windowMgr.SetModalResult(CMD_CANCEL);
        return;
    }
    m_boxTexts.push_back(box->GetShownText());
    int answer = CMD_OK;
    // Once the planned answers run out, a box is answered with CMD_OK.
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
}

} // namespace logintest
