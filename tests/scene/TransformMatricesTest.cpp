// Euler rotations and transform matrices against values computed independently with exact
// trigonometry; the engine's table sine is within 1.5e-3 of it.
#include <gtest/gtest.h>

#include "src/core/math/XMath.h"
#include "src/scene/nodes/TransformMatrices.h"

using XMath::XMatrix3f;
using XMath::XMatrix43f;
using XMath::XVector3f;

namespace {

// The matrix builders are run over tables of angles, scales, orders and pivots, and each result is
// compared element by element with precomputed numbers. Vectors are rows, so a product applies its
// left factor first and the translation is the last row of a 4x3 matrix. The Euler tests come
// first because the transform, pivot and joint expectations build on the same rotations. This
// tolerance covers the sine table's error, and tests with scales or several rotations widen it by
// a factor.
constexpr float kTrigTolerance = 1.5e-3f;

// Taking the arrays by reference keeps both dimensions in the type, so comparing a 3x3 with a 4x3
// matrix does not compile.
template <int R, int C>
void ExpectNear(const float (&actual)[R][C], const float (&expected)[R][C], float tolerance)
{
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "element " << i << ", " << j;
}

// Angles are in radians about x, y and z, whatever the order. The order only decides the sequence
// in which the three axis rotations are multiplied.
struct EulerCase {
    XVector3f angles;
    RotateOrder order;
    XMatrix3f expected;
};

// Three angle triples, each in all six orders. For the first entry, row 0 is (cos 0.7 * cos 1.1,
// cos 0.7 * sin -1.1, -sin 0.7) = (0.346929, -0.681633, -0.644218). No angle is zero, since a zero
// would make some orders give the same matrix.
const EulerCase kEulerCases[] = {
    {{0.300000f, 0.700000f, -1.100000f}, kRotateOrderXYZ, {{{0.346929f, -0.681633f, -0.644218f}, {0.937758f, 0.263669f, 0.226026f}, {0.015794f, -0.682536f, 0.730682f}}}},
    {{0.300000f, 0.700000f, -1.100000f}, kRotateOrderYZX, {{{0.346929f, -0.460810f, -0.816881f}, {0.891207f, 0.433337f, 0.134047f}, {0.292215f, -0.774515f, 0.561014f}}}},
    {{0.300000f, 0.700000f, -1.100000f}, kRotateOrderZXY, {{{0.177262f, -0.851403f, -0.493651f}, {0.767988f, 0.433337f, -0.471607f}, {0.615445f, -0.295520f, 0.730682f}}}},
    {{0.300000f, 0.700000f, -1.100000f}, kRotateOrderXZY, {{{0.346929f, -0.891207f, -0.292215f}, {0.841568f, 0.433337f, -0.322462f}, {0.414008f, -0.134047f, 0.900349f}}}},
    {{0.300000f, 0.700000f, -1.100000f}, kRotateOrderYXZ, {{{0.516597f, -0.595278f, -0.615445f}, {0.851403f, 0.433337f, 0.295520f}, {0.090778f, -0.676656f, 0.730682f}}}},
    {{0.300000f, 0.700000f, -1.100000f}, kRotateOrderZYX, {{{0.346929f, -0.765048f, -0.542533f}, {0.681633f, 0.603004f, -0.414442f}, {0.644218f, -0.226026f, 0.730682f}}}},
    {{1.200000f, -0.400000f, 2.500000f}, kRotateOrderXYZ, {{{-0.737902f, 0.551229f, 0.389418f}, {0.073917f, -0.507518f, 0.858465f}, {0.670848f, 0.662248f, 0.333754f}}}},
    {{1.200000f, -0.400000f, 2.500000f}, kRotateOrderYZX, {{{-0.737902f, -0.163211f, 0.654876f}, {-0.598472f, -0.290301f, -0.746697f}, {0.311980f, -0.942915f, 0.116536f}}}},
    {{1.200000f, -0.400000f, 2.500000f}, kRotateOrderZXY, {{{-0.955119f, 0.216861f, 0.201787f}, {-0.260452f, -0.290301f, -0.920810f}, {-0.141109f, -0.932039f, 0.333754f}}}},
    {{1.200000f, -0.400000f, 2.500000f}, kRotateOrderXZY, {{{-0.737902f, 0.598472f, -0.311980f}, {-0.562695f, -0.290301f, 0.774015f}, {0.372659f, 0.746697f, 0.550971f}}}},
    {{1.200000f, -0.400000f, 2.500000f}, kRotateOrderYXZ, {{{-0.520685f, 0.842007f, 0.141109f}, {-0.216861f, -0.290301f, 0.932039f}, {0.825747f, 0.454698f, 0.333754f}}}},
    {{1.200000f, -0.400000f, 2.500000f}, kRotateOrderZYX, {{{-0.737902f, 0.507639f, 0.444751f}, {-0.551229f, -0.073083f, -0.831147f}, {-0.389418f, -0.858465f, 0.333754f}}}},
    {{-2.000000f, 0.900000f, 0.100000f}, kRotateOrderXYZ, {{{0.618505f, 0.062057f, -0.783327f}, {-0.667173f, -0.485177f, -0.565228f}, {-0.415129f, 0.872211f, -0.258681f}}}},
    {{-2.000000f, 0.900000f, 0.100000f}, kRotateOrderYZX, {{{0.618505f, -0.738102f, 0.269550f}, {-0.099833f, -0.414068f, -0.904755f}, {0.779414f, 0.532685f, -0.329790f}}}},
    {{-2.000000f, 0.900000f, 0.100000f}, kRotateOrderZXY, {{{0.547395f, -0.041545f, -0.835842f}, {-0.770776f, -0.414068f, -0.484202f}, {-0.325979f, 0.909297f, -0.258681f}}}},
    {{-2.000000f, 0.900000f, 0.100000f}, kRotateOrderXZY, {{{0.618505f, 0.099833f, -0.779414f}, {-0.686452f, -0.414068f, -0.597772f}, {-0.382408f, 0.904755f, -0.187572f}}}},
    {{-2.000000f, 0.900000f, 0.100000f}, kRotateOrderYXZ, {{{0.689614f, -0.646661f, 0.325979f}, {0.041545f, -0.414068f, -0.909297f}, {0.722985f, 0.640607f, -0.258681f}}}},
    {{-2.000000f, 0.900000f, 0.100000f}, kRotateOrderZYX, {{{0.618505f, -0.750264f, 0.233572f}, {-0.062057f, -0.342959f, -0.937298f}, {0.783327f, 0.565228f, -0.258681f}}}},
};

TEST(EulerRotationTest, EveryOrderIsTheProductOfTheAxisRotationsInItsOrder)
{
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " angles " << c.angles.x << " " << c.angles.y);
        XMatrix3f out;
        BuildEulerRotation(c.angles, c.order, out);
        ExpectNear(out.m, c.expected.m, kTrigTolerance);
    }
}

