// Warning tiles (armed by the area-mark notice, ended on the millisecond clock) and the
// powder area of smoke puffs and falling sprites.
#include <gtest/gtest.h>

#include <vector>

#include "actors/game_actor.h"
#include "app/frame_timer.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/powdering_effect.h"
#include "effects/particles/sprite_particle.h"
#include "effects/particles/warning_plane_effect.h"
#include "effects/scoped_script.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "support/map_generator.h"
#include "support/packet_builder.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Two effects are checked here, each by stepping it and reading its particles. A warning plane
// collects tiles through AddTile and stays idle until m_endTime is set; from then on Process
// pulses the tiles, and IsAlive compares the end with the millisecond clock m_now, besides asking
// whether the owner still exists. A powdering effect builds a square grid of puffs and one of
// sprites in Init, and Process then moves each particle through fading in, fading out and either a
// restart or the finished state. The powder tests script the random draws, so their order is part
// of what is tested.
class WarningPlaneTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
};

TEST_F(WarningPlaneTest, TilesTakeTheirPlaceAndLookFromAddTile) {
    CWarningPlaneEffect plane;
    EXPECT_EQ(plane.m_type, 1114);
    EXPECT_EQ(plane.m_endTime, 0u);
    plane.AddTile(1.0f, -2.0f, 3.0f);
    ASSERT_EQ(plane.m_particles.size(), 1u);
    const CParticle& tile = *plane.m_particles[0];
    EXPECT_EQ(tile.m_texture, g_TexMgr.GetTexture("warning_plane.tga", 0));
    EXPECT_EQ(tile.m_data[0], 1114);
    EXPECT_EQ(tile.m_data[1], 1);
    EXPECT_FLOAT_EQ(tile.m_size, 2.5f);
    EXPECT_EQ(tile.m_alpha, 150);
    // The top byte is the alpha, 0x96 = 150, followed by full red and no green or blue.
    EXPECT_EQ(tile.GetPackedColor(), 0x96FF0000u);
    EXPECT_EQ(tile.m_pos.x, 1.0f);
    EXPECT_EQ(tile.m_pos.y, -2.0f);
    EXPECT_EQ(tile.m_pos.z, 3.0f);
    // The effect moves after its tile was placed. The end time is set as well, since an unarmed
    // plane does not animate its tiles and the check after Process would then say little.
    plane.m_pos = C3dVector{50.0f, 0.0f, 0.0f};
    plane.m_endTime = m_now + 1000;
    plane.Process();
    EXPECT_EQ(tile.m_pos.x, 1.0f) << "kept for the tile's life";
    plane.ReleaseParticles();
    EXPECT_TRUE(plane.m_particles.empty());
}

TEST_F(WarningPlaneTest, ANeverArmedWarningNeitherPulsesNorDrawsAndLivesWithItsOwner) {
    RunInGame([&](CGameMode& mode) {
        CWarningPlaneEffect plane;
        plane.AddTile(0.0f, 0.0f, 0.0f);
        plane.AddTile(5.0f, 0.0f, 0.0f);
        // Ten armed ticks would have changed the alpha by 2 each and laid the tile flat; here the
        // alpha stays at 150 and the transform stays the identity.
        for (int tick = 0; tick < 10; ++tick) {
            plane.Process();
        }
        EXPECT_EQ(plane.m_particles[0]->m_alpha, 150);
        EXPECT_TRUE(plane.m_particles[0]->m_transform.IsIdentity());
        plane.Render();
        EXPECT_TRUE(Queued().empty());
        EXPECT_TRUE(plane.IsAlive()) << "no owner";
        AddActor(mode, 4321);
        // With an owner set, the plane's life hangs on that actor being found in the world. The
        // clock jump before the removal shows that time alone does not end it.
        plane.m_ownerId = 4321;
        m_now += 100000000;
        EXPECT_TRUE(plane.IsAlive()) << "no end time, however late";
        ASSERT_TRUE(mode.GetWorld()->RemoveActor(4321));
        EXPECT_FALSE(plane.IsAlive()) << "the owner gone";
        plane.ReleaseParticles();
    });
}

