// Local and world poses, and the matrix helpers of the runtime.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/granny/granny_objects.h"

namespace granny_math {

// The diagonal of a row-major 4x4 matrix lies at indexes 0, 5, 10 and 15, which are the multiples
// of 5 below 16.
void Identity(float* m) {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void Multiply(const float* a, const float* b, float* out) {
    // The product is built aside because GrannyBuildWorldPose passes the same matrix as input and
    // output; written in place, elements would change while later sums still need them.
    float r[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r[row * 4 + col] = a[row * 4 + 0] * b[0 * 4 + col] + a[row * 4 + 1] * b[1 * 4 + col] +
                               a[row * 4 + 2] * b[2 * 4 + col] + a[row * 4 + 3] * b[3 * 4 + col];
        }
    }
    std::memcpy(out, r, sizeof(r));
}

// Points are row vectors here, so the translation sits in elements 12 to 14. Orientation is x, y,
// z, w and must have unit length, since nothing below divides by it. A quarter turn about z (z = w
// = 0.7071) makes the first row 0, 1, 0: the x axis lands on y.
void ComposeTransform(const granny_transform& t, float* out) {
    const float x = t.Orientation[0];
    const float y = t.Orientation[1];
    const float z = t.Orientation[2];
    const float w = t.Orientation[3];
    // Rows are the images of the axes under the rotation, each scaled by its axis's scale.
    const float rows[3][3] = {
        {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)},
        {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)},
        {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)},
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            out[row * 4 + col] = rows[row][col] * t.Scale[row];
        }
        out[row * 4 + 3] = 0.0f;
    }
    out[12] = t.Position[0];
    out[13] = t.Position[1];
    out[14] = t.Position[2];
    out[15] = 1.0f;
}

bool InvertAffine(const float* m, float* out) {
    // Inverse of the 3x3 part by cofactors; the translation follows from it.
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    const float c00 = e * i - f * h;
    const float c01 = f * g - d * i;
    const float c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    // For a composed transform the determinant is the product of the three scales, so a uniform
    // scale of 0.001 (1e-9) passes and 0.00001 (1e-15) is refused. The finite test catches NaN,
    // which the comparison would let through. On failure the output is left untouched.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        return false;
    }
    const float k = 1.0f / det;
    float r[16];
    r[0] = c00 * k;
    r[1] = (c * h - b * i) * k;
    r[2] = (b * f - c * e) * k;
    r[4] = c01 * k;
    r[5] = (a * i - c * g) * k;
    r[6] = (c * d - a * f) * k;
    r[8] = c02 * k;
    r[9] = (b * g - a * h) * k;
    r[10] = (a * e - b * d) * k;
    r[3] = r[7] = r[11] = 0.0f;
    const float tx = m[12], ty = m[13], tz = m[14];
    // From p = q * R + t follows q = (p - t) * R^-1, so the new translation is -t * R^-1. With
    // scale 2 and x translation 6, r[0] is 0.5 and r[12] is -3.
    r[12] = -(tx * r[0] + ty * r[4] + tz * r[8]);
    r[13] = -(tx * r[1] + ty * r[5] + tz * r[9]);
    r[14] = -(tx * r[2] + ty * r[6] + tz * r[10]);
    r[15] = 1.0f;
    std::memcpy(out, r, sizeof(r));
    return true;
}

bool NormalizeQuaternion(float* q) {
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Very large components can also fail here, because their squares overflow to infinity. The
    // quaternion is unchanged when false is returned.
    if (!std::isfinite(length) || length < 1e-12f) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        q[i] /= length;
    }
    return true;
}

void MakeIdentityTransform(granny_transform& t) {
    t = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
}

} // namespace granny_math

// The caller owns the pose and releases it with GrannyFreeLocalPose. A negative count gives an
// empty pose. Bones start as identity because a zeroed scale would collapse them when composed.
granny_local_pose* GrannyNewLocalPose(int boneCount) {
    auto* pose = new granny_local_pose;
    pose->Transforms.resize(static_cast<std::size_t>(std::max(boneCount, 0)));
    for (granny_transform& t : pose->Transforms) {
        granny_math::MakeIdentityTransform(t);
    }
    return pose;
}

void GrannyFreeLocalPose(granny_local_pose* pose) { delete pose; }

