// The skeletal-animation runtime: reads skeletal model files (our own format, see
// FORMAT.md beside this file) and offers the calls the model resource and the actors
// make: file information, model instances, skeletons, local and world poses, mesh
// bindings, vertex and index copies, CPU deformation of skinned meshes, material
// textures, animation controls with a model clock, and the timing helpers.
//
// Matrices are 16 floats, row by row, for row vectors (p' = p * M): rows 0-2 are the
// images of the axes, row 3 the translation. Quaternions are (x, y, z, w).
//
// Objects that a New/Instantiate/Play/Read call returns belong to the caller and are
// given back with the matching Free call. A control outlives its model instance: freeing
// the instance leaves its controls inert until they are freed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The version this runtime answers to.
constexpr int GrannyProductMajorVersion = 2;
constexpr int GrannyProductMinorVersion = 1;
constexpr int GrannyProductCustomization = 0;
constexpr int GrannyProductBuildNumber = 5;

// File sections: the main section holds the structure; the others hold bulk data that
// a reader may free once it has taken copies.
enum granny_section {
    GrannyMainSection = 0,
    GrannyRigidVertexSection = 1,
    GrannyRigidIndexSection = 2,
    GrannyDeformableVertexSection = 3,
    GrannyDeformableIndexSection = 4,
    GrannyTextureSection = 5,
    GrannySectionCount = 6
};

// Texture types and the material map kind of a diffuse colour texture.
constexpr int GrannyColorMapTextureType = 0;
constexpr int GrannyCubeMapTextureType = 1;
constexpr int GrannyDiffuseColorTexture = 2;

// Deformations: positions only; positions and normals (2 also asks for tangents, which
// none of our vertex layouts carry, so it deforms positions and normals).
constexpr int GrannyDeformPosition = 0;
constexpr int GrannyDeformPositionNormal = 1;
constexpr int GrannyDeformPositionNormalTangent = 2;

// Vertex layouts in memory.
struct granny_pnt332_vertex {
    float Position[3];
    float Normal[3];
    float UV[2];
};
static_assert(sizeof(granny_pnt332_vertex) == 32, "the position-normal-texture vertex is 32 bytes");

struct granny_pwnt3432_vertex {
    float Position[3];
    std::uint8_t BoneWeights[4]; // out of 255, adding up to 255
    std::uint8_t BoneIndices[4]; // into the mesh's bone bindings
    float Normal[3];
    float UV[2];
};
static_assert(sizeof(granny_pwnt3432_vertex) == 40, "the weighted vertex is 40 bytes");

struct granny_pw34_vertex {
    float Position[3];
    std::uint8_t BoneWeights[4];
    std::uint8_t BoneIndices[4];
};
static_assert(sizeof(granny_pw34_vertex) == 20, "the weighted position vertex is 20 bytes");

// A vertex layout: its code in files, its size, whether it carries bone weights and
// whether it carries normals and texture coordinates.
struct granny_vertex_type {
    int Code;
    int Stride;
    bool Weighted;
    bool HasNormalAndUV;
};

extern const granny_vertex_type GrannyPNT332VertexType;   // code 0, rigid
extern const granny_vertex_type GrannyPWNT3432VertexType; // code 1, up to four bones
extern const granny_vertex_type GrannyPW34VertexType;     // code 2, up to four bones, positions only

// A pixel layout for texture copies: bytes per pixel and the byte of red, green, blue, alpha.
struct granny_pixel_layout {
    int BytesPerPixel;
    int ByteOfComponent[4];
};

extern const granny_pixel_layout GrannyRGBA8888PixelFormat;

struct granny_transform {
    float Position[3];
    float Orientation[4];
    float Scale[3];
};

struct granny_texture_level {
    int Width;
    int Height;
    std::vector<std::uint8_t> Pixels; // RGBA bytes row by row; empty once the texture section is freed
};

struct granny_texture_image {
    std::vector<granny_texture_level> Levels;
};

struct granny_texture {
    std::string FromFileName;
    int TextureType;
    int Width;
    int Height;
    bool HasAlpha; // some pixel of some level is not opaque
    std::vector<granny_texture_image> Images;
};

struct granny_material_map {
    int Kind;
    granny_texture* Texture; // null when the map names no texture
};

struct granny_material {
    std::string Name;
    std::vector<granny_material_map> Maps;
};

struct granny_bone {
    std::string Name;
    int ParentIndex; // -1 for a root; always below the bone's own index
    granny_transform LocalTransform;
    float InverseWorld4x4[16]; // inverse of the bone's world matrix in the rest pose
};

