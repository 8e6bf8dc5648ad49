// The .str effect player: files by type, head placement, the hiding rule, sounds, the
// darkening of the enchant intro, and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/ez2str_effect.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/scoped_script.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "world/world.h"

namespace fxtest {
namespace {

using testsupport::StrFile;
using testsupport::StrKey;
using testsupport::StrLayer;

// Two layers; the second shows one quad from frame 0 to frame `frames`.
StrFile OneQuadFile(int frames) {
    StrFile file;
    // Layer 0 is left without keys. It is not drawn, and an empty layer 0 does not count towards
    // the end, so layer 1 alone decides how long the file plays.
    file.layers.resize(2);
    StrKey first;
    StrKey last;
    last.frame = frames;
    file.layers[1].keys = {first, last};
    return file;
}

// A test writes its script and .str files first, creates the effect manager itself and then
// launches effects inside RunInGame. TearDown destroys that manager while the base fixture is
// still up, so the order of the two calls there matters.
class Ez2StrEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
    // The result is null both when the manager launches nothing and when it launches an effect of
    // another class, so null alone does not tell the two apart.
    static CEZ2STREffect* Launch(int owner, int type, const C3dVector& at = C3dVector{0.0f, 0.0f, 0.0f}) {
        return dynamic_cast<CEZ2STREffect*>(
            CEffectMgr::GetInstance()->LaunchEffect(owner, type, at.x, at.y, at.z, 0, -1));
    }
    // Quads the effect hands to its hook in one draw.
    static int QuadsDrawn(CEZ2STREffect& effect) {
        int quads = 0;
        // The hook counts into this call's local variable, so each call installs a new one before
        // it draws.
        effect.SetRenderHook([&quads](CRenderPrim*, int) { ++quads; });
        effect.Render();
        return quads;
    }
};

TEST_F(Ez2StrEffectTest, HeadOffsetsByBodyCostumeAndType) {
    // The script doubles the index it is given, which makes the hat index visible in the result:
    // type 2347 is hat 3 and so adds 6 in the table below.
    ScopedScript script("function GetHatEfPos(i) return i * 2 end");
    CGameActor small;
    small.m_baseJob = 4023;
    // The table relies on job 4023 counting as a small body; if that changed, the assertion stops
    // the test here instead of leaving puzzling offsets.
    ASSERT_TRUE(CGameState::IsSmallBodyJob(small.GetDisplayJob()));
    CGameActor ordinary;
    ordinary.m_baseJob = 0;
    // Each offset is written as a sum: body height, the type's own shift, then 7 off. The body
    // gives 16 when small and 18 when ordinary, and a riding costume adds 5 to either. So 1061 on
    // the ordinary body with a costume is 23 - 6 - 7 = 10. Type 1593 goes without the final 7, and
    // without an actor there is no body height, which leaves -7.
    const struct {
        int type;
        const CGameActor* actor;
        int costume;
        int offset;
    } cases[] = {
        {1061, &small, 0, 16 - 6 - 7},    {1061, &ordinary, 1, 23 - 6 - 7},  {1124, &ordinary, 0, 18 + 8 - 7},
        {1119, &small, 1, 21 + 5 - 7},    {1593, &small, 1, 21 - 10},        {1593, &ordinary, 0, 18 - 10},
        {1094, nullptr, 0, -7},           {1228, &ordinary, 0, 18 - 16 - 7}, {1596, &ordinary, 0, 18 - 2 - 7},
        {1090, &ordinary, 0, 18 - 8 - 7}, {2347, &ordinary, 0, 18 + 6 - 7},  {1089, &small, 0, 16 - 5 - 7},
    };
    for (const auto& c : cases) {
        // Both actors get the costume because the case points at just one of them, or at none.
        small.m_ridingCostume = c.costume;
        ordinary.m_ridingCostume = c.costume;
        EXPECT_EQ(CEZ2STREffect::HeadOffset(c.type, c.actor), c.offset) << c.type;
    }
}

TEST_F(Ez2StrEffectTest, AHeadPlacedEffectIsLiftedInCameraSpaceAndOthersAreRaisedOnScreen) {
    WriteStr("ach_complete\\ppring3.str", OneQuadFile(600));
    WriteStr("RL_EXPLOSION\\boom.str", OneQuadFile(600));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        CGameActor& owner = AddActor(mode, 43, player.x + 2.0f, player.z);
        // The owner is put at the player's height so that the heights expected below have a known
        // base.
        owner.m_pos.y = player.y;
        CEZ2STREffect* ring = Launch(43, 1094);
        CEZ2STREffect* boom = Launch(43, 1074);
        // Both effects start from exactly the owner's position, so a difference after Process
        // comes from the placement rule alone.
        ring->m_pos = owner.m_pos;
        boom->m_pos = owner.m_pos;
        ring->Process();
        boom->Process();
        // The fixed camera only moves points along z: camera-space y is world y.
        EXPECT_NEAR(ring->m_strParticle->m_pos.y, owner.m_pos.y - (18 - 7), 1e-3f);
        EXPECT_NEAR(ring->m_strParticle->m_pos.x, owner.m_pos.x, 1e-3f);
        // In world space this type stays at the owner's feet; its lift shows up only in the
        // projected position checked below.
        EXPECT_FLOAT_EQ(boom->m_strParticle->m_pos.y, owner.m_pos.y) << "not placed at a head";
        const ScreenPoint at = Project(owner.m_pos.x, owner.m_pos.y, owner.m_pos.z);
        EXPECT_NEAR(boom->m_strParticle->m_screenPos[1], at.y - 80.0f, 0.01f) << "raised 80 screen units instead";
        // One call to Process advances the particle by exactly one tick.
        EXPECT_EQ(ring->m_strParticle->m_age, 1);
    });
}

