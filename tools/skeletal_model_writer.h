// Writes skeletal model files (".gr2" names, our own format: see
// src/platform/granny/FORMAT.md) from a plain description. Indices refer to the arrays
// of the same description; -1 means none where the format allows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skm {

struct Level {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, row by row
};

struct Texture {
    std::string fileName;
    std::uint32_t type = 0; // 0 colour map
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::vector<Level>> images; // images, each a list of levels
};

struct MaterialMap {
    std::int32_t kind = 2; // 2 diffuse colour
    std::int32_t texture = -1;
};

struct Material {
    std::string name;
    std::vector<MaterialMap> maps;
};

struct Bone {
    std::string name;
    std::int32_t parent = -1;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

struct Skeleton {
    std::string name;
    std::vector<Bone> bones;
};

struct Vertex {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float uv[2] = {0.0f, 0.0f};
    std::uint8_t weights[4] = {255, 0, 0, 0}; // weighted layouts only
    std::uint8_t bones[4] = {0, 0, 0, 0};
};

struct TriangleGroup {
    std::uint32_t material = 0;
    std::uint32_t firstTriangle = 0;
    std::uint32_t triangleCount = 0;
};

struct Mesh {
    std::string name;
    std::uint32_t vertexType = 0; // 0 rigid, 1 weighted, 2 weighted positions only
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<TriangleGroup> groups;
    std::vector<std::int32_t> materials;
    std::vector<std::string> bones;
};

struct Model {
    std::string name;
    std::uint32_t skeleton = 0;
    std::vector<std::uint32_t> meshes;
};

struct VectorKey {
    float time = 0.0f;
    float value[3] = {0.0f, 0.0f, 0.0f};
};

struct OrientationKey {
    float time = 0.0f;
    float value[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

struct Track {
    std::string bone;
    std::vector<VectorKey> positions;
    std::vector<OrientationKey> orientations;
    std::vector<VectorKey> scales;
};

struct Animation {
    std::string name;
    float duration = 0.0f;
    float timeStep = 0.0f;
    std::vector<Track> tracks;
};

struct File {
    std::vector<Texture> textures;
    std::vector<Material> materials;
    std::vector<Skeleton> skeletons;
    std::vector<Mesh> meshes;
    std::vector<Model> models;
    std::vector<Animation> animations;
};

// The file's bytes. The description is written as it is: the reader is the one that checks.
std::string Write(const File& file);

// Byte offset of a section's data in a written file (0 main, 1 rigid vertices, 2 rigid
// indices, 3 weighted vertices, 4 weighted indices, 5 texture pixels), for tests that damage it.
std::size_t SectionOffset(const std::string& bytes, int section);

} // namespace skm
