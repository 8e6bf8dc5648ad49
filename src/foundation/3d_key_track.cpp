/*
 * Key tracks collect keys, either added singly or read from binary blocks, and turn a frame number
 * into a matrix. Adding and reading append to the same list without sorting it, so the caller must
 * supply keys in ascending frame order for the bracket search to work. With no keys Evaluate gives
 * the identity, and with one key that key holds for every frame. From two keys on, the position
 * and rotation tracks blend the pair around the frame. Rotations blend as quaternions, through
 * weights that the scale key interpolation shares.
 */
#include "foundation/3d_key_track.h"

#include <cmath>

#include "foundation/trig_tables.h"
#include "platform/io/byte_reader.h"

namespace {

// Bytes per stored record, which must match what the Read methods consume: 4 for the frame, 12 for
// the position and 4 skipped make 20; a rotation is 4 + 16, a scale 4 + 12 + 16.
constexpr std::size_t kPosRecordSize = 20;
constexpr std::size_t kRotRecordSize = 20;
constexpr std::size_t kScaleRecordSize = 32;

// Finds the first key after `frame`, starting at key 1; false when the frame is at or
// after the last key. `t` is the position of the frame between that key and the one before.
template <class Key> bool Bracket(const std::vector<Key>& keys, std::int32_t frame, std::size_t& index, float& t) {
    // Starting at 1 guarantees a key before the one found. With keys at 10 and 20, frame 15 gives
    // t 0.5 and frame 20 gives false. Frame 5 gives t -0.5, so the blend extrapolates backwards
    // from the first pair.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].frame > frame) {
            // Widened to 64 bits because the difference of two 32-bit frames may not fit in 32.
            std::int64_t span = static_cast<std::int64_t>(keys[i].frame) - keys[i - 1].frame;
            std::int64_t offset = static_cast<std::int64_t>(frame) - keys[i - 1].frame;
            // Two keys on one frame (the frame lies before both): take the earlier key.
            t = span == 0 ? 0.0f : static_cast<float>(offset) / static_cast<float>(span);
            index = i;
            return true;
        }
    }
    return false;
}

// The count of a key block, checked against the bytes that follow it.
bool ReadCount(CByteReader& file, std::size_t recordSize, std::uint32_t& count) {
    if (!file.U32(count)) {
        return false;
    }
    // Dividing avoids the overflow that count * recordSize could have, and keeps a bad count from
    // reaching reserve. With 50 bytes left and 20-byte records, 2 passes and 3 fails.
    if (count > file.Remaining() / recordSize) {
        file.Has(file.Remaining() + 1); // marks the reader failed
        return false;
    }
    return true;
}

// The two weights of the rotation interpolation (the second one negated for the shorter arc).
void SlerpWeights(float t, float c, int spins, float& s0, float& s1) {
    // A quaternion and its negative are the same rotation, so a negative dot product means the
    // negated second key is nearer. The weights are worked out for that key, and s1 takes the sign
    // at the end.
    bool flip = c < 0.0f;
    if (flip) {
        c = -c;
    }
    // For nearly equal keys sin(omega) is close to zero and could not be divided by, so plain
    // linear weights serve and spins has no effect. This branch also catches a dot product rounded
    // above 1, which acos cannot take.
    if (1.0 - static_cast<double>(c) < 1e-6) {
        s0 = static_cast<float>(1.0 - static_cast<double>(t));
        s1 = t;
    } else {
        float omega = std::acos(c);
        // Each spin adds half a turn to the quaternion arc. At t = 1 the weights still come to 0
        // and plus or minus 1, so the second key is reached. With spins 0, c 0 and t 0.5 both
        // weights are about 0.707.
        float phi = static_cast<float>(spins) * kPi + omega;
        float sinOmega = SinF(omega);
        s0 = SinF(omega - phi * t) / sinOmega;
        s1 = SinF(phi * t) / sinOmega;
    }
    if (flip) {
        s1 = -s1;
    }
}

// Quaternions hold half the angle, so half a turn about y gives (0, 1, 0, 0). The axis must be of
// unit length for the result to be a unit quaternion.
void AxisAngleToQuaternion(float x, float y, float z, float angle, float out[4]) {
    float s = SinF(angle * 0.5f);
    out[0] = x * s;
    out[1] = y * s;
    out[2] = z * s;
    out[3] = CosF(angle * 0.5f);
}

} // namespace

C3dRotKey RotKeySlerp(float t, const C3dRotKey& a, const C3dRotKey& b, int spins) {
    float s0 = 0.0f;
    float s1 = 0.0f;
    SlerpWeights(t, a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w, spins, s0, s1);
    C3dRotKey out{};
    out.frame = 0;
    out.x = s0 * a.x + s1 * b.x;
    out.y = s0 * a.y + s1 * b.y;
    out.z = s0 * a.z + s1 * b.z;
    out.w = s0 * a.w + s1 * b.w;
    return out;
}

