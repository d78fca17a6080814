// The scene object: entries by (root, node), world matrices from the path of matrix cores, and
// the camera taking its view and projection from a scene camera node.
#include "src/scene/XScene.h"

#include <cstring>
#include <numbers>

#include "src/core/object/Qimmo.h"
#include "src/scene/XCamera.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/scene/SceneTest.h"

using XMath::XMatrix43f;

namespace {

// Checks the scene object and the camera through their interfaces, as obtained by class id. Tests
// record a node under a root with a path of matrix cores, then ask for the world matrix, which is
// worked out from the cores' current values. Nodes and cores are shared by the fixture, so
// reference counts show what the scene holds and what it lets go. The camera test then feeds such
// a world matrix, inverted, into a view. A node has to be recorded under the same root before a
// camera can take its view from it.
template <class I>
QimPtr<I> CreateByClassId(const GUID& clsid, const GUID& iid)
{
    QimPtr<I> result;
    if (IUnknown* object = QimCreateInstance(clsid)) {
        void* p = nullptr;
        // Attach takes over the reference that QueryInterface added. On failure the result stays
        // null, which the callers catch with an assertion.
        if (object->QueryInterface(iid, &p) >= 0) result.Attach(static_cast<I*>(p));
    }
    return result;
}

XMath::XCoord3f Map(const XMatrix43f& m, XMath::XCoord3f p) { return m.TransformPoint(p); }

// The two cores are chosen so that their order matters: a move by 10 along x and a quarter turn
// about z do not commute.
class SceneObject : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        scene = CreateByClassId<IXScene>(CLSID_XScene, IID_IXScene);
        ASSERT_TRUE(scene);
        // The fixture holds exactly one reference to each of its nodes and cores, so a count of 1
        // in a test means that the scene holds none.
        camera = QimPtr<XSceneCamera>(QimNewContainer<XSceneCamera>());
        root = QimPtr<XGroup>(QimNewContainer<XGroup>());
        otherRoot = QimPtr<XGroup>(QimNewContainer<XGroup>());
        translate = QimPtr<XTransform>(QimNewContainer<XTransform>());
        translate->SetTranslate({10, 0, 0});
        rotate = QimPtr<XTransform>(QimNewContainer<XTransform>());
        rotate->SetRotate({0, 0, std::numbers::pi_v<float> / 2});
    }
    void TearDown() override
    {
        // The scene goes first, because its entries hold references to the nodes and cores
        // released below.
        scene = nullptr;
        camera = nullptr;
        root = otherRoot = nullptr;
        translate = rotate = nullptr;
        SceneTest::TearDown();
    }
    // Records the node under translate, then rotate, outermost first. The array is gone when this
    // returns, yet later requests still use the path, so the scene must keep its own copy.
    HRESULT AddPath(XNode* node, XContainer* r)
    {
        XContainer* path[] = {translate.get(), rotate.get()};
        return scene->AddCamera(node, r, path, 2);
    }

    QimPtr<IXScene> scene;
    QimPtr<XSceneCamera> camera;
    QimPtr<XGroup> root, otherRoot;
    QimPtr<XTransform> translate, rotate;
};

TEST_F(SceneObject, APathMapsByTheInnerCoreFirstAndFollowsChanges)
{
    ASSERT_EQ(AddPath(camera.get(), root.get()), S_OK);
    const XMatrix43f* world = nullptr;
    ASSERT_EQ(scene->GetCameraMatrix(camera.get(), root.get(), &world), S_OK);
    ASSERT_NE(world, nullptr);
    // Points are turned first and moved afterwards: (0, 2, 0) becomes (-2, 0, 0) and then (8, 0,
    // 0). With the order reversed, (1, 0, 0) would land on (0, 11, 0) instead of (10, 1, 0).
    const struct {
        XMath::XCoord3f in, out;
    } points[] = {{{0, 0, 0}, {10, 0, 0}}, {{1, 0, 0}, {10, 1, 0}}, {{0, 2, 0}, {8, 0, 0}}, {{1, 1, 5}, {9, 1, 5}}};
    for (const auto& p : points) {
        XMath::XCoord3f q = Map(*world, p.in);
        // A quarter turn in float is not exact, hence the tolerance.
        EXPECT_NEAR(q.x, p.out.x, 2e-3f);
        EXPECT_NEAR(q.y, p.out.y, 2e-3f);
        EXPECT_NEAR(q.z, p.out.z, 2e-3f);
    }
    // Asking for the matrix has also brought the core up to date and cleared its changed flag,
    // which the next SetTranslate has to raise again.
    EXPECT_FALSE(translate->IsChanged());

    // A changed translation shows in the next request, with no other traversal.
    translate->SetTranslate({0, -3, 0});
    const XMatrix43f* again = nullptr;
    ASSERT_EQ(scene->GetCameraMatrix(camera.get(), root.get(), &again), S_OK);
    // The scene hands out a pointer to a matrix that it keeps and updates in place. A caller who
    // needs the old values after another request must copy them.
    EXPECT_EQ(again, world);
    // (1, 0, 0) turns to (0, 1, 0), and the new move by -3 gives (0, -2, 0).
    XMath::XCoord3f q = Map(*again, {1, 0, 0});
    EXPECT_NEAR(q.x, 0.0f, 2e-3f);
    EXPECT_NEAR(q.y, -2.0f, 2e-3f);
    EXPECT_FALSE(translate->IsChanged());
}