TEST_F(Ez2StrEffectTest, AnOwnerBoundEffectIsNotDrawnWhileItsOwnerIsHiddenButKeepsRunning) {
    WriteStr("cloudh.str", OneQuadFile(600));
    WriteStr("RL_EXPLOSION\\boom.str", OneQuadFile(600));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        CGameActor& owner = AddActor(mode, 40, player.x + 5.0f, player.z);
        // Type 1012 is bound to its owner and 1074 is not. Both hang on the same actor, so each
        // state below is tried on the two rules at once.
        CEZ2STREffect* bound = Launch(40, 1012);
        CEZ2STREffect* plain = Launch(40, 1074);
        ASSERT_NE(bound, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(bound->m_unique, 1);
        // One tick comes before the first draw so that layer 1 has taken up its key at frame 0 and
        // has a quad to show.
        CEffectMgr::GetInstance()->ProcessEffects();
        // Only the first row draws. Each later row changes one field from it, which shows that a
        // single failing condition is enough to hide the effect.
        const struct {
            const char* name;
            DWORD state;
            BYTE shown;
            BYTE visible;
            bool drawn;
        } cases[] = {{"visible", 0, 1, 1, true},
                     {"hidden by option bit 2", 4, 1, 1, false},
                     {"not shown", 0, 0, 1, false},
                     {"not visible", 0, 1, 0, false}};
        for (const auto& c : cases) {
            // All three fields are written in each round, so nothing carries over from the case
            // before.
            owner.m_effectState = c.state;
            owner.m_isShown = c.shown;
            owner.m_isVisible = c.visible;
            EXPECT_EQ(QuadsDrawn(*bound) > 0, c.drawn) << c.name;
            EXPECT_GT(QuadsDrawn(*plain), 0) << c.name << ": other types draw anyway";
        }
        // The last case is still in force here, so the owner is not visible during the tick that
        // follows.
        const int frame = bound->m_frame;
        CEffectMgr::GetInstance()->ProcessEffects();
        EXPECT_EQ(bound->m_frame, frame + 1) << "a hidden owner's effect keeps running";
    });
}

TEST_F(Ez2StrEffectTest, AHatLaunchedTwiceForOneOwnerIsOneEffect) {
    // The table holds two hats, so types 2345 and 2346 are hats 1 and 2, and 2347 falls outside.
    // Only hat 2 is drawn before the character.
    ScopedScript script("function GetTableSizeForC(name) if name == 'hatEffectTable' then return 2 end return 0 end\n"
                        "function GetHatEfResName(i) return 'hat' .. i .. '.str' end\n"
                        "function GetHatEfPos(i) return 0 end\n"
                        "function IsRenderBeforeCharacter(i) return i == 2 end\n"
                        "function IsForceRenderEffect(id) return false end\n");
    WriteStr("hat1.str", OneQuadFile(10));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        AddActor(mode, 41, player.x, player.z + 3.0f);
        CEZ2STREffect* hat = Launch(41, 2345);
        ASSERT_NE(hat, nullptr);
        // The same owner and type give back the same pointer, not a second copy.
        EXPECT_EQ(Launch(41, 2345), hat);
        EXPECT_EQ(hat->m_strParticle->m_strName, "hat1.str");
        EXPECT_EQ(hat->m_strParticle->m_loop, 1);
        EXPECT_EQ(hat->m_strParticle->m_renderFlags, 5);
        // 13 is the 5 of the ordinary hat plus 8, the flag that the script's answer for hat 2
        // adds.
        EXPECT_EQ(Launch(41, 2346)->m_strParticle->m_renderFlags, 13) << "drawn before the character";
        EXPECT_EQ(Launch(41, 2347), nullptr) << "beyond the table";
        // Thirty ticks run well past the file's last key at frame 10, so the hat survives only
        // because its particle loops.
        for (int tick = 0; tick < 30; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
        }
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(41, 2345), hat) << "a hat lives as long as its owner";
        mode.GetWorld()->RemoveActor(41);
        // Removing the actor does not itself end the hat; the check comes after one more tick, in
        // which the effect can notice that its owner is gone.
        CEffectMgr::GetInstance()->ProcessEffects();
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(41, 2345), nullptr);
    });
}

