// The skeletal-animation runtime on files of our own writer: reading and refusing,
// sections, poses, skinning against hand-computed vertices, controls and textures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/granny/granny.h"
#include "skeletal_model_writer.h"
#include "support/skeletal_fixtures.h"

namespace {

using testsupport::BendAnimation;
using testsupport::ExpectPoint;
using testsupport::TwoBoneBar;

// A file read from a description, freed with the test.
class ReadFile {
public:
    // The bytes need to last only for this call. The constructor below passes a temporary that is
    // gone before a test first asks for the file information. A refused container leaves m_file
    // null.
    explicit ReadFile(const std::string& bytes)
        : m_file(GrannyReadEntireFileFromMemory(static_cast<int>(bytes.size()), bytes.data())) {}
    explicit ReadFile(const skm::File& description) : ReadFile(skm::Write(description)) {}
    ~ReadFile() { GrannyFreeFile(m_file); }
    // The destructor frees the file, so a copy would free the same one twice.
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    granny_file* File() const { return m_file; }
    // The pointers tests take from here (models, meshes, textures) belong to the file, so they
    // must not be used after this ReadFile is gone.
    granny_file_info* Info() const { return GrannyGetFileInfo(m_file); }

private:
    granny_file* m_file;
};

// A model instance with its poses: sample at a clock and build the world pose.
class Posed {
public:
    // Both poses get one slot per skeleton bone. The initialisers read the parameter and not
    // m_model, because members are initialised in declaration order and m_model comes last. The
    // model is kept by pointer and read again in Sample, so the file that holds it must outlive
    // this object.
    explicit Posed(const granny_model* model)
        : m_instance(GrannyInstantiateModel(model)),
          m_local(GrannyNewLocalPose(static_cast<int>(model->Skeleton->Bones.size()))),
          m_world(GrannyNewWorldPose(static_cast<int>(model->Skeleton->Bones.size()))), m_model(model) {}
    ~Posed() {
        GrannyFreeWorldPose(m_world);
        GrannyFreeLocalPose(m_local);
        GrannyFreeModelInstance(m_instance);
    }
    Posed(const Posed&) = delete;
    Posed& operator=(const Posed&) = delete;

    // Returns the pose owned by this object. A second call overwrites it in place, so whatever a
    // test needs from one time has to be read or deformed before it samples the next.
    const granny_world_pose* Sample(float seconds) {
        const int bones = static_cast<int>(m_model->Skeleton->Bones.size());
        // The clock comes first because the sampling works at the instance's current time. The
        // world pose comes last because it is built from the local transforms just sampled.
        GrannySetModelClock(m_instance, seconds);
        GrannySampleModelAnimations(m_instance, 0, bones, m_local);
        GrannyBuildWorldPose(m_model->Skeleton, 0, bones, m_local, nullptr, m_world);
        return m_world;
    }

