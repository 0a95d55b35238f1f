/*
 * Checks the matrix and quaternion calls of d3dx8 against hand-made integer products, known
 * quarter turns and identities such as inverse times matrix. The convention throughout is row
 * vectors: the left factor of a product acts first and translation sits in row 4. Results reach
 * the checks through small helpers that compare element by element or push a vector through a
 * matrix. Many calls return their output pointer, and the tests use that to nest a call inside a
 * comparison. Failure cases also pin down what stays untouched in the output.
 */
#include "d3dx8/d3dx8.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two small integer matrices with every product element worked out by hand.
const D3DXMATRIX kA(1, 2, 0, 0, //
                    0, 1, 3, 0, //
                    4, 0, 1, 0, //
                    1, 2, 3, 1);
const D3DXMATRIX kB(2, 0, 1, 0, //
                    0, 3, 0, 1, //
                    1, 0, 0, 0, //
                    5, 6, 7, 1);
// kA times kB. Row 3, column 1, for example, is 4 * 2 + 0 * 0 + 1 * 1 + 0 * 5 = 9.
const D3DXMATRIX kAB(2, 6, 1, 2, //
                     3, 3, 0, 1, //
                     9, 0, 4, 0, //
                     10, 12, 8, 3);
// kB times kA, different from kAB so that swapped arguments are noticed. Row 4, column 3 is 5 * 0
// + 6 * 3 + 7 * 1 + 1 * 3 = 28.
const D3DXMATRIX kBA(6, 4, 1, 0,  //
                     1, 5, 12, 1, //
                     1, 2, 0, 0,  //
                     34, 18, 28, 1);

// A general matrix: rotation, shear, translation and a projective column.
const D3DXMATRIX kGeneral(2, 0, 1, 0.5f, //
                          1, 3, 0, 0,    //
                          0, 1, 4, 1,    //
                          5, 6, 7, 2);

// A tolerance of 0 demands equal values, which suits the integer matrices because floats hold such
// small products exactly. Rows and columns are reported from 1, matching element names such as
// _14.
void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance)
                << "row " << r + 1 << " column " << c + 1;
        }
    }
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    // The call returns a pointer to the local matrix; dereferencing it copies the value out before
    // the local goes away.
    return *D3DXMatrixIdentity(&m);
}

TEST(D3dx8Matrix, NamedElementsAndRowsShareStorage) {
    D3DXMATRIX m = kAB;
    EXPECT_EQ(m._14, 2.0f);
    EXPECT_EQ(m.m[0][3], 2.0f);
    EXPECT_EQ(m._41, 10.0f);
    EXPECT_EQ(m.m[3][0], 10.0f);
    // Written through the array and read back by name, so the two views must be the same memory
    // and not copies.
    m.m[3][2] = 42.0f;
    EXPECT_EQ(m._43, 42.0f);
    EXPECT_EQ(&m._11, &m.m[0][0]);
}

TEST(D3dx8Matrix, MultiplyGivesHandValuesInOrder) {
    D3DXMATRIX out;
    EXPECT_EQ(D3DXMatrixMultiply(&out, &kA, &kB), &out);
    ExpectMatrixNear(out, kAB, 0.0f);
    D3DXMatrixMultiply(&out, &kB, &kA);
    ExpectMatrixNear(out, kBA, 0.0f);
}

TEST(D3dx8Matrix, MultiplyAppliesTheFirstMatrixFirstToRowVectors) {
    const D3DXMATRIX scale(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
    const D3DXMATRIX translate(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &scale, &translate);
    // (1, 1, 1, 1) scaled to (2, 3, 4), then moved to (3, 5, 7).
    ExpectMatrixNear(out, D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1), 0.0f);
    // In the other order the translation is scaled as well: (1, 2, 3) becomes (2, 6, 12).
    D3DXMatrixMultiply(&out, &translate, &scale);
    ExpectMatrixNear(out, D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1), 0.0f);
}

