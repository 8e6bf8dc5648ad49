// The level auras and rings, heal bursts, whirlwinds and map decorations in the running
// client: their registry rows, their play through the game mode's frame on testmap, and
// the magic floor retuned by testmap's own effect definitions on map entry.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/effect_script_functions.h"
#include "effects/particles/heal_effect.h"
#include "effects/particles/level150_effect.h"
#include "effects/particles/level150_sub_effect.h"
#include "effects/particles/level99_effect.h"
#include "effects/particles/level99_orb_effect.h"
#include "effects/particles/magic_floor_effect.h"
#include "effects/particles/map_chain_effect.h"
#include "effects/particles/rotate_line_effect.h"
#include "foundation/lua_host.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fxtest {
namespace {

// A null effect gives false here, because dynamic_cast on a null pointer yields null, so the check
// can take whatever the factory returned. A class derived from T also counts as T.
template <class T> bool Is(const CEffect* effect) { return dynamic_cast<const T*>(effect) != nullptr; }

constexpr int kOwnerId = 7001;

// The per-map definition readers as the game's data scripts provide them.
constexpr const char* kDefinitionScripts = R"(
function IsExistValue(name) return _G[name] ~= nil end
function GetValue(name) return _G[name] end
function IsForceRenderEffect(type) return false end
local function apply(set, name)
    local rows = _G[name]
    if type(rows) ~= "table" then return end
    for _, row in ipairs(rows) do set(unpack(row)) end
end
function ReadEmitterInfoz(name) apply(SetEmitterInfo, name) end
function ReadMagicFloorInfoz(name) apply(SetMagicFloorInfo, name) end
function ReadEvilsPawInfoz(name) apply(SetEvilsPawInfo, name) end
function ReadAnimatedEmitterInfoz(name) apply(SetAnimatedEmitterInfo, name) end
)";

// Builds the map entry that OnTestmap adds to the world. Just x and z are set, so the height keeps
// the object's default. Two entries of one type share a name: {1025, 1024, 1025} gives
// "placed1025" twice.
testsupport::RswObject PlacedEffect(int type, float x, float z) {
    testsupport::RswObject object;
    object.type = 4;
    object.effect.name = "placed" + std::to_string(type);
    object.effect.effectId = type;
    object.effect.position[0] = x;
    object.effect.position[2] = z;
    return object;
}

// Runs the effects inside a real game mode. SetUp provides the effect manager, the script links
// and a Lua host, OnTestmap enters the map with extra effects placed on it, and DrawnOf then
// counts quads in the recorded frame.
class LevelEffectsFrameTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        InstallEffectScriptLinks();
        // The earlier host is remembered before the global pointer is replaced, so that TearDown
        // can put it back.
        m_previous = g_gameState.m_luaState;
        m_lua = std::make_unique<CLuaHost>();
        m_lua->Open();
        // The reader functions must be in the host before the map is entered, since the
        // definitions are applied on entry. A script error gives a nonzero result and stops SetUp
        // before the global state points at this host.
        ASSERT_EQ(luaL_dostring(m_lua->GetState(), kDefinitionScripts), 0);
        g_gameState.m_luaState = m_lua.get();
    }
    void TearDown() override {
        // The global pointer goes back first. Resetting m_lua before that would leave g_gameState
        // pointing at a destroyed host.
        g_gameState.m_luaState = m_previous;
        m_lua.reset();
        RemoveEffectScriptLinks();
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
    // The extra effects join the map data before RunOnMap loads it, so they come into being
    // through map entry and not through a launch by the test. They share one spot, x 2 and z -3.
    void OnTestmap(const std::vector<int>& placed, const std::function<void(CGameMode&)>& body) {
        testsupport::MapFiles map = testsupport::MakeTestmap();
        for (const int type : placed) {
            map.world.objects.push_back(PlacedEffect(type, 2.0f, -3.0f));
        }
        RunOnMap(map, "testmap.rsw", body, testsupport::testmap::kStartX, testsupport::testmap::kStartY);
    }
    // How many of the effect's particles the last frame drew (a quad drawn twice counts twice).
    int DrawnOf(const std::vector<CParticle*>& particles) const {
        int drawn = 0;
        for (const DrawnPrim& prim : m_drawn) {
            for (const CParticle* p : particles) {
                // Particles are matched by the address of their own quad, so other effects in the
                // same frame do not disturb the count. The particles must still be alive when this
                // runs.
                drawn += prim.at == p->m_prim.quad ? 1 : 0;
            }
        }
        return drawn;
    }

    std::unique_ptr<CLuaHost> m_lua;
    CLuaHost* m_previous = nullptr;
};

