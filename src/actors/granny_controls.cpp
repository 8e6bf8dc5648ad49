/*
 * Keeps one granny control per animation number: a start frees what its slot held before it stores
 * the new control, and ReleaseAll empties the table. Numbers out of range are refused, not
 * clamped.
 */
#include "actors/granny_controls.h"

#include "graphics/formats/3d_granny_model_res.h"

granny_control* SGrannyControls::Get(int animation) const {
    return animation >= 0 && animation < kMaxControls ? controls[animation] : nullptr;
}

void SGrannyControls::Start(C3dGrannyModelRes* model, granny_model_instance* instance, int animation, int loopCount) {
    if (model == nullptr || instance == nullptr || animation < 0 || animation >= kMaxControls) {
        return;
    }
    // Overwriting the slot without this would leak the old control.
    if (controls[animation] != nullptr) {
        GrannyFreeControl(controls[animation]);
        controls[animation] = nullptr;
    }
    controls[animation] = model->PlayAnimation(animation, instance, nullptr, loopCount);
}

void SGrannyControls::ReleaseAll() {
    for (granny_control*& control : controls) {
        if (control != nullptr) {
            GrannyFreeControl(control);
            control = nullptr;
        }
    }
}