    granny_model_instance* Instance() const { return m_instance; }

private:
    granny_model_instance* m_instance;
    granny_local_pose* m_local;
    granny_world_pose* m_world;
    const granny_model* m_model;
};

// Deforms the bar's mesh with a pose.
std::vector<granny_pnt332_vertex> Deform(const granny_mesh* mesh, const granny_skeleton* skeleton,
                                         const granny_world_pose* pose) {
    // Source and target skeleton are the same here, so the binding only translates the mesh's own
    // bone bytes into that skeleton's bone numbers.
    granny_mesh_binding* binding = GrannyNewMeshBinding(mesh, skeleton, skeleton);
    granny_mesh_deformer* deformer = GrannyNewMeshDeformer(GrannyGetMeshVertexType(mesh), &GrannyPNT332VertexType,
                                                           GrannyDeformPositionNormalTangent);
    // Sized before the call, because the deformer writes through a bare pointer and cannot grow
    // the vector.
    std::vector<granny_pnt332_vertex> out(static_cast<std::size_t>(GrannyGetMeshVertexCount(mesh)));
    EXPECT_NE(deformer, nullptr);
    // The composite matrices are used, not the plain world ones. They first undo a bone's rest
    // placement and then apply its current one, so vertices stored in model space come out
    // unchanged at rest.
    GrannyDeformVertices(deformer, GrannyGetMeshBindingToBoneIndices(binding),
                         GrannyGetWorldPoseComposite4x4Array(pose), GrannyGetMeshVertexCount(mesh),
                         GrannyGetMeshVertices(mesh), out.data());
    GrannyFreeMeshDeformer(deformer);
    GrannyFreeMeshBinding(binding);
    return out;
}

// The four numbers must agree as a whole: a change in the last one alone is refused just like a
// change in the first.
TEST(GrannyRuntime, VersionTestAcceptsOnlyItsOwnVersion) {
    EXPECT_TRUE(GrannyVersionsMatch_(2, 1, 0, 5));
    EXPECT_FALSE(GrannyVersionsMatch_(2, 1, 0, 6));
    EXPECT_FALSE(GrannyVersionsMatch_(3, 1, 0, 5));
}

TEST(GrannyRuntime, WrittenFileReadsBackWithEveryRecord) {
    skm::File description = testsupport::BendAnimationFile();
    description.textures.push_back(
        testsupport::SmallTexture("skin.tga", 0x10203040, 0x50607080, 0x90A0B0C0, 0xD0E0F0FF));
    // Each map pairs a texture type with an index into the file's textures, and -1 means no
    // texture. The empty map stands first so that the lookup has to go past it to find the diffuse
    // one.
    description.materials.push_back({"skin", {{7, -1}, {2, 0}}});
    description.meshes[0].materials = {0};
    description.meshes.push_back(testsupport::RigidTriangle("cap", "tip"));
    description.models[0].meshes = {0, 1};
    ReadFile file(description);
    granny_file_info* info = file.Info();
    ASSERT_NE(info, nullptr);

    ASSERT_EQ(info->Textures.size(), 1u);
    const granny_texture& texture = info->Textures[0];
    EXPECT_EQ(texture.FromFileName, "skin.tga");
    EXPECT_EQ(texture.TextureType, GrannyColorMapTextureType);
    EXPECT_EQ(texture.Width, 2);
    EXPECT_EQ(texture.Height, 2);
    // Three of the four texels have a low byte below 0xFF (0x40, 0x80 and 0xC0), and that byte is
    // the alpha.
    EXPECT_TRUE(texture.HasAlpha);
    ASSERT_EQ(info->Materials.size(), 1u);
    // Comparing addresses shows that the index written in the file has become a pointer into the
    // information's own array. The material, skeleton and mesh checks below do the same.
    EXPECT_EQ(GrannyGetMaterialTextureByType(&info->Materials[0], GrannyDiffuseColorTexture), &texture);
    EXPECT_EQ(GrannyGetMaterialTextureByType(&info->Materials[0], 7), nullptr);

    ASSERT_EQ(info->Skeletons.size(), 1u);
    const granny_skeleton& skeleton = info->Skeletons[0];
    ASSERT_EQ(skeleton.Bones.size(), 2u);
    EXPECT_EQ(skeleton.Bones[1].Name, "tip");
    EXPECT_EQ(skeleton.Bones[1].ParentIndex, 0);
    // The inverse rest-world matrix of tip undoes its one unit along x.
    ExpectPoint(&skeleton.Bones[1].InverseWorld4x4[12], -1.0f, 0.0f, 0.0f);

    ASSERT_EQ(info->Meshes.size(), 2u);
    const granny_mesh& bar = info->Meshes[0];
    EXPECT_EQ(bar.Name, "bar");
    EXPECT_FALSE(GrannyMeshIsRigid(&bar));
    EXPECT_EQ(GrannyGetMeshVertexType(&bar), &GrannyPWNT3432VertexType);
    EXPECT_EQ(GrannyGetMeshVertexCount(&bar), 3);
    EXPECT_EQ(GrannyGetMeshIndexCount(&bar), 3);
    ASSERT_EQ(bar.WeightedVertices.size(), 3u);
    // Weights are bytes that add up to 255, an odd total, so an even split between two bones is
    // 128 and 127.
    EXPECT_EQ(bar.WeightedVertices[1].BoneWeights[0], 128);
    EXPECT_EQ(bar.WeightedVertices[1].BoneWeights[1], 127);
    EXPECT_FLOAT_EQ(bar.WeightedVertices[1].Position[0], 1.5f);
    EXPECT_FLOAT_EQ(bar.WeightedVertices[2].UV[0], 1.0f);
    ASSERT_EQ(GrannyGetMeshTriangleGroupCount(&bar), 1);
    EXPECT_EQ(GrannyGetMeshTriangleGroups(&bar)[0].TriCount, 1);
    EXPECT_EQ(bar.MaterialBindings[0].Material, &info->Materials[0]);
    EXPECT_TRUE(GrannyMeshIsRigid(&info->Meshes[1]));

    ASSERT_EQ(info->Models.size(), 1u);
    EXPECT_EQ(info->Models[0].Skeleton, &skeleton);
    ASSERT_EQ(info->Models[0].MeshBindings.size(), 2u);
    EXPECT_EQ(info->Models[0].MeshBindings[1].Mesh, &info->Meshes[1]);

    ASSERT_EQ(info->Animations.size(), 1u);
    const granny_animation& animation = info->Animations[0];
    EXPECT_EQ(animation.Name, "bend");
    EXPECT_FLOAT_EQ(animation.Duration, 1.0f);
    ASSERT_EQ(animation.TransformTracks.size(), 2u);
    EXPECT_EQ(animation.TransformTracks[1].Name, "tip");
    ASSERT_EQ(animation.TransformTracks[1].OrientationKeys.size(), 2u);
    EXPECT_FLOAT_EQ(animation.TransformTracks[1].OrientationKeys[1].Time, 1.0f);
    // The tip turns 90 degrees about z. The z part of that quaternion is sin(90 / 2) = sqrt(0.5),
    // stored at index 2 of x, y, z, w.
    EXPECT_NEAR(animation.TransformTracks[1].OrientationKeys[1].Value[2], std::sqrt(0.5f), 1e-6f);
}

// These damages touch the header or the total length, so the reader itself returns null and there
// is no file whose information could be asked for.
TEST(GrannyRuntime, DamagedContainersAreRefusedAtReading) {
    const std::string good = skm::Write(TwoBoneBar());
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // The header starts with four-byte fields: signature at 0, version at 4, section count at 8,
    // then the section sizes from 12. The sizes must account for exactly the bytes that follow.
    // One byte less, one more, or one added to a size all break that sum. Cutting to 10 bytes ends
    // inside the section count.
    const Case cases[] = {
        {"signature", [](std::string& b) { b[0] = 'X'; }},
        {"version", [](std::string& b) { b[4] = 2; }},
        {"section count", [](std::string& b) { b[8] = 5; }},
        {"truncated", [](std::string& b) { b.pop_back(); }},
        {"trailing byte", [](std::string& b) { b.push_back('\0'); }},
        {"section size", [](std::string& b) { b[12] = static_cast<char>(b[12] + 1); }},
        {"header only", [](std::string& b) { b.resize(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that damages do not add up and hide one another.
        std::string bytes = good;
        c.damage(bytes);
        EXPECT_EQ(GrannyReadEntireFileFromMemory(static_cast<int>(bytes.size()), bytes.data()), nullptr);
    }
    EXPECT_EQ(GrannyReadEntireFileFromMemory(-1, good.data()), nullptr);
    EXPECT_EQ(GrannyReadEntireFileFromMemory(0, nullptr), nullptr);
}

// Here the writer produces a container that is whole while its contents contradict themselves.
// Reading therefore succeeds, and the refusal comes only when the information is asked for.
TEST(GrannyRuntime, DamagedStructuresGiveNoFileInformation) {
    struct Case {
        const char* name;
        std::function<void(skm::File&)> damage;
    };
    // The undamaged bar has two bones, three vertices, one triangle, one skeleton, one mesh and no
    // materials, so the values below lie just past a limit. Bone byte 2 and vertex index 3 are one
    // too high, and material 0 is already outside an empty list. Weights of 128 + 10 miss 255. A
    // bone's parent must come before it, and a flat bone has no inverse rest matrix.
    const Case cases[] = {
        {"bone parent after itself", [](skm::File& f) { f.skeletons[0].bones[0].parent = 1; }},
        {"zero orientation", [](skm::File& f) { f.skeletons[0].bones[1].orientation[3] = 0.0f; }},
        {"flat bone", [](skm::File& f) { f.skeletons[0].bones[1].scale[2] = 0.0f; }},
        {"weights not 255", [](skm::File& f) { f.meshes[0].vertices[1].weights[1] = 10; }},
        {"bone byte past the list", [](skm::File& f) { f.meshes[0].vertices[0].bones[3] = 2; }},
        {"index past the vertices", [](skm::File& f) { f.meshes[0].indices[2] = 3; }},
        {"group past the triangles", [](skm::File& f) { f.meshes[0].groups[0].triangleCount = 2; }},
        {"group material past the list", [](skm::File& f) { f.meshes[0].groups[0].material = 1; }},
        {"unknown vertex layout", [](skm::File& f) { f.meshes[0].vertexType = 3; }},
        {"material past the array", [](skm::File& f) { f.meshes[0].materials = {0}; }},
        {"model skeleton past the array", [](skm::File& f) { f.models[0].skeleton = 1; }},
        {"model mesh past the array", [](skm::File& f) { f.models[0].meshes = {1}; }},
        {"key times going back",
         [](skm::File& f) {
             f.animations.push_back(BendAnimation());
             f.animations[0].tracks[1].orientations[1].time = -1.0f;
         }},
        {"negative duration",
         [](skm::File& f) {
             f.animations.push_back(BendAnimation());
             f.animations[0].duration = -1.0f;
         }},
        {"texture level of the wrong size",
         [](skm::File& f) {
             f.textures.push_back(testsupport::SmallTexture("a.tga", 0, 0, 0, 0));
             // The level still holds the 2 by 2 = 4 texels of the fixture, while a width of 3
             // calls for 6.
             f.textures[0].width = 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skm::File description = TwoBoneBar();
        c.damage(description);
        ReadFile file(description);
        // A fatal check, because the information must not be asked of a file that was never read.
        ASSERT_NE(file.File(), nullptr); // the container itself is whole
        EXPECT_EQ(file.Info(), nullptr);
        EXPECT_EQ(file.Info(), nullptr); // and stays refused
    }
}

TEST(GrannyRuntime, ALyingCountOrAStrayByteInASectionIsRefused) {
    std::string bytes = skm::Write(TwoBoneBar());
    // The texture count is the first word of the main section.
    const std::size_t main = skm::SectionOffset(bytes, GrannyMainSection);
    std::string huge = bytes;
    // Words are little-endian, so this is the highest byte: a count of 0 becomes 0x7F000000, about
    // 2.1 billion. The length of the file is unchanged, so only the check of the count against the
    // section's data can refuse it.
    huge[main + 3] = '\x7f';
    EXPECT_EQ(ReadFile(huge).Info(), nullptr);

    // One index too many in the weighted index section, with the section size grown to match.
    skm::File description = TwoBoneBar();
    std::string extra = skm::Write(description);
    // The texture section begins where the deformable index section ends, so inserting there
    // appends to the indices. Four zero bytes read as index 0, which is a valid vertex. The
    // surplus itself is thus the only thing wrong.
    extra.insert(skm::SectionOffset(extra, GrannyTextureSection), std::string(4, '\0'));
    // Without this the size sum would no longer match the file and the reader would already refuse
    // the container, which the test above covers.
    extra[12 + 4 * GrannyDeformableIndexSection] = static_cast<char>(extra[12 + 4 * GrannyDeformableIndexSection] + 4);
    ReadFile padded(extra);
    ASSERT_NE(padded.File(), nullptr);
    EXPECT_EQ(padded.Info(), nullptr);
}

TEST(GrannyRuntime, TwoBoneMeshIsPosedAndDeformedAsComputedByHand) {
    skm::File description = TwoBoneBar();
    description.animations.push_back(BendAnimation());
    ReadFile file(description);
    granny_file_info* info = file.Info();
    ASSERT_NE(info, nullptr);
    const granny_model* model = &info->Models[0];
    Posed posed(model);
    // A new control plays once unless told otherwise, so 1 s on the clock gives the last key and
    // does not wrap to the first.
    granny_control* control = GrannyPlayControlledAnimation(0.0f, &info->Animations[0], posed.Instance());
    ASSERT_NE(control, nullptr);

    // At 1 s: root moved to (0, 0, 3); tip turned 90 degrees about z (x -> y, y -> -x).
    const granny_world_pose* pose = posed.Sample(1.0f);
    // The translation of a matrix sits in elements 12 to 14. Tip rests one unit along x from root,
    // so it moves to (1, 0, 0) + (0, 0, 3).
    ExpectPoint(&GrannyGetWorldPose4x4(pose, 1)[12], 1.0f, 0.0f, 3.0f);
    std::vector<granny_pnt332_vertex> v = Deform(&info->Meshes[0], model->Skeleton, pose);
    ExpectPoint(v[0].Position, 0.0f, 0.0f, 3.0f);
    // Vertex 1: root gives (1.5, 0, 3), tip gives (1, 0.5, 3); weights 128 and 127 of 255.
    ExpectPoint(v[1].Position, (128.0f * 1.5f + 127.0f * 1.0f) / 255.0f, 127.0f * 0.5f / 255.0f, 3.0f);
    // Vertex 2 hangs on tip alone. It rests at (2, 0, 0), which is (1, 0, 0) from tip; turned that
    // is (0, 1, 0), and put back at tip it is (1, 1, 3).
    ExpectPoint(v[2].Position, 1.0f, 1.0f, 3.0f);
    ExpectPoint(v[0].Normal, 0.0f, 1.0f, 0.0f);
    ExpectPoint(v[2].Normal, -1.0f, 0.0f, 0.0f);
    // The blended normal is (-127, 128, 0) / 255, shorter than one unit, and has to be made unit
    // length again. With n about 180.3 it becomes roughly (-0.704, 0.710, 0). Normals are only
    // turned and never take the z offset of 3.
    const float n = std::sqrt(128.0f * 128.0f + 127.0f * 127.0f);
    ExpectPoint(v[1].Normal, -127.0f / n, 128.0f / n, 0.0f);
    EXPECT_FLOAT_EQ(v[2].UV[0], 1.0f);
    EXPECT_FLOAT_EQ(v[2].UV[1], 0.25f);

    // At 0.5 s the tip is half way: 45 degrees, so vertex 2 is at (1 + r, r, 3) with r = sqrt(0.5).
    pose = posed.Sample(0.5f);
    v = Deform(&info->Meshes[0], model->Skeleton, pose);
    const float r = std::sqrt(0.5f);
    // Root has a single position key, so z is already 3 at half time. Half way between two keys, a
    // normalised linear blend and a spherical one both give 45 degrees, so this value holds for
    // either.
    ExpectPoint(v[2].Position, 1.0f + r, r, 3.0f);
    // Freeing the control also takes it off the instance, so the next sample finds nothing to
    // play.
    GrannyFreeControl(control);

    // Without a control the rest pose gives the mesh as it was written.
    pose = posed.Sample(0.5f);
    v = Deform(&info->Meshes[0], model->Skeleton, pose);
    ExpectPoint(v[1].Position, 1.5f, 0.0f, 0.0f);
    ExpectPoint(v[2].Position, 2.0f, 0.0f, 0.0f);
}

// A rigid mesh has no weights. It is placed by one matrix, the composite of its bone, and its
// vertices are copied out once without a deformer.
TEST(GrannyRuntime, RigidMeshFollowsItsBoneThroughTheComposite) {
    skm::File description = TwoBoneBar();
    description.animations.push_back(BendAnimation());
    description.meshes.push_back(testsupport::RigidTriangle("cap", "tip"));
    // The model now uses the cap only, which is mesh 1 because the bar stays in the file as mesh
    // 0.
    description.models[0].meshes = {1};
    ReadFile file(description);
    granny_file_info* info = file.Info();
    ASSERT_NE(info, nullptr);
    const granny_mesh* cap = &info->Meshes[1];
    granny_pnt332_vertex copied[3];
    GrannyCopyMeshVertices(cap, &GrannyPNT332VertexType, copied);
    ExpectPoint(copied[2].Position, 2.0f, 1.0f, 0.0f);
    ExpectPoint(copied[2].Normal, 0.0f, 0.0f, -1.0f);
    // The cap's vertices are already in the plain layout and name no bones, so there is nothing to
    // deform by.
    EXPECT_EQ(GrannyNewMeshDeformer(GrannyGetMeshVertexType(cap), &GrannyPNT332VertexType, 2), nullptr);

    Posed posed(&info->Models[0]);
    granny_control* control = GrannyPlayControlledAnimation(0.0f, &info->Animations[0], posed.Instance());
    const granny_world_pose* pose = posed.Sample(1.0f);
    granny_mesh_binding* binding = GrannyNewMeshBinding(cap, info->Models[0].Skeleton, info->Models[0].Skeleton);
    ASSERT_EQ(GrannyGetMeshBindingBoneCount(binding), 1);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(binding)[0], 1);
    const float* m = GrannyGetWorldPoseComposite4x4(pose, GrannyGetMeshBindingToBoneIndices(binding)[0]);
    // (2, 1, 0) relative to tip is (1, 1, 0); turned (-1, 1, 0); back at tip and root: (0, 1, 3).
    float p[3];
    for (int c = 0; c < 3; ++c) {
        // Vectors multiply from the left: elements 0, 4 and 8 start the images of the x, y and z
        // axes, and 12 starts the translation. The z term is left out because the point has z = 0.
        // Here x goes to (0, 1, 0), y to (-1, 0, 0) and the translation is (1, -1, 3), which gives
        // 2 * (0, 1, 0) + (-1, 0, 0) + (1, -1, 3) = (0, 1, 3).
        p[c] = 2.0f * m[c] + 1.0f * m[4 + c] + m[12 + c];
    }
    ExpectPoint(p, 0.0f, 1.0f, 3.0f);
    GrannyFreeMeshBinding(binding);
    GrannyFreeControl(control);
}

// The mesh refers to root and tip as bones 0 and 1. The second skeleton has them at 2 and 1 with
// an extra bone in front, so a binding that kept the source numbers would fail here.
TEST(GrannyRuntime, BindingFindsBonesByNameInAnotherSkeleton) {
    skm::File description = TwoBoneBar();
    skm::Skeleton other{"other", {}};
    other.bones.resize(3);
    other.bones[0].name = "base";
    other.bones[1].name = "tip";
    other.bones[1].parent = 0;
    other.bones[2].name = "root";
    // Root hangs below tip in this skeleton. The hierarchy is different on purpose: only names
    // count for the binding, while parents still come before their children as the reader demands.
    other.bones[2].parent = 1;
    description.skeletons.push_back(other);
    ReadFile file(description);
    granny_file_info* info = file.Info();
    ASSERT_NE(info, nullptr);
    granny_mesh_binding* binding = GrannyNewMeshBinding(&info->Meshes[0], &info->Skeletons[0], &info->Skeletons[1]);
    ASSERT_EQ(GrannyGetMeshBindingBoneCount(binding), 2);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(binding)[0], 2);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(binding)[1], 1);
    GrannyFreeMeshBinding(binding);

    info->Skeletons[1].Bones[1].Name = "stem"; // not there: bone 0 stands in
    // Names are looked up when a binding is made, so the renamed bone shows only in a new one.
    binding = GrannyNewMeshBinding(&info->Meshes[0], &info->Skeletons[0], &info->Skeletons[1]);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(binding)[1], 0);
    GrannyFreeMeshBinding(binding);

    // With no bones at all there is not even a bone 0 to stand in, so no binding is made.
    granny_skeleton empty;
    EXPECT_EQ(GrannyNewMeshBinding(&info->Meshes[0], &info->Skeletons[0], &empty), nullptr);
}

// The first call is a working combination, and each later one changes a single argument of it: a
// source without normals, a source without weights, a target that still carries weights, and
// another kind of deformation.
TEST(GrannyRuntime, DeformersExistOnlyForWeightedLayoutsWithNormals) {
    granny_mesh_deformer* deformer = GrannyNewMeshDeformer(&GrannyPWNT3432VertexType, &GrannyPNT332VertexType, 2);
    EXPECT_NE(deformer, nullptr);
    GrannyFreeMeshDeformer(deformer);
    EXPECT_EQ(GrannyNewMeshDeformer(&GrannyPW34VertexType, &GrannyPNT332VertexType, 2), nullptr);
    EXPECT_EQ(GrannyNewMeshDeformer(&GrannyPNT332VertexType, &GrannyPNT332VertexType, 2), nullptr);
    EXPECT_EQ(GrannyNewMeshDeformer(&GrannyPWNT3432VertexType, &GrannyPWNT3432VertexType, 2), nullptr);
    EXPECT_EQ(GrannyNewMeshDeformer(&GrannyPWNT3432VertexType, &GrannyPNT332VertexType, 3), nullptr);
}

TEST(GrannyRuntime, FreedSectionsDropTheirDataAndKeepTheCounts) {
    skm::File description = TwoBoneBar();
    // The texture and the rigid cap are added so that the sections freed below have something in
    // them to lose.
    description.textures.push_back(testsupport::SmallTexture("a.tga", 0xFF0000FF, 0, 0, 0));
    description.meshes.push_back(testsupport::RigidTriangle("cap", "tip"));
    ReadFile file(description);
    granny_file_info* info = file.Info();
    ASSERT_NE(info, nullptr);
    // The main section, which holds the records and their counts, is not in this list. That is why
    // the meshes and the texture can still be asked about afterwards.
    for (int section :
         {GrannyRigidVertexSection, GrannyRigidIndexSection, GrannyDeformableIndexSection, GrannyTextureSection}) {
        GrannyFreeFileSection(file.File(), section);
    }
    const granny_mesh* bar = &info->Meshes[0];
    const granny_mesh* cap = &info->Meshes[1];
    EXPECT_NE(GrannyGetMeshVertices(bar), nullptr); // deformable vertices stay
    EXPECT_EQ(GrannyGetMeshVertices(cap), nullptr);
    EXPECT_EQ(GrannyGetMeshVertexCount(cap), 3);
    EXPECT_EQ(GrannyGetMeshIndexCount(bar), 3);
    // Filled with 7, a value the bar's indices never have, so that an untouched buffer can be told
    // from a copied one.
    std::uint16_t indices[3] = {7, 7, 7};
    GrannyCopyMeshIndices(bar, 2, indices);
    EXPECT_EQ(indices[0], 7); // nothing left to copy
    std::uint8_t pixels[16] = {};
    EXPECT_FALSE(GrannyCopyTextureImage(&info->Textures[0], 0, 0, &GrannyRGBA8888PixelFormat, 2, 2, 8, pixels));
    // Whether a texture has alpha is remembered apart from its texels, so the answer survives the
    // loss of the image.
    EXPECT_TRUE(GrannyTextureHasAlpha(&info->Textures[0]));

    GrannyFreeFileSection(file.File(), GrannyDeformableVertexSection);
    EXPECT_EQ(GrannyGetMeshVertices(bar), nullptr);
    GrannyFreeFileSection(file.File(), 9); // no such section: nothing happens
}

TEST(GrannyRuntime, IndicesCopyAsTwoOrFourBytes) {
    ReadFile file(TwoBoneBar());
    ASSERT_NE(file.Info(), nullptr);
    const granny_mesh* bar = &file.Info()->Meshes[0];
    std::uint16_t shorts[3] = {};
    GrannyCopyMeshIndices(bar, 2, shorts);
    EXPECT_EQ(shorts[2], 2);
    // The bar's indices are 0, 1, 2. Had they been packed as two-byte values, the second four-byte
    // element would read 2 and not 1.
    std::uint32_t longs[3] = {};
    GrannyCopyMeshIndices(bar, 4, longs);
    EXPECT_EQ(longs[1], 1u);
}

TEST(GrannyRuntime, TextureImagesCopyInTheAskedLayout) {
    skm::File description = TwoBoneBar();
    description.textures.push_back(testsupport::SmallTexture("a.tga", 0x102030FF, 0x405060FF, 0x708090FF, 0xA0B0C0FF));
    ReadFile file(description);
    ASSERT_NE(file.Info(), nullptr);
    const granny_texture* texture = &file.Info()->Textures[0];
    EXPECT_FALSE(GrannyTextureHasAlpha(texture));
    std::uint8_t pixels[2 * 12] = {}; // a stride of 12 bytes leaves 4 untouched per row
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, &GrannyRGBA8888PixelFormat, 2, 2, 12, pixels));
    // Texels are given to the fixture as red, green, blue, alpha from the highest byte down. The
    // zeros are the gap between the 8 bytes of a row and the stride of 12, and they must stay as
    // they were.
    const std::uint8_t expected[24] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF, 0, 0, 0, 0,
                                       0x70, 0x80, 0x90, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(pixels, expected, sizeof(expected)), 0);
    // Four bytes a pixel with the places of red and blue exchanged: the first texel 10 20 30 FF is
    // written as 30 20 10 FF.
    const granny_pixel_layout bgra = {4, {2, 1, 0, 3}};
    ASSERT_TRUE(GrannyCopyTextureImage(texture, 0, 0, &bgra, 2, 2, 8, pixels));
    EXPECT_EQ(pixels[0], 0x30);
    EXPECT_EQ(pixels[2], 0x10);
    // A copy never scales, so a size other than the level's own 2 by 2 is refused. The next two
    // calls ask for an image or level 1 where only 0 exists, and the last has a stride of 4 for
    // rows of 8 bytes.
    EXPECT_FALSE(GrannyCopyTextureImage(texture, 0, 0, &GrannyRGBA8888PixelFormat, 4, 2, 16, pixels));
    EXPECT_FALSE(GrannyCopyTextureImage(texture, 1, 0, &GrannyRGBA8888PixelFormat, 2, 2, 8, pixels));
    EXPECT_FALSE(GrannyCopyTextureImage(texture, 0, 1, &GrannyRGBA8888PixelFormat, 2, 2, 8, pixels));
    EXPECT_FALSE(GrannyCopyTextureImage(texture, 0, 0, &GrannyRGBA8888PixelFormat, 2, 2, 4, pixels));
}

