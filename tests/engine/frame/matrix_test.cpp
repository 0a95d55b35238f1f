/*
 * Checks the matrix class and the vector class against each other: builders fill a matrix, vectors
 * are sent through it as rows, and the results are compared with hand-computed points. The
 * direction of each rotation is fixed this way, including the forms that turn opposite to the
 * plain axis builders. Many methods change their object and return it, so calls can be nested, but
 * inputs must be copied or reset before reuse. Other tests cover the aligned storage of copies,
 * degenerate input, and the shared results of the binary operators.
 */
#include "frame/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "frame/math_table.h"
#include "frame/vector3.h"

namespace {

constexpr float kTolerance = 1e-5f;
constexpr int kQuarterTurn = 0x4000;

class MatrixTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first rotation is built from an integer angle.
    static void SetUpTestSuite() { InitializeMathTable(); }
};

// Indices run from 1 to 4, as Get expects. A tolerance of 0 demands equal values, and a NaN fails
// at any tolerance.
void ExpectMatrixNear(const CMatrix& actual, const CMatrix& expected, float tolerance) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            EXPECT_NEAR(actual.Get(r, c), expected.Get(r, c), tolerance)
                << "row " << r << " column " << c;
        }
    }
}

void ExpectVectorNear(const CVector3& actual, float x, float y, float z, float tolerance) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

bool IsFinite(const CMatrix& m) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            if (!std::isfinite(m.Get(r, c))) return false;
        }
    }
    return true;
}

// Element (r, c) holds 4 * (r - 1) + (c - 1), so (2, 2) is 5 and (4, 1) is 12. All sixteen values
// differ, which makes a swapped row and column visible.
CMatrix Counting() {
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i);
    CMatrix m;
    m.CopyFrom(values);
    return m;
}

// True when m's floats lie inside m itself and start on a 16-byte boundary.
void ExpectOwnAlignedStorage(const CMatrix& m) {
    const auto object = reinterpret_cast<std::uintptr_t>(&m);
    const auto floats = reinterpret_cast<std::uintptr_t>(m.GetD3DXMatrix());
    EXPECT_EQ(floats % 16, 0u);
    EXPECT_GE(floats, object);
    // The end is checked too, so that aligning the start upward cannot push the last floats past
    // the object.
    EXPECT_LE(floats + sizeof(D3DXMATRIX), object + sizeof(CMatrix));
}

TEST_F(MatrixTest, ElementAccessIsOneBasedRowByRow) {
    CMatrix m = Counting();
    EXPECT_EQ(m.Get(1, 1), 0.0f);
    EXPECT_EQ(m.Get(1, 4), 3.0f);
    EXPECT_EQ(m.Get(4, 1), 12.0f);
    EXPECT_EQ(m.Get(1, 4), m.GetD3DXMatrix()->_14);
    EXPECT_EQ(m.Get(4, 1), m.GetD3DXMatrix()->_41);
    EXPECT_EQ(m.Get(3, 2), m.GetD3DXMatrix()->_32);

    float out[16];
    m.CopyTo(out);
    EXPECT_EQ(out[7], m.Get(2, 4));

    // Set(4, 3) is the z translation.
    m.Translation(1, 2, 3);
    m.Set(4, 3, 9);
    CVector3 origin(0, 0, 0);
    ExpectVectorNear(origin.Transform(m), 1, 2, 9, 0);
}

TEST_F(MatrixTest, CopiesKeepTheirOwnAlignedStorage) {
    // Consecutive array elements lie at different offsets from a 16-byte boundary.
    alignas(16) CMatrix pair[2];
    const auto offset0 = reinterpret_cast<std::uintptr_t>(&pair[0]) % 16;
    const auto offset1 = reinterpret_cast<std::uintptr_t>(&pair[1]) % 16;
    // The copies below are a real test only if source and target differ in alignment. Otherwise
    // the floats would sit at the same offset inside both objects, and a plain byte copy would
    // pass as well.
    ASSERT_NE(offset0, offset1);

    pair[0] = Counting();
    pair[1] = pair[0];
    struct AfterAChar {
        char tag;
        CMatrix m;
    } holder{'x', pair[1]};
    CMatrix copied(holder.m);

    for (const CMatrix* m : {&pair[0], &pair[1], &holder.m, &copied}) {
        ExpectOwnAlignedStorage(*m);
        ExpectMatrixNear(*m, pair[0], 0);
    }
    EXPECT_NE(pair[0].GetD3DXMatrix(), pair[1].GetD3DXMatrix());

    // A write into one copy leaves the others alone.
    holder.m.Set(2, 2, -1);
    EXPECT_EQ(copied.Get(2, 2), 5.0f);
    EXPECT_EQ(pair[1].Get(2, 2), 5.0f);

    // Assigning a plain D3DXMATRIX must bring over the values alone; the target goes on using its
    // own aligned floats.
    D3DXMATRIX plain = *pair[0].GetD3DXMatrix();
    plain._43 = 77;
    CMatrix fromPlain;
    fromPlain = plain;
    EXPECT_EQ(fromPlain.Get(4, 3), 77.0f);
    ExpectOwnAlignedStorage(fromPlain);
}

