// Writes effect animations (".str") for tests and sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct StrKey {
    std::int32_t frame = 0;
    std::int32_t kind = 0;
    float x = 320.0f;
    float y = 240.0f;
    float u = 0.0f;
    float v = 0.0f;
    float uSize = 1.0f;
    float vSize = 1.0f;
    float uv2[4] = {};
    float xOffset[4] = {-16.0f, 16.0f, -16.0f, 16.0f};
    float yOffset[4] = {-16.0f, -16.0f, 16.0f, 16.0f};
    float texIndex = 0.0f;
    std::int32_t animKind = 0;
    float animStep = 0.0f;
    float angle = 0.0f;
    float color[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    std::int32_t render[3] = {5, 2, 0};
};

struct StrLayer {
    std::vector<std::string> textures;
    std::int32_t texCount = -1; // -1: the number of names
    std::vector<StrKey> keys;
};

struct StrFile {
    std::string magic = "STRM";
    std::int32_t version = 0x94;
    std::int32_t headerValue2 = 60; // the third word of the file
    std::int32_t headerValue1 = 0;  // the fourth word
    std::int32_t layerCount = -1;   // -1: the number of layers
    std::vector<StrLayer> layers;
};

std::string WriteStr(const StrFile& file);

} // namespace testsupport
