// The per-map effect definitions, read on map entry: the map's script path and global
// names, the format versions, missing and failing scripts, the addressing of placed
// effects by index, a second entry, and map keys that name no plain file. Every case
// enters a generated map through the game mode, as the client does.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/animated_emitter_effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/effect_script_functions.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/evils_paw_effect.h"
#include "effects/particles/smoke_effect.h"
#include "foundation/lua_host.h"
#include "foundation/lua_host_links.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace fxtest {
namespace {

// The game's data scripts as far as the definitions need them: the two global readers
// and the table readers, which pass every row of a map's table to a script function.
// Every call is logged.
constexpr const char* kGameScripts = R"(
log = {}
loads = 0
function Log(text) log[#log + 1] = text end
function IsExistValue(name) Log("exist " .. name) return _G[name] ~= nil end
function GetValue(name) Log("value " .. name) return _G[name] end
local function apply(set, name)
    local rows = _G[name]
    if type(rows) ~= "table" then return end
    for _, row in ipairs(rows) do set(unpack(row)) end
end
function ReadEmitterInfoz_ver_1_0(name) Log("v1 " .. name) apply(SetEmitterInfo, name) end
function ReadEffectInfoz(name) Log("v1effect " .. name) apply(SetOtherEffectInfo, name) end
function ReadEmitterInfoz(name) Log("emitter " .. name) apply(SetEmitterInfo, name) end
function ReadMagicFloorInfoz(name) Log("floor " .. name) apply(SetMagicFloorInfo, name) end
function ReadEvilsPawInfoz(name) Log("paw " .. name) apply(SetEvilsPawInfo, name) end
function ReadAnimatedEmitterInfoz(name) Log("animated " .. name) apply(SetAnimatedEmitterInfo, name) end
)";

// Builds one world object of type 4, the kind that MapWith strips and replaces. The effect number
// goes into both the id and the name, and position[1] keeps its default, so only x and z are
// chosen here.
testsupport::RswObject PlacedEffect(int type, float x, float z) {
    testsupport::RswObject object;
    object.type = 4;
    object.effect.name = "placed" + std::to_string(type);
    object.effect.effectId = type;
    object.effect.position[0] = x;
    object.effect.position[2] = z;
    return object;
}

// A small map with the given placed effects instead of its own.
testsupport::MapFiles MapWith(const std::string& name, const std::vector<int>& types) {
    // The generated map's own effects go first, so the indexes in a test count nothing but the
    // effects in its list.
    testsupport::MapFiles map = testsupport::MakeHillMap(name, 4, 4);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    // Effects stand 3 apart from -6 on, so kTwoEmitters lands at x = -6, -3 and 0. The position
    // thus tells which of two emitters of the same type an index returned.
    float x = -6.0f;
    for (const int type : types) {
        map.world.objects.push_back(PlacedEffect(type, x, 2.0f));
        x += 3.0f;
    }
    return map;
}

// The 44 between the two emitters separates counting by type from counting every placed effect:
// typed index 1 is the third object here, not the second.
const std::vector<int> kTwoEmitters = {974, 44, 974};

// Gives each test its own script state and effect manager. g_gameState points to the test's host
// while the test runs, WriteInfo puts a map's definition script in place, and TakeLog and Loads
// show afterwards which readers ran and how often the script did.
class MapEffectInfoTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
        // Made before the script state exists, as at start-up.
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        InstallEffectScriptLinks();
        // Kept before NewScriptState overwrites the pointer, so that TearDown can put it back.
        m_previous = g_gameState.m_luaState;
        NewScriptState();
    }
    // The global pointer is restored before the host is destroyed, so g_gameState is not left
    // pointing at a dead script state. The rest undoes SetUp in reverse.
    void TearDown() override {
        g_gameState.m_luaState = m_previous;
        m_lua.reset();
        RemoveEffectScriptLinks();
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
    // Starts over with an empty set of globals. The log, the load counter and the map globals of
    // an earlier case vanish with the old host, which a loop over cases needs: a version global
    // left behind would make the script count as loaded.
    void NewScriptState() {
        m_lua = std::make_unique<CLuaHost>();
        m_lua->Open();
        ASSERT_EQ(luaL_dostring(m_lua->GetState(), kGameScripts), 0);
        g_gameState.m_luaState = m_lua.get();
    }
    // The key may hold a subfolder, as in sub\abc, since it is pasted into the path as it stands.
    void WriteInfo(const std::string& key, const std::string& script) {
        m_env.WriteData("LuaFiles514\\Lua Files\\EffectTool\\" + key + ".lua", script);
    }
    // The calls logged since the last look, joined by '|'.
    std::string TakeLog() {
        lua_State* state = m_lua->GetState();
        // Log looks up the global log table on each call, so replacing the table here is enough to
        // make later calls start a new list.
        EXPECT_EQ(luaL_dostring(state, "logText = table.concat(log, '|') log = {}"), 0);
        return m_lua->GetGlobalString("logText");
    }
    // The test scripts add one to loads themselves, so this counts how often a map's script really
    // ran. It stays 0 when a file exists but is not run.
    int Loads() { return m_lua->GetGlobalNumber("loads"); }

    // The index counts only effects of type 974, in the order in which the map file lists them. An
    // index past the last one gives null.
    static CEmitterEffect* Emitter(unsigned index) {
        return dynamic_cast<CEmitterEffect*>(CEffectMgr::GetInstance()->GetTypedEffect(974, index));
    }

    // Owns the host that g_gameState.m_luaState borrows during a test.
    std::unique_ptr<CLuaHost> m_lua;
    CLuaHost* m_previous = nullptr;
};