TEST_F(WarningPlaneTest, TheEndTimeIsComparedAcrossTheCountersWrap) {
    // An end of 0 means not armed. Otherwise the comparison has to survive the 32-bit wrap:
    // 0xFFFFFF00 + 3000 overflows to 0xAB8, so the warning lives at 0xAB7 and has ended at 0xAB9.
    // An end of 0xFFFFFF80 seen at 0x10 lies 144 ms in the past, although it is the larger number.
    const struct {
        DWORD end;
        DWORD now;
        bool ended;
    } cases[] = {
        {0, 0xFFFFFFFF, false},                 // not armed
        {100000, 99999, false},                 //
        {100000, 100000, false},                // ends once it is earlier than now
        {100000, 100001, true},                 //
        {0xFFFFFF00 + 3000, 0xFFFFFF00, false}, // armed just before the wrap: not at once
        {0xFFFFFF00 + 3000, 0xAB7, false},      //
        {0xFFFFFF00 + 3000, 0xAB9, true},       //
        {0xFFFFFF80, 0x10, true},               // ended across the wrap: not in 49 days
        {0xFFFFFF80, 0xFFFFFF7F, false},        //
    };
    for (const auto& c : cases) {
        CWarningPlaneEffect plane;
        plane.m_endTime = c.end;
        EXPECT_EQ(plane.HasEnded(c.now), c.ended) << std::hex << c.end << " at " << c.now;
        // IsAlive reads the clock itself, so m_now must be set first. The plane has no owner,
        // which leaves the end time as the one thing that can end it.
        m_now = c.now;
        EXPECT_EQ(plane.IsAlive(), !c.ended) << std::hex << c.end << " at " << c.now;
    }
}

TEST_F(WarningPlaneTest, AnEndInThePastEndsTheWarningAtTheNextSweep) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    // LaunchEffect hands back a general effect; the cast checks that id 1114 really produces a
    // warning plane.
    auto* plane = dynamic_cast<CWarningPlaneEffect*>(effects.LaunchEffect(0, 1114, 0.0f, 0.0f, 0.0f, 0, -1));
    ASSERT_NE(plane, nullptr);
    plane->AddTile(0.0f, 0.0f, 0.0f);
    plane->m_endTime = m_now - 1;
    effects.ProcessEffects();
    // The pointer is looked up before FlushDeleted runs, and the plane is not touched again after
    // the sweep.
    EXPECT_FALSE(effects.IsLaunched(plane));
    effects.FlushDeleted();
    CEffectMgr::DestroyInstance();
}

