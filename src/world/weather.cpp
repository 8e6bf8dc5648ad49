#include "world/weather.h"

CWeather g_Weather;
int g_LightmapOn = 1;