// Checks both the class and the m_type that each id has straight after creation. The five ids of
// the first row all start with m_type 200, while the rows marked -1 leave the factory without a
// type of their own.
TEST_F(LevelEffectsFrameTest, EveryTypeOfTheRowsMakesItsClass) {
    const struct {
        std::vector<int> types;
        bool (*isClass)(const CEffect*);
        int builtType;
    } rows[] = {
        {{200, 1164, 1173, 1325, 1335}, Is<CLevel99Effect>, 200},
        {{976}, Is<CLevel99Orb1Effect>, 976},
        {{977}, Is<CLevel99Orb2Effect>, 977},
        {{978, 1022, 1226, 1174, 1183, 1336, 1346}, Is<CLevel150Effect>, -1},
        {{979, 1023, 1227}, Is<CLevel150SubEffect>, -1},
        {{253, 312, 313, 320, 325, 1113, 1143, 1144}, Is<CHealEffect>, -1},
        {{986, 1000}, Is<CRotateLineEffect>, -1},
        {{1024}, Is<CMapChainEffect>, 1024},
        {{1025}, Is<CMagicFloorEffect>, 1025},
    };
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    for (const auto& row : rows) {
        for (const int type : row.types) {
            // CreateByType only builds the object; it is not launched, so the test owns it and
            // deletes it.
            CEffect* effect = mgr.CreateByType(type);
            EXPECT_TRUE(row.isClass(effect)) << type;
            EXPECT_EQ(effect->m_type, row.builtType) << type;
            delete effect;
        }
    }
    // Ids lying directly beside the listed ones, such as 1163 below 1164 and 1184 above 1183. They
    // catch a range that reaches one too far.
    for (const int type : {1163, 1184, 1324, 1347, 975, 980, 254, 314, 1145, 985, 1026}) {
        CEffect* effect = mgr.CreateByType(type);
        EXPECT_FALSE(Is<CLevel99Effect>(effect) || Is<CLevel150Effect>(effect) || Is<CHealEffect>(effect) ||
                     Is<CRotateLineEffect>(effect) || Is<CMagicFloorEffect>(effect))
            << type;
        delete effect;
    }
}