C3dPosKey PosKeyLerp(float t, const C3dPosKey& a, const C3dPosKey& b) {
    float s = 1.0f - t;
    return {0, a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
}

C3dScaleKey ScaleKeyInterpolate(float t, const C3dScaleKey& a, const C3dScaleKey& b) {
    float s = 1.0f - t;
    float s0 = 0.0f;
    float s1 = 0.0f;
    SlerpWeights(t, a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w, 0, s0, s1);
    return {0,
            a.sx * s + b.sx * t,
            a.sy * s + b.sy * t,
            a.sz * s + b.sz * t,
            s0 * a.x + s1 * b.x,
            s0 * a.y + s1 * b.y,
            s0 * a.z + s1 * b.z,
            s0 * a.w + s1 * b.w};
}

void C3dPosTrack::AddKey(std::int32_t frame, float x, float y, float z) { m_keys.push_back({frame, x, y, z}); }

bool C3dPosTrack::Read(CByteReader& file) {
    std::uint32_t count = 0;
    if (!ReadCount(file, kPosRecordSize, count)) {
        return false;
    }
    // Room for the keys already held as well, since a block is appended to them.
    m_keys.reserve(m_keys.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        C3dPosKey key{};
        file.I32(key.frame);
        file.F32(key.x);
        file.F32(key.y);
        file.F32(key.z);
        // The last 4 bytes of each record are not kept, but must be passed to reach the next one.
        file.Skip(4);
        m_keys.push_back(key);
    }
    return file.Ok();
}

void C3dPosTrack::Evaluate(std::int32_t frame, C3dMatrix& out) const {
    if (m_keys.empty()) {
        out.MakeIdentity();
        return;
    }
    if (m_keys.size() == 1) {
        out.MakeTranslation(m_keys[0].x, m_keys[0].y, m_keys[0].z);
        return;
    }
    std::size_t i = 0;
    float t = 0.0f;
    // With keys at 0 and 30, frame 30 already ends here, so the last key's own values are not
    // written and the caller's matrix stays.
    if (!Bracket(m_keys, frame, i, t)) {
        return;
    }
    const C3dPosKey& a = m_keys[i - 1];
    const C3dPosKey& b = m_keys[i];
    float s = static_cast<float>(1.0 - static_cast<double>(t));
    out.MakeTranslation(a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t);
}

void C3dRotTrack::AddKeyAxisAngle(std::int32_t frame, float x, float y, float z, float angle) {
    float q[4];
    AxisAngleToQuaternion(x, y, z, angle, q);
    m_keys.push_back({frame, q[0], q[1], q[2], q[3]});
}

bool C3dRotTrack::Read(CByteReader& file) {
    std::uint32_t count = 0;
    if (!ReadCount(file, kRotRecordSize, count)) {
        return false;
    }
    m_keys.reserve(m_keys.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        C3dRotKey key{};
        file.I32(key.frame);
        file.F32(key.x);
        file.F32(key.y);
        file.F32(key.z);
        file.F32(key.w);
        m_keys.push_back(key);
    }
    return file.Ok();
}

void C3dRotTrack::Evaluate(std::int32_t frame, C3dMatrix& out) const {
    if (m_keys.empty()) {
        out.MakeIdentity();
        return;
    }
    if (m_keys.size() == 1) {
        out.MakeFromRotKey(m_keys[0]);
        return;
    }
    std::size_t i = 0;
    float t = 0.0f;
    if (!Bracket(m_keys, frame, i, t)) {
        return;
    }
    const C3dRotKey& a = m_keys[i - 1];
    const C3dRotKey& b = m_keys[i];
    // In a unit quaternion w = 1 means no rotation, so two such keys need no blending.
    if (a.w == 1.0f && b.w == 1.0f) {
        out.MakeIdentity();
        return;
    }
    out.MakeFromRotKey(RotKeySlerp(t, a, b, 0));
}

void C3dScaleTrack::AddKey(std::int32_t frame, float sx, float sy, float sz, float x, float y, float z, float angle) {
    float q[4];
    AxisAngleToQuaternion(x, y, z, angle, q);
    m_keys.push_back({frame, sx, sy, sz, q[0], q[1], q[2], q[3]});
}

// The stored record carries a finished quaternion, whereas AddKey converts an axis and an angle.
bool C3dScaleTrack::Read(CByteReader& file) {
    std::uint32_t count = 0;
    if (!ReadCount(file, kScaleRecordSize, count)) {
        return false;
    }
    m_keys.reserve(m_keys.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        C3dScaleKey key{};
        file.I32(key.frame);
        file.F32(key.sx);
        file.F32(key.sy);
        file.F32(key.sz);
        file.F32(key.x);
        file.F32(key.y);
        file.F32(key.z);
        file.F32(key.w);
        m_keys.push_back(key);
    }
    return file.Ok();
}

void C3dScaleTrack::Evaluate(std::int32_t /*frame*/, C3dMatrix& out) const {
    if (m_keys.empty()) {
        out.MakeIdentity();
    } else if (m_keys.size() == 1) {
        out.MakeScale(m_keys[0].sx, m_keys[0].sy, m_keys[0].sz);
    }
    // Two or more keys leave the caller's matrix as it is.
}
