/*
 * Runs effect routines through the dispatch at chosen ticks and turns what they launch and play
 * into short strings that a test can compare. RunAt sets both the effect's frame counter and
 * m_tick, and the wave sink installed by SetUp stamps m_tick on each sound, so a sound heard
 * outside RunAt carries the tick of the last run. Launches drives RunAt over a range of ticks, and
 * TakeSounds then reads what the same run left in m_heard.
 */
#include "effects/routine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "image_writer.h"

namespace fxtest {

void RoutineTest::SetUp() {
    EffectTest::SetUp();
    // The size is read only here, so a derived fixture has to set it before calling this SetUp.
    if (m_drawWidth > 0) {
        StartDrawing(m_drawWidth, m_drawHeight);
    } else {
        StartRecording();
    }
    fx::SetWaveSink(
        [this](const char* wave, float, float, float) { m_heard.push_back(std::to_string(m_tick) + ":" + wave); });
}

void RoutineTest::TearDown() {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    fx::SetWaveSink({});
    if (m_padded) {
        m_draws.clear();
    }
    EffectTest::TearDown();
}

void RoutineTest::DrawsAlways(int value) {
    ScriptRandom(std::vector<int>(20000, value));
    m_padded = true;
}

bool RoutineTest::RunAt(CTesEffect& effect, int tick) {
    m_tick = tick;
    effect.m_stateCnt = tick;
    return fx::RunEntry(effect, effect.m_effectId);
}

std::string RoutineTest::Launches(CTesEffect& effect, int ticks) {
    std::string out;
    for (int tick = 0; tick < ticks; ++tick) {
        // New primitives are found by the growth of the list, which works because primitives are
        // not stepped here and none leave between the two readings.
        const std::size_t before = effect.m_primList.size();
        RunAt(effect, tick);
        if (effect.m_primList.size() == before) {
            continue;
        }
        std::vector<int> ids;
        for (auto it = std::next(effect.m_primList.begin(), static_cast<long>(before)); it != effect.m_primList.end();
             ++it) {
            ids.push_back((*it)->m_primId);
        }
        out += (out.empty() ? "" : " ") + std::to_string(tick) + ":";
        for (std::size_t i = 0; i < ids.size();) {
            std::size_t run = 1;
            // Only equal neighbours are merged: 5, 5, 7, 5 becomes "5x2,7,5", which keeps the
            // launch order visible.
            while (i + run < ids.size() && ids[i + run] == ids[i]) {
                ++run;
            }
            out += (i == 0 ? "" : ",") + std::to_string(ids[i]);
            if (run > 1) {
                out += "x" + std::to_string(run);
            }
            i += run;
        }
    }
    return out;
}

std::vector<CEffectPrim*> RoutineTest::PrimsOf(const CTesEffect& effect) {
    return std::vector<CEffectPrim*>(effect.m_primList.begin(), effect.m_primList.end());
}

std::string RoutineTest::TakeSounds() {
    std::string out;
    for (const std::string& heard : m_heard) {
        out += (out.empty() ? "" : " ") + heard;
    }
    m_heard.clear();
    return out;
}

std::string RoundTexture(DWORD rgb) {
    constexpr int kSize = 16;
    std::vector<DWORD> pixels;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int dx = 2 * x - kSize + 1;
            const int dy = 2 * y - kSize + 1;
            // Doubled coordinates put the centre between pixels: the middle ones have offsets of 1
            // and get alpha 254, and the corners clamp to 0. The colour is merged in unmasked, so
            // its top byte must be zero.
            const int fall = 255 - std::min(255, (dx * dx + dy * dy) * 255 / (kSize * kSize));
            pixels.push_back((static_cast<DWORD>(fall) << 24) | rgb);
        }
    }
    return WriteTga(kSize, kSize, pixels);
}

} // namespace fxtest
