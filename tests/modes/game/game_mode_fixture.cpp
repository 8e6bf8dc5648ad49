/*
 * Runs a test's function inside a live CGameMode. RunInGameMode stores the function in a global
 * and starts the mode manager, whose factory builds a BodyGameMode; that mode's Run calls the
 * function once and then asks the manager to quit. The hand-over goes through globals because the
 * factory receives nothing but a mode type. Messages and frames of the mode come back to the test
 * the same way. GameModeTest resets process-wide client state before and after a test, so one
 * test's leftovers do not reach the next.
 */
#include "game_mode_fixture.h"

#include <filesystem>

#include "actors/game_actor.h"
#include "app/mode_mgr.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/modal_watch.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace gamemodetest {

namespace {

std::function<void(CGameMode&)> g_body;
std::vector<ModeMsg> g_modeMessages;
std::function<void(CGameMode&)> g_frameHook;

class BodyGameMode : public CGameMode {
public:
    int Run() override {
        g_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override {
        // Noted before the base class handles it, so messages sent from inside that handling are
        // listed after their cause.
        g_modeMessages.push_back(ModeMsg{message, a, b, c, d});
        return CGameMode::SendMsg(message, a, b, c, d);
    }
    void OnUpdate() override {
        CGameMode::OnUpdate();
        // The hook runs after the base frame and sees the state that frame left; calling an empty
        // std::function would throw.
        if (g_frameHook) {
            g_frameHook(*this);
        }
        m_modalWatch.OnFrame();
    }

private:
    testsupport::ModalWatch m_modalWatch;
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

} // namespace

FakeClock::FakeClock(DWORD start) : m_now(start) {
    // The lambda reads m_now through this, so Advance shows at the next clock read.
    platform::SetMillisecondClock([this] { return m_now; });
}

// Takes out the lambda before the object it points to is gone.
FakeClock::~FakeClock() { platform::SetMillisecondClock(nullptr); }

std::vector<ModeMsg>& ModeMessages() { return g_modeMessages; }

std::function<void(CGameMode&)>& FrameHook() { return g_frameHook; }

void RunInGameMode(const std::function<void(CGameMode&)>& body, const char* world) {
    g_body = body;
    g_modeMessages.clear();
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    g_modeMgr.Run(MODE_GAME, world);
    g_modeMgr.Reset();
    g_body = nullptr;
    // A hook serves one run and must be set again for the next; the messages stay readable until
    // another run starts.
    g_frameHook = nullptr;
}

void GameModeTest::SetUp() {
    // The mode saves settings when it leaves a map: into this test's own folder.
    m_oldRegistry = platform::GetRegistryFile();
    platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
    InitTrigTables();
    // A connection an earlier test left open would be polled by this test's dispatch; a
    // particle manager left would take the effects this test expects on its actors.
    DestroyConnection();
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
    g_gameState.Reset();
    CResMgr::GetInstance().UnloadAll();
}

void GameModeTest::TearDown() {
    platform::SetRegistryFile(m_oldRegistry);
    g_actorPickNode.Clear();
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
    g_gameState.Reset();
    CResMgr::GetInstance().UnloadAll();
}

CGameActor* GameModeTest::AddActor(CGameMode& mode, int id, float x, float z) {
    auto* actor = new CGameActor;
    actor->m_id = id;
    actor->m_pos = C3dVector{x, 0.0f, z};
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

} // namespace gamemodetest