TEST(D3dx8Matrix, OutputMayAliasEitherInput) {
    D3DXMATRIX a = kA;
    // A product written straight into its output would overwrite elements of the row or column it
    // still has to read, so the result has to be finished before it is stored.
    D3DXMatrixMultiply(&a, &a, &kB);
    ExpectMatrixNear(a, kAB, 0.0f);

    D3DXMATRIX b = kB;
    D3DXMatrixMultiply(&b, &kA, &b);
    ExpectMatrixNear(b, kAB, 0.0f);

    // The hardest case: both inputs and the output are one matrix. The expected square is computed
    // first into separate storage.
    D3DXMATRIX square = kA;
    D3DXMATRIX expected;
    D3DXMatrixMultiply(&expected, &kA, &kA);
    D3DXMatrixMultiply(&square, &square, &square);
    ExpectMatrixNear(square, expected, 0.0f);

    D3DXMATRIX t = kAB;
    EXPECT_EQ(D3DXMatrixTranspose(&t, &t), &t);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(t.m[r][c], kAB.m[c][r]);
        }
    }

    D3DXMATRIX inverse;
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &kGeneral), nullptr);
    D3DXMATRIX inPlace = kGeneral;
    ASSERT_EQ(D3DXMatrixInverse(&inPlace, nullptr, &inPlace), &inPlace);
    // The tolerance is 0 because working in place must not change the arithmetic, just where the
    // result lands.
    ExpectMatrixNear(inPlace, inverse, 0.0f);
}

TEST(D3dx8Matrix, InverseTimesMatrixIsIdentity) {
    // The perspective matrix has _34 = 1 and _44 = 0, so an inverse that assumes a last column of
    // 0, 0, 0, 1 fails on it. Its determinant is 1.5 * 2 * 1.01 = 3.03.
    const D3DXMATRIX perspective(1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    const D3DXMATRIX rotation(0.6f, 0.8f, 0, 0, -0.8f, 0.6f, 0, 0, 0, 0, 1, 0, 10, -20, 5, 1);
    for (const D3DXMATRIX& m : {kA, kB, kGeneral, perspective, rotation}) {
        D3DXMATRIX inverse;
        float determinant = 0;
        ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
        EXPECT_NE(determinant, 0.0f);
        D3DXMATRIX product;
        // The product is checked from both sides, since rounding can differ between them; 1e-5
        // leaves room for it.
        ExpectMatrixNear(*D3DXMatrixMultiply(&product, &inverse, &m), Identity(), 1e-5f);
        ExpectMatrixNear(*D3DXMatrixMultiply(&product, &m, &inverse), Identity(), 1e-5f);
    }
}

TEST(D3dx8Matrix, InverseReportsTheDeterminant) {
    // The last column is 0, 0, 0, 1, so the translation row adds nothing and the determinant is 2
    // * 3 * 4 = 24.
    const D3DXMATRIX diagonal(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1);
    float determinant = 0;
    D3DXMATRIX inverse;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &diagonal), nullptr);
    EXPECT_FLOAT_EQ(determinant, 24.0f);
    // Swapping two rows flips the sign.
    const D3DXMATRIX swapped(0, 3, 0, 0, 2, 0, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1);
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &swapped), nullptr);
    EXPECT_FLOAT_EQ(determinant, -24.0f);
}

TEST(D3dx8Matrix, SingularInverseReturnsNullAndLeavesOutputUnchanged) {
    // Row 3 is row 1 + row 2; a zero column; the zero matrix.
    const D3DXMATRIX dependentRows(1, 2, 3, 4, 5, 6, 7, 8, 6, 8, 10, 12, 1, 0, 0, 1);
    const D3DXMATRIX zeroColumn(1, 0, 3, 4, 5, 0, 7, 8, 2, 0, 1, 0, 1, 0, 0, 1);
    const D3DXMATRIX zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const D3DXMATRIX& m : {dependentRows, zeroColumn, zero}) {
        // Both outputs start with recognisable values: the matrix has to keep kBA, while the
        // determinant has to change from 99 to 0 even though the call fails.
        D3DXMATRIX out = kBA;
        float determinant = 99.0f;
        EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &m), nullptr);
        EXPECT_EQ(determinant, 0.0f);
        ExpectMatrixNear(out, kBA, 0.0f);
        // The determinant pointer is optional on the failing path too.
        EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &m), nullptr);
        ExpectMatrixNear(out, kBA, 0.0f);
    }
}

