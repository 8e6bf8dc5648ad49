/*
 * Fills an element's band values from a shared half-sine, scaled by a sine of the element's tick
 * so that the elements pulse out of step. The ring steppers advance tick and height first and then
 * apply a pulse, since both feed the result. Small helpers step alpha and angles within limits.
 */
#include "effects/primitives/band_profile.h"

#include <algorithm>
#include <array>

#include "effects/primitives/effect_prim.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kProfileStep = 9;
constexpr float kMiddlePulse = 0.3f;
constexpr float kBreathingPulse = 0.15f;

} // namespace

const PulsePhases kPulseA = {{0, 1}, {90, 1}, {90, 2}, {135, 2}};
const PulsePhases kPulseB = {{0, 1}, {90, 1}, {60, 3}, {90, 3}};

const float* HalfSineProfile() {
    // Built once on first use; the returned pointer stays valid until the program ends.
    static const std::array<float, kBandPoints> profile = [] {
        std::array<float, kBandPoints> values{};
        for (int j = 0; j < kBandPoints; ++j) {
            values[static_cast<std::size_t>(j)] = SinDeg(kProfileStep * j);
        }
        return values;
    }();
    return profile.data();
}

void ApplyMiddlePulse(PrimScratch& element, int k, const PulsePhases& phases) {
    const float* s = HalfSineProfile();
    const PulsePhase& phase = phases[k];
    // For element 3 of kPulseA at tick 0 the phase is 270, so the middle point sinks to 0.7 of the
    // height.
    const float swell = SinDeg((element.tick + phase.offset) * phase.factor % 360);
    const float h = element.height;
    for (int j = 0; j < kBandPoints; ++j) {
        element.values[j] = h + h * kMiddlePulse * s[j] * swell;
    }
}

void ApplyBreathingPulse(PrimScratch& element, int k) {
    const float* s = HalfSineProfile();
    const float swell = 1.0f + kBreathingPulse * SinDeg((element.tick + 90 * k) % 360);
    for (int j = 0; j < kBandPoints; ++j) {
        element.values[j] = element.height * s[j] * swell;
    }
}

void RaiseTo(std::int16_t& value, int by, int cap) { value = static_cast<std::int16_t>(std::min(value + by, cap)); }

void LowerTo(std::int16_t& value, int by, int floor) { value = static_cast<std::int16_t>(std::max(value - by, floor)); }

void TurnAngle(std::int16_t& angle, int by) {
    int turned = angle + by;
    // Handles sums below 720; negative sums are left as they are.
    if (turned >= 360) {
        turned -= 360;
    }
    angle = static_cast<std::int16_t>(turned);
}
