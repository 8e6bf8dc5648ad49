// The skeletal-animation runtime: sampling a pose of a 24-bone chain and deforming a
// mesh of 10,000 vertices into the 32-byte layout, the per-frame work of one 3D actor
// (target: well under a millisecond).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/granny/granny.h"
#include "skeletal_model_writer.h"

namespace {

// Bone numbers are stored in a byte per vertex influence, so the count has to stay within 256.
constexpr int kBones = 24;
constexpr int kVertices = 10000;

// A chain of bones along x, each one unit after its parent, a weighted strip of vertices
// along it (two bones each) and a two-second animation that bends every bone.
skm::File ChainModel() {
    skm::File file;
    skm::Skeleton skeleton{"chain", {}};
    skm::Mesh mesh;
    mesh.name = "strip";
    mesh.vertexType = 1;
    skm::Animation animation{"wave", 2.0f, 1.0f / 30.0f, {}};
    for (int b = 0; b < kBones; ++b) {
        skm::Bone bone;
        bone.name = "bone" + std::to_string(b);
        // Bone 0 gets parent -1 and is the root; every later bone hangs on the one just before it,
        // so parents come first in the list.
        bone.parent = b - 1;
        bone.position[0] = b == 0 ? 0.0f : 1.0f;
        skeleton.bones.push_back(bone);
        // Mesh bones are added in skeleton order, so a vertex's bone index is also the bone's
        // number in the chain.
        mesh.bones.push_back(bone.name);
        skm::Track track;
        track.bone = bone.name;
        for (int k = 0; k <= 8; ++k) {
            const float angle = 0.2f * std::sin(static_cast<float>(k + b) * 0.8f);
            // Nine keys a quarter of a second apart fill the two seconds. Each is a unit
            // quaternion, x, y, z, w, for a turn about z of at most 0.2 radians; adding b to the
            // phase makes the bend travel along the chain.
            track.orientations.push_back({k * 0.25f, {0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)}});
        }
        track.positions.push_back({0.0f, {bone.position[0], 0.0f, 0.0f}});
        animation.tracks.push_back(track);
    }
    for (int i = 0; i < kVertices; ++i) {
        skm::Vertex v;
        // Spreads the vertices from 0 to just under 23. Vertex 5000 lies at 11.5, so it hangs on
        // bones 11 and 12 with weights 128 and 127.
        const float x = static_cast<float>(i) * (kBones - 1) / kVertices;
        v.position[0] = x;
        v.position[1] = (i % 2) != 0 ? 0.5f : -0.5f;
        v.normal[2] = -1.0f;
        const int bone = static_cast<int>(x);
        const float f = x - static_cast<float>(bone);
        v.bones[0] = static_cast<std::uint8_t>(bone);
        v.bones[1] = static_cast<std::uint8_t>(bone + 1 < kBones ? bone + 1 : bone);
        v.weights[0] = static_cast<std::uint8_t>(255 - static_cast<int>(f * 255.0f));
        // Taken as the remainder of the first weight, so rounding can't stop the pair from adding
        // up to 255.
        v.weights[1] = static_cast<std::uint8_t>(255 - v.weights[0]);
        mesh.vertices.push_back(v);
    }
    // Each vertex starts a triangle with the next two, which gives 9,998 triangles zigzagging
    // between the strip's two edges.
    for (std::uint32_t i = 0; i + 2 < kVertices; ++i) {
        mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2});
    }
    mesh.groups.push_back({0, 0, static_cast<std::uint32_t>(mesh.indices.size() / 3)});
    mesh.materials.push_back(-1);
    file.skeletons.push_back(skeleton);
    file.meshes.push_back(mesh);
    file.models.push_back({"chain", 0, {0}});
    file.animations.push_back(animation);
    return file;
}

void BM_SamplePoseAndDeformTenThousandVertices(benchmark::State& state) {
    const std::string bytes = skm::Write(ChainModel());
    granny_file* file = GrannyReadEntireFileFromMemory(static_cast<int>(bytes.size()), bytes.data());
    granny_file_info* info = GrannyGetFileInfo(file);
    if (info == nullptr) {
        state.SkipWithError("model not read");
        GrannyFreeFile(file);
        return;
    }
    const granny_model* model = &info->Models[0];
    const granny_mesh* mesh = model->MeshBindings[0].Mesh;
    granny_model_instance* instance = GrannyInstantiateModel(model);
    granny_control* control = GrannyPlayControlledAnimation(0.0f, &info->Animations[0], instance);
    // Zero means repeat without end. The clock gains 1/60 second a pass and would run past the
    // two-second animation after 120 passes.
    GrannySetControlLoopCount(control, 0);
    granny_local_pose* local = GrannyNewLocalPose(kBones);
    granny_world_pose* world = GrannyNewWorldPose(kBones);
    // The mesh is bound to the skeleton it was built on, so source and target are the same.
    granny_mesh_binding* binding = GrannyNewMeshBinding(mesh, model->Skeleton, model->Skeleton);
    granny_mesh_deformer* deformer = GrannyNewMeshDeformer(GrannyGetMeshVertexType(mesh), &GrannyPNT332VertexType, 2);
    std::vector<granny_pnt332_vertex> out(kVertices);
    float clock = 0.0f;
    for (auto _ : state) {
        clock += 1.0f / 60.0f;
        GrannySetModelClock(instance, clock);
        // The steps feed each other: the clock picks the moment, sampling fills the
        // parent-relative pose, the world pose chains it down the bones, and the deformer applies
        // the resulting matrices to the vertices.
        GrannySampleModelAnimations(instance, 0, kBones, local);
        GrannyBuildWorldPose(model->Skeleton, 0, kBones, local, nullptr, world);
        GrannyFreeCompletedModelControls(instance);
        GrannyDeformVertices(deformer, GrannyGetMeshBindingToBoneIndices(binding),
                             GrannyGetWorldPoseComposite4x4Array(world), kVertices, GrannyGetMeshVertices(mesh),
                             out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    // Objects are released in the reverse order of their creation. The file goes last because the
    // model, mesh and skeleton pointers used by the others came from it.
    GrannyFreeMeshDeformer(deformer);
    GrannyFreeMeshBinding(binding);
    GrannyFreeWorldPose(world);
    GrannyFreeLocalPose(local);
    GrannyFreeControl(control);
    GrannyFreeModelInstance(instance);
    GrannyFreeFile(file);
}
BENCHMARK(BM_SamplePoseAndDeformTenThousandVertices)->Unit(benchmark::kMicrosecond);

} // namespace
