/*
 * Holds the camera's view settings and distance limits with their starting values, and brings the
 * indoor and outdoor pairs back into range on request.
 */
#include "modes/camera_settings.h"

#include <algorithm>

float g_outdoorViewLatitude = -45.0f;
float g_outdoorViewDistance = 300.0f;
float g_indoorViewLatitude = -45.0f;
float g_indoorViewDistance = 300.0f;
int g_isFixedCamera = 0;
float g_viewLatitude = -45.0f;
float g_viewDistance = 300.0f;

float g_cameraMinDistance = 230.0f;
float g_outdoorCameraMaxDistance = 400.0f;
float g_indoorCameraMaxDistance = 300.0f;

void ClampViewSettings() {
    g_indoorViewLatitude = std::clamp(g_indoorViewLatitude, -55.0f, -35.0f);
    // The distance limits are variables: the maximum is applied last, so it wins if the minimum
    // exceeds it.
    g_indoorViewDistance = std::max(g_indoorViewDistance, g_cameraMinDistance);
    g_indoorViewDistance = std::min(g_indoorViewDistance, g_indoorCameraMaxDistance);
    g_outdoorViewLatitude = std::clamp(g_outdoorViewLatitude, -65.0f, -25.0f);
    g_outdoorViewDistance = std::max(g_outdoorViewDistance, g_cameraMinDistance);
    g_outdoorViewDistance = std::min(g_outdoorViewDistance, g_outdoorCameraMaxDistance);
}