// Gives each test its own file with the bar and the one-second bend, plus one instance to play it
// on. Tests start their controls themselves and free those they have not handed over.
class GrannyControlTest : public ::testing::Test {
protected:
    // The description is built inside a lambda because a ReadFile can be neither copied nor
    // assigned, so it has to be complete in the initialiser.
    GrannyControlTest()
        : m_file([] {
              skm::File f = TwoBoneBar();
              f.animations.push_back(BendAnimation());
              return f;
          }()) {}

    // The check stands here and not in the constructor, because a fatal assertion returns from its
    // function, which a constructor does not allow. If it fails, the test body is not run.
    void SetUp() override {
        ASSERT_NE(m_file.Info(), nullptr);
        m_posed = std::make_unique<Posed>(&m_file.Info()->Models[0]);
    }

    // x of the tip's y axis image: sin of the tip's turn.
    float TipTurn(float seconds) { return GrannyGetWorldPose4x4(m_posed->Sample(seconds), 1)[1]; }

    const granny_animation* Bend() const { return &m_file.Info()->Animations[0]; }

    // Declared before m_posed and so destroyed after it, which keeps the model alive while the
    // instance and poses are freed.
    ReadFile m_file;
    std::unique_ptr<Posed> m_posed;
};

TEST_F(GrannyControlTest, APlayOnceControlHoldsItsLastPoseAndRunsOut) {
    granny_control* control = GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance());
    GrannySetControlLoopCount(control, 1);
    EXPECT_NEAR(TipTurn(0.5f), std::sqrt(0.5f), 1e-5f);
    // Measured from the clock that the line above set to 0.5 s. At 3 s the result stops at 0 and
    // does not go negative.
    EXPECT_NEAR(GrannyGetControlDurationLeft(control), 0.5f, 1e-6f);
    EXPECT_NEAR(TipTurn(3.0f), 1.0f, 1e-5f); // held at the end
    EXPECT_EQ(GrannyGetControlDurationLeft(control), 0.0f);
    GrannyFreeCompletedModelControls(m_posed->Instance()); // not handed over: it stays
    EXPECT_NEAR(TipTurn(3.0f), 1.0f, 1e-5f);
    GrannyFreeControl(control);
}