TEST(D3dx8Matrix, InverseOfNonFiniteMatrixFails) {
    D3DXMATRIX m = kGeneral;
    // With an infinite element the determinant is infinite or NaN, and neither equals 0, so a test
    // for zero alone would let this matrix through.
    m._22 = INFINITY;
    D3DXMATRIX out = kBA;
    EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &m), nullptr);
    ExpectMatrixNear(out, kBA, 0.0f);
}

// Roll turns about z first, then pitch about x, then yaw about y: a quarter turn of each
// carries +x to +y, then to +z, then back to +x; any other order ends elsewhere.
TEST(D3dx8Matrix, YawPitchRollAppliesRollThenPitchThenYaw) {
    constexpr float kQuarter = 1.5707964f;
    struct Case {
        float yaw, pitch, roll;
        D3DXVECTOR3 in, out;
    };
    // The fifth case follows +z: roll leaves it alone, pitch takes it to -y, and yaw about y
    // leaves that alone, giving (0, -1, 0).
    const Case cases[] = {
        {0, 0, kQuarter, {1, 0, 0}, {0, 1, 0}},
        {0, kQuarter, 0, {0, 1, 0}, {0, 0, 1}},
        {kQuarter, 0, 0, {0, 0, 1}, {1, 0, 0}},
        {kQuarter, kQuarter, kQuarter, {1, 0, 0}, {1, 0, 0}},
        {kQuarter, kQuarter, kQuarter, {0, 0, 1}, {0, -1, 0}},
        {0, 0, 0, {3, -2, 5}, {3, -2, 5}},
    };
    for (const Case& c : cases) {
        D3DXMATRIX m;
        EXPECT_EQ(D3DXMatrixRotationYawPitchRoll(&m, c.yaw, c.pitch, c.roll), &m);
        D3DXVECTOR3 v;
        D3DXVec3TransformCoord(&v, &c.in, &m);
        EXPECT_NEAR(v.x, c.out.x, 1e-6f) << c.yaw << " " << c.pitch << " " << c.roll;
        EXPECT_NEAR(v.y, c.out.y, 1e-6f) << c.yaw << " " << c.pitch << " " << c.roll;
        EXPECT_NEAR(v.z, c.out.z, 1e-6f) << c.yaw << " " << c.pitch << " " << c.roll;
    }
    // A general rotation is the product of the three axis rotations.
    const float y = 0.3f, p = -1.1f, r = 2.0f;
    // Row 1 of a rotation is where +x ends up, here (cos r, sin r, 0), so a positive roll turns +x
    // toward +y.
    const D3DXMATRIX rz(std::cos(r), std::sin(r), 0, 0, -std::sin(r), std::cos(r), 0, 0, 0, 0, 1, 0,
                        0, 0, 0, 1);
    const D3DXMATRIX rx(1, 0, 0, 0, 0, std::cos(p), std::sin(p), 0, 0, -std::sin(p), std::cos(p), 0,
                        0, 0, 0, 1);
    const D3DXMATRIX ry(std::cos(y), 0, -std::sin(y), 0, 0, 1, 0, 0, std::sin(y), 0, std::cos(y), 0,
                        0, 0, 0, 1);
    D3DXMATRIX expected, m;
    // Roll, pitch, yaw from left to right, because with row vectors the left factor acts first.
    // The second product reuses its left input as output.
    D3DXMatrixMultiply(&expected, &rz, &rx);
    D3DXMatrixMultiply(&expected, &expected, &ry);
    ExpectMatrixNear(*D3DXMatrixRotationYawPitchRoll(&m, y, p, r), expected, 1e-6f);
}

} // namespace