TEST_F(WarningPlaneTest, ArmedTilesLieFlatAndShareOnePulse) {
    CWarningPlaneEffect plane;
    plane.AddTile(0.0f, 0.0f, 0.0f);
    plane.AddTile(5.0f, 0.0f, 0.0f);
    plane.m_endTime = m_now + 5000;
    CParticle& a = *plane.m_particles[0];
    CParticle& b = *plane.m_particles[1];
    // At 52 the first tile is one step of 2 above the lower turning point. The first tick takes it
    // to 50 and sets the shared flag to up; the second tile is handled after it in the same tick
    // and so already climbs, from 150 to 152.
    a.m_alpha = 52;
    const struct {
        int a;
        int b;
        int up;
    } ticks[] = {{50, 152, 1}, {52, 154, 1}, {54, 156, 1}};
    for (const auto& t : ticks) {
        plane.Process();
        EXPECT_EQ(a.m_alpha, t.a);
        EXPECT_EQ(b.m_alpha, t.b) << "the flag the first tile flipped drives the second";
        EXPECT_EQ(plane.m_pulseUp, t.up);
    }
    // The upper turning point works the same way: 248 + 2 reaches 250 and clears the flag. The
    // first tile was handled earlier in that tick, so it still climbed.
    b.m_alpha = 248;
    plane.Process();
    EXPECT_EQ(b.m_alpha, 250);
    EXPECT_EQ(plane.m_pulseUp, 0);
    // The tile's own up axis ends along z with length 2.5, the tile's size, so the transform
    // carries both the laying down and the scale.
    const C3dVector side = a.m_transform.TransformDirection(C3dVector{0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(side.y, 0.0f, 1e-5f) << "flat on the ground";
    EXPECT_NEAR(side.z, 2.5f, 1e-5f);
    EXPECT_EQ(a.m_age, 4);
    plane.ReleaseParticles();
}

TEST_F(WarningPlaneTest, TheAreaMarkNoticeAddsTilesOnTestmapThatPulseDrawAndEnd) {
    // The script returns 3 by 2 whatever skill and level it is given. Around cell 60, 60 that
    // covers cells 59 to 61 along x and 59 to 60 along y, six tiles in all.
    ScopedScript script("function GetSkillScale(id, level) return 3, 2 end");
    AllowUnscriptedDraws(); // the map's own objects draw too
    // The picture is written before the notice adds any tile, and its texture later serves to pick
    // the tiles out of everything the map draws.
    m_env.WriteData("texture\\warning_plane.tga", WriteTga(4, 4, std::vector<DWORD>(16, 0xFFFFFFFF)));
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    const testsupport::MapFiles map = testsupport::MakeTestmap();
    RunOnMap(
        map, "testmap.rsw",
        [&](CGameMode& mode) {
            const C3dVector at = GetCullingCenter();
            AddActor(mode, 2100, at.x, at.z);
            // The plateau's corner: cells 59..61 x 59..60, 30 units up.
            std::vector<BYTE> mark =
                testsupport::PacketBuilder(0xA41).U32(2100).U16(400).I16(2).I16(60).I16(60).U32(3000).Build();
            // The notice is queued as if received, and DispatchPackets then handles it. Its 2100
            // is the actor under which the effect is found afterwards, and its 3000 is added to
            // the clock as the end time.
            GetConnection().Unreceive(static_cast<int>(mark.size()), mark.data());
            mode.DispatchPackets();
            const DWORD armed = m_now;
            auto* plane = dynamic_cast<CWarningPlaneEffect*>(CEffectMgr::GetInstance()->FindEffect(2100, 1114));
            ASSERT_NE(plane, nullptr);
            ASSERT_EQ(plane->m_particles.size(), 6u);
            EXPECT_EQ(plane->m_endTime, armed + 3000);
            const C3dAttr& attr = *mode.GetWorld()->attr;
            // k follows the order in which the tiles were added: x is the outer loop and y the
            // inner, so tile 1 is cell 59, 60 and tile 2 is cell 60, 59.
            int k = 0;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 2; ++j, ++k) {
                    float x = 0.0f;
                    float z = 0.0f;
                    mode.CellToWorld(59 + i, 59 + j, &x, &z);
                    const CParticle& tile = *plane->m_particles[k];
                    EXPECT_EQ(tile.m_pos.x, x);
                    EXPECT_EQ(tile.m_pos.z, z);
                    EXPECT_EQ(tile.m_pos.y, attr.GetHeight(x, z));
                    EXPECT_FLOAT_EQ(tile.m_pos.y, testsupport::testmap::kPlateauHeight);
                }
            }

            Frame(mode, 1);
            const CTexture* texture = g_TexMgr.GetTexture("warning_plane.tga", 0);
            int tiles = 0;
            for (const DrawnPrim& drawn : m_drawn) {
                if (drawn.texture == texture) {
                    ++tiles;
                    // 0x94 is 148. The pulse starts downwards, so the first frame takes 2 from
                    // 150.
                    EXPECT_EQ(drawn.vertices[0].diffuse, 0x94FF0000u) << "one pulse step down from 150";
                }
            }
            EXPECT_EQ(tiles, 6) << "drawn through the game mode's frame";

            // The clock is set one tick short of the end. The next frame lands on the end itself,
            // where the warning still lives, and the frame after it passes the end and removes the
            // effect.
            m_now = armed + 3000 - kTickMs;
            Frame(mode, 1);
            EXPECT_NE(CEffectMgr::GetInstance()->FindEffect(2100, 1114), nullptr) << "at its end, not past it";
            Frame(mode, 1);
            EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(2100, 1114), nullptr);
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
    CEffectMgr::DestroyInstance();
}

// Fixture for the powder area. InitDraws writes out the full script of an Init: seven draws for
// each puff, then four for each sprite, with all puffs before the first sprite. For a side of 3
// that makes 9 x 7 + 9 x 4 = 99 draws.
class PowderTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
    // Draws of a grid: per puff x, z, then its reset (fade, growth, maximum, blue, red); per
    // powder sprite x, height, z, size. The first puff and sprite take the draws given.
    static std::vector<int> InitDraws(int n, std::vector<int> firstPuff, std::vector<int> firstPowder) {
        std::vector<int> draws = firstPuff;
        // Counting starts at 1 because the first particle's draws came from the caller; the others
        // take zeros, the low end of each range.
        for (int i = 1; i < n * n; ++i) {
            draws.insert(draws.end(), {0, 0, 0, 0, 0, 0, 0});
        }
        draws.insert(draws.end(), firstPowder.begin(), firstPowder.end());
        for (int i = 1; i < n * n; ++i) {
            draws.insert(draws.end(), {0, 0, 0, 0});
        }
        return draws;
    }
};