TEST_F(GrannyControlTest, AnEndlessControlRepeatsAndNeverRunsOut) {
    granny_control* control = GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance());
    GrannySetControlLoopCount(control, 0);
    // The time wraps by the duration: 2.5 s is two full rounds and 0.5 s, half way through the
    // bend again.
    EXPECT_NEAR(TipTurn(2.5f), std::sqrt(0.5f), 1e-5f);
    // There is no last loop to count down to, so the answer is a huge number that no real duration
    // reaches.
    EXPECT_GT(GrannyGetControlDurationLeft(control), 1e30f);
    GrannyFreeControl(control);
}

TEST_F(GrannyControlTest, StartTimeShiftsTheAnimationAndTwoLoopsLastTwiceAsLong) {
    granny_control* control = GrannyPlayControlledAnimation(2.0f, Bend(), m_posed->Instance());
    GrannySetControlLoopCount(control, 2);
    EXPECT_NEAR(TipTurn(1.0f), 0.0f, 1e-5f); // before its start the first key holds
    EXPECT_NEAR(TipTurn(2.5f), std::sqrt(0.5f), 1e-5f);
    // The control runs from 2 s to 2 + 2 * 1 = 4 s, so 1.5 s are left at 2.5.
    EXPECT_NEAR(GrannyGetControlDurationLeft(control), 1.5f, 1e-6f);
    GrannyFreeControl(control);
}

