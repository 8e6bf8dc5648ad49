// The runtime's own objects behind the opaque handles of granny.h, and the matrix
// helpers its parts share.
#pragma once

#include <memory>
#include <vector>

#include "platform/granny/granny.h"

struct granny_file {
    std::vector<std::uint8_t> Sections[GrannySectionCount];
    bool SectionFreed[GrannySectionCount] = {};
    bool InfoRead = false; // decoding was tried (Info null when it failed)
    std::unique_ptr<granny_file_info> Info;
};

struct granny_model_instance {
    const granny_model* Model = nullptr;
    float Clock = 0.0f;
    std::vector<granny_control*> Controls;
};

struct granny_control {
    granny_model_instance* Instance = nullptr; // null once the instance is gone
    const granny_animation* Animation = nullptr;
    std::vector<int> TrackOfBone; // per skeleton bone, the track index or -1
    float StartTime = 0.0f;
    float Clock = 0.0f;
    int LoopCount = 1;
    bool Active = true;
    bool FreeOnceUnused = false;
};

struct granny_local_pose {
    std::vector<granny_transform> Transforms;
};

struct granny_world_pose {
    std::vector<float> World;     // 16 per bone
    std::vector<float> Composite; // 16 per bone
};

struct granny_mesh_binding {
    std::vector<int> ToBoneIndices;
};

struct granny_mesh_deformer {
    const granny_vertex_type* SourceType = nullptr;
    int DeformationType = 0;
};

namespace granny_math {

void Identity(float* m);
// out = a * b (a applied first); out may be a or b.
void Multiply(const float* a, const float* b, float* out);
// The matrix of a transform: scale, then rotation, then translation.
void ComposeTransform(const granny_transform& t, float* out);
// Inverse of an affine matrix (last column 0, 0, 0, 1); false when it is singular.
bool InvertAffine(const float* m, float* out);
// Unit quaternion in place; false for a zero or non-finite one.
bool NormalizeQuaternion(float* q);
// Position 0, no rotation, scale 1.
void MakeIdentityTransform(granny_transform& t);

} // namespace granny_math
