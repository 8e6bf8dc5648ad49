// Primitives on an endless effect in a running game mode: the launch helper, a small
// sprite "spark" to draw sprite particles with, and a status-icon list the test fills.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "effects/effect_fixture.h"
#include "foundation/3d_vector.h"

namespace fxtest {

// The vertex sits where the game mode's camera shows the world point.
::testing::AssertionResult ShowsPoint(const CScreenVertex& vertex, const C3dVector& point);
// Alpha and colour bytes of a drawn record's first vertex.
int AlphaOf(const CEffectPrim& prim, int record);
std::uint32_t RgbOf(const CEffectPrim& prim, int record);

class PrimTest : public EffectTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An endless effect on an actor at (x, z), with the primitive launched on it.
    CEffectPrim* LaunchOn(CGameMode& mode, int primId, float x = 0.0f, float z = 0.0f);
    // The sprite "spark.spr/.act": action 0 has `motions` motions of one 4 x 2
    // palette clip; action 1 one motion whose clip points past the sprite's images.
    void WriteSpark(int motions);
    // The triangles the primitives drew in the last frame (or since TakeQueued).
    int DrawnTriangles(const CGameMode& mode) const;

    CTesEffect* m_effect = nullptr;
};

// Primitives stepped under the recording renderer: each is launched with its own duration
// and EndAll lets every one end in one frame.
class RecordedPrimTest : public PrimTest {
protected:
    void SetUp() override;
    CEffectPrim* LaunchFor(CGameMode& mode, int primId, int duration);
    void EndAll(CGameMode& mode);
};

} // namespace fxtest