TEST_F(GrannyControlTest, InactiveControlsDoNotPose) {
    granny_control* control = GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance());
    GrannySetControlActive(control, false);
    EXPECT_FALSE(GrannyControlIsActive(control));
    EXPECT_NEAR(TipTurn(1.0f), 0.0f, 1e-5f);
    GrannySetControlActive(control, true);
    // The same clock as before gives the full turn at once: being inactive does not hold back a
    // control's time.
    EXPECT_NEAR(TipTurn(1.0f), 1.0f, 1e-5f);
    GrannyFreeControl(control);
}

TEST_F(GrannyControlTest, HandedOverControlsAreFreedOnceFinished) {
    granny_control* kept = GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance());
    GrannySetControlLoopCount(kept, 0);
    granny_control* handed = GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance());
    // From here on the instance decides when this control goes, so the test must not free it and
    // does not use the pointer again.
    GrannyFreeControlOnceUnused(handed);
    TipTurn(0.5f);
    GrannyFreeCompletedModelControls(m_posed->Instance()); // not finished yet
    // The endless control is silenced so that the tip's turn can come from the handed-over one
    // alone.
    GrannySetControlActive(kept, false);
    EXPECT_NEAR(TipTurn(1.0f), 1.0f, 1e-5f); // the handed-over one still poses
    // The sample above put the clock at 1 s, the end of the single loop, so the control now counts
    // as finished and is freed.
    GrannyFreeCompletedModelControls(m_posed->Instance());
    EXPECT_NEAR(TipTurn(1.0f), 0.0f, 1e-5f); // gone
    GrannyFreeControl(kept);
}