struct granny_skeleton {
    std::string Name;
    std::vector<granny_bone> Bones;
};

struct granny_tri_material_group {
    int MaterialIndex; // into the mesh's material bindings
    int TriFirst;
    int TriCount;
};

struct granny_material_binding {
    granny_material* Material; // may be null
};

struct granny_bone_binding {
    std::string BoneName;
};

struct granny_mesh {
    std::string Name;
    const granny_vertex_type* VertexType;
    int VertexCount;
    int IndexCount;
    // One of these holds the vertices, by the vertex type; empty once their section is freed.
    std::vector<granny_pnt332_vertex> RigidVertices;
    std::vector<granny_pwnt3432_vertex> WeightedVertices;
    std::vector<granny_pw34_vertex> WeightedPositions;
    std::vector<std::uint32_t> Indices; // empty once their section is freed
    std::vector<granny_tri_material_group> TriangleGroups;
    std::vector<granny_material_binding> MaterialBindings;
    std::vector<granny_bone_binding> BoneBindings;
};

struct granny_model_mesh_binding {
    granny_mesh* Mesh;
};

struct granny_model {
    std::string Name;
    granny_skeleton* Skeleton;
    std::vector<granny_model_mesh_binding> MeshBindings;
};

struct granny_vector_key {
    float Time;
    float Value[3];
};

struct granny_orientation_key {
    float Time;
    float Value[4];
};

// The keys of one bone, found by name in the skeleton an animation plays on.
struct granny_transform_track {
    std::string Name;
    std::vector<granny_vector_key> PositionKeys;
    std::vector<granny_orientation_key> OrientationKeys;
    std::vector<granny_vector_key> ScaleKeys;
};

struct granny_animation {
    std::string Name;
    float Duration;
    float TimeStep;
    std::vector<granny_transform_track> TransformTracks;
};

// Everything a file holds. Objects refer to each other by pointer; the arrays never change
// size after reading.
struct granny_file_info {
    std::vector<granny_texture> Textures;
    std::vector<granny_material> Materials;
    std::vector<granny_skeleton> Skeletons;
    std::vector<granny_mesh> Meshes;
    std::vector<granny_model> Models;
    std::vector<granny_animation> Animations;
};

struct granny_file;
struct granny_model_instance;
struct granny_control;
struct granny_local_pose;
struct granny_world_pose;
struct granny_mesh_binding;
struct granny_mesh_deformer;

struct granny_system_clock {
    std::int64_t Nanoseconds;
};

// True when the caller's version is the one this runtime answers to.
bool GrannyVersionsMatch_(int majorVersion, int minorVersion, int customization, int buildNumber);

// Files. Reading checks the container (signature, version, section sizes); the file
// information is decoded and checked on the first GrannyGetFileInfo, which gives null for
// a damaged file. Freeing a section drops its bulk data (copies taken before stay valid).
granny_file* GrannyReadEntireFileFromMemory(int size, const void* bytes);
granny_file_info* GrannyGetFileInfo(granny_file* file);
void GrannyFreeFileSection(granny_file* file, int sectionIndex);
void GrannyFreeFile(granny_file* file);

// Model instances.
granny_model_instance* GrannyInstantiateModel(const granny_model* model);
void GrannyFreeModelInstance(granny_model_instance* instance);
const granny_skeleton* GrannyGetSourceSkeleton(const granny_model_instance* instance);

// Poses. A local pose holds one transform per bone; a world pose one world matrix and
// one composite matrix (inverse rest-world times world) per bone.
granny_local_pose* GrannyNewLocalPose(int boneCount);
void GrannyFreeLocalPose(granny_local_pose* pose);
int GrannyGetLocalPoseBoneCount(const granny_local_pose* pose);
granny_transform* GrannyGetLocalPoseTransform(granny_local_pose* pose, int boneIndex);
granny_world_pose* GrannyNewWorldPose(int boneCount);
void GrannyFreeWorldPose(granny_world_pose* pose);
int GrannyGetWorldPoseBoneCount(const granny_world_pose* pose);
// Builds bones firstBone .. firstBone + boneCount - 1 (cut to the sizes of the skeleton and
// both poses); roots are placed by offset4x4 (identity when null).
void GrannyBuildWorldPose(const granny_skeleton* skeleton, int firstBone, int boneCount,
                          const granny_local_pose* localPose, const float* offset4x4, granny_world_pose* worldPose);