// The expected matrix is built from the engine's own sine and cosine, so the table error is the
// same on both sides and the tolerance can drop from 1.5e-3 to 1e-6. This checks the formula apart
// from the accuracy of the sine.
TEST(EulerRotationTest, OrderXYZHasTheClosedFormOfTheEngineSine)
{
    const XVector3f angles = {0.3f, 0.7f, -1.1f};
    float sx, cx, sy, cy, sz, cz;
    // SinCos writes the sine to its second argument and the cosine to its third.
    XMath::SinCos(angles.x, sx, cx);
    XMath::SinCos(angles.y, sy, cy);
    XMath::SinCos(angles.z, sz, cz);
    // The product of the x, y and z rotations, in that order, for row vectors. The last element is
    // cx * cy, about 0.9553 * 0.7648 = 0.7307 for these angles.
    const float expected[3][3] = {
        {cy * cz, cy * sz, -sy},
        {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
        {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy},
    };
    XMatrix3f out;
    BuildEulerRotation(angles, kRotateOrderXYZ, out);
    ExpectNear(out.m, expected, 1e-6f);
}

TEST(EulerRotationTest, ZeroAnglesGiveTheIdentityInEveryOrder)
{
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The valid orders are 0 to 5. The matrix starts as zeros, so a diagonal element left
    // unwritten would fail.
    for (uint32_t order = 0; order < 6; ++order) {
        XMatrix3f out = {};
        BuildEulerRotation({0, 0, 0}, order, out);
        ExpectNear(out.m, identity, 1e-6f);
    }
}

TEST(EulerRotationTest, AnUnknownOrderWritesNothing)
{
    // 6 is the first value past the valid orders, and 0xFFFFFFFF is the largest the parameter can
    // hold.
    for (uint32_t order : {6u, 7u, 0xFFFFFFFFu}) {
        // The nines stand for the caller's old contents. They are compared exactly, since an
        // unknown order must leave each element untouched; a caller that needs a defined result
        // has to fill the matrix beforehand.
        XMatrix3f out = {{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}};
        BuildEulerRotation({0.5f, 0.5f, 0.5f}, order, out);
        for (const auto& row : out.m)
            for (float v : row) EXPECT_EQ(v, 9.0f);
    }
}

// The order is a plain integer here, so that a case can hold a value outside the enumeration, such
// as 7.
struct TransformCase {
    XVector3f translate, rotate, scale;
    uint32_t order;
    // Scale is applied before rotation, so each component multiplies a whole row. With scale (2,
    // 0.5, -1), the rotation row starting 0.346929 becomes 0.693859, the one starting 0.937758
    // becomes 0.468879, and the third changes sign. The translation row is copied unscaled.
    XMatrix43f expected;
};

// The last row has an order no file should hold: no rotation, only the scale.
const TransformCase kTransformCases[] = {
    {{0.000000f, 0.000000f, 0.000000f}, {0.000000f, 0.000000f, 0.000000f}, {1.000000f, 1.000000f, 1.000000f}, 0, {{{1.000000f, 0.000000f, 0.000000f}, {0.000000f, 1.000000f, 0.000000f}, {0.000000f, 0.000000f, 1.000000f}, {0.000000f, 0.000000f, 0.000000f}}}},
    {{10.000000f, -2.000000f, 3.500000f}, {0.000000f, 0.000000f, 1.570796f}, {1.000000f, 1.000000f, 1.000000f}, 0, {{{0.000000f, 1.000000f, 0.000000f}, {-1.000000f, 0.000000f, 0.000000f}, {0.000000f, 0.000000f, 1.000000f}, {10.000000f, -2.000000f, 3.500000f}}}},
    {{1.000000f, 2.000000f, 3.000000f}, {0.300000f, 0.700000f, -1.100000f}, {2.000000f, 0.500000f, -1.000000f}, 0, {{{0.693859f, -1.363266f, -1.288435f}, {0.468879f, 0.131835f, 0.113013f}, {-0.015794f, 0.682536f, -0.730682f}, {1.000000f, 2.000000f, 3.000000f}}}},
    {{-4.000000f, 0.000000f, 8.000000f}, {1.200000f, -0.400000f, 2.500000f}, {1.000000f, 3.000000f, 1.000000f}, 5, {{{-0.737902f, 0.507639f, 0.444751f}, {-1.653688f, -0.219250f, -2.493440f}, {-0.389418f, -0.858465f, 0.333754f}, {-4.000000f, 0.000000f, 8.000000f}}}},
    {{0.000000f, 0.000000f, 0.000000f}, {0.500000f, 0.500000f, 0.500000f}, {1.000000f, 1.000000f, 1.000000f}, 7, {{{1.000000f, 0.000000f, 0.000000f}, {0.000000f, 1.000000f, 0.000000f}, {0.000000f, 0.000000f, 1.000000f}, {0.000000f, 0.000000f, 0.000000f}}}},
};

TEST(TransformMatrixTest, ScaleThenRotationThenTranslation)
{
    for (const TransformCase& c : kTransformCases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " translate x " << c.translate.x);
        // Filled with sevens so that an element the builder fails to write shows up, above all in
        // the cases where zeros are expected. With order 7 the rotation builder writes nothing,
        // yet the transform must still come out as the identity.
        XMatrix43f out = {{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};
        BuildTransformMatrix(c.translate, c.rotate, c.scale, c.order, out);
        // Scaling a rotation row scales its sine error too, hence the wider tolerance.
        ExpectNear(out.m, c.expected.m, 2 * kTrigTolerance);
    }
}

// Unlike the plain transform, the scale here comes after the rotation, so it multiplies columns
// instead of rows.
struct PivotCase {
    XVector3f translate, rotate, scale;
    uint32_t order;
    XMath::XCoord3f pivot;
    XMatrix43f expected;
};

// In the first case a quarter turn about z takes the pivot (1, 0, 0) to (0, 1, 0), and the last
// row is the difference (1, -1, 0). In the second, the rotation row (0.177262, -0.851403,
// -0.493651) is scaled by column with (2, 3, 4) into (0.354524, -2.554209, -1.974604). The pivot's
// own shift is not scaled: x is 5 + 2.050992 = 7.050992, where 2.050992 is the pivot minus the
// rotated pivot.
const PivotCase kPivotCases[] = {
    {{0.000000f, 0.000000f, 0.000000f}, {0.000000f, 0.000000f, 1.570796f}, {1.000000f, 1.000000f, 1.000000f}, 0, {1.000000f, 0.000000f, 0.000000f}, {{{0.000000f, 1.000000f, 0.000000f}, {-1.000000f, 0.000000f, 0.000000f}, {0.000000f, 0.000000f, 1.000000f}, {1.000000f, -1.000000f, 0.000000f}}}},
    {{5.000000f, 6.000000f, 7.000000f}, {0.300000f, 0.700000f, -1.100000f}, {2.000000f, 3.000000f, 4.000000f}, 2, {1.000000f, -2.000000f, 0.500000f}, {{{0.354524f, -2.554209f, -1.974604f}, {1.535977f, 1.300011f, -1.886428f}, {1.230889f, -0.886561f, 2.922727f}, {7.050992f, 5.865837f, 6.685096f}}}},
};

TEST(TransformMatrixTest, PivotRotatesAboutThePivotThenScalesAndTranslates)
{
    for (const PivotCase& c : kPivotCases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        XMatrix43f out;
        BuildPivotTransformMatrix(c.translate, c.rotate, c.scale, c.order, c.pivot, out);
        ExpectNear(out.m, c.expected.m, 4 * kTrigTolerance);
    }
}

TEST(TransformMatrixTest, PivotKeepsThePivotPointInPlace)
{
    XMatrix43f out;
    // With no translation and unit scale, the last row is the pivot minus the rotated pivot.
    // Transforming the pivot adds the rotated pivot back, so the rotation cancels out whatever its
    // values. That is why 1e-5 holds here despite the coarser sine table.
    BuildPivotTransformMatrix({0, 0, 0}, {0.3f, -0.9f, 2.0f}, {1, 1, 1}, kRotateOrderZYX, {4, -1, 2}, out);
    XMath::XCoord3f p = out.TransformPoint({4, -1, 2});
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.y, -1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 2.0f, 1e-5f);
}

