/*
 * Builds a tiny skeleton, meshes, an animation and a texture in memory, and combines them into
 * whole files for the model writer. The pieces are tied together by bone names and by list
 * positions, so renaming a bone or reordering a list in one builder means changing the others too.
 * The file builders stack up: the animation file is the bar file with one more entry.
 */
#include "support/skeletal_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testsupport {

skm::Skeleton TwoBoneSkeleton() {
    skm::Skeleton skeleton{"bar", {}};
    skm::Bone root;
    root.name = "root";
    skm::Bone tip;
    tip.name = "tip";
    // The parent is a position in the bone list, so root has to stay first in the list below.
    tip.parent = 0;
    tip.position[0] = 1.0f;
    skeleton.bones = {root, tip};
    return skeleton;
}

skm::Mesh TwoBoneBarMesh() {
    skm::Mesh mesh;
    mesh.name = "bar";
    mesh.vertexType = 1;
    mesh.bones = {"root", "tip"};
    const float xs[3] = {0.0f, 1.5f, 2.0f};
    const std::uint8_t rootWeights[3] = {255, 128, 0};
    for (int i = 0; i < 3; ++i) {
        skm::Vertex v;
        v.position[0] = xs[i];
        v.normal[1] = 1.0f;
        // The texture u runs 0, 0.5, 1 along the bar.
        v.uv[0] = static_cast<float>(i) * 0.5f;
        v.uv[1] = 0.25f;
        v.weights[0] = rootWeights[i];
        // The two weights of a vertex must add up to 255, so the second is derived: the middle
        // vertex has 128 and 255 - 128 = 127.
        v.weights[1] = static_cast<std::uint8_t>(255 - rootWeights[i]);
        // These are positions in the mesh's own list of bone names, set above.
        v.bones[0] = 0;
        v.bones[1] = 1;
        mesh.vertices.push_back(v);
    }
    mesh.indices = {0, 1, 2};
    mesh.groups = {{0, 0, 1}};
    mesh.materials = {-1};
    return mesh;
}

skm::Animation BendAnimation() {
    skm::Animation animation;
    animation.name = "bend";
    animation.duration = 1.0f;
    animation.timeStep = 0.5f;
    skm::Track root;
    root.bone = "root";
    root.positions.push_back({0.0f, {0.0f, 0.0f, 3.0f}});
    skm::Track tip;
    tip.bone = "tip";
    // A quaternion holds the sine and cosine of half the turn. For 90 degrees that is 45 degrees,
    // where both are sqrt(0.5), about 0.7071, so the last key is (0, 0, 0.7071, 0.7071) with w at
    // the end.
    const float half = std::sqrt(0.5f);
    tip.orientations.push_back({0.0f, {0.0f, 0.0f, 0.0f, 1.0f}});
    tip.orientations.push_back({1.0f, {0.0f, 0.0f, half, half}});
    animation.tracks = {root, tip};
    return animation;
}

skm::File TwoBoneBar() {
    skm::File file;
    file.skeletons.push_back(TwoBoneSkeleton());
    file.meshes.push_back(TwoBoneBarMesh());
    // The model refers to the skeleton and the mesh by position 0, so both must stay first in
    // their lists.
    file.models.push_back({"bar", 0, {0}});
    return file;
}

skm::Mesh RigidTriangle(const std::string& name, const std::string& bone) {
    skm::Mesh mesh;
    mesh.name = name;
    mesh.vertexType = 0;
    mesh.bones = {bone};
    const float points[3][3] = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}};
    for (const auto& p : points) {
        skm::Vertex v;
        v.position[0] = p[0];
        v.position[1] = p[1];
        v.position[2] = p[2];
        v.normal[2] = -1.0f;
        // The corners get the texture coordinates (0, 0), (1, 0) and (1, 1). Weights and bone
        // positions keep the defaults of the vertex type.
        v.uv[0] = p[0] - 1.0f;
        v.uv[1] = p[1];
        mesh.vertices.push_back(v);
    }
    mesh.indices = {0, 1, 2};
    mesh.groups = {{0, 0, 1}};
    mesh.materials = {-1};
    return mesh;
}

skm::File BendAnimationFile() {
    // Starting from the full bar file means that the bar mesh is in this file as well.
    skm::File file = TwoBoneBar();
    file.animations.push_back(BendAnimation());
    return file;
}

void ExpectPoint(const float* actual, float x, float y, float z) {
    // These checks do not stop the test, so all three coordinates are compared even when the first
    // is off. A failure is reported at these lines, not at the caller's.
    EXPECT_NEAR(actual[0], x, 1e-5f);
    EXPECT_NEAR(actual[1], y, 1e-5f);
    EXPECT_NEAR(actual[2], z, 1e-5f);
}

skm::Texture SmallTexture(const std::string& name, unsigned p0, unsigned p1, unsigned p2, unsigned p3) {
    skm::Texture texture;
    texture.fileName = name;
    texture.width = texture.height = 2;
    skm::Level level{2, 2, {}};
    for (unsigned p : {p0, p1, p2, p3}) {
        // The highest byte goes first: 0x11223344 becomes the bytes 0x11, 0x22, 0x33, 0x44,
        // because each cast keeps only the low 8 bits.
        level.rgba.insert(level.rgba.end(), {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                                             static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
    }
    texture.images.push_back({level});
    return texture;
}

} // namespace testsupport
