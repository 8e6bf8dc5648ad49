// Writes world files (".rsw") of every version for tests and sample maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct RswModel {
    std::string name; // from 1.3
    std::int32_t animType = 0;
    float animSpeed = 1.0f;
    std::int32_t blockType = 0;
    std::string modelName;
    std::string nodeName;
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

struct RswSound {
    std::string name;
    std::string waveName;
    float position[3] = {};
    float volume = 1.0f;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float range = 100.0f;
    float period = 4.0f; // written from 2.0
};

struct RswEffect {
    std::string name;
    float position[3] = {};
    std::int32_t effectId = 0;
    float params[5] = {};
};

// One object; `type` picks the record written (a light writes 108 bytes of `lightFill`,
// any other type writes no record).
struct RswObject {
    std::int32_t type = 1;
    RswModel model;
    RswSound sound;
    RswEffect effect;
    std::uint8_t lightFill = 0;
};

struct RswFile {
    std::string magic = "KWSW";
    std::uint8_t major = 2;
    std::uint8_t minor = 0;
    std::string name = "map";
    std::string groundName;
    std::string attrName; // from 1.4
    std::string fourthName;
    float waterLevel = 0.0f;    // from 1.3
    std::int32_t waterType = 0; // from 1.8, with the three wave values
    float waveHeight = 1.0f;
    float waveSpeed = 2.0f;
    float wavePitch = 50.0f;
    std::int32_t waterAnimSpeed = 3;  // from 1.9
    std::int32_t lightLongitude = 45; // from 1.5, with the two colours
    std::int32_t lightLatitude = 45;
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    float ambient[3] = {0.3f, 0.3f, 0.3f};
    std::int32_t unused = 0;                         // from 1.7
    std::int32_t extent[4] = {-500, 500, -500, 500}; // from 1.6
    std::vector<RswObject> objects;
    // Version 2.1: 1,365 nodes of 12 floats; missing values are written as 0.
    std::vector<float> quadTree;
};

// True when the file's version carries the fields that come "from 1.minor".
bool RswHas(const RswFile& file, int minor);

std::string WriteRsw(const RswFile& file);

} // namespace testsupport
