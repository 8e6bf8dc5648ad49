// Animation key tracks: lists of position, rotation and scale keys and the rule that
// turns a frame number into a matrix. Keys are expected in ascending frame order.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/3d_matrix.h"

class CByteReader;

struct C3dPosKey {
    std::int32_t frame;
    float x, y, z;
};

// A unit quaternion stored w last.
struct C3dRotKey {
    std::int32_t frame;
    float x, y, z, w;
};

// A scale along axes turned by the quaternion (x, y, z, w).
struct C3dScaleKey {
    std::int32_t frame;
    float sx, sy, sz;
    float x, y, z, w;
};

// Spherical interpolation of two rotation keys (the result's frame is not set).
C3dRotKey RotKeySlerp(float t, const C3dRotKey& a, const C3dRotKey& b, int spins);
// Linear interpolation of two position keys.
C3dPosKey PosKeyLerp(float t, const C3dPosKey& a, const C3dPosKey& b);
// Scales interpolated linearly, axis rotations spherically.
C3dScaleKey ScaleKeyInterpolate(float t, const C3dScaleKey& a, const C3dScaleKey& b);

// Evaluate writes the track's matrix for a frame or leaves the output unchanged (callers
// preset it to the identity). Read appends a key block (u32 count, then the records) and
// fails, appending nothing, when the block is cut short.
class C3dPosTrack {
public:
    void AddKey(std::int32_t frame, float x, float y, float z);
    bool Read(CByteReader& file);
    void Evaluate(std::int32_t frame, C3dMatrix& out) const;
    const std::vector<C3dPosKey>& GetKeys() const { return m_keys; }

private:
    std::vector<C3dPosKey> m_keys;
};

class C3dRotTrack {
public:
    void AddKeyAxisAngle(std::int32_t frame, float x, float y, float z, float angle);
    bool Read(CByteReader& file);
    void Evaluate(std::int32_t frame, C3dMatrix& out) const;
    const std::vector<C3dRotKey>& GetKeys() const { return m_keys; }

private:
    std::vector<C3dRotKey> m_keys;
};

class C3dScaleTrack {
public:
    void AddKey(std::int32_t frame, float sx, float sy, float sz, float x, float y, float z, float angle);
    bool Read(CByteReader& file);
    void Clear() { m_keys.clear(); }
    void Evaluate(std::int32_t frame, C3dMatrix& out) const;
    const std::vector<C3dScaleKey>& GetKeys() const { return m_keys; }

private:
    std::vector<C3dScaleKey> m_keys;
};