// Null for a bone outside the pose.
const float* GrannyGetWorldPose4x4(const granny_world_pose* pose, int boneIndex);
const float* GrannyGetWorldPoseComposite4x4(const granny_world_pose* pose, int boneIndex);
const float* GrannyGetWorldPoseComposite4x4Array(const granny_world_pose* pose);

// Meshes.
bool GrannyMeshIsRigid(const granny_mesh* mesh);
int GrannyGetMeshVertexCount(const granny_mesh* mesh);
const granny_vertex_type* GrannyGetMeshVertexType(const granny_mesh* mesh);
// The mesh's vertices in its own layout; null once their section is freed.
const void* GrannyGetMeshVertices(const granny_mesh* mesh);
// Converts every vertex into the layout (only the 32-byte position-normal-texture layout;
// fields the mesh lacks become 0). Nothing is written once the vertices are freed.
void GrannyCopyMeshVertices(const granny_mesh* mesh, const granny_vertex_type* vertexType, void* destination);
int GrannyGetMeshIndexCount(const granny_mesh* mesh);
// Copies the indices as 2- or 4-byte values. Nothing is written once they are freed.
void GrannyCopyMeshIndices(const granny_mesh* mesh, int bytesPerIndex, void* destination);
int GrannyGetMeshTriangleGroupCount(const granny_mesh* mesh);
const granny_tri_material_group* GrannyGetMeshTriangleGroups(const granny_mesh* mesh);

// Bindings: the mesh's bone names looked up in the target skeleton (a name that is not
// there takes bone 0). Null when the mesh names bones and the target has none.
granny_mesh_binding* GrannyNewMeshBinding(const granny_mesh* mesh, const granny_skeleton* fromSkeleton,
                                          const granny_skeleton* toSkeleton);
void GrannyFreeMeshBinding(granny_mesh_binding* binding);
int GrannyGetMeshBindingBoneCount(const granny_mesh_binding* binding);
const int* GrannyGetMeshBindingToBoneIndices(const granny_mesh_binding* binding);

// Deformers: from a weighted layout with normals and texture coordinates to the 32-byte
// layout; null for any other pair or an unknown deformation.
granny_mesh_deformer* GrannyNewMeshDeformer(const granny_vertex_type* sourceType,
                                            const granny_vertex_type* destinationType, int deformationType);
void GrannyFreeMeshDeformer(granny_mesh_deformer* deformer);
// Each vertex is moved by the weighted sum of matrixBuffer4x4[matrixIndices[bone]] over its
// bones; normals are turned the same way and made unit length again.
void GrannyDeformVertices(const granny_mesh_deformer* deformer, const int* matrixIndices, const float* matrixBuffer4x4,
                          int vertexCount, const void* sourceVertices, void* destinationVertices);

// Materials and textures.
granny_texture* GrannyGetMaterialTextureByType(const granny_material* material, int kind);
// Copies one level of one image in the layout; false when it does not exist, its pixels
// are freed or the size differs from the level's.
bool GrannyCopyTextureImage(const granny_texture* texture, int imageIndex, int mipIndex,
                            const granny_pixel_layout* layout, int width, int height, int stride, void* pixels);
bool GrannyTextureHasAlpha(const granny_texture* texture);

// Animation controls. A new control plays once (loop count 1); loop count 0 repeats for
// ever. A finished control holds the animation's last pose.
granny_control* GrannyPlayControlledAnimation(float startTime, const granny_animation* animation,
                                              granny_model_instance* instance);
void GrannySetControlLoopCount(granny_control* control, int loopCount);
void GrannySetControlActive(granny_control* control, bool active);
bool GrannyControlIsActive(const granny_control* control);
void GrannyFreeControl(granny_control* control);
// Hands the control to its instance, which frees it once it has finished
// (GrannyFreeCompletedModelControls) or when the instance is freed.
void GrannyFreeControlOnceUnused(granny_control* control);
// Seconds until the control finishes; a very large value for a control that repeats for ever.
float GrannyGetControlDurationLeft(const granny_control* control);
void GrannySetModelClock(granny_model_instance* instance, float seconds);
// The rest pose, with every active control's animation at its clock blended over it.
void GrannySampleModelAnimations(granny_model_instance* instance, int firstBone, int boneCount,
                                 granny_local_pose* pose);
void GrannyFreeCompletedModelControls(granny_model_instance* instance);

// Timing.
void GrannyGetSystemSeconds(granny_system_clock* result);
float GrannyGetSecondsElapsed(const granny_system_clock* start, const granny_system_clock* end);