TEST_F(PowderTest, TheParameterPicksTheGridAndOthersMakeNothing) {
    AllowUnscriptedDraws();
    // Parameters 1 to 5 give sides 3, 3, 5, 5 and 7. Anything outside gives a side of 0, no
    // particles, and an effect that is not alive even straight after Init.
    const struct {
        int param;
        int side;
    } cases[] = {{-1, 0}, {0, 0}, {1, 3}, {2, 3}, {3, 5}, {4, 5}, {5, 7}, {6, 0}};
    for (const auto& c : cases) {
        CPowderingEffect powder;
        powder.m_param = c.param;
        powder.Init();
        EXPECT_EQ(powder.m_gridSize, c.side) << c.param;
        EXPECT_EQ(powder.m_smokeParticles.size(), static_cast<std::size_t>(c.side * c.side));
        EXPECT_EQ(powder.m_powderParticles.size(), static_cast<std::size_t>(c.side * c.side));
        EXPECT_EQ(powder.IsAlive(), c.side != 0) << "an empty powder ends at once";
        powder.ReleaseParticles();
    }
    CPowderingEffect powder;
    EXPECT_EQ(powder.m_type, -1);
    // The sound is scheduled without Init, so it does not depend on the parameter or the grid.
    powder.ScheduleSounds();
    ASSERT_EQ(powder.m_events.size(), 1u);
    EXPECT_EQ(powder.m_events[0].waveName, "effect\\su_cn_powdering.wav");
    EXPECT_EQ(powder.m_events[0].frame, 0);
}

