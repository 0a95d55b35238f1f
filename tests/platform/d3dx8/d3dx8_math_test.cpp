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
const D3DXMATRIX kAB(2, 6, 1, 2, //
                     3, 3, 0, 1, //
                     9, 0, 4, 0, //
                     10, 12, 8, 3);
const D3DXMATRIX kBA(6, 4, 1, 0,  //
                     1, 5, 12, 1, //
                     1, 2, 0, 0,  //
                     34, 18, 28, 1);

// A general matrix: rotation, shear, translation and a projective column.
const D3DXMATRIX kGeneral(2, 0, 1, 0.5f, //
                          1, 3, 0, 0,    //
                          0, 1, 4, 1,    //
                          5, 6, 7, 2);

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
    return *D3DXMatrixIdentity(&m);
}

TEST(D3dx8Matrix, NamedElementsAndRowsShareStorage) {
    D3DXMATRIX m = kAB;
    EXPECT_EQ(m._14, 2.0f);
    EXPECT_EQ(m.m[0][3], 2.0f);
    EXPECT_EQ(m._41, 10.0f);
    EXPECT_EQ(m.m[3][0], 10.0f);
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
    D3DXMatrixMultiply(&out, &translate, &scale);
    ExpectMatrixNear(out, D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1), 0.0f);
}

TEST(D3dx8Matrix, OutputMayAliasEitherInput) {
    D3DXMATRIX a = kA;
    D3DXMatrixMultiply(&a, &a, &kB);
    ExpectMatrixNear(a, kAB, 0.0f);

    D3DXMATRIX b = kB;
    D3DXMatrixMultiply(&b, &kA, &b);
    ExpectMatrixNear(b, kAB, 0.0f);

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
    ExpectMatrixNear(inPlace, inverse, 0.0f);
}

TEST(D3dx8Matrix, InverseTimesMatrixIsIdentity) {
    const D3DXMATRIX perspective(1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    const D3DXMATRIX rotation(0.6f, 0.8f, 0, 0, -0.8f, 0.6f, 0, 0, 0, 0, 1, 0, 10, -20, 5, 1);
    for (const D3DXMATRIX& m : {kA, kB, kGeneral, perspective, rotation}) {
        D3DXMATRIX inverse;
        float determinant = 0;
        ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
        EXPECT_NE(determinant, 0.0f);
        D3DXMATRIX product;
        ExpectMatrixNear(*D3DXMatrixMultiply(&product, &inverse, &m), Identity(), 1e-5f);
        ExpectMatrixNear(*D3DXMatrixMultiply(&product, &m, &inverse), Identity(), 1e-5f);
    }
}

TEST(D3dx8Matrix, InverseReportsTheDeterminant) {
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
        D3DXMATRIX out = kBA;
        float determinant = 99.0f;
        EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &m), nullptr);
        EXPECT_EQ(determinant, 0.0f);
        ExpectMatrixNear(out, kBA, 0.0f);
        EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &m), nullptr);
        ExpectMatrixNear(out, kBA, 0.0f);
    }
}

TEST(D3dx8Matrix, InverseOfNonFiniteMatrixFails) {
    D3DXMATRIX m = kGeneral;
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
    const D3DXMATRIX rz(std::cos(r), std::sin(r), 0, 0, -std::sin(r), std::cos(r), 0, 0, 0, 0, 1,
                        0, 0, 0, 0, 1);
    const D3DXMATRIX rx(1, 0, 0, 0, 0, std::cos(p), std::sin(p), 0, 0, -std::sin(p),
                        std::cos(p), 0, 0, 0, 0, 1);
    const D3DXMATRIX ry(std::cos(y), 0, -std::sin(y), 0, 0, 1, 0, 0, std::sin(y), 0,
                        std::cos(y), 0, 0, 0, 0, 1);
    D3DXMATRIX expected, m;
    D3DXMatrixMultiply(&expected, &rz, &rx);
    D3DXMatrixMultiply(&expected, &expected, &ry);
    ExpectMatrixNear(*D3DXMatrixRotationYawPitchRoll(&m, y, p, r), expected, 1e-6f);
}

} // namespace
