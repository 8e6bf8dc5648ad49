/*
 * Moves an alpha by one step per call. The step belongs to the caller, so the negative step set
 * when the fade begins carries over to later ticks.
 */
#include "effects/particles/alpha_ramp.h"

namespace fx {

int StepAlphaRamp(int alpha, float& step, int frame, int duration, float fadeStart, float maximum) {
    // Equality makes the step be worked out once: alpha 170 at frame 30 of 40 gives -17.
    if (frame == static_cast<int>(fadeStart)) {
        const int left = duration - frame;
        // A fade that starts on or after the last frame drops at once.
        step = static_cast<float>(left > 0 ? -(alpha / left) : -alpha);
    }
    int next = static_cast<int>(static_cast<float>(alpha) + step);
    const int top = static_cast<int>(maximum);
    if (next < 0) {
        next = 0;
    }
    if (next > top) {
        next = top;
    }
    return next;
}

float StepAlphaRampF(float alpha, float& step, int frame, int duration, float fadeStart, float maximum) {
    if (frame == static_cast<int>(fadeStart)) {
        const int left = duration - frame;
        // Keeps the fraction: alpha 100 with 40 frames left gives -2.5, not -2.
        step = left > 0 ? -(alpha / static_cast<float>(left)) : -alpha;
    }
    float next = alpha + step;
    const float top = static_cast<float>(static_cast<int>(maximum));
    if (next < 0.0f) {
        next = 0.0f;
    }
    if (next > top) {
        next = top;
    }
    return next;
}

} // namespace fx