TEST_F(GrannyControlTest, ControlsOutliveTheirInstance) {
    granny_control* control = GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance());
    // The returned pointer is passed straight on, because after the handover nobody but the
    // instance has to free the control.
    GrannyFreeControlOnceUnused(GrannyPlayControlledAnimation(0.0f, Bend(), m_posed->Instance()));
    m_posed.reset(); // frees the instance and the handed-over control
    GrannySetControlActive(control, false);
    // The clock was never moved, so the whole second is still left, and the control answers this
    // without its instance.
    EXPECT_NEAR(GrannyGetControlDurationLeft(control), 1.0f, 1e-6f);
    GrannyFreeControl(control); // the sanitizers watch both
}

// The average is taken bone by bone over the controls that have a track for that bone. Tip is
// moved by one animation only and therefore gets its full turn, not half of it.
TEST_F(GrannyControlTest, TwoActiveControlsAreAveraged) {
    skm::File description = TwoBoneBar();
    skm::Animation lift = BendAnimation();
    lift.tracks.resize(1); // root only, at (0, 0, 3)
    description.animations.push_back(BendAnimation());
    description.animations.push_back(lift);
    // Only the second animation is changed, to a root height of 1 against 3 in the first, so that
    // the mean differs from both.
    description.animations[1].tracks[0].positions[0].value[2] = 1.0f;
    ReadFile file(description);
    ASSERT_NE(file.Info(), nullptr);
    Posed posed(&file.Info()->Models[0]);
    granny_control* a = GrannyPlayControlledAnimation(0.0f, &file.Info()->Animations[0], posed.Instance());
    granny_control* b = GrannyPlayControlledAnimation(0.0f, &file.Info()->Animations[1], posed.Instance());
    const granny_world_pose* pose = posed.Sample(1.0f);
    ExpectPoint(&GrannyGetWorldPose4x4(pose, 0)[12], 0.0f, 0.0f, 2.0f); // (3 + 1) / 2
    EXPECT_NEAR(GrannyGetWorldPose4x4(pose, 1)[1], 1.0f, 1e-5f);        // only one control turns the tip
    GrannyFreeControl(a);
    GrannyFreeControl(b);
}