TEST_F(Ez2StrEffectTest, AHatWhoseScriptLacksItsHeightShowsOneBoxNotOnePerTick) {
    // Unlike the script of the test before, this one has no GetHatEfPos, so asking for the height
    // fails.
    ScopedScript script("function GetTableSizeForC(name) if name == 'hatEffectTable' then return 2 end return 0 end\n"
                        "function GetHatEfResName(i) return 'hat' .. i .. '.str' end\n"
                        "function GetHatEffectID(i) return -1 end\n"
                        "function IsRenderBeforeCharacter(i) return false end\n"
                        "function IsForceRenderEffect(id) return false end\n");
    WriteStr("hat1.str", OneQuadFile(10));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        AddActor(mode, 41, player.x, player.z + 3.0f);
        // The server puts hat effect 2345 on actor 41 (status 895, the hat type as its value).
        const std::vector<BYTE> status =
            testsupport::PacketBuilder(0x43F).I16(895).U32(41).U8(1).U32(9999).I32(2345).I32(0).I32(0).Build();
        // The bytes are put into the connection as if received, and DispatchPackets then handles
        // them, so the hat is launched by the status packet and not by a direct call.
        GetConnection().Unreceive(static_cast<int>(status.size()), status.data());
        mode.DispatchPackets();
        CEffect* hat = CEffectMgr::GetInstance()->FindEffect(41, 2345);
        ASSERT_NE(hat, nullptr);
        for (int tick = 0; tick < 10; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
        }
        int heightBoxes = 0;
        for (const auto& box : m_boxes.Boxes()) {
            // Boxes are counted by caption, so one raised for another reason does not disturb the
            // result.
            heightBoxes += box.caption == "GetHatEfPos" ? 1 : 0;
        }
        EXPECT_EQ(heightBoxes, 1);
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(41, 2345), hat);
        // The frame rises by one per tick from 0, so ten ticks without a pause give 10.
        EXPECT_EQ(hat->m_frame, 10) << "the hat keeps running";
    });
}

TEST_F(Ez2StrEffectTest, RandomFilesAndSounds) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode&) {
        // Scripted random values make the choice predictable: 0, 1 and 2 select files 1, 2 and 3.
        // No .str files are written in this test, since names and sounds are set even when loading
        // finds nothing.
        ScriptRandom({0, 1, 2});
        for (const char* file : {"Pneuma1.str", "Pneuma2.str", "Pneuma3.str"}) {
            EXPECT_EQ(Launch(0, 141)->m_strParticle->m_strName, file);
        }
        ScriptRandom({2, 0});
        EXPECT_EQ(Launch(0, 1163)->m_strParticle->m_strName, "MeteorStorm\\meteor3.str");
        // The value 12 gives the first launch its sound and 5 leaves the second silent. The second
        // must also be a new effect, because its list is empty while the first one's holds an
        // event.
        ScriptRandom({12, 5});
        const std::vector<SScheduledEvent>& heard = Launch(0, 1161)->m_events;
        ASSERT_EQ(heard.size(), 1u) << "about one launch in twelve";
        EXPECT_EQ(heard[0].waveName, "effect\\wizard_quagmire.wav");
        EXPECT_EQ(heard[0].height, -100.0f);
        EXPECT_TRUE(Launch(0, 1161)->m_events.empty());
        EXPECT_EQ(Launch(0, 1162)->m_events.size(), 16u);
        EXPECT_EQ(Launch(0, 1248)->m_strParticle->m_strName, "test_effect\\04\\04.str");
        EXPECT_EQ(Launch(0, 204)->m_events[0].waveName, "_heal_effect.wav");
    });
}

