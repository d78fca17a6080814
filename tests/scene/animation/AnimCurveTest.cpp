// Curve evaluation against values worked out independently: by hand where the result is exact,
// and for the Hermite and Bezier segments by a double-precision script (Hermite from its basis
// functions, the Bezier time solved by bisection).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src/scene/animation/AnimCurveEvaluation.h"
#include "tests/scene/animation/AnimTestSupport.h"

namespace {

// Marks results that must match to the last bit; the table loop turns it into EXPECT_EQ. It suits
// values taken straight from a key or from arithmetic that is exact in float.
constexpr float kExact = 0.0f;
constexpr float kHermite = 1e-6f;
// Looser than the Hermite tolerance, because a weighted segment first has to solve for the curve
// parameter at the given time, which adds an error of its own.
constexpr float kBezier = 1e-5f;

// The given bits come on top of kAnimCurveContributes. As in CurveFlags, pre-infinity stands
// before post-infinity.
XAnimCurve Curve(uint16_t bits, uint32_t pre, uint32_t post, std::vector<XAnimKey> keys)
{
    return {CurveFlags(kAnimCurveContributes | bits, pre, post), 0, std::move(keys)};
}

// Hermite keys at 0, 1 and 2.5.
XAnimCurve HermiteA() { return Curve(0, 0, 0, {Key(0, 0, 0, 0, 1, 2), Key(1, 2, 1, 1, 0.5f, -0.5f), Key(2.5f, 1, 1.5f, 0)}); }
// From (0, 0) to (1, 2) with the straight line's tangents: v = 2t inside.
XAnimCurve Line(uint32_t pre, uint32_t post, float inX = 1)
{
    // inX changes the first key's in-tangent alone, which linear pre-infinity follows. With (1, 2)
    // the slope is 2, so x = -1 gives -2; with inX 0 the value stays at the key's 0.
    return Curve(0, pre, post, {Key(0, 0, inX, 2, 1, 2), Key(1, 2, 1, 2, 1, 2)});
}
// The same line from t = 1 to t = 2, values 1 to 3.
XAnimCurve LateLine(uint32_t pre, uint32_t post) { return Curve(0, pre, post, {Key(1, 1, 1, 2, 1, 2), Key(2, 3, 1, 2, 1, 2)}); }
XAnimCurve BezierC() { return Curve(kAnimCurveWeighted, 0, 0, {Key(0, 0, 0, 0, 1.5f, 3), Key(2, 1, 1.5f, -1.5f)}); }
// A time handle at twice the span: pulled in to keep time monotonic.
XAnimCurve BezierE() { return Curve(kAnimCurveWeighted, 0, 0, {Key(0, 0, 0, 0, 6, 3), Key(1, 1, 0.75f, 0.5f)}); }
// Handles pointing outside the segment: clamped to its ends.
XAnimCurve BezierF() { return Curve(kAnimCurveWeighted, 0, 0, {Key(0, 0, 0, 0, -0.75f, 0.5f), Key(1, 1, -1.5f, 1)}); }

// make is a plain function pointer, so a table row can use a named function or a lambda without
// captures.
struct Case {
    const char* what;
    XAnimCurve (*make)();
    float x;
    float expected;
    float tolerance;
};

// Hermite tangents act as slopes, y over x: at 0.5 HermiteA has slopes 2 and 1 over a span of 1,
// so the midpoint 1 plus (2 - 1) / 8 gives 1.125. Post cycle at 1.25 reads t = 0.25, value 0.5,
// and the relative form adds the rise of 2 for 2.5. For LateLine at 2.25 with post invalid, the
// overshoot 0.25 itself serves as the time. It lies before the first key at 1, so the pre mode
// decides: cycle maps it to 1.25, value 1.5.
const Case kCases[] = {
    {"key at the start", HermiteA, 0, 0, kExact},
    {"key inside", HermiteA, 1, 2, kExact},
    {"key at the end", HermiteA, 2.5f, 1, kExact},
    {"Hermite first segment", HermiteA, 0.5f, 1.125f, kHermite},
    {"Hermite second segment", HermiteA, 1.75f, 1.3125f, kHermite},
    {"Hermite second segment late", HermiteA, 2.0f, 1.1481481481481481f, kHermite},
    {"Hermite unit slopes", [] { return Curve(0, 0, 0, {Key(0, 0, 0, 0, 3, 3), Key(3, 3, 3, 3)}); }, 1.5f, 1.5f, kHermite},
    {"stepped just before the next key", [] { return Curve(0, 0, 0, {Key(0, 4), Key(1, 8)}); }, 0.999f, 4, kExact},
    {"stepped at the next key", [] { return Curve(0, 0, 0, {Key(0, 4), Key(1, 8)}); }, 1, 8, kExact},
    {"static", [] { return Curve(kAnimCurveStatic, 0, 0, {Key(0, 4, 0, 0, 1, 1), Key(1, 8)}); }, 0.5f, 4, kExact},
    {"Bezier 0.3", BezierC, 0.3f, 0.4725074134113649f, kBezier},
    {"Bezier 1.0", BezierC, 1.0f, 1.0625f, kBezier},
    {"Bezier 1.7", BezierC, 1.7f, 1.1725074134113649f, kBezier},
    {"Bezier constrained 0.2", BezierE, 0.2f, 0.10379833457227339f, kBezier},
    {"Bezier constrained 0.5", BezierE, 0.5f, 0.28092648565115264f, kBezier},
    {"Bezier constrained 0.9", BezierE, 0.9f, 0.8877595517152304f, kBezier},
    {"Bezier clamped 0.25", BezierF, 0.25f, 0.25f, kBezier},
    {"Bezier clamped 0.6", BezierF, 0.6f, 0.6f, kBezier},
    {"pre constant", [] { return Line(kInfinityConstant, kInfinityConstant); }, -1, 0, kExact},
    {"post constant", [] { return Line(kInfinityConstant, kInfinityConstant); }, 5, 2, kExact},
    {"pre linear", [] { return Line(kInfinityLinear, 0); }, -1, -2, kExact},
    {"pre linear, flat in-tangent", [] { return Line(kInfinityLinear, 0, 0); }, -1, 0, kExact},
    {"post linear", [] { return Line(0, kInfinityLinear); }, 3, 6, kExact},
    {"pre cycle", [] { return Line(kInfinityCycle, 0); }, -0.25f, 1.5f, kHermite},
    {"post cycle", [] { return Line(0, kInfinityCycle); }, 1.25f, 0.5f, kHermite},
    {"pre cycle relative", [] { return Line(kInfinityCycleRelative, 0); }, -0.25f, -0.5f, kHermite},
    {"post cycle relative", [] { return Line(0, kInfinityCycleRelative); }, 1.25f, 2.5f, kHermite},
    {"post cycle relative, second cycle", [] { return Line(0, kInfinityCycleRelative); }, 2.25f, 4.5f, kHermite},
    {"pre oscillate, odd", [] { return Line(kInfinityOscillate, 0); }, -0.25f, 0.5f, kHermite},
    {"pre oscillate, even", [] { return Line(kInfinityOscillate, 0); }, -1.25f, 1.5f, kHermite},
    {"post oscillate, odd", [] { return Line(0, kInfinityOscillate); }, 1.25f, 1.5f, kHermite},
    {"post oscillate, even", [] { return Line(0, kInfinityOscillate); }, 2.25f, 0.5f, kHermite},
    {"pre invalid", [] { return Line(kInfinityInvalid, 0); }, -0.25f, 0.5f, kHermite},
    {"post invalid", [] { return Line(0, kInfinityInvalid); }, 1.25f, 0.5f, kHermite},
    {"post mode 7", [] { return Line(0, 7); }, 2.75f, 1.5f, kHermite},
    {"pre cycle at the first key", [] { return Line(kInfinityCycle, kInfinityCycle); }, 0, 0, kExact},
    {"post cycle at the last key", [] { return Line(kInfinityCycle, kInfinityCycle); }, 1, 2, kExact},
    // A first key above 0: the span e falls before the keys again.
    {"late pre invalid stops at the first key", [] { return LateLine(kInfinityInvalid, 0); }, 0.5f, 1, kExact},
    {"late post invalid stops at the first key", [] { return LateLine(6, kInfinityInvalid); }, 2.25f, 1, kExact},
    {"late post invalid, pre cycle maps back", [] { return LateLine(kInfinityCycle, kInfinityInvalid); }, 2.25f, 1.5f,
     kHermite},
    {"late post invalid, pre constant", [] { return LateLine(kInfinityConstant, kInfinityInvalid); }, 2.25f, 1, kExact},
    {"one key, any mode", [] { return Curve(0, kInfinityCycle, kInfinityOscillate, {Key(1, 5)}); }, 7, 5, kExact},
};

}  // namespace