// File key and global prefix differ: 012@cave keeps its @ in the file name but loses it in
// _012cave_, and the five digits of 01234@cave shrink to 04 in both.
TEST_F(MapEffectInfoTest, TheMapKeyNamesTheScriptAndItsGlobals) {
    const struct {
        const char* world;
        const char* key;
        const char* prefix;
    } cases[] = {
        {"abc.rsw", "abc", "_abc_"},
        {"012@cave.rsw", "012@cave", "_012cave_"},
        {"01234@cave.rsw", "04@cave", "_04cave_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        NewScriptState();
        const std::string prefix = c.prefix;
        // The script writes through _G because the names are put together from the prefix. Its
        // single row names emitter 0 and number 10, the texture, so emitter 1 must keep its
        // default smoke2.bmp.
        WriteInfo(c.key, "loads = loads + 1\n_G['" + prefix + "effect_version'] = 2\n_G['" + prefix +
                             "emitterInfo'] = {{0, 10, '" + c.key + ".bmp'}}\n");
        const std::string world = c.world;
        // Cuts the four characters of ".rsw", as MapWith takes the bare map name.
        testsupport::MapFiles map = MapWith(world.substr(0, world.size() - 4), kTwoEmitters);
        RunOnMap(map, c.world, [&](CGameMode&) {
            ASSERT_NE(Emitter(0), nullptr);
            EXPECT_EQ(Emitter(0)->m_textureName, std::string(c.key) + ".bmp");
            EXPECT_EQ(Emitter(1)->m_textureName, "smoke2.bmp");
        });
        EXPECT_EQ(Loads(), 1);
        // The order matters as much as the names. On a fresh state both existence checks fail,
        // which leads to the script being run; then the version is fetched and the four readers of
        // version 2 follow. The floor, paw and animated tables are asked for although this script
        // defines none of them.
        EXPECT_EQ(TakeLog(), "exist " + prefix + "effect_version|exist " + prefix + "emitterInfo|value " + prefix +
                                 "effect_version|emitter " + prefix + "emitterInfo|floor " + prefix +
                                 "magicfloorInfo|paw " + prefix + "evilsPawInfo|animated " + prefix +
                                 "animatedEmitterInfo");
    }
}

TEST_F(MapEffectInfoTest, TheVersionPicksTheReadingFunctions) {
    const std::string v1 = "v1 _abc_emitterInfo|v1effect _abc_Effect";
    const std::string v2 =
        "emitter _abc_emitterInfo|floor _abc_magicfloorInfo|paw _abc_evilsPawInfo|animated _abc_animatedEmitterInfo";
    // A missing version counts as 0, and both are read like version 1. Version 2 has readers of
    // its own, and a number outside 0 to 2 calls no reader at all.
    const struct {
        const char* version; // Lua value of the version global
        std::string reads;
    } cases[] = {{"nil", v1}, {"0", v1}, {"1", v1}, {"2", v2}, {"3", ""}, {"-1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        NewScriptState();
        // The empty table lets the readers be called and logged without setting anything. With
        // "nil" the script runs but leaves the version global absent.
        WriteInfo("abc", std::string("_abc_effect_version = ") + c.version + "\n_abc_emitterInfo = {}\n");
        RunOnMap(MapWith("abc", kTwoEmitters), "abc.rsw", [](CGameMode&) {});
        std::string log = TakeLog();
        const std::string head = "value _abc_effect_version";
        ASSERT_NE(log.find(head), std::string::npos) << log;
        // Drops everything up to and including the version query. What is left starts with '|' if
        // a reader followed, as in "|v1 _abc_emitterInfo|v1effect _abc_Effect", and is empty
        // otherwise.
        log = log.substr(log.find(head) + head.size());
        EXPECT_EQ(log, c.reads.empty() ? "" : "|" + c.reads);
    }
}

// The failing script sets its version to 2 before it raises the error, yet the log must end after
// the two existence checks. A half-run script is therefore treated like a missing one, and its
// version is not even fetched.
TEST_F(MapEffectInfoTest, AMissingOrFailingScriptAppliesNothing) {
    const struct {
        const char* name;
        const char* script; // null: no file
        bool box;
    } cases[] = {{"missing", nullptr, false}, {"failing", "_abc_effect_version = 2\nerror('broken here')\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptState();
        // Messages of the previous case would otherwise count for this one.
        m_boxes.Clear();
        if (c.script != nullptr) {
            WriteInfo("abc", c.script);
        }
        RunOnMap(MapWith("abc", kTwoEmitters), "abc.rsw", [](CGameMode&) {
            // smoke2.bmp and 40 particles are the values of an emitter that no definition has
            // touched.
            EXPECT_EQ(Emitter(0)->m_textureName, "smoke2.bmp");
            EXPECT_EQ(Emitter(0)->m_particleCount, 40);
        });
        EXPECT_EQ(TakeLog(), "exist _abc_effect_version|exist _abc_emitterInfo");
        // Only a box that carries the script's own error text counts; other messages do not affect
        // the result.
        bool reported = false;
        for (const std::string& text : BoxTexts()) {
            reported = reported || text.find("broken here") != std::string::npos;
        }
        EXPECT_EQ(reported, c.box);
    }
}

TEST_F(MapEffectInfoTest, PlacedEmittersAreAddressedInFileOrderAndAnIndexBeyondThemChangesNothing) {
    // Each row is an index, a number that selects the property, and its values. The row for index
    // 2 has no emitter to go to and must be skipped without stopping the rows after it, which is
    // why the colour and count rows come last.
    WriteInfo("abc", "_abc_effect_version = 2\n"
                     "_abc_emitterInfo = {{0, 10, 'first.bmp'}, {1, 10, 'second.bmp'}, {2, 10, 'third.bmp'},\n"
                     "    {1, 6, 300, -5, 128, 255}, {0, 14, 3}}\n");
    RunOnMap(MapWith("abc", kTwoEmitters), "abc.rsw", [](CGameMode&) {
        ASSERT_NE(Emitter(1), nullptr);
        EXPECT_EQ(Emitter(2), nullptr);
        EXPECT_FLOAT_EQ(Emitter(0)->m_pos.x, -6.0f) << "the first in the file";
        EXPECT_EQ(Emitter(0)->m_textureName, "first.bmp");
        // The row {0, 14, 3} cuts the default 40 particles down to three.
        EXPECT_EQ(Emitter(0)->m_particles.size(), 3u);
        EXPECT_EQ(Emitter(1)->m_textureName, "second.bmp");
        // The colours are limited at the top only: 300 becomes 255, while -5 is stored as given.
        EXPECT_EQ(Emitter(1)->m_red, 255);
        EXPECT_EQ(Emitter(1)->m_green, -5);
        EXPECT_EQ(Emitter(1)->m_blue, 128);
        EXPECT_EQ(Emitter(1)->m_alphaMax, 255);
    });
}

TEST_F(MapEffectInfoTest, ASecondEntryAppliesTheDefinitionsAgainWithoutReloadingTheScript) {
    WriteInfo("abc", "loads = loads + 1\n_abc_effect_version = 2\n_abc_emitterInfo = {{1, 11, 0.5}}\n");
    // The script state is not renewed between the entries, so the globals of the first one
    // survive. The effects are new each time and need their definitions applied again.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        RunOnMap(MapWith("abc", kTwoEmitters), "abc.rsw", [](CGameMode&) {
            EXPECT_FLOAT_EQ(Emitter(1)->m_speed, 0.5f);
            // Number 11 reaches the particles that already exist as well as the emitter's own
            // speed.
            EXPECT_FLOAT_EQ(Emitter(1)->m_particles.at(0)->m_speed, 0.5f);
        });
        // Once its globals exist, the version global alone tells the script is loaded.
        const std::string head =
            entry == 0 ? "exist _abc_effect_version|exist _abc_emitterInfo|value " : "exist _abc_effect_version|value ";
        EXPECT_TRUE(TakeLog().starts_with(head));
    }
    EXPECT_EQ(Loads(), 1);
}

