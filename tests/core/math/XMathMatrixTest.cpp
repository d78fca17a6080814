/*
 * Checks the 3 x 3, 4 x 3 and 4 x 4 matrix operations: products, in-place edits, inverses and the
 * recovery of axis and angle. Vectors are rows, so translation sits in row 3 and a product applies
 * its left factor first. Small integer inputs allow byte comparison with results worked by hand.
 * Inverses are instead multiplied back and held near the identity, and refused inputs must leave
 * the output as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "src/core/math/XMath.h"
#include "src/core/math/XMathMatrix.h"
#include "tests/support/TestEngine.h"

namespace {

using XMath::XMatrix3f;
using XMath::XMatrix43f;
using XMath::XMatrix4f;

// First element of the product: row 0 of kA times column 0 of kB, 1 x 2 + 2 x 1 + 3 x 0 + 4 x 4 =
// 20.
constexpr XMatrix4f kA = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
constexpr XMatrix4f kB = {{{2, 0, 1, 3}, {1, 1, 0, 2}, {0, 3, 1, 1}, {4, 0, 2, 1}}};
// kA x kB, worked out by hand (all values exact in single precision).
constexpr XMatrix4f kAB = {{{20, 11, 12, 14}, {48, 27, 28, 42}, {76, 43, 44, 70}, {104, 59, 60, 98}}};

// A byte comparison, so 0 and -0 differ; it suits only results that come out exact.
template <class M>
bool Same(const M& a, const M& b)
{
    return std::memcmp(&a, &b, sizeof(M)) == 0;
}

// Taking the arrays by reference lets the compiler deduce the size, so one helper serves all three
// matrix shapes and rejects a mismatched pair.
template <int R, int C>
void ExpectNear(const float (&a)[R][C], const float (&b)[R][C], float tolerance)
{
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "element " << i << "," << j;
}

// A rotation with scale and translation, so that inverses are not trivial.
XMatrix4f Transform()
{
    // The off-axis 0.5 and 0.25 add shear, so a transpose cannot pass for the inverse. The
    // determinant is 3 + 0.25 x sin 0.7, about 3.16, far from the singular limit.
    float c = std::cos(0.7f), s = std::sin(0.7f);
    return {{{2 * c, 2 * s, 0, 0}, {-s, c, 0.5f, 0}, {0.25f, 0, 1.5f, 0}, {3, -4, 5, 1}}};
}

TEST(XMathMatrixTest, Products)
{
    XMatrix4f out;
    XMatrix4f::Multiply(out, kA, kB);
    EXPECT_TRUE(Same(out, kAB));
    // Writing results straight into the output would overwrite elements of the left factor that
    // later sums still need.
    XMatrix4f aliased = kA;
    XMatrix4f::Multiply(aliased, aliased, kB);
    EXPECT_TRUE(Same(aliased, kAB)) << "the output may be an input";

    // The affine product: a's fourth column taken as (0, 0, 0, 1).
    const XMatrix43f a43 = {{{1, 2, 0}, {0, 1, 3}, {2, 0, 1}, {5, 6, 7}}};
    // Row 3 picks up row 3 of kB through the implied 1. Its first element is 5 x 2 + 6 x 1 + 7 x 0
    // + 4 = 20.
    const XMatrix4f expected = {{{4, 2, 1, 7}, {1, 10, 3, 5}, {4, 3, 3, 7}, {20, 27, 14, 35}}};
    XMatrix4f::MultiplyAffine(out, a43, kB);
    EXPECT_TRUE(Same(out, expected));

    // The 4 x 3 product is the 4 x 4 product of the same affine transforms.
    const XMatrix43f b43 = {{{2, 0, 1}, {1, 1, 0}, {0, 3, 1}, {4, 0, 2}}};
    XMatrix43f r43;
    XMatrix43f::Multiply(r43, a43, b43);
    // b43 is kB without its fourth column, so this is the previous result without its fourth
    // column.
    const XMatrix43f expected43 = {{{4, 2, 1}, {1, 10, 3}, {4, 3, 3}, {20, 27, 14}}};
    EXPECT_TRUE(Same(r43, expected43));

    // These are the upper three rows of a43 and b43, so the result is the same product without the
    // translation row.
    const XMatrix3f a3 = {{{1, 2, 0}, {0, 1, 3}, {2, 0, 1}}};
    const XMatrix3f b3 = {{{2, 0, 1}, {1, 1, 0}, {0, 3, 1}}};
    XMatrix3f r3;
    XMatrix3f::Multiply(r3, a3, b3);
    const XMatrix3f expected3 = {{{4, 2, 1}, {1, 10, 3}, {4, 3, 3}}};
    EXPECT_TRUE(Same(r3, expected3));
}

TEST(XMathMatrixTest, IdentitiesAndEdits)
{
    XMatrix4f m4;
    m4.SetIdentity();
    XMatrix4f out;
    XMatrix4f::Multiply(out, m4, kA);
    EXPECT_TRUE(Same(out, kA));
    XMatrix3f m3;
    m3.SetIdentity();
    const XMatrix3f identity3 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_TRUE(Same(m3, identity3));
    const XMatrix43f identity43 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    EXPECT_TRUE(Same(XMatrix43f::kIdentity, identity43));

    XMatrix4f t = kB;
    t.PostTranslate(1, 2, 3);  // each row's x, y, z += w x (1, 2, 3)
    const XMatrix4f post = {{{5, 6, 10, 3}, {3, 5, 6, 2}, {1, 5, 4, 1}, {5, 2, 5, 1}}};
    EXPECT_TRUE(Same(t, post));
    t = kB;
    t.PreTranslate(1, 2, 3);  // row 3 += row 0 + 2 row 1 + 3 row 2
    const XMatrix4f pre = {{{2, 0, 1, 3}, {1, 1, 0, 2}, {0, 3, 1, 1}, {8, 11, 6, 11}}};
    EXPECT_TRUE(Same(t, pre));
    t = kB;
    // The fourth column and row 3 must stay as they were.
    t.PreScale(2, 3, 4);  // the first three elements of rows 0-2
    const XMatrix4f scaled = {{{4, 0, 2, 3}, {3, 3, 0, 2}, {0, 12, 4, 1}, {4, 0, 2, 1}}};
    EXPECT_TRUE(Same(t, scaled));

    XMatrix43f a = {{{1, 2, 0}, {0, 1, 3}, {2, 0, 1}, {5, 6, 7}}};
    // The order of the three edits matters. Row 3 goes from (5, 6, 7) to (6, 7, 8), then gains (1,
    // 2, 0) + 2 x (2, 0, 1) to reach (11, 9, 10). PreScale comes last and changes only rows 0 to
    // 2; run earlier, it would alter what PreTranslate adds.
    a.PostTranslate(1, 1, 1);
    a.PreTranslate(1, 0, 2);  // += row 0 + 2 row 2
    a.PreScale(2, 1, 0.5f);
    const XMatrix43f edited = {{{2, 4, 0}, {0, 1, 3}, {1, 0, 0.5f}, {11, 9, 10}}};
    EXPECT_TRUE(Same(a, edited));
    XMatrix43f from;
    XMatrix43f::FromMatrix4f(from, kA);
    const XMatrix43f dropped = {{{1, 2, 3}, {5, 6, 7}, {9, 10, 11}, {13, 14, 15}}};
    EXPECT_TRUE(Same(from, dropped));

    XMatrix3f s = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    // PostScale multiplies the columns, PreScale further down the rows. The same matrix and
    // factors are used for both, so swapping the two would show.
    s.PostScale(2, 3, 4);
    const XMatrix3f postScaled = {{{2, 6, 12}, {8, 15, 24}, {14, 24, 36}}};
    EXPECT_TRUE(Same(s, postScaled));
    s = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    s.PreScale(2, 3, 4);
    const XMatrix3f preScaled = {{{2, 4, 6}, {12, 15, 18}, {28, 32, 36}}};
    EXPECT_TRUE(Same(s, preScaled));
}

class XMathRotateTest : public EngineTest {};

TEST_F(XMathRotateTest, RotateZUsesTheFastSineAndCosine)
{
    float sine, cosine;
    // The expected values must come from the same SinCos as RotateZ, since the comparison is exact
    // and std::sin gives slightly different bits.
    XMath::SinCos(0.5f, sine, cosine);
    XMatrix3f m = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    m.RotateZ(0.5f);
    const float rows[3][2] = {{1, 2}, {4, 5}, {7, 8}};
    for (int i = 0; i < 3; ++i) {
        // The rotation is applied after the matrix, so it mixes columns 0 and 1 within each row
        // and leaves column 2 alone.
        EXPECT_EQ(m.m[i][0], rows[i][0] * cosine - rows[i][1] * sine);
        EXPECT_EQ(m.m[i][1], rows[i][0] * sine + rows[i][1] * cosine);
        EXPECT_EQ(m.m[i][2], 3.0f * (i + 1));
    }
}

TEST(XMathMatrixTest, InvertUniformScaleAndGeneralTransforms)
{
    XMatrix4f scale = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}}};
    XMatrix4f inverse;
    ASSERT_EQ(XMatrix4f::Invert(inverse, scale), S_OK);
    const XMatrix4f half = {{{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 0.5f}}};
    // Powers of two invert without rounding, which permits a tolerance of zero. The last diagonal
    // element is 2 as well, so Invert must handle a fourth column other than (0, 0, 0, 1).
    ExpectNear(inverse.m, half.m, 0.0f);

    XMatrix4f identity, product;
    identity.SetIdentity();
    XMatrix4f m = Transform();
    m.m[0][3] = 0.3f;  // not affine
    ASSERT_EQ(XMatrix4f::Invert(inverse, m), S_OK);
    XMatrix4f::Multiply(product, m, inverse);
    ExpectNear(product.m, identity.m, 1e-5f);

    m = Transform();
    ASSERT_EQ(XMatrix4f::InvertAffine(inverse, m), S_OK);
    XMatrix4f::Multiply(product, m, inverse);
    ExpectNear(product.m, identity.m, 1e-5f);
    // Being near is not enough for the fourth column: the affine inverse must be exactly affine
    // again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inverse.m[i][3], 0.0f);
    EXPECT_EQ(inverse.m[3][3], 1.0f);

    XMatrix43f m43, inverse43, product43;
    XMatrix43f::FromMatrix4f(m43, Transform());
    ASSERT_EQ(XMatrix43f::Invert(inverse43, m43), S_OK);
    XMatrix43f::Multiply(product43, m43, inverse43);
    // Row 3 of the identity is zero, so this also proves that the inverse undoes the translation.
    ExpectNear(product43.m, XMatrix43f::kIdentity.m, 1e-5f);

    XMatrix3f m3 = {{{2, 1, 0}, {0, 1, 0}, {1, 0, 4}}}, inverse3, product3, identity3;
    ASSERT_EQ(XMatrix3f::Invert(inverse3, m3), S_OK);
    XMatrix3f::Multiply(product3, m3, inverse3);
    identity3.SetIdentity();
    ExpectNear(product3.m, identity3.m, 1e-6f);
}

// The limit is on the absolute determinant, so a clean uniform scale is refused once it is small
// enough: 0.05 to the fourth power is 6.25e-6 and fails, while 0.0563 gives 1.0047e-5 and passes.
// NaN must be refused too, although it compares false with any limit.
TEST(XMathMatrixTest, InvertRefusesNearlySingularMatrices)
{
    struct Case {
        const char* what;
        XMatrix4f m;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"scale 0.05: determinant 6.25e-6", {{{0.05f, 0, 0, 0}, {0, 0.05f, 0, 0}, {0, 0, 0.05f, 0}, {0, 0, 0, 0.05f}}}},
        {"two equal rows", {{{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 0, 1}}}},
        {"zero", {}},
        {"NaN", {{{nan, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        // Filled with a known matrix, so that a partial write before the failure would be seen.
        XMatrix4f out = kA;
        EXPECT_EQ(XMatrix4f::Invert(out, c.m), E_FAIL) << c.what;
        EXPECT_TRUE(Same(out, kA)) << c.what << ": output untouched";
    }
    XMatrix4f out;
    const XMatrix4f justAbove = {{{0.0563f, 0, 0, 0}, {0, 0.0563f, 0, 0}, {0, 0, 0.0563f, 0}, {0, 0, 0, 0.0563f}}};
    EXPECT_EQ(XMatrix4f::Invert(out, justAbove), S_OK) << "determinant 1.0047e-5";
}

// Each case replaces one element of the fourth column, which must be close to (0, 0, 0, 1).
// Deviations of 0.0005 and 0.0009 are accepted, 0.002 is refused in either direction, and NaN is
// refused.
TEST(XMathMatrixTest, InvertAffineRefusesNonAffineMatrices)
{
    struct Case {
        int row, column;
        float value;
        HRESULT expected;
    };
    const Case cases[] = {
        {3, 3, 2.0f, E_INVALIDARG},    {3, 3, 1.0009f, S_OK},          {3, 3, 0.998f, E_INVALIDARG},
        {0, 3, 0.002f, E_INVALIDARG},  {1, 3, -0.002f, E_INVALIDARG}, {2, 3, 0.0005f, S_OK},
        {2, 3, std::nanf(""), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        XMatrix4f m = Transform();
        m.m[c.row][c.column] = c.value;
        XMatrix4f out = kA;
        EXPECT_EQ(XMatrix4f::InvertAffine(out, m), c.expected) << c.row << "," << c.column << " = " << c.value;
        // Failure codes are negative as an HRESULT; on those the output must be untouched.
        if (c.expected < 0) {
            EXPECT_TRUE(Same(out, kA));
        }
    }
}

struct AxisAngleCase {
    const char* what;
    XMatrix3f m;
    float angle;
    XMath::XVector3f axis;
};

// The angle follows from the trace, 1 + 2 cos(angle), and lies between 0 and pi, so a turn the
// other way shows up as a negated axis. In a half turn the skew part vanishes and the axis must
// come from the symmetric part: the diagonal is 2x² - 1, which is -1/3 for x² = 1/3, and the other
// elements are products such as 2xy. An axis and its negative then describe the same turn; these
// cases fix the one with positive x.
TEST(XMathMatrixTest, GetAxisAngle)
{
    constexpr float kPi = 3.14159265f;
    constexpr float r3 = 0.57735027f;  // 1 / sqrt 3
    constexpr float r2 = 0.70710678f;
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
    const AxisAngleCase cases[] = {
        {"identity: no skew part, small angle", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0.0f, {1, 0, 0}},
        {"0.5 about z", {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}}, 0.5f, {0, 0, 1}},
        {"0.5 about -x", {{{1, 0, 0}, {0, c, -s}, {0, s, c}}}, 0.5f, {-1, 0, 0}},
        {"half turn about x", {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, kPi, {1, 0, 0}},
        {"half turn about (1, 1, 0)", {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}, kPi, {r2, r2, 0}},
        {"half turn about (1, -1, 0)", {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, kPi, {r2, -r2, 0}},
        {"half turn about (1, -1, -1)",
         {{{-third, -twoThirds, -twoThirds}, {-twoThirds, -third, twoThirds}, {-twoThirds, twoThirds, -third}}},
         kPi,
         {r3, -r3, -r3}},
        {"half turn about (1, 1, -1): no candidate fits",
         {{{-third, twoThirds, -twoThirds}, {twoThirds, -third, -twoThirds}, {-twoThirds, -twoThirds, -third}}},
         kPi,
         {r3, r3, -r3}},
    };
    for (const AxisAngleCase& t : cases) {
        // Neither start value is a valid answer: the axis has no length and the angle is negative,
        // so both outputs must be written, even for the identity.
        XMath::XVector3f axis{};
        float angle = -1;
        t.m.GetAxisAngle(axis, angle);
        EXPECT_NEAR(angle, t.angle, 1e-3f) << t.what;
        EXPECT_NEAR(axis.x, t.axis.x, 1e-3f) << t.what;
        EXPECT_NEAR(axis.y, t.axis.y, 1e-3f) << t.what;
        EXPECT_NEAR(axis.z, t.axis.z, 1e-3f) << t.what;
    }
}

}  // namespace
