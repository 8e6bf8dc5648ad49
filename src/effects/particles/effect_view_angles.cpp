/*
 * Asks for the camera afresh on each call and keeps no pointer, so the camera may come and go.
 */
#include "effects/particles/effect_view_angles.h"

#include "effects/particles/effect_camera.h"
#include "world/view.h"

float EffectCameraLatitude() {
    const CView* camera = GetEffectCamera();
    return camera != nullptr ? camera->latitude : 0.0f;
}

float EffectCameraLongitude() {
    const CView* camera = GetEffectCamera();
    return camera != nullptr ? camera->longitude : 0.0f;
}
