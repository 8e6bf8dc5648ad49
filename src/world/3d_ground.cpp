/*
 * Defines the occluder flag that 3d_ground.h declares, initially 0.
 */
#include "world/3d_ground.h"

int g_IgnoreOccluders = 0;
