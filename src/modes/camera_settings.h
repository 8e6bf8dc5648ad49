// The player's camera settings that the game mode starts a map with, and the camera's
// shared distance limits.
#pragma once

extern float g_outdoorViewLatitude;
extern float g_outdoorViewDistance;
extern float g_indoorViewLatitude;
extern float g_indoorViewDistance;
extern int g_isFixedCamera;
// The latitude and distance the camera was last given; leaving a map stores them into
// the pair of its kind.
extern float g_viewLatitude;
extern float g_viewDistance;

extern float g_cameraMinDistance;
extern float g_outdoorCameraMaxDistance;
extern float g_indoorCameraMaxDistance;

// The four view settings kept inside their limits: latitudes in degrees (indoor -55..-35,
// outdoor -65..-25), distances between the shared minimum and each maximum.
void ClampViewSettings();
