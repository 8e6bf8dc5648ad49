// The one weather and light object: the weather effects of each map, started on the
// player, and the map's light factors (darkening, lightning flashes and the combination
// with the map's ambient colour that the ground and the models light themselves with).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/3d_vector.h"

class CAbleToMakeEffect;
class CTesEffect;

class CWeather {
public:
    // Appends a (map name, weather name) pair to the weather table.
    void AddMapWeather(const char* mapName, const char* weatherName);
    // With the weather option on, starts every weather the table lists for the map.
    void ApplyForMap(const char* mapName);

    void StartSnow();
    void StartSakura();
    // The map effect of a small index (taken as a byte); unlisted indexes start nothing.
    void StartMapEffect(int index);
    void StartEffect333();
    // Effect 301 once and effect 297 160 times on the player, none remembered.
    void StartFireworks();
    // Lets the remembered effect end 300 frames from now.
    void StopEffect();
    // Drops the remembered effect without touching it (a new map).
    void ForgetEffect() { effect = nullptr; }

    void StartDarkness() { isDarkening = 1; }
    void StopDarkness() { isDarkening = 0; }

    // Once per drawn frame: fades, flashes and combines the light.
    void UpdateLight();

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

private:
    // Launches an effect on the player and remembers it, unless the remembered one has
    // 300 frames or fewer left.
    void StartRemembered(int effectId);
};

// The global weather object (tests reset it by assigning a new CWeather).
extern CWeather g_Weather;

// The light's direction (length 1000): straight down the y axis until a lightning has
// run, turning with the lightning's frames.
C3dVector GetLightDirection(const CWeather& weather);

// Lightmaps are built and drawn while set; 1 at start, toggled by a game command.
extern int g_LightmapOn;
