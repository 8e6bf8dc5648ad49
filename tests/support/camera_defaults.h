// The camera settings and limits a test changes, put back to their program-start values.
#pragma once

#include "modes/camera_settings.h"

namespace testsupport {

inline void RestoreCameraDefaults() {
    g_outdoorViewLatitude = -45.0f;
    g_outdoorViewDistance = 300.0f;
    g_indoorViewLatitude = -45.0f;
    g_indoorViewDistance = 300.0f;
    g_isFixedCamera = 0;
    g_viewLatitude = -45.0f;
    g_viewDistance = 300.0f;
    g_cameraMinDistance = 230.0f;
    g_outdoorCameraMaxDistance = 400.0f;
    g_indoorCameraMaxDistance = 300.0f;
}

} // namespace testsupport