int GrannyGetLocalPoseBoneCount(const granny_local_pose* pose) {
    return pose != nullptr ? static_cast<int>(pose->Transforms.size()) : 0;
}

// The pointer leads into the pose's own storage, so writing through it edits the pose, and it must
// not be used after the pose is freed.
granny_transform* GrannyGetLocalPoseTransform(granny_local_pose* pose, int boneIndex) {
    if (pose == nullptr || boneIndex < 0 || boneIndex >= GrannyGetLocalPoseBoneCount(pose)) {
        return nullptr;
    }
    return &pose->Transforms[static_cast<std::size_t>(boneIndex)];
}

granny_world_pose* GrannyNewWorldPose(int boneCount) {
    auto* pose = new granny_world_pose;
    const std::size_t count = static_cast<std::size_t>(std::max(boneCount, 0));
    pose->World.resize(count * 16);
    pose->Composite.resize(count * 16);
    for (std::size_t bone = 0; bone < count; ++bone) {
        granny_math::Identity(&pose->World[bone * 16]);
        granny_math::Identity(&pose->Composite[bone * 16]);
    }
    return pose;
}

void GrannyFreeWorldPose(granny_world_pose* pose) { delete pose; }

int GrannyGetWorldPoseBoneCount(const granny_world_pose* pose) {
    return pose != nullptr ? static_cast<int>(pose->World.size() / 16) : 0;
}

// Parents must come before their children: each bone reads its parent's World matrix from the
// array this loop is filling. A start above 0 therefore relies on parents built by an earlier
// call. The offset is applied to root bones only and reaches the others through their parents.
void GrannyBuildWorldPose(const granny_skeleton* skeleton, int firstBone, int boneCount,
                          const granny_local_pose* localPose, const float* offset4x4, granny_world_pose* worldPose) {
    if (skeleton == nullptr || localPose == nullptr || worldPose == nullptr || firstBone < 0) {
        return;
    }
    float identity[16];
    granny_math::Identity(identity);
    const float* offset = offset4x4 != nullptr ? offset4x4 : identity;
    // The range is cut to the skeleton and both poses: first bone 2 and count 10 on 8 bones stop
    // at 8. A negative count leaves nothing to do.
    const int end = std::min({firstBone + std::max(boneCount, 0), static_cast<int>(skeleton->Bones.size()),
                              GrannyGetLocalPoseBoneCount(localPose), GrannyGetWorldPoseBoneCount(worldPose)});
    for (int bone = firstBone; bone < end; ++bone) {
        const granny_bone& source = skeleton->Bones[static_cast<std::size_t>(bone)];
        float* world = &worldPose->World[static_cast<std::size_t>(bone) * 16];
        granny_math::ComposeTransform(localPose->Transforms[static_cast<std::size_t>(bone)], world);
        const float* parent =
            source.ParentIndex >= 0 ? &worldPose->World[static_cast<std::size_t>(source.ParentIndex) * 16] : offset;
        granny_math::Multiply(world, parent, world);
        // The bone's stored inverse applies first, then its new world matrix; where the two cancel
        // out, the composite is identity and vertices stay put.
        granny_math::Multiply(source.InverseWorld4x4, world,
                              &worldPose->Composite[static_cast<std::size_t>(bone) * 16]);
    }
}

const float* GrannyGetWorldPose4x4(const granny_world_pose* pose, int boneIndex) {
    // A null pose counts 0 bones, so this test also turns it away before it is dereferenced.
    if (boneIndex < 0 || boneIndex >= GrannyGetWorldPoseBoneCount(pose)) {
        return nullptr;
    }
    return &pose->World[static_cast<std::size_t>(boneIndex) * 16];
}

const float* GrannyGetWorldPoseComposite4x4(const granny_world_pose* pose, int boneIndex) {
    if (boneIndex < 0 || boneIndex >= GrannyGetWorldPoseBoneCount(pose)) {
        return nullptr;
    }
    return &pose->Composite[static_cast<std::size_t>(boneIndex) * 16];
}

const float* GrannyGetWorldPoseComposite4x4Array(const granny_world_pose* pose) {
    return GrannyGetWorldPoseBoneCount(pose) > 0 ? pose->Composite.data() : nullptr;
}