TEST_F(SceneObject, UnknownEntriesGiveNullAndFail)
{
    // Starts out non-null, so that the null found afterwards proves that the failing call wrote
    // it.
    const XMatrix43f* world = &XMatrix43f::kIdentity;
    EXPECT_EQ(scene->GetCameraMatrix(camera.get(), root.get(), &world), E_FAIL);
    EXPECT_EQ(world, nullptr);
    ASSERT_EQ(AddPath(camera.get(), root.get()), S_OK);
    world = &XMatrix43f::kIdentity;
    // The node is known, but only under the other root; the key is the pair, so this is a miss.
    EXPECT_EQ(scene->GetCameraMatrix(camera.get(), otherRoot.get(), &world), E_FAIL);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(scene->GetProxyMatrix(camera.get(), root.get(), &world), E_FAIL);  // not a proxy entry
    EXPECT_EQ(scene->RemoveCamera(camera.get(), otherRoot.get()), E_FAIL);
    XNode* node = camera.get();
    XContainer* r = root.get();
    // With a single entry, index 1 is the first one out of range; both outputs are set to null,
    // not left alone.
    EXPECT_EQ(scene->GetCamera(1, &node, &r), E_INVALIDARG);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(r, nullptr);
}

TEST_F(SceneObject, ANodeReportedAgainKeepsOneEntryWithTheLatestPath)
{
    ASSERT_EQ(AddPath(camera.get(), root.get()), S_OK);
    // Same node and root, so this replaces the path instead of adding a second entry.
    ASSERT_EQ(scene->AddCamera(camera.get(), root.get(), nullptr, 0), S_OK);
    EXPECT_EQ(scene->GetCameraCount(), 1u);
    const XMatrix43f* world = nullptr;
    ASSERT_EQ(scene->GetCameraMatrix(camera.get(), root.get(), &world), S_OK);
    EXPECT_EQ(std::memcmp(world, &XMatrix43f::kIdentity, sizeof *world), 0);  // empty path: identity
    EXPECT_EQ(translate->m_uRefCount, 1u);  // the old path let go
}

TEST_F(SceneObject, EntriesPerRootAndRemovalOfARoot)
{
    QimPtr<XSceneCamera> second(QimNewContainer<XSceneCamera>());
    ASSERT_EQ(AddPath(camera.get(), root.get()), S_OK);
    ASSERT_EQ(AddPath(camera.get(), otherRoot.get()), S_OK);
    ASSERT_EQ(AddPath(second.get(), root.get()), S_OK);
    EXPECT_EQ(scene->GetCameraCount(), 3u);
    // The fixture's reference plus one for each of the two entries of this node.
    EXPECT_EQ(camera->m_uRefCount, 3u);
    // The fixture's reference plus one for each of the three recorded paths; paths do not share
    // their references.
    EXPECT_EQ(translate->m_uRefCount, 4u);

    // Key order: by root address, then node address.
    XContainer* previousRoot = nullptr;
    XNode* previousNode = nullptr;
    for (uint32_t i = 0; i < 3; ++i) {
        XNode* node = nullptr;
        XContainer* r = nullptr;
        ASSERT_EQ(scene->GetCamera(i, &node, &r), S_OK);
        if (i) {
            // Addresses differ from run to run, so only the ordering is checked. The strict
            // comparison also rules out the same pair appearing twice.
            EXPECT_TRUE(previousRoot < r || (previousRoot == r && previousNode < node));
        }
        previousRoot = r;
        previousNode = node;
    }

    EXPECT_EQ(scene->RemoveCamera(camera.get(), otherRoot.get()), S_OK);
    EXPECT_EQ(scene->GetCameraCount(), 2u);
    const XMatrix43f* world = nullptr;
    EXPECT_EQ(scene->GetCameraMatrix(camera.get(), root.get(), &world), S_OK);
    // A null node stands for all cameras under the root. Finding none is still a success, whereas
    // naming a node that is not there gives E_FAIL.
    EXPECT_EQ(scene->RemoveCamera(nullptr, otherRoot.get()), S_OK);  // none left there
    EXPECT_EQ(scene->GetCameraCount(), 2u);
    EXPECT_EQ(scene->RemoveCamera(nullptr, root.get()), S_OK);
    EXPECT_EQ(scene->GetCameraCount(), 0u);
    EXPECT_EQ(camera->m_uRefCount, 1u);
    EXPECT_EQ(translate->m_uRefCount, 1u);
}

