// The animation controls a 3D-model actor plays on its model instance, one slot per
// animation number.
#pragma once

#include "platform/granny/granny.h"

class C3dGrannyModelRes;

struct SGrannyControls {
    static constexpr int kMaxControls = 20;

    // The control of the animation, null when none plays or the number is out of range.
    granny_control* Get(int animation) const;
    // Starts the animation on the instance, freeing the control it replaces; nothing
    // without a model or instance or for a number out of range.
    void Start(C3dGrannyModelRes* model, granny_model_instance* instance, int animation, int loopCount);
    void ReleaseAll();

    granny_control* controls[kMaxControls] = {};
};
