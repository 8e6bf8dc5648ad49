// Effect routines run as the dispatch runs them, tick by tick, without stepping the
// primitives: the primitives each tick launches and the sounds each tick plays.
#pragma once

#include <string>
#include <vector>

#include "effects/effect_fixture.h"
#include "platform/win32/win_types.h"

namespace fxtest {

// A soft round texture (bright in the middle, clear at the rim) as TGA bytes.
std::string RoundTexture(DWORD rgb);

class RoutineTest : public EffectTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every draw answers `value` (tests that do not follow the draws one by one).
    void DrawsAlways(int value);
    // The id's entry on `tick`, as the dispatch runs it.
    bool RunAt(CTesEffect& effect, int tick);
    // Ticks 0 .. ticks - 1: "tick:ids" for each tick that launched, the ids in launch
    // order with runs written "5x8", ticks separated by spaces.
    std::string Launches(CTesEffect& effect, int ticks);
    // The primitives the effect launched, in order.
    static std::vector<CEffectPrim*> PrimsOf(const CTesEffect& effect);
    // "tick:wave" for each sound, separated by spaces; cleared on reading.
    std::string TakeSounds();

    // Pictures draw on OpenGL at this size; 0 records.
    int m_drawWidth = 0;
    int m_drawHeight = 0;
    std::vector<std::string> m_heard;
    int m_tick = 0;
    bool m_padded = false;
};

} // namespace fxtest