TEST(AnimCurve, EvaluatesTheTableOfCases)
{
    for (const Case& c : kCases) {
        // A fresh curve is built for each row, because evaluation can change a curve's flags.
        XAnimCurve curve = c.make();
        const float v = EvaluateAnimChannel(&curve, c.x);
        if (c.tolerance == kExact)
            EXPECT_EQ(v, c.expected) << c.what;
        else
            EXPECT_NEAR(v, c.expected, c.tolerance) << c.what;
    }
}

TEST(AnimCurve, NoCurveOrNoKeysGivesZero)
{
    // Null is a valid argument and evaluates to 0, just as a curve without keys does.
    EXPECT_EQ(EvaluateAnimChannel(nullptr, 1), 0.0f);
    XAnimCurve empty;
    EXPECT_EQ(EvaluateAnimChannel(&empty, 1), 0.0f);
}

// Evaluating a weighted segment writes the uniform-handles flag back into the curve, so the curve
// passed in is not read-only.
TEST(AnimCurve, WeightedSegmentsRecordUniformHandles)
{
    // The span is 3 and both handles have x = 3, so the control points sit at times 1 and 2,
    // evenly spaced. Time is then linear in the curve parameter, and 1.5 is the midpoint.
    XAnimCurve uniform = Curve(kAnimCurveWeighted, 0, 0, {Key(0, 0, 0, 0, 3, 3), Key(3, 3, 3, 3)});
    EXPECT_NEAR(EvaluateAnimChannel(&uniform, 1.5f), 1.5f, kBezier);
    EXPECT_TRUE(uniform.Flags & kAnimCurveUniformHandles);
    XAnimCurve other = BezierC();
    // The flag is set beforehand to show that evaluation also clears it: BezierC has handles with
    // x = 1.5 on a span of 2, so its spacing is uneven.
    other.Flags |= kAnimCurveUniformHandles;
    EvaluateAnimChannel(&other, 1);
    EXPECT_FALSE(other.Flags & kAnimCurveUniformHandles);
    XAnimCurve hermite = HermiteA();
    hermite.Flags |= kAnimCurveUniformHandles;
    EvaluateAnimChannel(&hermite, 0.5f);
    EXPECT_TRUE(hermite.Flags & kAnimCurveUniformHandles);  // only weighted segments touch it
}

