// The game mode, world, actors and windows as the game state's tests stand them up:
// actors are opaque handles with a display job, a job and a level; every window and
// display request is recorded.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "state/status_icon_list.h"

namespace statetest {

struct FakeActor {
    int displayJob = 0;
    int job = 0;
    int level = 0;
    std::string name;
};

class RecordingLinks : public CGameStateLinks {
public:
    RecordingLinks() { SetGameStateLinks(this); }
    ~RecordingLinks() override { SetGameStateLinks(nullptr); }
    RecordingLinks(const RecordingLinks&) = delete;
    RecordingLinks& operator=(const RecordingLinks&) = delete;

    // Places an actor of the server id in the world; the handle stands for it.
    CGameActor* Place(std::uint32_t id, const FakeActor& actor) {
        m_actors[id] = actor;
        return Handle(id);
    }
    // A handle of an actor that is not in the world (the game state only passes it on).
    CGameActor* Handle(std::uint32_t id) { return reinterpret_cast<CGameActor*>(&m_handles[id]); }

    CGameActor* FindActor(std::uint32_t id) override { return m_actors.count(id) != 0 ? Handle(id) : nullptr; }
    bool GetPlayerId(std::uint32_t& id) override {
        id = playerId;
        return hasPlayer;
    }
    int GetWorldValue76() override { return worldValue76; }
    int GetWorldValue80() override { return worldValue80; }
    int GetDisplayJob(const CGameActor& actor) override { return Of(actor).displayJob; }
    int GetJob(const CGameActor& actor) override { return Of(actor).job; }
    int GetLevel(const CGameActor& actor) override { return Of(actor).level; }
    std::string GetActorName(std::uint32_t id) override {
        return m_actors.count(id) != 0 ? m_actors[id].name : std::string();
    }
    void RefreshVitalsBar() override { calls.push_back("bar"); }
    void SendPlayerStatusEffectMsg(int message, std::intptr_t a, std::intptr_t b) override {
        calls.push_back("effect " + std::to_string(message) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    bool IsReplayStorageOn() override { return replayStorage; }
    void SetChatText(const std::string& text) override { chatTexts.push_back(text); }
    bool HasBasicInfoWindow() override { return basicInfoWindow; }
    void UpdateBasicInfoWindow() override { calls.push_back("window"); }

    bool hasPlayer = false;
    std::uint32_t playerId = 0;
    int worldValue76 = 0;
    int worldValue80 = 0;
    bool basicInfoWindow = false;
    bool replayStorage = false;
    std::vector<std::string> calls;
    std::vector<std::string> chatTexts;

private:
    FakeActor Of(const CGameActor& actor) {
        for (auto& [id, handle] : m_handles) {
            if (reinterpret_cast<const CGameActor*>(&handle) == &actor && m_actors.count(id) != 0) {
                return m_actors[id];
            }
        }
        return FakeActor();
    }

    std::map<std::uint32_t, FakeActor> m_actors;
    std::map<std::uint32_t, char> m_handles;
};

// Every test starts from a freshly reset game state with no world.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gameState.Reset();
        g_statusIconList.clear();
    }
    void TearDown() override {
        g_gameState.Reset();
        g_statusIconList.clear();
    }

    CGameState& State() { return g_gameState; }
};

// A game-state test whose Lua host runs a script of the test's own.
class ScriptedGameStateTest : public GameStateTest {
protected:
    void TearDown() override {
        delete State().m_luaState;
        State().m_luaState = nullptr;
        GameStateTest::TearDown();
    }

    // A host that runs `script`, owned by the game state; it replaces the host set before.
    void UseScript(const char* script) {
        delete State().m_luaState;
        auto* host = new CLuaHost();
        State().m_luaState = host;
        host->Open();
        ASSERT_EQ(luaL_dostring(host->GetState(), script), 0);
    }
};

} // namespace statetest
