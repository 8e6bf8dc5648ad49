// Writes rigid models (".rsm") of versions 1.0 to 1.5 for tests and sample data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CByteWriter;

namespace testsupport {

struct RsmFace {
    std::uint16_t vertex[3] = {};
    std::uint16_t texVertex[3] = {};
    std::uint16_t textureIndex = 0;
    std::int32_t twoSided = 0;
    std::int32_t smoothGroup = 0; // not written in version 1.1
};

struct RsmTexVertex {
    std::uint32_t color = 0xFFFFFFFFu; // not written in version 1.1
    float u = 0.0f;
    float v = 0.0f;
};

struct RsmPosKey {
    std::int32_t frame;
    float x, y, z;
};

struct RsmRotKey {
    std::int32_t frame;
    float x, y, z, w;
};

struct RsmNode {
    std::string name;
    std::string parentName;
    std::vector<std::int32_t> textures; // indices into the file's texture names
    float matrix[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    float position[3] = {};
    float rotAngle = 0.0f;
    float rotAxis[3] = {0.0f, 1.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::vector<std::array<float, 3>> vertices;
    std::vector<RsmTexVertex> texVertices;
    std::vector<RsmFace> faces;
    std::vector<RsmRotKey> rotKeys;
};

struct RsmBox {
    float size[3] = {};
    float position[3] = {};
    float rotation[3] = {};
    std::uint32_t flag = 0; // written from version 1.3
};

struct RsmFile {
    std::string magic = "KWSM";
    std::uint8_t major = 1;
    std::uint8_t minor = 5;
    std::int32_t animLen = 0;
    std::int32_t shading = 2;
    std::uint8_t alpha = 255; // written from version 1.4
    std::vector<std::string> textures;
    std::string mainNode;
    std::vector<RsmNode> nodes;
    std::vector<RsmPosKey> mainPosKeys; // written before version 1.5
    std::vector<RsmBox> boxes;          // written from version 1.2; only the count before
};

std::string WriteRsm(const RsmFile& file);
// The 24-byte face record (20 bytes without the smoothing group).
void WriteRsmFace(CByteWriter& out, const RsmFace& face, bool withSmoothGroup);

// A one-node model: a grid of cells x cells squares (two faces each) on the x-z
// plane, one texture, smoothing group 0.
RsmFile MakeGridRsm(int cells, std::uint8_t minor);

} // namespace testsupport