TEST_F(SceneObject, ProxiesAreKeptApartAndClearEmptiesBoth)
{
    QimPtr<XProxy> proxy(QimNewContainer<XProxy>());
    XContainer* path[] = {translate.get()};
    ASSERT_EQ(scene->AddProxy(proxy.get(), root.get(), path, 1), S_OK);
    ASSERT_EQ(AddPath(camera.get(), root.get()), S_OK);
    EXPECT_EQ(scene->GetProxyCount(), 1u);
    EXPECT_EQ(scene->GetCameraCount(), 1u);
    const XMatrix43f* world = nullptr;
    ASSERT_EQ(scene->GetProxyMatrix(proxy.get(), root.get(), &world), S_OK);
    // The fourth row of the matrix holds the translation.
    EXPECT_EQ(world->m[3][0], 10.0f);
    EXPECT_EQ(scene->Clear(), S_OK);
    EXPECT_EQ(scene->GetProxyCount(), 0u);
    EXPECT_EQ(scene->GetCameraCount(), 0u);
    // Clearing must also release the references, not just reset the counts.
    EXPECT_EQ(proxy->m_uRefCount, 1u);
}

TEST_F(SceneObject, PathsThatCannotBeHeldAreRefused)
{
    EXPECT_EQ(scene->AddCamera(nullptr, root.get(), nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(scene->AddCamera(camera.get(), root.get(), nullptr, 3), E_INVALIDARG);
    XContainer* one[] = {translate.get()};
    // The array has one element, so the count alone must lead to refusal, before the path is read.
    EXPECT_EQ(scene->AddCamera(camera.get(), root.get(), one, 65536), E_INVALIDARG);
    EXPECT_EQ(scene->GetCameraCount(), 0u);
}

// A group in the path is accepted when recorded and then acts as an identity: only the translation
// by 10 remains in the result.
TEST_F(SceneObject, AnElementThatIsNoMatrixCorePlacesNothing)
{
    XContainer* path[] = {translate.get(), otherRoot.get()};
    ASSERT_EQ(scene->AddCamera(camera.get(), root.get(), path, 2), S_OK);
    const XMatrix43f* world = nullptr;
    ASSERT_EQ(scene->GetCameraMatrix(camera.get(), root.get(), &world), S_OK);
    const XMatrix43f expected = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}}};
    EXPECT_EQ(std::memcmp(world, &expected, sizeof expected), 0);
}

TEST_F(SceneObject, CameraTakesItsLensAndViewFromTheSceneCamera)
{
    QimPtr<IXCamera> view = CreateByClassId<IXCamera>(CLSID_XCamera, IID_IXCamera);
    ASSERT_TRUE(view);
    // At this focal length the window at near distance 1 is as large as the aperture: 2 wide and 1
    // high, centred, which gives the limits -1 to 1 and -0.5 to 0.5 below.
    camera->SetFocalLength(25.4f);
    camera->SetAperture({2.0f, 1.0f});
    camera->SetNearClip(1.0f);
    camera->SetFarClip(100.0f);

    // Not gathered yet: the scene's failure; the projection is updated, the view is not.
    EXPECT_EQ(view->SetFromSceneCamera(camera.get(), root.get(), scene.get()), E_FAIL);
    const XProjectionParameters* p = view->GetProjectionParameters();
    EXPECT_FLOAT_EQ(p->Left, -1.0f);
    EXPECT_FLOAT_EQ(p->Right, 1.0f);
    EXPECT_FLOAT_EQ(p->Bottom, -0.5f);
    EXPECT_FLOAT_EQ(p->Top, 0.5f);
    EXPECT_EQ(p->Near, 1.0f);
    EXPECT_EQ(p->Far, 100.0f);
    EXPECT_EQ(p->Orthographic, 0);
    // The scale is twice the near distance over the window size: 2 / 2 = 1 across and 2 / 1 = 2
    // upwards.
    EXPECT_FLOAT_EQ(view->GetProjectionMatrix()->m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(view->GetProjectionMatrix()->m[1][1], 2.0f);
    EXPECT_EQ(view->GetViewMatrix()->m[3][0], 0.0f);

    // The view is the inverse of the camera's world matrix: rotate 90 degrees about z, then
    // move by (10, 0, 0).
    ASSERT_EQ(AddPath(camera.get(), root.get()), S_OK);
    ASSERT_EQ(view->SetFromSceneCamera(camera.get(), root.get(), scene.get()), S_OK);
    // Points are row vectors, so the world point (10, 1, 0) gives 10 * row 0 + row 1 + row 3 = (1,
    // 0, 0), undoing the mapping of (1, 0, 0) to (10, 1, 0).
    const float expected[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 10, 0, 1}};
    const XMath::XMatrix4f* m = view->GetViewMatrix();  // kept: the view flag was cleared
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m->m[i][j], expected[i][j], 2e-3f) << i << ", " << j;

    // A lens without a frustum is refused and changes nothing.
    camera->SetFocalLength(0.0f);
    EXPECT_EQ(view->SetFromSceneCamera(camera.get(), root.get(), scene.get()), E_INVALIDARG);
    // The limits of the last good lens are still there, so the check comes before anything is
    // stored.
    EXPECT_FLOAT_EQ(view->GetProjectionParameters()->Right, 1.0f);
    EXPECT_EQ(view->SetFromSceneCamera(nullptr, root.get(), scene.get()), E_INVALIDARG);
}

}  // namespace