// A joint has two further rotations around the animated one: rotateAxis is applied before it and
// jointOrientation after it.
struct JointCase {
    XVector3f translate, rotate, scale;
    uint32_t order;
    XVector3f rotateAxis, jointOrientation;
    XMatrix43f expected;
};

// In the first case the axis turn takes row 1 to (0, 0, 1) and row 2 to (0, -1, 0); the quarter
// turn about z then leaves the former alone and takes the latter to (1, 0, 0). Swapping the two
// rotations would put (0, 0, 1) in row 0 instead. In the second case the rows have lengths 2, 1
// and 0.5, since the scale comes first, and the translation passes through unchanged.
const JointCase kJointCases[] = {
    {{1.000000f, 2.000000f, 3.000000f}, {0.000000f, 0.000000f, 1.570796f}, {1.000000f, 1.000000f, 1.000000f}, 0, {1.570796f, 0.000000f, 0.000000f}, {0.000000f, 0.000000f, 0.000000f}, {{{0.000000f, 1.000000f, 0.000000f}, {0.000000f, 0.000000f, 1.000000f}, {1.000000f, 0.000000f, 0.000000f}, {1.000000f, 2.000000f, 3.000000f}}}},
    {{-1.000000f, 0.000000f, 2.000000f}, {0.300000f, 0.700000f, -1.100000f}, {2.000000f, 1.000000f, 0.500000f}, 4, {0.200000f, -0.100000f, 0.400000f}, {1.000000f, 0.500000f, -0.300000f}, {{{0.877788f, -0.111715f, -1.793602f}, {0.748133f, -0.530071f, 0.399151f}, {-0.248832f, -0.423056f, -0.095428f}, {-1.000000f, 0.000000f, 2.000000f}}}},
};

TEST(TransformMatrixTest, JointIsScaleThenAxisThenRotationThenOrientation)
{
    for (const JointCase& c : kJointCases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        XMatrix43f out;
        BuildJointTransformMatrix(c.translate, c.rotate, c.scale, c.order, c.rotateAxis, c.jointOrientation, out);
        // Three rotations are multiplied together, each with its own sine error, so the bound is
        // four times the single one.
        ExpectNear(out.m, c.expected.m, 4 * kTrigTolerance);
    }
}

}  // namespace