TEST_F(LevelEffectsFrameTest, AurasRingsAndDecorationsPlayThroughTheGameModesFrameOnTestmap) {
    OnTestmap({1025, 1024}, [this](CGameMode& mode) {
        const C3dVector at = mode.GetWorld()->player->m_pos;
        // The owner stands two units from the launch point, so the position check after two frames
        // can pass only if the effect moved to its owner.
        CGameActor& owner = AddActor(mode, kOwnerId, at.x + 2.0f, at.z);
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        auto* rings = dynamic_cast<CLevel99Effect*>(mgr.LaunchEffect(kOwnerId, 200, at.x, at.y, at.z, 0, -1));
        auto* orbs = dynamic_cast<CLevel99OrbEffect*>(mgr.LaunchEffect(kOwnerId, 976, at.x, at.y, at.z, 0, -1));
        // 1340 is not listed in the row test; it lies between 1336 and 1346, which both make this
        // class.
        auto* max = dynamic_cast<CLevel150Effect*>(mgr.LaunchEffect(kOwnerId, 1340, at.x, at.y, at.z, 0, -1));
        auto* sub = dynamic_cast<CLevel150SubEffect*>(mgr.LaunchEffect(kOwnerId, 979, at.x, at.y, at.z, 0, -1));
        auto* heal = dynamic_cast<CHealEffect*>(mgr.LaunchEffect(kOwnerId, 313, at.x, at.y, at.z, 0, -1));
        auto* wind = dynamic_cast<CRotateLineEffect*>(mgr.LaunchEffect(0, 1000, at.x, at.y, at.z, 0, -1));
        // The two decorations came with the map and have owner 0. The chain is looked up with
        // FindEffect because GetTypedEffect returns null for 1024.
        auto* floor = dynamic_cast<CMagicFloorEffect*>(mgr.GetTypedEffect(1025, 0));
        auto* chain = dynamic_cast<CMapChainEffect*>(mgr.FindEffect(0, 1024));
        ASSERT_TRUE(rings && orbs && max && sub && heal && wind && floor && chain);
        // Both decorations are moved from their place on the map to the player before the first
        // counted frame.
        floor->m_pos = at;
        chain->m_pos = at;
        Frame(mode, 2);
        // The owned effects followed their owner.
        EXPECT_FLOAT_EQ(rings->m_pos.x, owner.m_pos.x);
        EXPECT_EQ(rings->m_frame, 2);
        EXPECT_EQ(floor->m_frame, 2);
        // The sum is compared, not the two lists apart: 2 sparkles and 63 ribbon quads, where 63
        // is 3 x 21.
        EXPECT_EQ(DrawnOf(rings->m_sparkles) + DrawnOf(rings->m_ribbons), 2 + 63);
        EXPECT_EQ(DrawnOf(orbs->m_orbs), 32);
        EXPECT_EQ(DrawnOf(max->m_bubbles) + DrawnOf(max->m_shocks), 168 + 4);
        EXPECT_EQ(DrawnOf(sub->m_particles), 8);
        EXPECT_EQ(DrawnOf(heal->m_ringsA) + DrawnOf(heal->m_ringsB), 80);
        EXPECT_EQ(DrawnOf(heal->m_sparks), 4);
        EXPECT_EQ(DrawnOf(wind->m_bands), 80);
        // 6 floor quads plus 8 cloud arcs of 20 quads make 166.
        EXPECT_EQ(DrawnOf(floor->m_floorQuads) + DrawnOf(floor->m_clouds), 166);
        // 5 rings x 12 arcs x 20 quads make 1200.
        EXPECT_EQ(DrawnOf(chain->m_particles), 1200);
        // An owner that hides hides the 1340 rings; the others go on drawing.
        owner.m_effectState = 4;
        Frame(mode, 1);
        EXPECT_EQ(DrawnOf(max->m_bubbles) + DrawnOf(max->m_shocks), 0);
        // The age has reached 3 after three frames, so the hidden rings are still stepped and
        // merely not drawn.
        EXPECT_EQ(max->m_bubbles[0]->m_age, 3);
        EXPECT_EQ(DrawnOf(orbs->m_orbs), 32);
    });
}

TEST_F(LevelEffectsFrameTest, TestmapsMagicFloorsTakeTheirDefinitionsOnEntry) {
    // The file must exist before the map is entered. A row holds the floor's index, a word and its
    // value: {1, 42, 12.5} gives floor 1 the size 12.5. Floor 1 also has the row {1, 0}, while
    // floor 0 just gets word 19.
    m_env.WriteData("LuaFiles514\\Lua Files\\EffectTool\\testmap.lua",
                    "_testmap_effect_version = 2\n"
                    "_testmap_magicfloorInfo = {{1, 42, 12.5}, {1, 17, 30}, {1, 19, 0}, {1, 0}, {0, 19, 99}}\n");
    // The chain stands between two floors, yet the second floor is found at index 1: the index
    // counts effects of the asked type alone.
    OnTestmap({1025, 1024, 1025}, [](CGameMode&) {
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        auto* first = dynamic_cast<CMagicFloorEffect*>(mgr.GetTypedEffect(1025, 0));
        auto* second = dynamic_cast<CMagicFloorEffect*>(mgr.GetTypedEffect(1025, 1));
        ASSERT_TRUE(first != nullptr && second != nullptr);
        for (const CParticle* quad : second->m_floorQuads) {
            EXPECT_FLOAT_EQ(quad->m_size, 12.5f);
            EXPECT_FLOAT_EQ(quad->m_rotation, 30.0f);
            EXPECT_EQ(quad->m_alpha, 0) << "alpha 0 hides the retuned floor";
            EXPECT_EQ(quad->m_destBlend, 7);
        }
        // at() throws on an empty list, so a floor without clouds fails the test instead of
        // reading past the end.
        EXPECT_EQ(second->m_clouds.at(0)->m_alpha, 200) << "the clouds keep their own look";
        EXPECT_EQ(first->m_info19, 99);
        // Floor 0 has stored 99 in m_info19, but without a {0, 0} row its quads keep alpha 255.
        EXPECT_EQ(first->m_floorQuads.at(0)->m_alpha, 255) << "words alone restart nothing";
        EXPECT_EQ(mgr.GetTypedEffect(1024, 0), nullptr) << "the chain takes no definitions";
    });
}

} // namespace
} // namespace fxtest
