// Writes vertex-animated models (".rsx") for tests and sample data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/rsm_writer.h"

namespace testsupport {

struct RsxNode {
    std::uint32_t startMarker = 0x12345678;
    std::string name;
    std::string parentName;
    std::vector<std::int32_t> textures;
    // One vertex set per frame of the file, all of the same length.
    std::vector<std::vector<std::array<float, 3>>> frames;
    std::int32_t vertexCount = -1; // -1: the length of the first frame (0 without frames)
    std::int32_t shared = 1;
    // One set when shared, else one per frame.
    std::vector<std::vector<RsmTexVertex>> texVertexSets;
    std::vector<RsmFace> faces;
    std::uint32_t endMarker = 0x12345678;
};

struct RsxFile {
    std::string magic = "GRSX";
    std::uint8_t major = 1;
    std::uint8_t minor = 3;
    float headerFactor = 1.0f;      // major 1, minor >= 2
    float headerVector[3] = {};     // major 1, minor >= 2
    std::int32_t headerLevel = 255; // major 1, minor 3
    std::int32_t shading = 2;
    std::int32_t frameCount = 1;
    std::int32_t headerValue = 0;
    std::vector<std::string> textures;
    std::string mainNode;
    std::vector<RsxNode> nodes;
};

std::string WriteRsx(const RsxFile& file);

} // namespace testsupport