TEST_F(PowderTest, GridOffsetsSpanTheAreaAndTheResetsDrawTheirRanges) {
    const struct {
        int param;
        int n;
        int low;
        int high;
    } cases[] = {{1, 3, -6, 8}, {5, 7, -16, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The highest position draw. For a side of 3 it is 14, and offsets are the draw plus the
        // low edge: 0 gives -6 and 14 gives 8. For a side of 7, 34 - 16 gives 18.
        const int top = 5 * c.n - 1;
        // The first puff takes its lowest x, its highest z and then its reset draws: 20 gives a
        // fade length of 50 and 99 a maximum of 149, so these start at 30 and 50. The first sprite
        // takes the opposite corner, which would expose exchanged axes.
        ScriptRandom(InitDraws(c.n, {0, top, 20, 49, 99, 99, 49}, {top, 6, 0, 2}));
        CPowderingEffect powder;
        powder.m_param = c.param;
        powder.Init();
        EXPECT_EQ(RandomLeft(), 0u);
        const CParticle& puff = *powder.m_smokeParticles[0];
        EXPECT_EQ(puff.m_offset.x, static_cast<float>(c.low));
        EXPECT_EQ(puff.m_offset.z, static_cast<float>(c.high));
        EXPECT_EQ(puff.m_work[2].i, 50) << "fade length";
        EXPECT_FLOAT_EQ(puff.m_speed, 11.0f / 100.0f) << "((49 + 1) x 0.1 + 6) / (2 x 50)";
        EXPECT_EQ(puff.m_work[0].i, 149);
        EXPECT_EQ(puff.m_red, 66);
        EXPECT_EQ(puff.m_green, 255);
        EXPECT_EQ(puff.m_blue, 51);
        EXPECT_EQ(puff.m_size, 0.0f);
        EXPECT_EQ(puff.m_texture, g_TexMgr.GetTexture("smoke2.bmp", 0));
        // Up is negative: the height is -7 less the draw, so 6 gives -13 and the neighbour's 0
        // gives -7. A larger size draw makes a smaller sprite, 0.2 for a draw of 2 against 0.4 for
        // 0.
        const CSpriteParticle& sprite = *powder.m_powderParticles[0];
        EXPECT_EQ(sprite.m_spriteVec[0], static_cast<float>(c.high));
        EXPECT_EQ(sprite.m_spriteVec[1], -13.0f) << "13 units up";
        EXPECT_EQ(sprite.m_spriteVec[2], static_cast<float>(c.low));
        EXPECT_FLOAT_EQ(sprite.m_size, 0.2f);
        const CSpriteParticle& other = *powder.m_powderParticles[1];
        EXPECT_EQ(other.m_spriteVec[1], -7.0f);
        EXPECT_FLOAT_EQ(other.m_size, 0.4f);
        powder.ReleaseParticles();
    }
}

TEST_F(PowderTest, FadedParticlesRestartWhileTheOwnerLivesAndFinishAfterwards) {
    ScriptRandom(InitDraws(3, {3, 4, 0, 0, 0, 0, 0}, {0, 0, 0, 0}));
    CPowderingEffect powder;
    powder.m_pos = C3dVector{10.0f, 0.0f, 20.0f};
    powder.m_param = 1;
    powder.Init();
    CParticle& puff = *powder.m_smokeParticles[0];
    CSpriteParticle& sprite = *powder.m_powderParticles[0];
    const C3dVector place = puff.m_offset;
    // The division is between integers, so the puff gains a whole 1 per tick and not 1.67.
    const int step = puff.m_work[0].i / puff.m_work[2].i; // 50 / 30
    ASSERT_EQ(step, 1);
    // Fading in: the puff by its step, each sprite by a draw, then a sinking draw.
    ScriptRandom({29, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The puffs take no draws while fading in, so all eighteen scripted values go to the nine
    // sprites, two each. The first sprite's 29 becomes its alpha, and its 5 sinks it by 0.05.
    powder.Process();
    EXPECT_EQ(puff.m_alpha, 1);
    EXPECT_FLOAT_EQ(puff.m_pos.y, -10.0f) << "ten units above the effect";
    EXPECT_FLOAT_EQ(puff.m_pos.x, 10.0f + place.x);
    EXPECT_EQ(sprite.m_alpha, 29);
    EXPECT_FLOAT_EQ(sprite.m_spriteVec[1], -7.0f + 0.05f);
    EXPECT_FLOAT_EQ(sprite.m_pos.y, -7.0f + 0.05f);

    // Slot 24 of the work area holds the state that StateOf reads. Setting it to fading out with
    // alpha 0 means the next step falls below zero and brings on the restart at once.
    puff.m_work[24].i = CPowderingEffect::kFadingOut;
    puff.m_alpha = 0;
    puff.m_size = 3.0f;
    sprite.m_work[24].i = CPowderingEffect::kFadingOut;
    sprite.m_alpha = 0;
    const int age = puff.m_age;
    // The puff restarts in place (fade, growth, maximum, blue, red); the sprite fades by 30
    // and restarts at a new place (x, height, z, size).
    std::vector<int> draws = {0, 0, 0, 0, 0, 29, 14, 3, 0, 1};
    // The eight sprites left alone are still fading in and take their usual two draws each. Their
    // puffs need none.
    for (int i = 1; i < 9; ++i) {
        draws.insert(draws.end(), {0, 0});
    }
    ScriptRandom(draws);
    powder.Process();
    EXPECT_EQ(RandomLeft(), 0u);
    EXPECT_EQ(CPowderingEffect::StateOf(&puff), CPowderingEffect::kFadingIn);
    EXPECT_EQ(puff.m_size, 0.0f);
    EXPECT_EQ(puff.m_offset.x, place.x) << "in place";
    EXPECT_EQ(puff.m_offset.z, place.z);
    EXPECT_EQ(puff.m_age, age) << "nothing else on the restart tick";
    EXPECT_EQ(CPowderingEffect::StateOf(&sprite), CPowderingEffect::kFadingIn);
    // The place draws 14, 3 and 0 become x 14 - 6, height -7 - 3 and z 0 - 6.
    EXPECT_EQ(sprite.m_spriteVec[0], 8.0f) << "a new place";
    EXPECT_EQ(sprite.m_spriteVec[1], -10.0f);
    EXPECT_EQ(sprite.m_spriteVec[2], -6.0f);
    EXPECT_TRUE(powder.IsAlive());

    // The owner gone: every particle finishes its fade-out and the effect ends.
    powder.m_ownerId = 999;
    // No actor 999 exists, so a particle that fades out now finishes where it would have
    // restarted. All of them are put at the end of their fade, since one unfinished particle would
    // keep the effect alive.
    for (CParticle* p : powder.m_smokeParticles) {
        p->m_work[24].i = CPowderingEffect::kFadingOut;
        p->m_alpha = 0;
    }
    draws.clear();
    for (CSpriteParticle* p : powder.m_powderParticles) {
        p->m_work[24].i = CPowderingEffect::kFadingOut;
        p->m_alpha = 0;
        draws.insert(draws.end(), {1, 0});
    }
    ScriptRandom(draws);
    powder.Process();
    EXPECT_EQ(CPowderingEffect::StateOf(&puff), CPowderingEffect::kFinished);
    EXPECT_EQ(puff.m_alpha, 0);
    EXPECT_EQ(CPowderingEffect::StateOf(&sprite), CPowderingEffect::kFinished);
    EXPECT_FALSE(powder.IsAlive());
    const int finishedAge = puff.m_age;
    // Finished is a resting state: a further Process leaves the age as it was, and with it the
    // particle.
    powder.Process();
    EXPECT_EQ(puff.m_age, finishedAge) << "finished particles are skipped";
    powder.ReleaseParticles();
}

} // namespace
} // namespace fxtest
