/*
 * Checks the bounding sphere and box functions against results worked out by hand. Inputs go
 * through one XMath call at a time, and the output is compared byte for byte where the arithmetic
 * is exact, or within a tolerance where it rounds. Emptiness runs through all the tests: a sphere
 * is empty when its radius is negative, a box when a minimum exceeds its maximum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "src/core/math/XMathBounds.h"

namespace {

using XMath::XBoundBox;
using XMath::XBoundSphere;

constexpr float kMax = std::numeric_limits<float>::max();

// Compares bytes, not values, so 0 and -0 count as different. An expected value must therefore be
// exactly representable or be written as the same quotient the function yields.
template <class T>
bool Same(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct MergeCase {
    const char* what;
    XBoundSphere a, b, expected;
};

TEST(XMathBoundsTest, MergeBoundSpheres)
{
    // The odd centre shows which input was copied: when both spheres are empty, the result must be
    // this one, centre included, and not the other with radius -5.
    const XBoundSphere empty = {7, 8, 9, -1};
    const MergeCase cases[] = {
        {"second empty: the first unchanged", {1, 2, 3, 4}, empty, {1, 2, 3, 4}},
        {"first empty: the second", empty, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"both empty: the second", {0, 0, 0, -5}, empty, empty},
        {"concentric, larger second", {1, 1, 1, 2}, {1, 1, 1, 5}, {1, 1, 1, 5}},
        {"concentric, larger first", {1, 1, 1, 5}, {1, 1, 1, 2}, {1, 1, 1, 5}},
        {"equal: the second", {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}},
        {"second inside first", {0, 0, 0, 10}, {3, 0, 0, 2}, {0, 0, 0, 10}},
        {"first inside second", {3, 0, 0, 2}, {0, 0, 0, 10}, {0, 0, 0, 10}},
        {"apart: along the centres", {0, 0, 0, 1}, {10, 0, 0, 2}, {5.5f, 0, 0, 6.5f}},
        {"apart on a diagonal", {0, 0, 0, 1}, {0, 3, 4, 1}, {0, 1.5f, 2, 3.5f}},
        {"touching from outside", {0, 0, 0, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}},
    };
    for (const MergeCase& c : cases) {
        // Start from values that no case expects, so a call that leaves the output unwritten
        // fails.
        XBoundSphere out = {-9, -9, -9, -9};
        // For spheres that are apart, the result spans both far ends. With radii 1 and 2 at x = 0
        // and x = 10 it runs from -1 to 12, which gives centre 5.5 and radius 6.5.
        XMath::MergeBoundSpheres(out, c.a, c.b);
        EXPECT_TRUE(Same(out, c.expected)) << c.what << ": " << out.x << " " << out.y << " " << out.z << " "
                                           << out.Radius;
    }
    // Centres closer than 1e-6 (radii equal): the first centre is kept.
    XBoundSphere out;
    // The radius still grows by half the distance: (5e-7 + 1 + 1) / 2 = 1.00000025.
    XMath::MergeBoundSpheres(out, {0, 0, 0, 1}, {5e-7f, 0, 0, 1});
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_NEAR(out.Radius, 1.00000025f, 1e-6f);
}

TEST(XMathBoundsTest, TransformBoundSphere)
{
    // Row 3 holds the translation, so the centre (1, 2, 3) moves to (11, 22, 3).
    XMath::XMatrix43f m = XMath::XMatrix43f::kIdentity;
    m.m[3][0] = 10;
    m.m[3][1] = 20;
    XBoundSphere out;
    XMath::TransformBoundSphere(out, m, {1, 2, 3, 4});
    EXPECT_TRUE(Same(out, XBoundSphere{11, 22, 3, 4}));

    // The centre is scaled before it is moved: y = 2 x 3 + 20 = 26. The radius follows the largest
    // axis scale, because a sphere cannot stretch along y alone.
    m.m[1][1] = 3;  // largest squared row length 9: radius x 3
    XMath::TransformBoundSphere(out, m, {1, 2, 3, 4});
    EXPECT_TRUE(Same(out, XBoundSphere{11, 26, 3, 12}));

    m.m[1][1] = 1.004f;  // squared 1.008: within 0.01 of 1, radius unchanged
    XMath::TransformBoundSphere(out, m, {0, 0, 0, 4});
    EXPECT_EQ(out.Radius, 4.0f);
    // Shrinking one axis must not shrink the sphere, which still has to cover x and z at full
    // size.
    m.m[1][1] = 0.5f;  // the largest row is still a unit row
    XMath::TransformBoundSphere(out, m, {0, 0, 0, 4});
    EXPECT_EQ(out.Radius, 4.0f);
    // The negative radius must survive the transform, or an empty sphere would turn into a real
    // one.
    XMath::TransformBoundSphere(out, m, {0, 0, 0, -1});
    EXPECT_TRUE(out.IsEmpty());

    // Uniform scales on both sides of the 0.01 tolerance on the squared row length.
    const struct {
        float scale, radius;
    } scales[] = {
        {0.996f, 4.0f},   // squared 0.992: inside from below, unchanged
        {0.99f, 3.96f},   // squared 0.9801: outside from below
        {1.004f, 4.0f},   // squared 1.008: inside from above
        {1.03f, 4.12f},   // squared 1.0609: outside from above
    };
    for (const auto& c : scales) {
        XMath::XMatrix43f u = XMath::XMatrix43f::kIdentity;
        u.m[0][0] = u.m[1][1] = u.m[2][2] = c.scale;
        XMath::TransformBoundSphere(out, u, {0, 0, 0, 4});
        EXPECT_NEAR(out.Radius, c.radius, 1e-5f) << "scale " << c.scale;
    }
}

TEST(XMathBoundsTest, SpheresAndBoxesFromEachOther)
{
    XBoundSphere sphere;
    // The radius is half the box's diagonal: sqrt(1 + 1 + 0.25) = 1.5.
    XMath::BoundSphereFromBox(sphere, {0, 0, 0, 2, 2, 1});
    EXPECT_TRUE(Same(sphere, XBoundSphere{1, 1, 0.5f, 1.5f}));
    XBoundBox empty;
    // The bounds start inverted at the float limits, so the first finite point merged by min and
    // max replaces both.
    empty.SetEmpty();
    EXPECT_TRUE(Same(empty, XBoundBox{kMax, kMax, kMax, -kMax, -kMax, -kMax}));
    XMath::BoundSphereFromBox(sphere, empty);
    EXPECT_EQ(sphere.Radius, -1.0f);
    // One inverted axis is enough to make the whole box empty, even though y and z are in order
    // here.
    XMath::BoundSphereFromBox(sphere, {1, 0, 0, 0, 5, 5});  // min x > max x
    EXPECT_EQ(sphere.Radius, -1.0f);

    XBoundBox box;
    XMath::BoundBoxFromSphere(box, {1, 2, 3, 1});
    EXPECT_TRUE(Same(box, XBoundBox{0, 1, 2, 2, 3, 4}));
    // Any negative radius counts as empty, not just -1, and gives the same box as SetEmpty.
    XMath::BoundBoxFromSphere(box, {1, 2, 3, -0.5f});
    EXPECT_TRUE(Same(box, empty));
    XMath::BoundBoxFromSphere(box, {1, 2, 3, 0});  // a point is not empty
    EXPECT_TRUE(Same(box, XBoundBox{1, 2, 3, 1, 2, 3}));
}

TEST(XMathBoundsTest, BoxesFromPoints)
{
    XBoundBox empty, box;
    empty.SetEmpty();
    const XMath::XCoord3f points3[] = {{1, -2, 3}, {-4, 5, 0.5f}, {2, 0, -6}};
    XMath::BoundBoxFromCoord3f(box, points3, 3);
    EXPECT_TRUE(Same(box, XBoundBox{-4, -2, -6, 2, 5, 3}));
    XMath::BoundBoxFromCoord3f(box, points3, 0);
    EXPECT_TRUE(Same(box, empty));
    // With a count of zero the pointer is not read, so null is allowed.
    XMath::BoundBoxFromCoord3f(box, nullptr, 0);
    EXPECT_TRUE(box.IsEmpty());

    const XMath::XCoord4f points4[] = {{1, -2, 3, 100}, {-4, 5, 0.5f, -100}};
    XMath::BoundBoxFromCoord4f(box, points4, 2);
    EXPECT_TRUE(Same(box, XBoundBox{-4, -2, 0.5f, 1, 5, 3})) << "w is not read";
    XMath::BoundBoxFromCoord4f(box, points4, 0);
    EXPECT_TRUE(Same(box, empty));

    const XMath::XCoord3s shorts[] = {{-32768, 0, 16384}, {32767, 100, -16384}};
    // Each coordinate becomes value x scale / 32768: x = -32768 x 2 / 32768 = -2, and y = 100 x 4
    // / 32768 = 100 / 8192.
    XMath::BoundBoxFromCoord3sScaled(box, shorts, 2, {2, 4, 8});
    EXPECT_TRUE(Same(box, XBoundBox{-2, 0, -4, 32767.0f / 16384.0f, 100.0f / 8192.0f, 4}));
    // Here the shift is a count of fraction bits: 4 divides by 16, so -32768 becomes -2048 and 100
    // becomes 6.25.
    XMath::BoundBoxFromCoord3sShifted(box, shorts, 2, 4);
    EXPECT_TRUE(Same(box, XBoundBox{-2048, 0, -1024, 32767.0f / 16, 6.25f, 1024}));
    XBoundBox wrapped;
    XMath::BoundBoxFromCoord3sShifted(wrapped, shorts, 2, 36);  // 36 & 31 = 4
    EXPECT_TRUE(Same(wrapped, box));
    // A negative scale reverses the order on its axis: x = -32768 now gives the maximum 2 and
    // 32767 gives the minimum, so the bounds must be ordered after scaling.
    XMath::BoundBoxFromCoord3sScaled(box, shorts, 2, {-2, 4, -8});  // mirrored axes keep min <= max
    EXPECT_TRUE(Same(box, XBoundBox{-32767.0f / 16384.0f, 0, -4, 2, 100.0f / 8192.0f, 4}));
    XMath::BoundBoxFromCoord3sScaled(box, shorts, 0, {2, 4, 8});
    EXPECT_TRUE(Same(box, empty)) << "no points: the empty box, nothing read";
    XMath::BoundBoxFromCoord3sShifted(box, shorts, 0, 3);
    EXPECT_TRUE(Same(box, empty));
}

}  // namespace