// Two separate reasons for reading nothing: the map has no effect that definitions can address, or
// its key contains a folder. In both cases not even the existence checks may show up in the log.
TEST_F(MapEffectInfoTest, NothingIsReadWithoutAnIndexedEffectOrForAMapKeyThatIsNoPlainName) {
    WriteInfo("abc", "loads = loads + 1\n");
    WriteInfo("sub\\abc", "loads = loads + 1\n");
    RunOnMap(MapWith("abc", {44, 47}), "abc.rsw", [](CGameMode&) {});
    EXPECT_EQ(TakeLog(), "") << "no placed effect of the four types";
    testsupport::MapFiles map = MapWith("abc", kTwoEmitters);
    // The world file alone is written a second time, under sub, so that the map can be entered by
    // a key with a folder in it.
    for (const auto& [path, bytes] : map.Write()) {
        if (path == "abc.rsw") {
            m_env.WriteData("sub\\abc.rsw", bytes);
        }
    }
    RunOnMap(map, "sub\\abc.rsw", [](CGameMode&) {
        // The folder stays in the effect map name, and the emitter is really there. The empty log
        // below is thus due to the key and not to a map that failed to load or has no emitters.
        EXPECT_EQ(GetEffectMapName(), "sub\\abc");
        ASSERT_NE(Emitter(0), nullptr) << "the map is loaded";
    });
    // A script for sub\abc was written above, so it is passed over although it exists.
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(Loads(), 0);
}

