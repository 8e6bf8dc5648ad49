/*
 * Checks vectors, matrices, quaternions and the degree tables against closed forms, and against
 * each other where two routes should give the same result. The matrix tests fix the conventions
 * other code depends on: points are row vectors, translation sits in row 3, and the left factor of
 * a product acts first. The table tests call InitTrigTables before any lookup, since the lookups
 * read arrays that it fills. Some cases deliberately feed in degenerate input to pin down which
 * calls return non-finite values and which cope.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/3d_matrix.h"
#include "foundation/3d_quaternion.h"
#include "foundation/3d_vector.h"
#include "foundation/trig_tables.h"

namespace {

// Single-precision arithmetic: results are compared with closed forms at float tolerance.
constexpr float kTol = 2e-6f;
// Ten times wider than kTol, for results that pass through several multiplications or an
// inversion, where rounding errors add up.
constexpr float kLooseTol = 2e-5f;
constexpr double kPi = 3.14159265358979323846;

void ExpectVec(const C3dVector& v, float x, float y, float z, float tol = kTol) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

void ExpectMatrix(const C3dMatrix& a, const C3dMatrix& b, float tol = kTol) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tol) << "row " << r << " column " << c;
        }
    }
}

// Each modifier acts after what is already there, so the translation comes last and row 3 ends up
// as exactly (3, -4, 5). Scaling unevenly after the rotations leaves the rows no longer
// perpendicular, which makes this a general matrix and not one for InvertOrthogonal.
C3dMatrix Affine() {
    C3dMatrix m;
    m.MakeRotationY(0.7f);
    m.RotateX(-0.3f);
    m.Scale(2.0f, 0.5f, 1.5f);
    m.Translate({3.0f, -4.0f, 5.0f});
    return m;
}

TEST(C3dVector, BasicArithmetic) {
    C3dVector a = {1, 2, 3};
    C3dVector b = {4, 5, 6};
    EXPECT_FLOAT_EQ(a.Dot(b), 32.0f);
    C3dVector c;
    c.Cross(a, b);
    ExpectVec(c, -3, 6, -3);
    c.Cross(c, a); // the operands may be the vector itself
    ExpectVec(c, 24, 6, -12);
    VecSub(c, b, a);
    ExpectVec(c, 3, 3, 3);
    c.Add(a);
    ExpectVec(c, 4, 5, 6);
    C3dVector n = {3, 0, 4};
    EXPECT_FLOAT_EQ(n.Length(), 5.0f);
    n.Normalize();
    ExpectVec(n, 0.6f, 0, 0.8f);
    // Normalize does not treat a zero vector specially: the division gives a non-finite x. Callers
    // that may hold a zero vector have to test the length first.
    C3dVector zero;
    zero.SetZero();
    zero.Normalize();
    EXPECT_FALSE(std::isfinite(zero.x));
}

TEST(Scalars, FunctionsAndTheUpVector) {
    EXPECT_NEAR(SinF(0.5f), std::sin(0.5), 1e-7);
    EXPECT_NEAR(CosF(0.5f), std::cos(0.5), 1e-7);
    EXPECT_FLOAT_EQ(SqrtF(2.0f), std::sqrt(2.0f));
    ExpectVec(g_upVector, 0, 1, 0);
}

// Pairs a single-axis builder with the unit axis it must turn about, so one loop can compare it
// with the general axis-angle form.
struct AxisCase {
    void (C3dMatrix::*make)(float);
    C3dVector axis;
};

TEST(C3dMatrix, AxisRotationsMatchTheAxisAngleForm) {
    const AxisCase cases[] = {{&C3dMatrix::MakeRotationX, {1, 0, 0}},
                              {&C3dMatrix::MakeRotationY, {0, 1, 0}},
                              {&C3dMatrix::MakeRotationZ, {0, 0, 1}}};
    for (const AxisCase& c : cases) {
        for (float angle : {0.0f, 0.3f, 1.5707964f, -2.0f, 3.0f}) {
            C3dMatrix axisForm;
            axisForm.MakeRotationAxisAngle(c.axis.x, c.axis.y, c.axis.z, angle);
            C3dMatrix direct;
            (direct.*c.make)(angle);
            ExpectMatrix(direct, axisForm);
        }
    }
}

// Quarter turns show the directions by eye: about x, y goes to z; about y, x goes to -z; about z,
// x goes to y. A direction ignores row 3, so the translation leaves (1, 1, 1) unchanged.
TEST(C3dMatrix, RotationsAreLeftHandedRowVectorForms) {
    C3dMatrix m;
    m.MakeRotationX(static_cast<float>(kPi / 2));
    ExpectVec(m.TransformPoint({0, 1, 0}), 0, 0, 1);
    m.MakeRotationY(static_cast<float>(kPi / 2));
    ExpectVec(m.TransformPoint({1, 0, 0}), 0, 0, -1);
    m.MakeRotationZ(static_cast<float>(kPi / 2));
    ExpectVec(m.TransformPoint({1, 0, 0}), 0, 1, 0);
    m.MakeTranslation(1, 2, 3);
    ExpectVec(m.TransformPoint({1, 1, 1}), 2, 3, 4);
    ExpectVec(m.TransformDirection({1, 1, 1}), 1, 1, 1);
    m.MakeScale(2, 3, 4);
    ExpectVec(m.TransformPoint({1, 1, 1}), 2, 3, 4);
}

TEST(C3dMatrix, ProductAppliesTheLeftMatrixFirst) {
    C3dMatrix a = Affine();
    C3dMatrix b;
    b.MakeRotationZ(1.1f);
    b.Translate({-1, 2, 0.5f});
    C3dMatrix ab;
    ab.Multiply(a, b);
    C3dVector p = {0.3f, -1.2f, 2.0f};
    // Transforming by a and then by b must equal one transform by the product a * b. Swapping the
    // operands would fail here because both matrices rotate and translate.
    C3dVector expected = b.TransformPoint(a.TransformPoint(p));
    ExpectVec(ab.TransformPoint(p), expected.x, expected.y, expected.z, kLooseTol);

    // Multiply has to work when the destination is either operand, so it may not overwrite an
    // element that it still needs to read.
    C3dMatrix inPlace = a;
    inPlace.Multiply(inPlace, b); // the destination may be an operand
    ExpectMatrix(inPlace, ab);
    inPlace = b;
    inPlace.Multiply(a, inPlace);
    ExpectMatrix(inPlace, ab);
}

// Scale, Translate and the Rotate calls multiply on the right and so act after the existing
// transform. PreScale and PreTranslate multiply on the left and act before it, which means the
// existing rotation and scale also affect the offset given to PreTranslate.
TEST(C3dMatrix, ModifiersEqualTheirProducts) {
    C3dMatrix base = Affine();
    C3dMatrix s, t, r;
    s.MakeScale(2, 3, 4);
    t.MakeTranslation(1, -2, 3);
    C3dMatrix expected, got;

    expected.Multiply(base, s);
    got = base;
    got.Scale(2, 3, 4);
    ExpectMatrix(got, expected, kLooseTol);

    expected.Multiply(base, t);
    got = base;
    got.Translate({1, -2, 3});
    ExpectMatrix(got, expected, kLooseTol);

    expected.Multiply(s, base);
    got = base;
    got.PreScale(2, 3, 4);
    ExpectMatrix(got, expected, kLooseTol);

    expected.Multiply(t, base);
    got = base;
    got.PreTranslate({1, -2, 3});
    ExpectMatrix(got, expected, kLooseTol);

    // The two arrays run in parallel: index i must name the same axis in both.
    void (C3dMatrix::*rotate[3])(float) = {&C3dMatrix::RotateX, &C3dMatrix::RotateY, &C3dMatrix::RotateZ};
    void (C3dMatrix::*make[3])(float) = {&C3dMatrix::MakeRotationX, &C3dMatrix::MakeRotationY,
                                         &C3dMatrix::MakeRotationZ};
    for (int i = 0; i < 3; ++i) {
        (r.*make[i])(0.8f);
        expected.Multiply(base, r);
        got = base;
        (got.*rotate[i])(0.8f);
        ExpectMatrix(got, expected, kLooseTol);
    }
}

TEST(C3dMatrix, InversesUndoTheTransform) {
    C3dMatrix m = Affine();
    C3dMatrix inverse;
    inverse.Invert(m);
    C3dMatrix product;
    product.Multiply(m, inverse);
    ExpectMatrix(product, g_identityMatrix, kLooseTol);

    // Rows scaled one by one stay perpendicular.
    C3dMatrix rows;
    rows.MakeRotationY(0.7f);
    rows.RotateX(-0.3f);
    // PreScale multiplies whole rows by 2, 0.5 and 1.5, so they keep their right angles.
    // InvertOrthogonal relies on that; Scale at this point would stretch the columns and skew the
    // rows.
    rows.PreScale(2.0f, 0.5f, 1.5f);
    rows.Translate({3.0f, -4.0f, 5.0f});
    C3dMatrix general;
    general.Invert(rows);
    C3dMatrix orthogonal;
    orthogonal.InvertOrthogonal(rows);
    ExpectMatrix(orthogonal, general, kLooseTol);
    product.Multiply(rows, orthogonal);
    ExpectMatrix(product, g_identityMatrix, kLooseTol);

    C3dMatrix self = m;
    self.Invert(self);
    ExpectMatrix(self, inverse);

    // A y scale of 0 makes the determinant 0, and Invert does not report it: the result simply
    // holds non-finite values. Callers must rule out singular matrices themselves.
    C3dMatrix singular;
    singular.MakeScale(1, 0, 1);
    C3dMatrix bad;
    bad.Invert(singular);
    EXPECT_FALSE(std::isfinite(bad.m[1][1]));
}

TEST(C3dMatrix, DivideColumnsByRowLengths) {
    C3dMatrix m;
    m.MakeScale(2, 4, 5);
    m.SetRow(3, 2, 8, 10);
    C3dMatrix out;
    // The first three rows have lengths 2, 4 and 5, which divide columns 0, 1 and 2. Row 3 is
    // divided as well, so (2, 8, 10) becomes (1, 2, 2).
    out.DivideColumnsByRowLengths(m);
    C3dMatrix expected;
    expected.MakeIdentity();
    expected.SetRow(3, 1, 2, 2);
    ExpectMatrix(out, expected);
}

// The limit applies to single elements and includes 1e-5 itself. A turn of 0.001 radians changes
// the diagonal by only 5e-7, but its sine of 0.001 off the diagonal is a hundred times over the
// limit.
TEST(C3dMatrix, IsIdentityAllowsOneHundredThousandth) {
    C3dMatrix m;
    m.MakeTranslation(0, 0, 1e-5f);
    EXPECT_TRUE(m.IsIdentity());
    m.MakeTranslation(0, 0, 2e-5f);
    EXPECT_FALSE(m.IsIdentity());
    m.MakeScale(1.0f - 5e-6f, 1, 1);
    EXPECT_TRUE(m.IsIdentity());
    m.MakeRotationY(0.001f);
    EXPECT_FALSE(m.IsIdentity());
    m = Affine();
    C3dVector column = m.GetColumn2();
    ExpectVec(column, m.m[0][2], m.m[1][2], m.m[2][2]);
}

// A view matrix moves the eye to the origin and puts the target on the positive z axis at its true
// distance. For the second eye and target the offset is (-4, -4, 7), so the target lands at z = 9.
TEST(C3dMatrix, LookAtBuildsTheViewMatrix) {
    C3dMatrix view;
    view.MakeLookAt({0, 0, -10}, {0, 0, 0}, g_upVector);
    ExpectVec(view.TransformPoint({0, 0, -10}), 0, 0, 0);
    ExpectVec(view.TransformPoint({0, 0, 0}), 0, 0, 10);
    ExpectVec(view.TransformPoint({1, 0, 0}), 1, 0, 10); // x to the right in a left-handed view

    C3dVector eye = {3, 4, -5};
    C3dVector target = {-1, 0, 2};
    view.MakeLookAt(eye, target, g_upVector);
    C3dVector z;
    VecSub(z, target, eye);
    ExpectVec(view.TransformPoint(target), 0, 0, z.Length(), kLooseTol);

    // The order of the cross products fixes the handedness: x is up cross z, then y is z cross x.
    // x needs normalizing because up and z are not perpendicular; y does not, being the product of
    // two perpendicular unit vectors. Note that the axis builders take z, y, x in that order.
    C3dVector zAxis = z;
    zAxis.Normalize();
    C3dVector xAxis;
    xAxis.Cross(g_upVector, zAxis);
    xAxis.Normalize();
    C3dVector yAxis;
    yAxis.Cross(zAxis, xAxis);
    C3dMatrix fromAxes;
    fromAxes.MakeViewFromAxes(eye, zAxis, yAxis, xAxis);
    ExpectMatrix(fromAxes, view, kLooseTol);

    // With a roll of 0 the level form must agree with the view built from the world's up vector.
    C3dMatrix level;
    level.MakeLevelLookAt(eye, target, 0);
    ExpectMatrix(level, view, kLooseTol);

    // The object matrix places something at the eye facing the target, while the view matrix
    // undoes exactly that placement, so their product is the identity.
    C3dMatrix object;
    object.MakeFromAxes(eye, zAxis, yAxis, xAxis);
    C3dMatrix objectLook;
    objectLook.MakeObjectLookAt(eye, target, 0);
    ExpectMatrix(objectLook, object, kLooseTol);
    C3dMatrix undo;
    undo.Multiply(object, view);
    ExpectMatrix(undo, g_identityMatrix, kLooseTol);
}

// A direction along y has no horizontal part from which to derive a sideways axis. The builders
// must then fall back on x as that axis instead of dividing by zero, both for straight up and for
// straight down.
TEST(C3dMatrix, OrientationFormsHandleStraightUp) {
    C3dMatrix m;
    m.MakeOrientation({0, 0, 1});
    ExpectMatrix(m, g_identityMatrix);
    m.MakeOrientation({0, 1, 0}); // straight up: r is (1, 0, 0)
    EXPECT_FLOAT_EQ(m.m[0][0], 1);
    ExpectVec({m.m[0][1], m.m[1][1], m.m[2][1]}, 0, 0, -1);
    EXPECT_TRUE(std::isfinite(m.m[2][1]));

    m.MakeObjectLookAt({1, 2, 3}, {1, 2, 13}, 0);
    C3dMatrix expected;
    expected.MakeTranslation(1, 2, 3);
    ExpectMatrix(m, expected);
    m.MakeObjectLookAt({0, 0, 0}, {0, -5, 0}, 0);
    EXPECT_TRUE(std::isfinite(m.m[0][0]));
    EXPECT_FLOAT_EQ(m.m[0][0], 1);

    m.MakeObjectLookAt({0, 0, 0}, {0, 0, 1}, 2); // roll of 2 radians about z
    expected.MakeRotationZ(2.0f);
    ExpectMatrix(m, expected);

    // The length of 5 must drop out: only the direction of the given y axis counts.
    m.MakeBasisFromY(0, 5, 0);
    ExpectMatrix(m, g_identityMatrix);
}

// The point goes into row 3 unchanged. The matrix therefore turns about the local origin and then
// moves to the point; it is not a turn about the point, which would need a different row 3.
TEST(C3dMatrix, AxisAngleAtAndRows) {
    C3dMatrix m;
    m.MakeRotationAxisAngleAt({1, 2, 3}, 0, 1, 0, 0.5f);
    C3dMatrix expected;
    expected.MakeRotationY(0.5f);
    expected.SetRow(3, 1, 2, 3);
    ExpectMatrix(m, expected);
}

TEST(C3dQuaternion, MatrixConversionsRoundTrip) {
    C3dMatrix identity;
    identity.MakeIdentity();
    C3dQuaternion q = C3dQuaternion::FromMatrix(identity);
    EXPECT_FLOAT_EQ(q.w, 1);
    EXPECT_FLOAT_EQ(q.x, 0);
    EXPECT_FLOAT_EQ(q.y, 0);
    EXPECT_FLOAT_EQ(q.z, 0);

    // Rotations whose largest component is w, x, y and z in turn.
    const C3dVector axes[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.6f, 0, 0.8f}};
    for (const C3dVector& axis : axes) {
        // At 0.4 w is the largest component, cos(0.2) = 0.98. At 2.8 and -2.8 w falls to 0.17 and
        // an axis component takes over, so the conversion back from a matrix has to start from
        // different components.
        for (float angle : {0.4f, 2.8f, -2.8f}) {
            C3dQuaternion original = C3dQuaternion::FromAxisAngle(axis, angle);
            // A quaternion and its negation give the same matrix, so the sign cannot be recovered
            // from it. The components are compared one by one, which needs the original in the
            // form where w is not negative.
            if (original.w < 0) {
                original = original.Scale(-1);
            }
            C3dMatrix m;
            m.MakeFromQuaternion(original);
            C3dQuaternion back = C3dQuaternion::FromMatrix(m);
            EXPECT_NEAR(back.w, original.w, kLooseTol);
            EXPECT_NEAR(back.x, original.x, kLooseTol);
            EXPECT_NEAR(back.y, original.y, kLooseTol);
            EXPECT_NEAR(back.z, original.z, kLooseTol);
            // The quaternion matrix is the transpose of the axis-angle form: the opposite turn.
            C3dMatrix opposite;
            opposite.MakeRotationAxisAngle(axis.x, axis.y, axis.z, -angle);
            ExpectMatrix(m, opposite, kLooseTol);
        }
    }
}

// Components are listed w first. The order of a product matters: i * j gives k, and j * i gives
// -k.
TEST(C3dQuaternion, ProductsAxisAngleAndEuler) {
    C3dQuaternion i = {0, 1, 0, 0};
    C3dQuaternion j = {0, 0, 1, 0};
    C3dQuaternion k = C3dQuaternion::Multiply(i, j);
    EXPECT_FLOAT_EQ(k.w, 0);
    EXPECT_FLOAT_EQ(k.z, 1);
    EXPECT_FLOAT_EQ(C3dQuaternion::Multiply(j, i).z, -1);
    EXPECT_FLOAT_EQ(C3dQuaternion::Dot(i.Add(j), j.Scale(2)), 2);

    C3dQuaternion none = C3dQuaternion::FromAxisAngle({0, 1, 0}, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
    // The angle starts at 1 so that the check for 0 proves it was written. With no turn the axis
    // comes back as the zero vector, so callers cannot count on a unit axis.
    C3dVector axis;
    float angle = 1;
    none.ToAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    ExpectVec(axis, 0, 0, 0);

    C3dQuaternion turn = C3dQuaternion::FromAxisAngle({0.6f, 0, 0.8f}, 1.2f);
    turn.ToAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 1.2f, kLooseTol);
    ExpectVec(axis, 0.6f, 0, 0.8f, kLooseTol);

    // One angle at a time shows the order of the arguments: the first turns about z, the second
    // about y and the third about x.
    const float a = 0.9f;
    C3dQuaternion ez = C3dQuaternion::FromEuler(a, 0, 0);
    C3dQuaternion az = C3dQuaternion::FromAxisAngle({0, 0, 1}, a);
    EXPECT_NEAR(ez.w, az.w, kTol);
    EXPECT_NEAR(ez.z, az.z, kTol);
    C3dQuaternion ex = C3dQuaternion::FromEuler(0, 0, a);
    EXPECT_NEAR(ex.x, SinF(a / 2), kTol);
    C3dQuaternion ey = C3dQuaternion::FromEuler(0, a, 0);
    EXPECT_NEAR(ey.y, SinF(a / 2), kTol);
}

TEST(C3dQuaternion, SlerpTakesTheShortArc) {
    C3dQuaternion p = C3dQuaternion::FromAxisAngle({0, 0, 1}, 0.2f);
    C3dQuaternion q = C3dQuaternion::FromAxisAngle({0, 0, 1}, 1.8f);
    C3dQuaternion mid = C3dQuaternion::Slerp(0.5f, p, q);
    C3dQuaternion expected = C3dQuaternion::FromAxisAngle({0, 0, 1}, 1.0f);
    EXPECT_NEAR(mid.w, expected.w, kTol);
    EXPECT_NEAR(mid.z, expected.z, kTol);

    // Negating q makes the dot product with p negative. Slerp has to flip the sign back, or it
    // would travel the long way round and miss the 1.0 radian midpoint.
    C3dQuaternion flipped = C3dQuaternion::Slerp(0.5f, p, q.Scale(-1)); // same rotation, other sign
    EXPECT_NEAR(flipped.w, expected.w, kTol);
    EXPECT_NEAR(flipped.z, expected.z, kTol);

    C3dQuaternion near = {0.9999999f, 0.0004f, 0, 0};
    C3dQuaternion one = {1, 0, 0, 0};
    // For nearly equal inputs the expected blend is linear: 0.25 * 0.0004 = 0.0001.
    C3dQuaternion lerp = C3dQuaternion::Slerp(0.25f, one, near);
    EXPECT_FLOAT_EQ(lerp.x, 0.0001f);
}

TEST(TrigTables, EntriesFollowTheConstantPi) {
    InitTrigTables();
    EXPECT_EQ(DegToRad(180), 3.141592f);
    EXPECT_NE(DegToRad(180), static_cast<float>(kPi));
    EXPECT_EQ(SinDeg(0), 0.0f);
    EXPECT_EQ(CosDeg(360), static_cast<float>(std::cos(static_cast<long double>(2.0f * 3.141592f))));
    for (int i = 0; i <= 360; ++i) {
        // 3.141592 is 6.5e-7 short of pi, so entries drift from the exact values by up to 2e-6.
        EXPECT_NEAR(SinDeg(i), std::sin(i * kPi / 180), 2.5e-6) << i;
        EXPECT_NEAR(CosDeg(i), std::cos(i * kPi / 180), 2.5e-6) << i;
        // Taking the sine of the stored radians removes the drift caused by the shortened pi, so
        // the tolerance here can be much tighter than against the exact angle.
        EXPECT_NEAR(SinDeg(i), std::sin(static_cast<double>(g_degToRad[i])), 1e-7) << i;
        EXPECT_EQ(g_negDegToRad[i], -g_degToRad[i]);
        EXPECT_EQ(g_negSinTable[i], -g_sinTable[i]);
    }
}

// entry is the table index the angle must reduce to. negative flips the sign of the sine and of
// the radians, but not of the cosine, which is the same for an angle and its opposite.
struct AngleCase {
    int degrees;
    int entry;
    bool negative;
};

// 360 keeps its own entry while 720 reduces to 0, so DegToRad gives about 6.283 for the first and
// 0 for the second. INT_MIN has no positive counterpart in an int, so it cannot just be negated
// before it is reduced; its magnitude 2147483648 leaves 128 after division by 360.
TEST(TrigTables, LookupsReduceAndMirrorNegativeAngles) {
    InitTrigTables();
    const AngleCase cases[] = {
        {725, 5, false}, {360, 360, false},    {361, 1, false},       {720, 0, false},
        {-725, 5, true}, {-30, 30, true},      {-360, 360, true},     {-361, 1, true},
        {-1, 1, true},   {INT_MIN, 128, true}, {INT_MAX, 127, false},
    };
    for (const AngleCase& c : cases) {
        float sign = c.negative ? -1.0f : 1.0f;
        EXPECT_EQ(SinDeg(c.degrees), sign * g_sinTable[c.entry]) << c.degrees;
        EXPECT_EQ(CosDeg(c.degrees), g_cosTable[c.entry]) << c.degrees;
        EXPECT_EQ(DegToRad(c.degrees), sign * g_degToRad[c.entry]) << c.degrees;
    }
    EXPECT_NEAR(SinDeg(-90), -1.0f, kTol);
    EXPECT_NEAR(CosDeg(-60), 0.5f, kTol);
}

} // namespace
