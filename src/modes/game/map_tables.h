// What the game mode looks up by map name: the normalised name of instance maps, the
// colour the renderer clears to, the sky effects a map starts and the fog colour text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Instance maps carry a four-character prefix before their last "@" (at index 4 or
// later): only the prefix's last character is kept. At most 15 characters.
std::string GetNormalizedMapName(const char* mapName);

// The ARGB colour the renderer clears to on the world (0 for maps listed nowhere).
std::uint32_t GetMapClearColor(const char* worldName);

// What entering a map starts in the sky: the weather kinds in order, the winter snow
// (started with effects on, ended with effects off) and the fireworks.
struct SMapSkyPlan {
    enum { SNOW_NONE = 0, SNOW_START = 1, SNOW_STOP = 2 };
    std::vector<int> kinds;
    int snow = SNOW_NONE;
    bool fireworks = false;
};
SMapSkyPlan GetMapSkyPlan(const char* worldName, bool effectsOn, std::uint32_t serviceType);

// A fog colour field: a two-character prefix, then hexadecimal digits; a character that
// is not a hex digit counts 0 but keeps its place. Unsigned 32-bit, so any length is
// defined (the highest digits past the eighth fall off).
std::uint32_t ParseFogColor(const char* field);
