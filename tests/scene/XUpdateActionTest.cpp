// The update action brings stale transforms up to date and does nothing else; its results for
// each transform kind against matrices computed independently with exact trigonometry.
#include <cstring>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XUpdateAction.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/scene/SceneTest.h"

using XMath::XMatrix43f;
using XMath::XVector3f;

namespace {

// An absolute bound per entry, the same for rotation terms below 1 and for translations of 10, so
// the expected values need no more than the digits given here.
constexpr float kTolerance = 6e-3f;

// Rows 0 to 2 hold the turned and scaled axes and row 3 the translation. A failed entry does not
// stop the loop, so one run reports every wrong entry with its row and column.
void ExpectMatrixNear(const XMatrix43f& actual, const XMatrix43f& expected)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(actual.m[i][j], expected.m[i][j], kTolerance) << i << ", " << j;
}

// Compares bits, not values: 0 and -0 count as different. It suits results that must come out
// exact, such as an untouched identity; computed rotations go through ExpectMatrixNear.
bool SameMatrix(const XMatrix43f& a, const XMatrix43f& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class UpdateAction : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        IUnknown* object = QimCreateInstance(CLSID_XUpdateAction);
        ASSERT_NE(object, nullptr);
        void* p = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IXUpdateAction, &p), S_OK);
        m_update.Attach(static_cast<IXUpdateAction*>(p));
    }
    void TearDown() override
    {
        // The action is released before the base fixture shuts down, the reverse of the order in
        // SetUp.
        m_update = nullptr;
        SceneTest::TearDown();
    }
    QimPtr<IXUpdateAction> m_update;
};

// A new node is already marked, so its first update rebuilds the matrix even when no setter has
// run. For the quaternion transform this matters: it starts with z 1 and w 0, which is not the
// identity rotation (w would be 1), while its matrix is the identity.
TEST_F(UpdateAction, ANewTransformIsIdentityAndChanged)
{
    QimPtr<XTransform> t(QimNewContainer<XTransform>());
    EXPECT_TRUE(SameMatrix(t->GetMatrix(), XMatrix43f::kIdentity));
    EXPECT_EQ(t->GetScale().x, 1.0f);
    EXPECT_EQ(t->GetScale().z, 1.0f);
    EXPECT_EQ(t->GetRotateOrder(), kRotateOrderXYZ);
    EXPECT_TRUE(t->IsChanged());
    QimPtr<XQuatTransform> q(QimNewContainer<XQuatTransform>());
    EXPECT_EQ(q->GetQuat().z, 1.0f);
    EXPECT_EQ(q->GetQuat().w, 0.0f);
    EXPECT_EQ(q->GetQuatChanged(), 1);
    EXPECT_TRUE(SameMatrix(q->GetMatrix(), XMatrix43f::kIdentity));
}

TEST_F(UpdateAction, EverySetterMarksAndOneUpdateRebuildsOnce)
{
    QimPtr<XTransform> t(QimNewContainer<XTransform>());
    // Clears the mark left by creation, so the mark seen after SetTranslate can only come from the
    // setter.
    ASSERT_EQ(m_update->Apply(t.get()), S_OK);
    EXPECT_FALSE(t->IsChanged());
    t->SetTranslate({4, 5, 6});
    EXPECT_TRUE(t->IsChanged());
    EXPECT_EQ(t->GetMatrix().m[3][0], 0.0f);  // the old placement until the update
    ASSERT_EQ(m_update->Apply(t.get()), S_OK);
    EXPECT_FALSE(t->IsChanged());
    // The same value again still marks the node: the setter does not compare old and new.
    t->SetTranslate({4, 5, 6});
    EXPECT_TRUE(t->IsChanged());
    ASSERT_EQ(m_update->Apply(t.get()), S_OK);
    EXPECT_EQ(t->GetMatrix().m[3][2], 6.0f);

    // With the bit clear the update changes nothing, even a matrix set by hand.
    const XMatrix43f byHand = {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {9, 9, 9}}};
    // SetMatrix leaves the changed bit clear. If it set the bit, the next Apply would overwrite
    // this matrix with one built from the translation 4, 5, 6.
    t->SetMatrix(byHand);
    ASSERT_EQ(m_update->Apply(t.get()), S_OK);
    EXPECT_TRUE(SameMatrix(t->GetMatrix(), byHand));
}

// The marked transform hangs below the group as the core of its child. Applying the action to the
// group must leave it marked and its matrix without the pending translation, so a caller has to
// apply the action to each transform itself.
TEST_F(UpdateAction, VisitsNothingButTheNode)
{
    QimPtr<XTransform> inner(QimNewContainer<XTransform>());
    inner->SetTranslate({1, 0, 0});
    QimPtr<XGroup> group(QimNewContainer<XGroup>());
    QimPtr<XGroup> child(QimNewContainer<XGroup>());
    child->SetCore(inner.get());
    group->GetChildren().Append(child.get());
    QimPtr<XShape> shape(QimNewContainer<XShape>());
    QimPtr<XMatrix> matrix(QimNewContainer<XMatrix>());
    // Node kinds that are not transforms are accepted with S_OK rather than refused.
    for (XContainer* node : {static_cast<XContainer*>(group.get()), static_cast<XContainer*>(shape.get()),
                             static_cast<XContainer*>(matrix.get())})
        EXPECT_EQ(m_update->Apply(node), S_OK);
    EXPECT_TRUE(inner->IsChanged());
    EXPECT_TRUE(SameMatrix(inner->GetMatrix(), XMatrix43f::kIdentity));
    EXPECT_TRUE(SameMatrix(matrix->GetMatrix(), XMatrix43f::kIdentity));
}

