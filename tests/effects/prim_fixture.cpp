/*
 * Puts one primitive on a known effect in a running game mode and reads back what it drew.
 * LaunchOn adds an actor, starts an endless effect on it, keeps that effect in m_effect and
 * launches the primitive there, so later LaunchPrim calls through m_effect share the same owner.
 * The recorded variant turns recording on in SetUp, after the base set-up, and ends primitives by
 * zeroing their durations before a one-tick frame.
 */
#include "effects/prim_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/game_actor.h"
#include "app/mode_mgr.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "state/status_icon_list.h"
#include "world/view.h"

namespace fxtest {

namespace {

constexpr int kEndlessEffect = 357; // a middle-table id that does nothing for a very long time

CActWriterMotion OneClip(int index) {
    CActClip clip;
    clip.spriteType = 0;
    clip.spriteIndex = index;
    CActWriterMotion motion;
    motion.clips.push_back(CActWriterClip{clip, 0, 0});
    return motion;
}

} // namespace

::testing::AssertionResult ShowsPoint(const CScreenVertex& vertex, const C3dVector& point) {
    // Projects the point with the same view matrix as the game mode and compares x and y to within
    // 0.01; depth is not compared.
    CScreenVertex expected{};
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    if (mode == nullptr || mode->GetView() == nullptr) {
        return ::testing::AssertionFailure() << "no game mode";
    }
    ProjectToTLVertex(&expected, &mode->GetView()->viewMatrix, point);
    if (std::abs(vertex.x - expected.x) > 0.01f || std::abs(vertex.y - expected.y) > 0.01f) {
        return ::testing::AssertionFailure()
               << "vertex at (" << vertex.x << ", " << vertex.y << "), world point (" << point.x << ", " << point.y
               << ", " << point.z << ") shows at (" << expected.x << ", " << expected.y << ")";
    }
    return ::testing::AssertionSuccess();
}

int AlphaOf(const CEffectPrim& prim, int record) {
    // Alpha is the top byte of the diffuse colour, so 0x96FF0000 gives 150.
    return static_cast<int>(prim.m_tris[record].vertices[0].diffuse >> 24);
}

std::uint32_t RgbOf(const CEffectPrim& prim, int record) { return prim.m_tris[record].vertices[0].diffuse & 0xFFFFFFu; }

void PrimTest::SetUp() {
    EffectTest::SetUp();
    g_statusIconList.clear();
}

void PrimTest::TearDown() {
    g_statusIconList.clear();
    EffectTest::TearDown();
}

CEffectPrim* PrimTest::LaunchOn(CGameMode& mode, int primId, float x, float z) {
    CGameActor& actor = AddActor(mode, 5, x, z);
    m_effect = actor.LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
    // EXPECT_NE records the failure but carries on, so the null check below must still leave
    // before m_effect is used.
    EXPECT_NE(m_effect, nullptr);
    if (m_effect == nullptr) {
        return nullptr;
    }
    m_effect->m_forceRender = 1; // drawn whatever the owner shows
    return m_effect->LaunchPrim(primId, C3dVector{0.0f, 0.0f, 0.0f});
}

void PrimTest::WriteSpark(int motions) {
    CSprWriter spr;
    RawPalette palette{};
    palette[4] = 0xFF; // index 1: red
    spr.SetPalette(palette);
    spr.AddPaletteImage(4, 2, std::vector<BYTE>(8, 1));
    CActWriterFile act;
    act.actions.resize(2);
    act.actions[0].assign(static_cast<std::size_t>(motions), OneClip(0));
    // Only one image was added above, so clip index 7 lies past the end.
    act.actions[1] = {OneClip(7)};
    WriteSprite("spark", spr, act);
}

int PrimTest::DrawnTriangles(const CGameMode& mode) const {
    // Counts by subtraction: everything recorded less what was drawn outside the primitives.
    return static_cast<int>(m_drawn.size() - DrawnOutsidePrims(mode).size());
}

void RecordedPrimTest::SetUp() {
    PrimTest::SetUp();
    StartRecording();
}

CEffectPrim* RecordedPrimTest::LaunchFor(CGameMode& mode, int primId, int duration) {
    CEffectPrim* prim = LaunchOn(mode, primId);
    prim->m_duration = duration;
    return prim;
}

void RecordedPrimTest::EndAll(CGameMode& mode) {
    for (CEffectPrim* prim : Prims(mode)) {
        prim->m_duration = 0;
    }
    Frame(mode, 1);
}

} // namespace fxtest
