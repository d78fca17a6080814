// The camera's view and projection matrices from its parameters, the inverse caches, and the
// points it projects and unprojects.
#include "src/scene/XCamera.h"

#include <cmath>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "tests/scene/SceneTest.h"

using XMath::XMatrix4f;
using XMath::XVector3f;

namespace {

// The tolerance is absolute and applies to each element, so 0 demands exact equality. Taking the
// expected values by array reference fixes both extents at compile time, and the non-fatal checks
// let one run show every element that differs.
void ExpectMatrixNear(const XMatrix4f& actual, const float (&expected)[4][4], float tolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual.m[i][j], expected[i][j], tolerance) << "element " << i << ", " << j;
}

constexpr float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

class XCameraTest : public SceneTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and TearDown runs in the reverse order, so the camera is
        // let go before the scene set-up it was created under.
        SceneTest::SetUp();
        IUnknown* object = QimCreateInstance(CLSID_XCamera);
        ASSERT_NE(object, nullptr);
        void* p = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IXCamera, &p), S_OK);
        camera.Attach(static_cast<IXCamera*>(p));
    }
    void TearDown() override
    {
        camera = nullptr;
        SceneTest::TearDown();
    }

    // The setters only leave a look-at pending. The next GetViewMatrix builds the matrix from the
    // three vectors.
    void LookAt(const XVector3f& eye, const XVector3f& target, const XVector3f& up)
    {
        camera->SetEyePosition(&eye);
        camera->SetTargetPosition(&target);
        camera->SetUpVector(&up);
    }

    QimPtr<IXCamera> camera;
};

TEST_F(XCameraTest, NewCameraHasIdentityViewAndProjection)
{
    // The projection is exactly the identity although the parameters below already hold a depth
    // range of 1 to 300: the defaults are not turned into a matrix until parameters are set.
    ExpectMatrixNear(*camera->GetProjectionMatrix(), kIdentity, 0.0f);
    ExpectMatrixNear(*camera->GetViewMatrix(), kIdentity, 1e-6f);
    const XProjectionParameters* p = camera->GetProjectionParameters();
    EXPECT_EQ(p->Near, 1.0f);
    EXPECT_EQ(p->Far, 300.0f);
    EXPECT_EQ(p->Orthographic, 0);
}

// Expected matrices are for row vectors: the columns hold the camera's right, up and backward
// axes, and the fourth row holds minus the eye's dot product with each. In the third case backward
// is (-0.6, 0.8, 0), so with eye (1, 2, 3) the last z is -(-0.6 + 1.6) = -1.
struct LookAtCase {
    XVector3f eye, target, up;
    float expected[4][4];
};

// The second case has up along the viewing axis, so both fallbacks are needed; the third was
// computed independently in double precision. The last has the eye on the target: the camera
// then looks along -z.
const LookAtCase kLookAtCases[] = {
    {{0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    {{0, 5, 0}, {0, 0, 0}, {0, 1, 0}, {{-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, -5, 1}}},
    {{1, 2, 3}, {4, -2, 3}, {0, 1, 0}, {{0, 0.8f, -0.6f, 0}, {0, 0.6f, 0.8f, 0}, {1, 0, 0, 0}, {-3, -2, -1, 1}}},
    {{2, 3, 4}, {2, 3, 4}, {0, 1, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-2, -3, -4, 1}}},
};

TEST_F(XCameraTest, ViewMatrixLooksFromEyeToTarget)
{
    // One camera serves the cases in turn, so each look-at must also replace the view cached for
    // the case before.
    for (const LookAtCase& c : kLookAtCases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << " " << c.eye.y << " " << c.eye.z);
        LookAt(c.eye, c.target, c.up);
        ExpectMatrixNear(*camera->GetViewMatrix(), c.expected, 1e-5f);
    }
}

TEST_F(XCameraTest, SetViewMatrixIsReplacedByAPendingLookAt)
{
    const XMatrix4f shifted = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {7, 8, 9, 1}}};
    camera->SetViewMatrix(&shifted);
    ExpectMatrixNear(*camera->GetViewMatrix(), kIdentity, 1e-6f);  // the construction's look-at
    // The read above used up the pending look-at, so this second set stays.
    camera->SetViewMatrix(&shifted);
    EXPECT_EQ(camera->GetViewMatrix()->m[3][0], 7.0f);
    const float inverse[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-7, -8, -9, 1}};
    ExpectMatrixNear(*camera->GetInverseViewMatrix(), inverse, 1e-5f);
}

TEST_F(XCameraTest, SingularViewMatrixKeepsThePreviousInverse)
{
    const XMatrix4f shifted = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {4, 0, 0, 1}}};
    // Builds the construction's look-at now; left pending, it would overwrite the matrix set next.
    camera->GetViewMatrix();
    camera->SetViewMatrix(&shifted);
    // Undoing scale 2 and shift 4 gives scale 0.5 and shift -4 x 0.5 = -2. Reading this inverse
    // also fills the cache that the singular case falls back on.
    const float inverse[4][4] = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {-2, 0, 0, 1}};
    ExpectMatrixNear(*camera->GetInverseViewMatrix(), inverse, 1e-6f);
    const XMatrix4f singular = {};
    camera->SetViewMatrix(&singular);
    ExpectMatrixNear(*camera->GetInverseViewMatrix(), inverse, 1e-6f);
}

