// The game camera's angles as the particle effects read them: degrees, 0 while there is
// no game-mode camera.
#pragma once

float EffectCameraLatitude();
float EffectCameraLongitude();