// The matrices act on row vectors: in the first case a quarter turn about z sends the x axis to
// row 0 = {0, 1, 0}. Scale comes before rotation, so it sets the length of each row; in the second
// case row 1 has length 0.5, the y scale.
struct TransformCase {
    XVector3f translate, rotate, scale;
    RotateOrder order;
    XMatrix43f expected;
};

// Exact trigonometry in double precision.
const TransformCase kTransformCases[] = {
    {{10, -2, 3.5f}, {0, 0, 1.570796f}, {1, 1, 1}, kRotateOrderXYZ, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, -2, 3.5f}}}},
    {{1, 2, 3}, {0.3f, 0.7f, -1.1f}, {2, 0.5f, -1}, kRotateOrderXYZ,
     {{{0.693859f, -1.363266f, -1.288435f}, {0.468879f, 0.131835f, 0.113013f}, {-0.015794f, 0.682536f, -0.730682f},
       {1, 2, 3}}}},
    {{-4, 0, 8}, {1.2f, -0.4f, 2.5f}, {1, 3, 1}, kRotateOrderZYX,
     {{{-0.737902f, 0.507639f, 0.444751f}, {-1.653688f, -0.219250f, -2.493440f}, {-0.389418f, -0.858465f, 0.333754f},
       {-4, 0, 8}}}},
};

// The view plane align transform must give the same matrix as a plain one: this action builds it
// from the parameters alone, with no alignment to a view.
TEST_F(UpdateAction, TransformsAndViewPlaneAlignTransformsMatchTheirParameters)
{
    for (const TransformCase& c : kTransformCases) {
        QimPtr<XTransform> t(QimNewContainer<XTransform>());
        QimPtr<XViewPlaneAlignTransform> v(QimNewContainer<XViewPlaneAlignTransform>());
        for (XTransform* node : {t.get(), static_cast<XTransform*>(v.get())}) {
            node->SetTranslate(c.translate);
            node->SetRotate(c.rotate);
            node->SetScale(c.scale);
            node->SetRotateOrder(c.order);
            ASSERT_EQ(m_update->Apply(node), S_OK);
            EXPECT_FALSE(node->IsChanged());
            ExpectMatrixNear(node->GetMatrix(), c.expected);
        }
    }
}

// Here the scale follows the rotation and so sets the length of the columns (2, 3, 4), not of the
// rows. Row 3 is translate + pivot - pivot * R, with R the rotation without scale: for x, 5 + 1 -
// (-1.051) = 7.051.
TEST_F(UpdateAction, APivotTransformRotatesAboutItsPivot)
{
    QimPtr<XPivotTransform> t(QimNewContainer<XPivotTransform>());
    t->SetTranslate({5, 6, 7});
    t->SetRotate({0.3f, 0.7f, -1.1f});
    t->SetScale({2, 3, 4});
    t->SetRotateOrder(kRotateOrderZXY);
    t->SetRotatePivot({1, -2, 0.5f});
    // With 100 on each axis, any share in the result would show far beyond the tolerance.
    t->SetScalePivot({100, 100, 100});  // not used
    ASSERT_EQ(m_update->Apply(t.get()), S_OK);
    EXPECT_FALSE(t->IsChanged());
    const XMatrix43f expected = {{{0.354524f, -2.554209f, -1.974604f},
                                  {1.535977f, 1.300011f, -1.886428f},
                                  {1.230889f, -0.886561f, 2.922727f},
                                  {7.050992f, 5.865837f, 6.685096f}}};
    ExpectMatrixNear(t->GetMatrix(), expected);
}

// The factors apply in the order scale, axis rotation, rotation, joint orientation, translation.
// Only the middle rotation follows the node's rotate order, here YXZ; the axis rotation and the
// orientation turn about x, then y, then z. Swapping any two of the rotations changes the expected
// matrix.
TEST_F(UpdateAction, AJointTransformAppliesAxisRotationAndOrientation)
{
    QimPtr<XJointTransform> t(QimNewContainer<XJointTransform>());
    t->SetTranslate({-1, 0, 2});
    t->SetRotate({0.3f, 0.7f, -1.1f});
    t->SetScale({2, 1, 0.5f});
    t->SetRotateOrder(kRotateOrderYXZ);
    t->SetRotateAxis({0.2f, -0.1f, 0.4f});
    t->SetJointOrientation({1.0f, 0.5f, -0.3f});
    ASSERT_EQ(m_update->Apply(t.get()), S_OK);
    const XMatrix43f expected = {{{0.877788f, -0.111715f, -1.793602f},
                                  {0.748133f, -0.530071f, 0.399151f},
                                  {-0.248832f, -0.423056f, -0.095428f},
                                  {-1, 0, 2}}};
    ExpectMatrixNear(t->GetMatrix(), expected);
}

TEST_F(UpdateAction, AnOrderOutsideTheSixGivesOnlyTheScale)
{
    QimPtr<XTransform> t(QimNewContainer<XTransform>());
    t->SetRotate({0.5f, 0.5f, 0.5f});
    t->SetScale({2, 3, 4});
    t->SetRotateOrder(static_cast<RotateOrder>(9));
    for (int pass = 0; pass < 2; ++pass) {  // the scale does not pile up
        // Setting the scale marks the node again, so the second pass really rebuilds. Scaling the
        // matrix left by the first pass would give 4, 9, 16 on the diagonal.
        t->SetScale({2, 3, 4});
        ASSERT_EQ(m_update->Apply(t.get()), S_OK);
        const XMatrix43f expected = {{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {0, 0, 0}}};
        EXPECT_TRUE(SameMatrix(t->GetMatrix(), expected));
    }
}

}  // namespace