TEST_F(XCameraTest, ProjectionFromTheParameters)
{
    const XProjectionParameters perspective = {-1, 1, -1, 1, 1, 300, 0};
    ASSERT_EQ(camera->SetProjectionParameters(&perspective), S_OK);
    // Depth terms are -(far + near) / (far - near) and -2 x far x near / (far - near). The -1 in
    // the last column makes w the distance in front of the camera.
    const float p[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -301.0f / 299.0f, -1}, {0, 0, -600.0f / 299.0f, 0}};
    ExpectMatrixNear(*camera->GetProjectionMatrix(), p, 1e-6f);

    // The inverse has no fourth column, so it undoes only the scale and offset, not the division
    // by w: z = (depth + 600/299) / (-301/299), which gives -299/301 and -600/301.
    const XMath::XMatrix43f* inverse = camera->GetInverseProjectionMatrix();
    EXPECT_NEAR(inverse->m[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(inverse->m[2][2], -299.0f / 301.0f, 1e-6f);
    EXPECT_NEAR(inverse->m[3][2], -600.0f / 301.0f, 1e-5f);

    // The extents are measured at distance 1, not at the near plane: width 4 gives 2/4 = 0.5
    // whatever the near value of 2. The off-centre terms are sums over differences, (3 - 1) / 4 =
    // 0.5 and (0 - 2) / 2 = -1.
    const XProjectionParameters offCentre = {-1, 3, -2, 0, 2, 10, 0};
    ASSERT_EQ(camera->SetProjectionParameters(&offCentre), S_OK);
    const float q[4][4] = {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0.5f, -1, -1.5f, -1}, {0, 0, -5, 0}};
    ExpectMatrixNear(*camera->GetProjectionMatrix(), q, 1e-6f);

    const XProjectionParameters ortho = {-240, 240, -136, 136, 1, 1000, 1};
    ASSERT_EQ(camera->SetProjectionParameters(&ortho), S_OK);
    const float o[4][4] = {
        {1.0f / 240, 0, 0, 0}, {0, 1.0f / 136, 0, 0}, {0, 0, -2.0f / 999, 0}, {0, 0, -1001.0f / 999, 1}};
    ExpectMatrixNear(*camera->GetProjectionMatrix(), o, 1e-7f);
    EXPECT_EQ(camera->GetProjectionParameters()->Right, 240.0f);
}

TEST_F(XCameraTest, FrustumWithoutSizeIsRefused)
{
    // Valid parameters go in first, so that a refused call can be seen to leave both parameters
    // and matrix alone.
    const XProjectionParameters good = {-1, 1, -1, 1, 1, 300, 0};
    ASSERT_EQ(camera->SetProjectionParameters(&good), S_OK);
    // In order: no width, no height, no depth, a NaN, an infinity, and finite sides whose
    // difference, 6e38, overflows a float.
    const XProjectionParameters bad[] = {
        {1, 1, -1, 1, 1, 300, 0},
        {-1, 1, 2, 2, 1, 300, 1},
        {-1, 1, -1, 1, 5, 5, 0},
        {-1, NAN, -1, 1, 1, 300, 0},
        {-1, 1, -INFINITY, 1, 1, 300, 0},
        {-3e38f, 3e38f, -1, 1, 1, 300, 0},
    };
    for (const XProjectionParameters& p : bad) {
        EXPECT_EQ(camera->SetProjectionParameters(&p), E_INVALIDARG);
        EXPECT_EQ(camera->GetProjectionParameters()->Far, 300.0f);
        EXPECT_EQ(camera->GetProjectionMatrix()->m[0][0], 1.0f);
    }
}

TEST_F(XCameraTest, ProjectDividesByTheProjectedDepthAndUnprojectReturns)
{
    const XProjectionParameters perspective = {-1, 1, -1, 1, 1, 300, 0};
    camera->SetProjectionParameters(&perspective);
    LookAt({1, 2, 3}, {1, 2, 0}, {0, 1, 0});  // a pure shift by the eye

    // (1.5, 2.25, 1) is (0.5, 0.25, -2) in view space; its projected depth is 2 x 301/299 - 600/299.
    const XVector3f world = {1.5f, 2.25f, 1.0f};
    XVector3f projected;
    ASSERT_EQ(camera->ProjectPoint(&world, &projected), S_OK);
    // The division is by projected z, not w, so x becomes 0.5 x 299 / 2 = 74.75, while z is
    // returned undivided. The depth is a small difference of two larger numbers, hence the looser
    // tolerance for x and y.
    const float depth = 2.0f / 299.0f;
    EXPECT_NEAR(projected.x, 0.5f / depth, 1e-2f);
    EXPECT_NEAR(projected.y, 0.25f / depth, 1e-2f);
    EXPECT_NEAR(projected.z, depth, 1e-5f);

    // Unprojecting takes x and y as they were before the division, not ProjectPoint's output. The
    // inverse projection turns the depth into (-2 - 600) / 301 = -2, and the inverse view then
    // adds the eye.
    const XVector3f clip = {0.5f, 0.25f, depth};
    XVector3f back;
    ASSERT_EQ(camera->UnprojectPoint(&clip, &back), S_OK);
    EXPECT_NEAR(back.x, 1.5f, 1e-4f);
    EXPECT_NEAR(back.y, 2.25f, 1e-4f);
    EXPECT_NEAR(back.z, 1.0f, 1e-4f);
}

}  // namespace