TEST_F(MapEffectInfoTest, TestmapsPlacedEffectsTakeTheirDefinitionsOnEntry) {
    testsupport::MapFiles map = testsupport::MakeTestmap();
    // These are added to the map's own objects rather than replacing them. Both emitters get x =
    // 974 % 7 = 1, so only their index tells them apart.
    for (const int type : {974, 1039, 1073, 974, 44}) {
        map.world.objects.push_back(PlacedEffect(type, static_cast<float>(type % 7), -3.0f));
    }
    // Rows apply in order, so the restart rows, number 0, come after the size rows whose values
    // the new particles are to take. The four backslashes are two in the Lua text and one in the
    // final texture name.
    WriteInfo("testmap", "_testmap_effect_version = 2\n"
                         "_testmap_emitterInfo = {{1, 7, 4, 9}, {1, 8, 2, 2}, {1, 0}, {0, 43, 0}}\n"
                         "_testmap_evilsPawInfo = {{0, 8, 30.9}, {0, 11, 2}, {0, 0}}\n"
                         "_testmap_animatedEmitterInfo = {{0, 14, 6}, {0, 10, 'effect\\\\ring.bmp'}}\n");
    RunOnMap(
        map, "testmap.rsw",
        [](CGameMode&) {
            CEffectMgr& effects = *CEffectMgr::GetInstance();
            ASSERT_NE(Emitter(1), nullptr);
            EXPECT_FLOAT_EQ(Emitter(1)->m_rateMin, 4.0f);
            EXPECT_FLOAT_EQ(Emitter(1)->m_rateMax, 9.0f);
            for (const CParticle* p : Emitter(1)->m_particles) {
                EXPECT_FLOAT_EQ(p->m_size, 2.0f) << "restarted by number 0";
            }
            // Set by the row {0, 43, 0}, which shows that rows for emitter 1 and emitter 0 can be
            // mixed in one table.
            EXPECT_EQ(Emitter(0)->m_useDepth, 0);
            auto* paw = dynamic_cast<CEvilsPawEffect*>(effects.GetTypedEffect(1039, 0));
            ASSERT_NE(paw, nullptr);
            // The quad size is a whole number: 30.9 loses its fraction, and the restarted quads
            // below get 30 as well.
            EXPECT_EQ(paw->m_quadSize, 30);
            EXPECT_EQ(paw->m_flipCountdown, 2);
            EXPECT_FLOAT_EQ(paw->m_quads.at(0)->m_size, 30.0f);
            auto* animated = dynamic_cast<CAnimatedEmitterEffect*>(effects.GetTypedEffect(1073, 0));
            ASSERT_NE(animated, nullptr);
            EXPECT_EQ(animated->m_particles.size(), 6u);
            EXPECT_EQ(animated->m_textureName, "effect\\ring.bmp");
            EXPECT_NE(effects.FindEffect(0, 44), nullptr) << "the chimney smoke is placed too";
            EXPECT_NE(dynamic_cast<CSmokeEffect*>(effects.FindEffect(0, 44)), nullptr);
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
    // The log can still be read after the map is left because the script state belongs to the
    // fixture.
    EXPECT_NE(TakeLog().find("paw _testmap_evilsPawInfo"), std::string::npos);
}

} // namespace
} // namespace fxtest