// Valid bone numbers run from 0 to the count less one; anything else gives null, not a pointer
// beyond the pose.
TEST(GrannyRuntime, PosesRefuseBonesOutsideThem) {
    granny_world_pose* pose = GrannyNewWorldPose(2);
    EXPECT_EQ(GrannyGetWorldPoseBoneCount(pose), 2);
    EXPECT_NE(GrannyGetWorldPoseComposite4x4(pose, 1), nullptr);
    EXPECT_EQ(GrannyGetWorldPoseComposite4x4(pose, 2), nullptr);
    EXPECT_EQ(GrannyGetWorldPose4x4(pose, -1), nullptr);
    GrannyFreeWorldPose(pose);
    granny_local_pose* local = GrannyNewLocalPose(1);
    EXPECT_NE(GrannyGetLocalPoseTransform(local, 0), nullptr);
    EXPECT_EQ(GrannyGetLocalPoseTransform(local, 1), nullptr);
    GrannyFreeLocalPose(local);

    // A world pose smaller than the skeleton is built as far as it goes.
    ReadFile file(TwoBoneBar());
    ASSERT_NE(file.Info(), nullptr);
    granny_local_pose* rest = GrannyNewLocalPose(2);
    granny_world_pose* small = GrannyNewWorldPose(1);
    // Two bones are asked for but the target has room for one, so the build must stop at the
    // smaller number and not write a second matrix.
    GrannyBuildWorldPose(&file.Info()->Skeletons[0], 0, 2, rest, nullptr, small);
    EXPECT_EQ(GrannyGetWorldPoseBoneCount(small), 1);
    GrannyFreeWorldPose(small);
    GrannyFreeLocalPose(rest);
}

TEST(GrannyRuntime, SecondsElapsedBetweenStamps) {
    const granny_system_clock start{1'000'000'000};
    const granny_system_clock end{2'500'000'000};
    // Stamps count nanoseconds: a difference of 1,500,000,000 is 1.5 s.
    EXPECT_FLOAT_EQ(GrannyGetSecondsElapsed(&start, &end), 1.5f);
    granny_system_clock a{};
    granny_system_clock b{};
    GrannyGetSystemSeconds(&a);
    GrannyGetSystemSeconds(&b);
    // Zero is allowed, because two stamps taken right after each other may be equal.
    EXPECT_GE(GrannyGetSecondsElapsed(&a, &b), 0.0f);
}

} // namespace