// Quarter turns of the builders and of the vector rotations, applied to row vectors.
TEST_F(MatrixTest, QuarterTurnRotationsMoveTheAxes) {
    struct Case {
        const char* name;
        CMatrix m;
        CVector3 in;
        CVector3 out;
    };
    const CVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    CMatrix rx, ry, rz, ax, ay, az, scaledAxis;
    // The first row of a pair builds the matrix and the second reuses it. This works because a
    // braced list is evaluated from left to right; a row using rx must stay below the one that
    // calls RotationX on it.
    const Case cases[] = {
        {"RotationX y", rx.RotationX(kQuarterTurn), y, {0, 0, 1}},
        {"RotationX z", rx, z, {0, -1, 0}},
        {"RotationY x", ry.RotationY(kQuarterTurn), x, {0, 0, -1}},
        {"RotationY z", ry, z, {1, 0, 0}},
        {"RotationZ x", rz.RotationZ(kQuarterTurn), x, {0, 1, 0}},
        {"RotationZ y", rz, y, {-1, 0, 0}},
        // The axis forms turn the other way.
        {"RotationAxis X", ax.RotationAxis(kQuarterTurn, x), y, {0, 0, -1}},
        {"RotationAxis Y", ay.RotationAxis(kQuarterTurn, y), x, {0, 0, 1}},
        {"RotationAxis Z", az.RotationAxis(kQuarterTurn, z), x, {0, -1, 0}},
        {"RotationAxis unnormalised",
         scaledAxis.RotationAxis(kQuarterTurn, {5, 0, 0}),
         y,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both transforms overwrite the vector, so each starts from a new copy of the input. They
        // must agree here, since a pure rotation has no translation.
        CVector3 v = c.in;
        ExpectVectorNear(v.TransformNormal(c.m), c.out.x, c.out.y, c.out.z, kTolerance);
        v = c.in;
        ExpectVectorNear(v.Transform(c.m), c.out.x, c.out.y, c.out.z, kTolerance);
    }
    CVector3 v = y;
    // The vector form follows the axis builder: y goes to -z, whereas RotationX takes y to +z.
    ExpectVectorNear(v.RotateAxis(kQuarterTurn, x), 0, 0, -1, kTolerance);
}

TEST_F(MatrixTest, VectorRotationsMatchTheMatrixBuilders) {
    const CVector3 start(0.3f, -1.2f, 2.5f);
    // The list includes negative angles and one beyond a full turn: 70000 is 65536 + 4464.
    for (int angle : {0, 1000, kQuarterTurn, 0x9876, -12345, 70000}) {
        SCOPED_TRACE(angle);
        CMatrix m;
        CVector3 rotated = start, expected = start;
        expected.TransformNormal(m.RotationX(angle));
        ExpectVectorNear(rotated.RotateX(angle), expected.x, expected.y, expected.z, kTolerance);
        rotated = expected = start;
        expected.TransformNormal(m.RotationY(angle));
        ExpectVectorNear(rotated.RotateY(angle), expected.x, expected.y, expected.z, kTolerance);
        rotated = expected = start;
        expected.TransformNormal(m.RotationZ(angle));
        ExpectVectorNear(rotated.RotateZ(angle), expected.x, expected.y, expected.z, kTolerance);
    }
}

TEST_F(MatrixTest, RotationXyzIsTheTransposedProductOfTheAxisRotations) {
    // All angles are even on purpose: RotationXYZ halves them as integers, so an odd one would
    // lose a unit that the single-axis builders keep.
    const int angles[][3] = {
        {0, 0, 0},
        {2000, 0, 0},
        {0, 2000, 0},
        {0, 0, 2000},
        {kQuarterTurn, 0, 0},
        {1234 * 2, -4000, 30000},
        {-20000, 8192, 64000},
        {65534, 32768, -2},
        {0x2468, 0x1357 * 2, 0x0FFE},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
        CMatrix rx, ry, rz, expected, actual;
        expected.SetMultiply(rx.RotationX(a[0]), ry.RotationY(a[1]));
        expected.Multiply(rz.RotationZ(a[2]));
        // The transpose of a rotation is its inverse, so RotationXYZ undoes the turns about x, y
        // and z in that order.
        expected.Transpose();
        ExpectMatrixNear(actual.RotationXYZ(a[0], a[1], a[2]), expected, kTolerance);
    }

    CVector3 v(1, 2, 3), w(1, 2, 3);
    CMatrix m;
    w.TransformNormal(m.RotationXYZ(4000, 6000, -8000));
    ExpectVectorNear(v.RotateXYZ(4000, 6000, -8000), w.x, w.y, w.z, 0);
}

TEST_F(MatrixTest, RotationXyzTruncatesOddAnglesTowardZero) {
    CMatrix odd, even;
    for (int angle : {16385, -16385, 3}) {
        SCOPED_TRACE(angle);
        // -16385 must act like -16384, since halving toward zero gives -8192. Rounding down would
        // give -8193, which is the half of -16386.
        const int truncated = angle - (angle > 0 ? 1 : -1); // 16385 halves to 8192
        ExpectMatrixNear(odd.RotationXYZ(angle, 0, 0), even.RotationXYZ(truncated, 0, 0), 0);
        ExpectMatrixNear(odd.RotationXYZ(0, angle, 0), even.RotationXYZ(0, truncated, 0), 0);
        ExpectMatrixNear(odd.RotationXYZ(0, 0, angle), even.RotationXYZ(0, 0, truncated), 0);
    }
}

TEST_F(MatrixTest, RotationQuaternionIsTheTransposedD3dxForm) {
    // A quarter turn about z: (0, 0, sin 45, cos 45). D3DX's form maps x to y; ours to -y.
    const float h = std::sqrt(0.5f);
    // The components are ordered x, y, z, w, with the scalar part last.
    const float q[4] = {0, 0, h, h};
    CMatrix m;
    m.RotationQuaternion(q);
    CVector3 v(1, 0, 0);
    ExpectVectorNear(v.TransformNormal(m), 0, -1, 0, kTolerance);
    EXPECT_EQ(m.Get(4, 4), 1.0f);
    EXPECT_EQ(m.Get(4, 1), 0.0f);
    EXPECT_EQ(m.Get(1, 4), 0.0f);
}

TEST_F(MatrixTest, RotationFromToTurnsPerpendicularUnitVectors) {
    CMatrix m;
    CVector3 v(1, 0, 0);
    // The matrix takes the first argument's direction to the second's when a row vector is
    // multiplied by it.
    ExpectVectorNear(v.TransformNormal(m.RotationFromTo({1, 0, 0}, {0, 1, 0})), 0, 1, 0,
                     kTolerance);
    v = CVector3(0, 0, 1);
    ExpectVectorNear(v.TransformNormal(m.RotationFromTo({0, 0, 1}, {1, 0, 0})), 1, 0, 0,
                     kTolerance);
}

TEST_F(MatrixTest, RotationFromToDegenerateVectorsGiveIdentity) {
    CMatrix identity, m;
    identity.Identity();
    const CVector3 zero(0, 0, 0), a(0.1f, 0.7f, 0.3f);
    // A zero vector has no direction to turn from or to, so the result must be exactly the
    // identity.
    ExpectMatrixNear(m.RotationFromTo(zero, a), identity, 0);
    ExpectMatrixNear(m.RotationFromTo(a, zero), identity, 0);
    // Parallel vectors: the cosine may round above 1; it is clamped, so no NaN.
    const CVector3 pairs[][2] = {
        {a, a}, {{0.1f, 0.2f, 0.3f}, {0.3f, 0.6f, 0.9f}}, {{1e-3f, 7, -3}, {2e-3f, 14, -6}}};
    for (const auto& p : pairs) {
        m.RotationFromTo(p[0], p[1]);
        EXPECT_TRUE(IsFinite(m));
        ExpectMatrixNear(m, identity, kTolerance);
    }
}

TEST_F(MatrixTest, RotationAxisWithZeroAxisIsIdentity) {
    CMatrix identity, m;
    identity.Identity();
    ExpectMatrixNear(m.RotationAxis(1234, {0, 0, 0}), identity, 0);
}

TEST_F(MatrixTest, PerspectiveMapsNearToZeroAndFarToOne) {
    constexpr float kNear = 1.5f, kFar = 250.0f, kAspect = 0.75f;
    CMatrix m;
    // The argument order is field of view, near, far, aspect.
    m.PerspectiveFov(3.14159265f / 2, kNear, kFar, kAspect); // cot(45 degrees) = 1
    EXPECT_EQ(m.Get(4, 4), 0.0f);
    EXPECT_EQ(m.Get(3, 4), 1.0f);
    // Element (3, 4) is 1 and (4, 4) is 0, so w equals the point's z. TransformCoord divides by
    // it, which is why the side point at depth 10 ends at x = 2 * 0.75 / 10 = 0.15 and y = 0.3.
    CVector3 nearPoint(0, 0, kNear), farPoint(0, 0, kFar), side(2, 3, 10);
    EXPECT_NEAR(nearPoint.TransformCoord(m).z, 0.0f, kTolerance);
    EXPECT_NEAR(farPoint.TransformCoord(m).z, 1.0f, kTolerance);
    // The aspect factor scales x only.
    side.TransformCoord(m);
    EXPECT_NEAR(side.x, 2 * kAspect / 10, kTolerance);
    EXPECT_NEAR(side.y, 3.0f / 10, kTolerance);
}

TEST_F(MatrixTest, OrthoKeepsItsUnusualRanges) {
    CMatrix m;
    m.Ortho(640, 480, 1, 101);
    // The two points fit x * 2 / 640 + 1 and y * 2 / 480 - 1, so x from -640 to 0 and y from 0 to
    // 480 fill the range -1 to 1. Depth runs backwards, from 1 at the near plane to -1 at the far
    // plane.
    CVector3 left(-640, 240, 1), right(0, -240, 101);
    ExpectVectorNear(left.TransformCoord(m), -1, 0, 1, kTolerance);
    ExpectVectorNear(right.TransformCoord(m), 1, -2, -1, kTolerance);
}

TEST_F(MatrixTest, TransformCoordDividesByW) {
    CMatrix m;
    m.Translation(10, 20, 30);
    m.Set(1, 4, 1); // w = x + 2
    m.Set(4, 4, 2);
    CVector3 p(1, 2, 3), q(1, 2, 3), n(1, 2, 3);
    // With x = 1, w is 3. Transform adds the translation and ignores w, TransformCoord also
    // divides by 3, and TransformNormal leaves out the translation, so the identity 3 by 3 part
    // returns the input.
    ExpectVectorNear(p.Transform(m), 11, 22, 33, 0);
    ExpectVectorNear(q.TransformCoord(m), 11.0f / 3, 22.0f / 3, 11, kTolerance);
    ExpectVectorNear(n.TransformNormal(m), 1, 2, 3, 0);
}

TEST_F(MatrixTest, MultiplyAppliesThisFirst) {
    CMatrix m, t;
    m.Scaling(2, 3, 4);
    m *= t.Translation(1, 0, 0);
    CVector3 v(1, 1, 1);
    // Scaling first gives (2, 3, 4), then the shift gives (3, 3, 4). The other order would give
    // (4, 3, 4).
    ExpectVectorNear(v * m, 3, 3, 4, 0);

    CMatrix sum = m, difference = m;
    sum += t;
    difference -= m;
    // m already contains the shift from the product above, so adding t makes 1 + 1 = 2.
    EXPECT_EQ(sum.Get(4, 1), 2.0f);
    EXPECT_EQ(sum.Get(1, 1), 3.0f);
    EXPECT_EQ(difference.Get(1, 1), 0.0f);
}

TEST_F(MatrixTest, InverseUndoesAndSingularLeavesUnchanged) {
    CMatrix m, inverse, product, identity;
    identity.Identity();
    m.RotationXYZ(1000, 2000, 3000);
    m.Set(4, 1, 5);
    m.Set(4, 2, -7);
    inverse.SetInverse(m);
    ExpectMatrixNear(product.SetMultiply(m, inverse), identity, kTolerance);

    CMatrix singular, target = m;
    singular.Scaling(1, 0, 1);
    // A zero y scale makes the determinant zero. The target then keeps its earlier contents, so a
    // caller cannot tell from the matrix alone that no inverse was stored.
    target.SetInverse(singular);
    ExpectMatrixNear(target, m, 0);
    singular.Inverse();
    EXPECT_EQ(singular.Get(2, 2), 0.0f);
}

TEST_F(MatrixTest, NormalizeScalesColumnsAndKeepsRowAndColumnFour) {
    CMatrix m = Counting();
    m.Set(1, 2, 0); // column 2 becomes zero
    m.Set(2, 2, 0);
    m.Set(3, 2, 0);
    CMatrix n = m;
    n.Normalize();
    for (int c = 1; c <= 3; ++c) {
        const CVector3 column(n.Get(1, c), n.Get(2, c), n.Get(3, c));
        EXPECT_NEAR(column.Length(), c == 2 ? 0.0f : 1.0f, kTolerance) << c;
        EXPECT_TRUE(std::isfinite(column.x)) << c;
    }
    // The fourth row and column must match exactly, not just closely, as normalising has no
    // business with them.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(n.Get(4, i), m.Get(4, i));
        EXPECT_EQ(n.Get(i, 4), m.Get(i, 4));
    }
    // Column 1 is (0, 4, 8) / |(0, 4, 8)|.
    EXPECT_NEAR(n.Get(3, 1), 8 / std::sqrt(80.0f), kTolerance);
}

