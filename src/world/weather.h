// The one weather and light object: the map's light factors and ambient colour,
// which the ground and the models combine when they light themselves.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CAbleToMakeEffect;
class CTesEffect;

class CWeather {
public:
    unsigned char isDarkening = 0;
    unsigned char useWeatherLight = 1;
    unsigned char isLightning = 0;
    std::vector<std::pair<std::string, std::string>> mapWeathers; // (map name, weather name)
    CAbleToMakeEffect* effectOwner = nullptr;
    float light[3] = {1.0f, 1.0f, 1.0f};      // current light factors, red, green, blue
    float lightLimit[3] = {0.0f, 0.0f, 0.0f}; // the factors the light returns to
    float ambient[3] = {0.0f, 0.0f, 0.0f};    // the map's ambient colour
    float result[3] = {1.0f, 1.0f, 1.0f};     // the combined light
    CTesEffect* effect = nullptr;
    int lightningFrame = 0;
};

// The global weather object (tests reset it by assigning a new CWeather).
extern CWeather g_Weather;

// Lightmaps are built and drawn while set; 1 at start, toggled by a game command.
extern int g_LightmapOn;
