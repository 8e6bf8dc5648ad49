// The alpha ramp of the short screen and geometry effects: the alpha climbs by a step per
// tick up to a maximum, and from the fade-start frame falls to 0 by the effect's end.
#pragma once

namespace fx {

// One tick of the integer ramp. On the frame trunc(fadeStart) the step becomes
// -(alpha / (duration - frame)), integer division; then alpha = trunc(alpha + step),
// clamped to 0..trunc(maximum). Returns the new alpha.
int StepAlphaRamp(int alpha, float& step, int frame, int duration, float fadeStart, float maximum);

// The same ramp on a float alpha with a float division; the alpha keeps its fraction.
float StepAlphaRampF(float alpha, float& step, int frame, int duration, float fadeStart, float maximum);

} // namespace fx