namespace {

D3DXVECTOR3 Transformed(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    return *D3DXVec3TransformCoord(&out, &v, &m);
}

void ExpectVectorNear(const D3DXVECTOR3& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

// Builds (axis * sin(angle / 2), cos(angle / 2)). The axis is not normalised here, so callers must
// pass a unit axis to get a unit quaternion.
D3DXQUATERNION AxisAngle(float x, float y, float z, float angle) {
    const float s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

} // namespace

// RotationX turns +y toward +z, RotationY turns +z toward +x (left-handed, row vectors).
TEST(D3dx8Matrix, AxisRotationsTurnTheLeftHandedWay) {
    const float quarter = 3.14159265f / 2;
    D3DXMATRIX m;
    ExpectVectorNear(Transformed({0, 1, 0}, *D3DXMatrixRotationX(&m, quarter)), 0, 0, 1);
    // Uses the matrix that the line above left in m, so the two lines must stay in this order.
    ExpectVectorNear(Transformed({0, 0, 1}, m), 0, -1, 0);
    ExpectVectorNear(Transformed({0, 0, 1}, *D3DXMatrixRotationY(&m, quarter)), 1, 0, 0);
    ExpectVectorNear(Transformed({1, 0, 0}, m), 0, 0, -1);
}

// The quaternion matrix turns as the axis rotation it was made from; the identity
// quaternion gives the identity.
TEST(D3dx8Matrix, QuaternionRotationMatchesTheAxisRotations) {
    // Two separate matrices are needed: both calls run before the comparison reads either result,
    // and sharing one would compare a matrix with itself.
    D3DXMATRIX q, axis;
    const D3DXQUATERNION aboutX = AxisAngle(1, 0, 0, 0.7f);
    ExpectMatrixNear(*D3DXMatrixRotationQuaternion(&q, &aboutX), *D3DXMatrixRotationX(&axis, 0.7f),
                     1e-6f);
    const D3DXQUATERNION aboutY = AxisAngle(0, 1, 0, -1.9f);
    ExpectMatrixNear(*D3DXMatrixRotationQuaternion(&q, &aboutY), *D3DXMatrixRotationY(&axis, -1.9f),
                     1e-6f);
    const D3DXQUATERNION none{0, 0, 0, 1};
    ExpectMatrixNear(*D3DXMatrixRotationQuaternion(&q, &none), Identity(), 0.0f);
    // About z, +x turns toward +y.
    const D3DXQUATERNION aboutZ = AxisAngle(0, 0, 1, 3.14159265f / 2);
    ExpectVectorNear(Transformed({1, 0, 0}, *D3DXMatrixRotationQuaternion(&q, &aboutZ)), 0, 1, 0);
}

// Slerp: the ends, the middle of a turn at half the angle, the shorter way for quaternions
// more than a half turn apart, and nearly equal quaternions without a division by zero.
TEST(D3dx8Quaternion, SlerpFollowsTheShorterArc) {
    const D3DXQUATERNION a = AxisAngle(0, 1, 0, 0.2f);
    const D3DXQUATERNION b = AxisAngle(0, 1, 0, 1.4f);
    D3DXQUATERNION out;
    EXPECT_EQ(D3DXQuaternionSlerp(&out, &a, &b, 0.0f), &out);
    EXPECT_NEAR(out.y, a.y, 1e-6f);
    EXPECT_NEAR(out.w, a.w, 1e-6f);
    D3DXQuaternionSlerp(&out, &a, &b, 1.0f);
    EXPECT_NEAR(out.y, b.y, 1e-6f);
    EXPECT_NEAR(out.w, b.w, 1e-6f);
    D3DXQuaternionSlerp(&out, &a, &b, 0.25f);
    // A quarter of the way from 0.2 to 1.4 is 0.2 + 0.25 * 1.2 = 0.5.
    const D3DXQUATERNION quarter = AxisAngle(0, 1, 0, 0.5f);
    EXPECT_NEAR(out.y, quarter.y, 1e-6f);
    EXPECT_NEAR(out.w, quarter.w, 1e-6f);

    // -b is b's rotation: the result is the same turn, not the long way round.
    const D3DXQUATERNION negated{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and b is cos(0.6), about 0.83, so with -b it is negative; that sign
    // tells the function to flip one end.
    D3DXQuaternionSlerp(&out, &a, &negated, 0.25f);
    EXPECT_NEAR(std::fabs(out.y), quarter.y, 1e-6f);
    EXPECT_NEAR(std::fabs(out.w), quarter.w, 1e-6f);
    // The absolute values above accept either sign. This dot product rules out the exact negative
    // of the expected quaternion, for which it would be -1.
    EXPECT_GT(out.y * quarter.y + out.w * quarter.w, 0.0f);

    // The half angles differ by 5e-6, so the cosine between the two is about 1 - 1.25e-11, which a
    // float cannot tell from 1. Dividing by the sine of that angle would then divide by zero.
    const D3DXQUATERNION close = AxisAngle(0, 1, 0, 0.2f + 1e-5f);
    D3DXQuaternionSlerp(&out, &a, &close, 0.5f);
    EXPECT_TRUE(std::isfinite(out.y) && std::isfinite(out.w));
    EXPECT_NEAR(out.w, a.w, 1e-5f);
    // Aliasing: the output may be an input.
    D3DXQUATERNION same = a;
    D3DXQuaternionSlerp(&same, &same, &b, 1.0f);
    EXPECT_NEAR(same.y, b.y, 1e-6f);
}

// The left-handed projections by hand: the near plane goes to depth 0, the far plane to 1.
TEST(D3dx8Matrix, ProjectionsMapNearAndFarToDepthZeroAndOne) {
    D3DXMATRIX m;
    // Depth scale is 1 / (11 - 1) = 0.1 and the offset is -1 * 0.1, so z = 1 gives 0 and z = 11
    // gives 1.
    D3DXMatrixOrthoLH(&m, 640, 480, 1, 11);
    ExpectMatrixNear(
        m, D3DXMATRIX(2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 1),
        1e-7f);
    ExpectVectorNear(Transformed({320, -240, 1}, m), 1, -1, 0);
    ExpectVectorNear(Transformed({0, 0, 11}, m), 0, 0, 1);

    // 90 degrees at 4:3: cot(45) = 1, so _11 = 0.75.
    D3DXMatrixPerspectiveFovLH(&m, 3.14159265f / 2, 4.0f / 3.0f, 1, 1000);
    EXPECT_NEAR(m._11, 0.75f, 1e-6f);
    EXPECT_NEAR(m._22, 1.0f, 1e-6f);
    EXPECT_NEAR(m._33, 1000.0f / 999.0f, 1e-6f);
    EXPECT_NEAR(m._43, -1000.0f / 999.0f, 1e-6f);
    // _34 = 1 with _44 = 0 copies the view depth into w, which makes the later divide shrink
    // distant points.
    EXPECT_EQ(m._34, 1.0f);
    EXPECT_EQ(m._44, 0.0f);
    ExpectVectorNear(Transformed({0, 0, 1}, m), 0, 0, 0);
    ExpectVectorNear(Transformed({0, 0, 1000}, m), 0, 0, 1);
    // x is -4 * 0.75 / 3 = -1 and y is 3 * 1 / 3 = 1, a corner of the view. Depth depends on z
    // alone, so it must equal that of the point on the axis.
    ExpectVectorNear(Transformed({-4, 3, 3}, m), -1, 1, Transformed({0, 0, 3}, m).z);
}