TEST_F(Ez2StrEffectTest, TheEnchantIntroDarkensTheScreenUpToItsLimit) {
    WriteStr("grade_enchant\\new_intro\\new_intro.str", OneQuadFile(600));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([](CGameMode& mode) {
        CEZ2STREffect* intro = Launch(0, 1607, mode.GetWorld()->player->m_pos);
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->m_strParticle->m_renderFlags, 517);
        // Each draw adds 2 to the alpha byte: 84 draws give 168 (0xA8), and 85 give 170 (0xAA),
        // where it stops. Only Render is called, so the darkening follows draws and not ticks.
        const struct {
            int draws;
            DWORD colour;
        } steps[] = {{1, 0x02000000u}, {84, 0xA8000000u}, {85, 0xAA000000u}, {120, 0xAA000000u}};
        // The count runs on from step to step, so `draws` is a total since the launch.
        int drawn = 0;
        for (const auto& step : steps) {
            for (; drawn < step.draws; ++drawn) {
                intro->Render();
            }
            EXPECT_EQ(intro->m_overlayColor, step.colour) << step.draws;
        }
    });
}

TEST_F(Ez2StrEffectTest, ATextureIndexNoIntHoldsShowsTheFirstEntry) {
    StrFile file = OneQuadFile(600);
    file.layers[1].textures = {"a.bmp", "b.bmp"};
    WriteStr("RL_EXPLOSION\\boom.str", file);
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([](CGameMode& mode) {
        CEZ2STREffect* boom = Launch(0, 1074, mode.GetWorld()->player->m_pos);
        boom->Process();
        std::vector<const CTexture*> textures;
        boom->SetRenderHook([&textures](CRenderPrim* prim, int) { textures.push_back(prim->texture); });
        // The last three values do not fit a 32-bit int, and converting them directly would be
        // undefined in C++. They are written straight into the layer state, past the animation
        // code.
        for (const float index : {0.0f, 1.0f, 3.0e9f, -3.0e9f, NAN}) {
            boom->m_strParticle->m_layerState[1].texIndex = index;
            boom->Render();
        }
        ASSERT_EQ(textures.size(), 5u);
        // This must hold first: if both names gave one texture, the comparisons below would pass
        // without proving anything.
        EXPECT_NE(textures[1], textures[0]);
        for (std::size_t i = 2; i < textures.size(); ++i) {
            EXPECT_EQ(textures[i], textures[0]) << i;
        }
    });
}

TEST_F(Ez2StrEffectTest, AnEffectWithNothingToPlayEndsAtItsFirstTick) {
    WriteStr("red_cross.str", OneQuadFile(600));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        AddActor(mode, 42, player.x, player.z);
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        Launch(42, 1074); // its file is missing
        Launch(42, 1089); // owner-bound, file missing: lives by its owner
        Launch(42, 998);  // owner-lifetime, loaded
        Launch(42, 1065); // not a .str type
        mgr.ProcessEffects();
        EXPECT_EQ(mgr.FindEffect(42, 1074), nullptr);
        EXPECT_NE(mgr.FindEffect(42, 1089), nullptr);
        EXPECT_NE(mgr.FindEffect(42, 998), nullptr);
        // The effects go before the particle manager does, so none is left in the list when the
        // source of particles disappears.
        mgr.RemoveAllEffects();

        CEffectMemoryMgr::DestroyInstance(); // no particle to be had
        CEZ2STREffect* bare = Launch(42, 998);
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->m_strParticle, nullptr);
        // Setting the hook and drawing must both cope with a null particle.
        EXPECT_EQ(QuadsDrawn(*bare), 0);
        mgr.ProcessEffects();
        // Type 998 otherwise lives as long as its owner, as shown above, but without a particle it
        // ends at its first tick even though actor 42 is still there.
        EXPECT_EQ(mgr.FindEffect(42, 998), nullptr);
        mgr.RemoveAllEffects();
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    });
}

TEST_F(Ez2StrEffectTest, ANonLoopingAnimationEndsTheEffectWhenItEnds) {
    WriteStr("RL_EXPLOSION\\boom.str", OneQuadFile(5));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([](CGameMode& mode) {
        CEZ2STREffect* boom = Launch(0, 1074, mode.GetWorld()->player->m_pos);
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        int ticks = 0;
        // The pointer is only compared, not followed, because the effect may be gone after a tick.
        // The cap of 100 stops the loop if it never ends.
        while (mgr.FindEffect(0, 1074) == boom && ticks < 100) {
            mgr.ProcessEffects();
            ++ticks;
        }
        // The last key is at frame 5 and the end is noticed on a later tick, so the count is given
        // as a range of 6 to 9.
        EXPECT_GT(ticks, 5);
        EXPECT_LT(ticks, 10);
        mgr.FlushDeleted();
    });
}

} // namespace
} // namespace fxtest
