// Writes a sample skeletal model: a bar of two bones with a skinned mesh, a 4 x 4
// chequered texture and a one-second animation that bends the second bone by 90 degrees
// and back. The file loads as a model resource and as an animation-bank entry.
//
//   make_skeletal_model <file.gr2>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "skeletal_model_writer.h"

namespace {

skm::Texture Chequer() {
    skm::Texture texture;
    texture.fileName = "chequer.tga";
    texture.width = texture.height = 4;
    skm::Level level{4, 4, {}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t v = ((x + y) % 2) != 0 ? 255 : 64;
            level.rgba.insert(level.rgba.end(), {v, v, v, 255});
        }
    }
    texture.images.push_back({level});
    return texture;
}

// A box from x = 0 to 2 with a square section of side 0.5; vertices at x >= 1 follow the second bone.
skm::Mesh Bar() {
    skm::Mesh mesh;
    mesh.name = "bar";
    mesh.vertexType = 1;
    mesh.bones = {"root", "tip"};
    mesh.materials = {0};
    for (int i = 0; i < 12; ++i) {
        skm::Vertex v;
        const float x = static_cast<float>(i / 4);
        const float y = (i % 2) != 0 ? 0.25f : -0.25f;
        const float z = ((i / 2) % 2) != 0 ? 0.25f : -0.25f;
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] = z;
        const float length = std::sqrt(y * y + z * z);
        v.normal[1] = y / length;
        v.normal[2] = z / length;
        v.uv[0] = x / 2.0f;
        v.uv[1] = (i % 2) != 0 ? 1.0f : 0.0f;
        v.weights[0] = x < 1.0f ? 255 : (x < 2.0f ? 128 : 0);
        v.weights[1] = static_cast<std::uint8_t>(255 - v.weights[0]);
        v.bones[1] = 1;
        mesh.vertices.push_back(v);
    }
    // Four long faces per segment, two triangles each.
    const int faces[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (int segment = 0; segment < 2; ++segment) {
        for (const auto& face : faces) {
            const std::uint32_t a = static_cast<std::uint32_t>(segment * 4 + face[0]);
            const std::uint32_t b = static_cast<std::uint32_t>(segment * 4 + face[1]);
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 4, b, b + 4, a + 4});
        }
    }
    mesh.groups.push_back({0, 0, static_cast<std::uint32_t>(mesh.indices.size() / 3)});
    return mesh;
}

skm::Animation Bend() {
    skm::Animation animation;
    animation.name = "bend";
    animation.duration = 1.0f;
    animation.timeStep = 1.0f / 30.0f;
    skm::Track track;
    track.bone = "tip";
    const float half = std::sqrt(0.5f);
    track.orientations.push_back({0.0f, {0.0f, 0.0f, 0.0f, 1.0f}});
    track.orientations.push_back({0.5f, {0.0f, 0.0f, half, half}});
    track.orientations.push_back({1.0f, {0.0f, 0.0f, 0.0f, 1.0f}});
    animation.tracks.push_back(track);
    return animation;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skeletal_model <file.gr2>\n");
        return 2;
    }
    skm::File file;
    file.textures.push_back(Chequer());
    file.materials.push_back({"bar", {{2, 0}}});
    skm::Skeleton skeleton{"bar", {}};
    skeleton.bones.push_back({"root", -1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}});
    skeleton.bones.push_back({"tip", 0, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}});
    file.skeletons.push_back(skeleton);
    file.meshes.push_back(Bar());
    file.models.push_back({"bar", 0, {0}});
    file.animations.push_back(Bend());
    const std::string bytes = skm::Write(file);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