TEST_F(MatrixTest, VectorNormalizeOfZeroIsZero) {
    CVector3 v(0, 0, 0), w(3, 0, 4);
    ExpectVectorNear(v.Normalize(), 0, 0, 0, 0);
    ExpectVectorNear(w.Normalize(), 0.6f, 0, 0.8f, kTolerance);
    EXPECT_FLOAT_EQ(CVector3(1, 2, 2).Length(), 3.0f);
}

TEST_F(MatrixTest, CrossAndReflect) {
    CVector3 v(1, 0, 0);
    ExpectVectorNear(v.Cross({0, 1, 0}), 0, 0, 1, 0);
    CVector3 r;
    // SetReflect takes the vector and then the normal, giving v - 2 * (v . n) * n. Here the dot
    // product is -1, so y goes from -1 to 1.
    ExpectVectorNear(r.SetReflect({1, -1, 2}, {0, 1, 0}), 1, 1, 2, 0);
    // Reflect uses this as the normal and then holds the result.
    CVector3 normal(0, 0, 1);
    ExpectVectorNear(normal.Reflect({1, 2, 3}), 1, 2, -3, 0);
    EXPECT_FLOAT_EQ(CVector3(1, 2, 3).Dot({4, -5, 6}), 12.0f);
}

TEST_F(MatrixTest, BinaryOperatorsShareOneStaticResultEach) {
    const CVector3 a(1, 2, 3), b(10, 20, 30), c(100, 200, 300), d(1000, 2000, 3000);
    // The reference is good only until the next vector addition: first holds (11, 22, 33) here and
    // is overwritten by c + d.
    CVector3& first = a + b;
    CVector3& second = c + d;
    EXPECT_EQ(&first, &second);
    ExpectVectorNear(first, 1100, 2200, 3300, 0);

    // The hazard: both sums are the same object, so the difference is zero.
    ExpectVectorNear((a + b) - (c + d), 0, 0, 0, 0);

    // Each operator has its own result.
    CVector3& sum = a + b;
    CVector3& difference = b - a;
    CMatrix shift;
    CVector3& moved = a * shift.Translation(0, 0, 1);
    EXPECT_NE(&sum, &difference);
    EXPECT_NE(&sum, &moved);
    ExpectVectorNear(sum, 11, 22, 33, 0);
    ExpectVectorNear(difference, 9, 18, 27, 0);
    ExpectVectorNear(moved, 1, 2, 4, 0);

    // Copying into a separate CVector3 keeps a value beyond later operator calls, and the compound
    // operators then work on that copy.
    CVector3 e = a;
    e += b;
    e -= c;
    ExpectVectorNear(e, -89, -178, -267, 0);
    e *= shift;
    ExpectVectorNear(e, -89, -178, -266, 0);
    // Both calls change e itself, from left to right: scaling gives (-178, -178, 0), then the
    // shift adds 1 to each component.
    ExpectVectorNear(e.Scale(2, 1, 0).Translate(1, 1, 1), -177, -177, 1, 0);
}

} // namespace