TEST(AnimCurve, FindsPolynomialRootsInARange)
{
    float roots[4];
    // Coefficients run from the constant term upwards: -0.375 + 2.75t - 6t^2 + 4t^3.
    const float cubic[4] = {-0.375f, 2.75f, -6.0f, 4.0f};  // 4 (t - 0.25)(t - 0.5)(t - 0.75)
    // After the degree come the range and two switches for whether its lower and upper ends count.
    // The return value is the number of roots, which are stored in ascending order.
    ASSERT_EQ(FindPolynomialRoots(cubic, 3, 0, 1, true, true, roots), 3);
    EXPECT_NEAR(roots[0], 0.25f, 1e-6f);
    EXPECT_NEAR(roots[1], 0.5f, 1e-6f);
    EXPECT_NEAR(roots[2], 0.75f, 1e-6f);
    EXPECT_EQ(FindPolynomialRoots(cubic, 3, 0.3f, 0.7f, true, true, roots), 1);
    const float line[2] = {-1, 1};  // root at 1: the end counts only when included
    EXPECT_EQ(FindPolynomialRoots(line, 1, 0, 1, true, true, roots), 1);
    EXPECT_EQ(roots[0], 1.0f);
    EXPECT_EQ(FindPolynomialRoots(line, 1, 0, 1, true, false, roots), 0);
    const float zero[3] = {0, 0, 0};
    // A polynomial that is zero everywhere has no finite number of roots. The -1 sets it apart
    // from 0, no root found, so a caller must test for it before using the result as a count.
    EXPECT_EQ(FindPolynomialRoots(zero, 2, 0, 1, true, true, roots), -1);
}
