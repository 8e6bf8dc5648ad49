#include "world/weather.h"

CWeather g_Weather;
// scratch: defined by the renderer
