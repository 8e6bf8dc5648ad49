/*
 * Checks how position, rotation and scale tracks turn a frame number into a matrix, how two keys
 * are blended, and how key blocks are read from bytes. Keys enter a track through the Add calls or
 * through Read, and Evaluate then writes a matrix or leaves the caller's matrix as it was. To tell
 * these outcomes apart, the tests fill the output with a marker before most evaluations and
 * compare afterwards. The blend functions are also called directly, so that a wrong weight shows
 * up apart from the choice of keys.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "float_writer.h"
#include "foundation/3d_key_track.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace {

constexpr float kTol = 2e-6f;

// A matrix no track writes by accident: shows when Evaluate leaves its output alone.
C3dMatrix Marker() {
    C3dMatrix m;
    m.MakeScale(7, 7, 7);
    return m;
}

// Compares four rows of three columns; row 3 holds the translation. The message names the element
// that differs.
void ExpectMatrix(const C3dMatrix& a, const C3dMatrix& b, float tol = kTol) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tol) << "row " << r << " column " << c;
        }
    }
}

void ExpectTranslation(const C3dMatrix& m, float x, float y, float z) {
    C3dMatrix expected;
    expected.MakeTranslation(x, y, z);
    ExpectMatrix(m, expected);
}

// x is used only when written is true. The keys rise in the ratio 1:2:3, so y and z are checked as
// 2x and 3x.
struct FrameCase {
    int frame;
    bool written;
    float x;
};

// Frame -5 uses the first pair of keys with a weight of -0.5, which gives x = -5. From the last
// key's frame onwards nothing is written, so a caller must set up its matrix beforehand.
TEST(C3dPosTrack, InterpolatesBetweenKeysAndExtrapolatesBeforeTheFirst) {
    C3dPosTrack track;
    track.AddKey(0, 0, 0, 0);
    track.AddKey(10, 10, 20, 30);
    const FrameCase cases[] = {{0, true, 0}, {5, true, 5},   {-5, true, -5},
                               {9, true, 9}, {10, false, 0}, {12, false, 0}};
    for (const FrameCase& c : cases) {
        C3dMatrix out = Marker();
        track.Evaluate(c.frame, out);
        if (c.written) {
            ExpectTranslation(out, c.x, 2 * c.x, 3 * c.x);
        } else {
            ExpectMatrix(out, Marker());
        }
    }
}

// An empty track writes the identity instead of leaving the output alone, and a single key holds
// for frames on both sides of it.
TEST(C3dPosTrack, NoKeysGiveIdentityAndOneKeyAppliesEverywhere) {
    C3dPosTrack track;
    C3dMatrix out = Marker();
    track.Evaluate(3, out);
    ExpectMatrix(out, g_identityMatrix);
    track.AddKey(5, 1, 2, 3);
    for (int frame : {-100, 0, 5, 1000}) {
        out = Marker();
        track.Evaluate(frame, out);
        ExpectTranslation(out, 1, 2, 3);
    }
}

// The first two keys span zero frames, so a weight worked out between them would divide by zero.
// Frame 3 must still give the first key. Frame 7 lies halfway from 5 to 9 and blends the second
// key with the third: 2 + 0.5 * (3 - 2) = 2.5.
TEST(C3dPosTrack, TwoKeysOnOneFrameGiveAFiniteResult) {
    C3dPosTrack track;
    track.AddKey(5, 1, 1, 1);
    track.AddKey(5, 2, 2, 2);
    track.AddKey(9, 3, 3, 3);
    C3dMatrix out = Marker();
    track.Evaluate(3, out);
    ExpectTranslation(out, 1, 1, 1);
    out = Marker();
    track.Evaluate(7, out);
    ExpectTranslation(out, 2.5f, 2.5f, 2.5f);
}

// Halfway between turns of 0.2 and 1.8 radians is 1.0. Frame 10 is the last key, so as with
// positions the output stays untouched.
TEST(C3dRotTrack, SlerpsBetweenKeys) {
    C3dRotTrack track;
    track.AddKeyAxisAngle(0, 0, 0, 1, 0.2f);
    track.AddKeyAxisAngle(10, 0, 0, 1, 1.8f);
    C3dMatrix out = Marker();
    track.Evaluate(5, out);
    C3dMatrix expected;
    expected.MakeRotationZ(1.0f);
    ExpectMatrix(out, expected);
    out = Marker();
    track.Evaluate(10, out);
    ExpectMatrix(out, Marker());
}

// The keys are written as raw records because AddKeyAxisAngle could not produce them: a w of
// exactly 1 means no turn, which would leave x, y and z at zero.
TEST(C3dRotTrack, KeysWithWOfOneGiveTheIdentity) {
    CByteWriter block;
    block.U32(2);
    for (int frame : {0, 10}) {
        block.I32(frame);
        WriteF32(block, 0.3f); // x, y, z not zero, but w is exactly 1
        WriteF32(block, 0.1f);
        WriteF32(block, 0.0f);
        WriteF32(block, 1.0f);
    }
    CByteReader reader(block.Data().data(), block.Size());
    C3dRotTrack track;
    ASSERT_TRUE(track.Read(reader));
    C3dMatrix out = Marker();
    track.Evaluate(5, out);
    ExpectMatrix(out, g_identityMatrix);
}

TEST(C3dRotTrack, SingleKeyAndEmptyTrack) {
    C3dRotTrack track;
    C3dMatrix out = Marker();
    track.Evaluate(0, out);
    ExpectMatrix(out, g_identityMatrix);
    track.AddKeyAxisAngle(3, 0, 1, 0, 0.5f);
    out = Marker();
    track.Evaluate(-50, out);
    C3dMatrix expected;
    expected.MakeRotationY(0.5f);
    ExpectMatrix(out, expected);
}

TEST(RotKeySlerp, ShorterArcNearlyEqualKeysAndSpins) {
    C3dRotKey a = {0, 0, 0, std::sin(0.5f), std::cos(0.5f)};
    C3dRotKey negated = {0, -a.x, -a.y, -a.z, -a.w};
    // The results are compared as matrices because a key and its negation describe the same
    // rotation, so the sign that comes back does not matter.
    C3dRotKey same = RotKeySlerp(0.5f, a, negated, 0); // the same turn with the other sign
    C3dMatrix expected;
    expected.MakeFromRotKey(a);
    C3dMatrix got;
    got.MakeFromRotKey(same);
    ExpectMatrix(got, expected);

    C3dRotKey b = {0, 0, 0, std::sin(-0.5f), std::cos(-0.5f)};
    C3dRotKey mid = RotKeySlerp(0.5f, a, {0, -b.x, -b.y, -b.z, -b.w}, 0);
    EXPECT_NEAR(std::fabs(mid.w), 1.0f, kTol); // halfway between +1 and -1 radian about z is no turn
    EXPECT_NEAR(mid.z, 0.0f, kTol);

    C3dRotKey one = {0, 0, 0, 0, 1};
    C3dRotKey near = {0, 0.001f, 0, 0, 0.9999995f};
    // These keys are so close that dividing by the sine of their angle would lose precision. A
    // plain linear blend is expected: 0.25 * 0.001 = 0.00025 for x.
    C3dRotKey lerp = RotKeySlerp(0.25f, one, near, 0);
    EXPECT_FLOAT_EQ(lerp.x, 0.00025f);
    EXPECT_FLOAT_EQ(lerp.w, 0.75f + 0.25f * 0.9999995f);

    // One extra half turn: weights sin(w - (pi + w) t) / sin w and sin((pi + w) t) / sin w.
    C3dRotKey c = {0, 0, std::sin(0.4f), 0, std::cos(0.4f)};
    // The dot product of the two keys is cos(0.4), so omega is 0.4 and phi is about 3.54. At t =
    // 0.3 the blend has gone 1.06 radians along the arc, which makes y about sin(1.06) = 0.87.
    float omega = std::acos(c.y * 0 + c.w * 1);
    float phi = 3.141592f + omega;
    C3dRotKey spun = RotKeySlerp(0.3f, one, c, 1);
    float s0 = std::sin(omega - phi * 0.3f) / std::sin(omega);
    float s1 = std::sin(phi * 0.3f) / std::sin(omega);
    EXPECT_NEAR(spun.w, s0 + s1 * c.w, 1e-5f);
    EXPECT_NEAR(spun.y, s1 * c.y, 1e-5f);
}

TEST(C3dMatrix, MakeFromRotKeyMatchesTheAxisAngleForm) {
    C3dRotTrack track;
    track.AddKeyAxisAngle(0, 0.6f, 0, 0.8f, 1.3f);
    C3dMatrix fromKey;
    fromKey.MakeFromRotKey(track.GetKeys()[0]);
    C3dMatrix expected;
    expected.MakeRotationAxisAngle(0.6f, 0, 0.8f, 1.3f);
    ExpectMatrix(fromKey, expected);
}

TEST(C3dScaleTrack, OneKeyScalesAndMoreKeysLeaveTheOutput) {
    C3dScaleTrack track;
    C3dMatrix out = Marker();
    track.Evaluate(0, out);
    ExpectMatrix(out, g_identityMatrix);
    track.AddKey(0, 2, 3, 4, 0, 1, 0, 1.0f);
    out = Marker();
    track.Evaluate(99, out);
    C3dMatrix expected;
    // The key also carries a turn of 1 radian about y, yet the expected matrix is the plain scale:
    // Evaluate does not apply the rotation part.
    expected.MakeScale(2, 3, 4);
    ExpectMatrix(out, expected);
    EXPECT_NEAR(track.GetKeys()[0].y, std::sin(0.5f), kTol);
    EXPECT_NEAR(track.GetKeys()[0].w, std::cos(0.5f), kTol);
    // With a second key Evaluate writes nothing, even at a frame between the two.
    track.AddKey(10, 1, 1, 1, 0, 1, 0, 0);
    out = Marker();
    track.Evaluate(5, out);
    ExpectMatrix(out, Marker());
}

TEST(KeyInterpolation, PositionAndScaleForms) {
    C3dPosKey p = PosKeyLerp(0.25f, {0, 0, 4, 8}, {10, 4, 8, 0});
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, 6);
    C3dScaleKey a = {0, 1, 1, 1, 0, 0, 0, 1};
    C3dScaleKey b = {10, 3, 5, 1, 0, std::sin(0.5f), 0, std::cos(0.5f)};
    // The factors blend linearly, 1 to 3 giving 2 and 1 to 5 giving 3, while the rotation part
    // follows the arc: half angles 0 and 0.5 give 0.25.
    C3dScaleKey mid = ScaleKeyInterpolate(0.5f, a, b);
    EXPECT_FLOAT_EQ(mid.sx, 2);
    EXPECT_FLOAT_EQ(mid.sy, 3);
    EXPECT_NEAR(mid.y, std::sin(0.25f), kTol);
    EXPECT_NEAR(mid.w, std::cos(0.25f), kTol);
}

TEST(KeyTrackRead, ReadsBlocksAndRefusesCountsPastTheData) {
    CByteWriter file;
    file.U32(2); // position block: 20-byte records with 4 bytes skipped
    for (int i = 0; i < 2; ++i) {
        file.I32(i * 10);
        WriteF32(file, 1.0f + i);
        WriteF32(file, 2.0f);
        WriteF32(file, 3.0f);
        file.U32(0xDEADBEEF);
    }
    file.U32(1); // scale block: 32-byte records
    file.I32(4);
    for (float f : {2.0f, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f}) {
        WriteF32(file, f);
    }
    // One reader serves both blocks, so the order of the reads matters. The position block must
    // use up exactly 4 + 2 * 20 = 44 bytes, skipped words included, or the scale track would take
    // its count from the wrong place.
    CByteReader reader(file.Data().data(), file.Size());
    C3dPosTrack positions;
    ASSERT_TRUE(positions.Read(reader));
    ASSERT_EQ(positions.GetKeys().size(), 2u);
    EXPECT_EQ(positions.GetKeys()[1].frame, 10);
    EXPECT_FLOAT_EQ(positions.GetKeys()[1].x, 2.0f);
    C3dScaleTrack scales;
    ASSERT_TRUE(scales.Read(reader));
    ASSERT_EQ(scales.GetKeys().size(), 1u);
    EXPECT_FLOAT_EQ(scales.GetKeys()[0].w, 1.0f);
    EXPECT_EQ(reader.Remaining(), 0u);

    // The 40 bytes would hold two whole rotation records, but a count that does not fit is refused
    // outright: no key is kept and the reader is marked as failed.
    CByteWriter lying;
    lying.U32(1000000); // far more keys than bytes
    lying.Bytes(std::string(40, '\0'));
    CByteReader short1(lying.Data().data(), lying.Size());
    C3dRotTrack rotations;
    EXPECT_FALSE(rotations.Read(short1));
    EXPECT_TRUE(rotations.GetKeys().empty());
    EXPECT_FALSE(short1.Ok());

    // At 20 bytes a record this count needs more bytes than 32 bits can express, so the size check
    // must not be fooled by wrapping. The keys read earlier have to survive the refusal.
    CByteWriter huge;
    huge.U32(0xFFFFFFFF);
    CByteReader short2(huge.Data().data(), huge.Size());
    EXPECT_FALSE(positions.Read(short2));
    EXPECT_EQ(positions.GetKeys().size(), 2u); // nothing appended

    CByteReader empty(nullptr, 0);
    EXPECT_FALSE(scales.Read(empty));
}

} // namespace
