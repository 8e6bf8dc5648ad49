// Profiles of the ring bands: the half-sine over a band's 21 points and the pulses that
// make a band's middle bulge, each element with its own phase.
#pragma once

#include <cstdint>

struct PrimScratch;

constexpr int kBandPoints = 21;

// sin(9 j) for the points j = 0..20, from the per-degree table (filled on first use).
const float* HalfSineProfile();

// The phase of element k at tick t: (t + offset) x factor.
struct PulsePhase {
    int offset;
    int factor;
};
using PulsePhases = PulsePhase[4];

// Phases of the ripples over the middle points (pulse A: ids 30, 36, 50; pulse B: id 57).
extern const PulsePhases kPulseA;
extern const PulsePhases kPulseB;

// values[j] = height + height 0.3 sin(9j) sin(phase mod 360): the middle swells, the ends
// keep the base height.
void ApplyMiddlePulse(PrimScratch& element, int k, const PulsePhases& phases);
// values[j] = height sin(9j) (1 + 0.15 sin((t + 90k) mod 360)): the half-sine breathes (id 31).
void ApplyBreathingPulse(PrimScratch& element, int k);

// One step of `value` toward a limit: added and held at `cap` (above 0), or taken off
// and held at `floor`.
void RaiseTo(std::int16_t& value, int by, int cap);
void LowerTo(std::int16_t& value, int by, int floor = 0);
// An angle kept in 0..359 by one subtraction.
void TurnAngle(std::int16_t& angle, int by);
