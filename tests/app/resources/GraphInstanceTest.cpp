// Graph-based instances on the null kind: the root transform of a lone instance and of an
// attached one, children at named nodes with the transform-flag filters, hiding in sorted and
// unsorted scene bins, the drawing order within and between scenes, and the failures of
// creation and recycling.
#include <gtest/gtest.h>

#include "src/app/resources/XGraphBasedInstance.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/app/resources/ResourceTest.h"
#include "tests/app/resources/RowMatrices.h"
#include "tests/support/DebugCapture.h"

namespace {

using XMath::XMatrix43f;
using XMath::XVector3f;

// Scale s on every axis, a turn about z, then the move.
M43 ScaleRotZMove(float s, float angle, double tx, double ty, double tz)
{
    // The move is written into the fourth row after the turn and scale are built, so it is neither
    // scaled nor turned and keeps its double precision, which XVector3f would cut to float.
    M43 m = Local({0, 0, 0}, {0, 0, angle}, {s, s, s});
    m.m[3][0] = tx;
    m.m[3][1] = ty;
    m.m[3][2] = tz;
    return m;
}

class GraphInstance : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // Three null descriptors, all in section 4, which the bundle-use checks below ask about.
        ASSERT_EQ(LoadMemory("nulls", Bundle({{"a", 4}, {"b", 4}, {"c", 4}})), S_OK);
    }
    XNullInstance* Make(const char* name, uint8_t scene, QimPtr<IXResourceInstance>* pHeld)
    {
        EXPECT_EQ(grm->CreateInstance(name, pHeld->Receive(), scene, 0), S_OK);
        // The cast is unchecked; the bundle above holds null resources only, and pHeld keeps the
        // instance alive.
        return static_cast<XNullInstance*>(pHeld->get());
    }
    static XNullInstance* Null(IXResourceInstance* p) { return static_cast<XNullInstance*>(p); }
};

TEST_F(GraphInstance, ALoneInstanceWritesTheRootTransformParts)
{
    QimPtr<IXResourceInstance> held;
    XNullInstance* a = Make("a", 3, &held);
    ASSERT_TRUE(a);
    EXPECT_STREQ(a->GetClassName(), "XNullInstance");
    EXPECT_EQ(GroupsIn(3), (std::vector<std::string>{"Instance-a"}));
    XTransform* t = a->GetRootTransform();
    // Cleared by hand so that the changed flag seen next can only come from SetPosition.
    t->m_uFlags &= ~kQimChangedFlag;
    const XVector3f p = {1, 2, 3}, r = {0.1f, 0.2f, 0.3f}, s = {4, 5, 6};
    a->SetPosition(&p, 0);
    EXPECT_TRUE(t->IsChanged());
    a->SetRotation(&r, 0);
    a->SetScale(&s, 0);
    EXPECT_EQ(t->GetTranslate().y, 2.0f);
    EXPECT_EQ(t->GetRotate().z, 0.3f);
    EXPECT_EQ(t->GetScale().x, 4.0f);
    const XVector3f flat = {1, 1, 0};
    DebugCapture log;
    // A zero z scale is complained about but not refused: it is still stored in the transform.
    a->SetScale(&flat, 0);
    EXPECT_EQ(log.Text(), "ERROR: XGraphBasedInstance::SetScale - Z scale must NOT be zero");
    EXPECT_EQ(t->GetScale().z, 0.0f);
}

TEST_F(GraphInstance, AParentedInstanceGetsItsWholeMatrixAndAnUnsyncedOneReapplies)
{
    QimPtr<IXResourceInstance> ha, hb;
    XNullInstance* a = Make("a", 0, &ha);
    XNullInstance* b = Make("b", 0, &hb);
    // Angles count in half turns, so 0.5 is a quarter turn.
    const XVector3f pa = {10, 0, 0}, ra = {0, 0, 0.5f}, sa = {2, 2, 2};
    a->SetPosition(&pa, 0);
    a->SetRotation(&ra, 0);
    a->SetScale(&sa, 0);
    const XVector3f pb = {1, 0, 0};
    b->SetPosition(&pb, 0);
    ASSERT_EQ(a->AttachChild(b, nullptr), S_OK);
    const M43 wa = ScaleRotZMove(2, 0.5, 10, 0, 0);
    ExpectMatrix(b->GetParentMatrix(), wa, "the parent's root matrix");
    XTransform* tb = b->GetRootTransform();
    EXPECT_FALSE(tb->IsChanged()) << "the matrix is kept as given";
    // Then applies its first matrix first: b's move of 1 along x is doubled and turned by a, so b
    // ends two units from a's position.
    ExpectMatrix(tb->GetMatrix(), Then(ScaleRotZMove(1, 0, 1, 0, 0), wa), "b's world");

    // Without its child, a's parts go back into its transform; b keeps its matrix until its
    // next change.
    XTransform* ta = a->GetRootTransform();
    ta->m_uFlags &= ~kQimChangedFlag;
    ASSERT_EQ(a->DetachChild(b), S_OK);
    EXPECT_TRUE(ta->IsChanged());
    EXPECT_EQ(ta->GetTranslate().x, 10.0f);
    EXPECT_FALSE(tb->IsChanged());
    // pb is the position b already holds, so without kForceApply the call would be skipped as no
    // change.
    b->SetPosition(&pb, kForceApply);
    // The setter only marks the transform as changed; the matrix is rebuilt here and would
    // otherwise still hold the world from under a.
    tb->UpdateIfDirty();
    ExpectMatrix(tb->GetMatrix(), ScaleRotZMove(1, 0, 1, 0, 0), "b alone");

    XMatrix43f m = XMatrix43f::kIdentity;
    m.m[3][0] = 7;
    // SetMatrix overwrites the matrix directly, so the stored position no longer describes what is
    // shown, and an equal one must not be skipped afterwards.
    ASSERT_EQ(b->SetMatrix(m), S_OK);
    EXPECT_EQ(tb->GetMatrix().m[3][0], 7.0f);
    tb->m_uFlags &= ~kQimChangedFlag;
    b->SetPosition(&pb, 0);
    EXPECT_TRUE(tb->IsChanged()) << "the same position applies again after SetMatrix";
}

TEST_F(GraphInstance, AChildAtANamedNodeFollowsTheNodeThroughTheFlags)
{
    QimPtr<IXResourceInstance> ha, hb;
    XNullInstance* a = Make("a", 0, &ha);
    XNullInstance* b = Make("b", 0, &hb);
    // A hand under a's root: scale 3, a quarter turn about z, 2 along x.
    QimPtr<XGroup> hand = QimNewContainer<XGroup>();
    QimPtr<XTransform> handCore = QimNewContainer<XTransform>();
    hand->SetName(XString("Hand"));
    handCore->SetTranslate({2, 0, 0});
    handCore->SetRotate({0, 0, 0.5f});
    handCore->SetScale({3, 3, 3});
    hand->SetCore(handCore);
    a->GetRoot()->GetChildren().Append(hand.get());
    const XVector3f pa = {1, 1, 0};
    a->SetPosition(&pa, 0);

    // An unknown name must leave nothing behind: no parent, no counted child and no proxy under
    // the hand.
    EXPECT_EQ(a->AttachChild(b, "Foot"), E_FAIL);
    EXPECT_FALSE(b->HasParent());
    EXPECT_EQ(a->GetChildCount(), 0u);
    EXPECT_EQ(hand->GetChildren().GetCount(), 0u);
    EXPECT_EQ(a->FindNode("Hand"), hand.get());
    EXPECT_EQ(a->FindNode("Foot"), nullptr);

    ASSERT_EQ(a->AttachChild(b, "Hand"), S_OK);
    EXPECT_EQ(hand->GetChildren().GetCount(), 1u) << "the proxy";
    // The hand's own transform comes first, then a's: its place (2, 0, 0) moved by (1, 1, 0) gives
    // (3, 1, 0).
    const M43 handWorld = Then(ScaleRotZMove(3, 0.5, 2, 0, 0), ScaleRotZMove(1, 0, 1, 1, 0));
    ExpectMatrix(b->GetParentMatrix(), handWorld, "flags 7");

    // Only bit 1 is left, so b gets the move to (3, 1, 0) without the hand's turn or its scale of
    // 3.
    ASSERT_EQ(a->SetTransformFlags(kInheritTranslation), S_OK);
    ExpectMatrix(b->GetParentMatrix(), ScaleRotZMove(1, 0, handWorld.m[3][0], handWorld.m[3][1], 0), "flags 1");
    ASSERT_EQ(a->SetTransformFlags(kInheritTranslation | kInheritRotation), S_OK);
    const M43 atHand = RowsNormalised(ScaleRotZMove(1, 0.5, handWorld.m[3][0], handWorld.m[3][1], 0));
    ExpectMatrix(b->GetParentMatrix(), atHand, "flags 3: rotation followed, scale normalised away");
    // b has no transform of its own here, so its world equals the matrix it was handed.
    ExpectMatrix(b->GetRootTransform()->GetMatrix(), atHand, "b's world at the hand");

    // Detaching must take the proxy away too, or the hand would keep a child for an instance that
    // has left.
    ASSERT_EQ(a->DetachChild(b), S_OK);
    EXPECT_EQ(hand->GetChildren().GetCount(), 0u);
    ASSERT_EQ(a->AttachChild(b, ""), S_OK) << "an empty name is no name";
    EXPECT_EQ(hand->GetChildren().GetCount(), 0u);
}

TEST_F(GraphInstance, HidingInASortedBinKeepsTheDrawingPlace)
{
    QimPtr<IXCullSortAction> cull = NewCullSort();
    // Without this call hiding goes by the hidden bit and returns E_FAIL, as the unsorted test
    // below shows.
    ASSERT_EQ(grm->Initialise(cull), S_OK);
    QimPtr<IXResourceInstance> ha, hb, hc;
    Make("a", 2, &ha);
    XNullInstance* b = Make("b", 2, &hb);
    Make("c", 2, &hc);
    ASSERT_EQ(b->SetVisible(false), S_OK);
    EXPECT_FALSE(b->IsVisible());
    XBinSelector* hidden = b->GetHiddenBinSelector();
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->GetOpaqueBin(), 182u);
    EXPECT_EQ(hidden->GetTransparentBin(), 182u);
    // The selector takes the root's place in the bin and holds the root as its only child, so b
    // still counts as second, order 1.
    EXPECT_EQ(BinNode(2)->GetChildren()[1], hidden);
    ASSERT_EQ(hidden->GetChildren().GetCount(), 1u);
    EXPECT_EQ(hidden->GetChildren()[0], b->GetRoot());
    EXPECT_EQ(b->GetSceneOrder(), 1u);
    DebugCapture log;
    // Success is returned although nothing moves; once b is shown again it is still between a and
    // c.
    EXPECT_EQ(b->SetSceneLast(), S_OK);
    EXPECT_EQ(log.Text(), "SetSceneLast - Exit due to invis");
    ASSERT_EQ(b->SetVisible(true), S_OK);
    EXPECT_EQ(GroupsIn(2), (std::vector<std::string>{"Instance-a", "Instance-b", "Instance-c"}));
    // The selector is emptied but kept by the instance, and the next hiding uses the same one.
    EXPECT_EQ(hidden->GetChildren().GetCount(), 0u);
    // Hidden, the instance moves in the drawing order through its bin selector.
    ASSERT_EQ(b->SetVisible(false), S_OK);
    ASSERT_EQ(b->SetSceneOrder(2), S_OK);
    EXPECT_EQ(BinNode(2)->GetChildren()[2], hidden);
    ASSERT_EQ(b->SetVisible(true), S_OK);
    EXPECT_EQ(GroupsIn(2), (std::vector<std::string>{"Instance-a", "Instance-c", "Instance-b"}));
    // Calling ApplyVisibility directly goes around SetVisible's check for no change; b is already
    // shown, so the bin has no selector to swap back for the root.
    EXPECT_EQ(b->ApplyVisibility(true), E_FAIL) << "the selector is not in the scene";
    ASSERT_EQ(grm->Shutdown(), S_OK);
}

TEST_F(GraphInstance, HidingInAnUnsortedBinSetsTheHiddenBitAndSaysSo)
{
    QimPtr<IXResourceInstance> ha, hb;
    Make("a", 2, &ha);
    XNullInstance* b = Make("b", 2, &hb);
    // E_FAIL does not mean that nothing happened: the visibility and the hidden bit have changed,
    // while the root stays in its bin.
    EXPECT_EQ(b->SetVisible(false), E_FAIL);
    EXPECT_FALSE(b->IsVisible());
    EXPECT_NE(b->GetRoot()->m_uFlags & kQimHiddenFlag, 0u);
    EXPECT_EQ(GroupsIn(2), (std::vector<std::string>{"Instance-a", "Instance-b"}));
    EXPECT_EQ(b->SetVisible(true), E_FAIL);
    EXPECT_EQ(b->GetRoot()->m_uFlags & kQimHiddenFlag, 0u);
}

TEST_F(GraphInstance, TheDrawingOrderMovesWithinAndBetweenScenes)
{
    QimPtr<IXResourceInstance> ha, hb, hc;
    XNullInstance* a = Make("a", 1, &ha);
    XNullInstance* b = Make("b", 1, &hb);
    XNullInstance* c = Make("c", 1, &hc);
    // Never hidden, so without a bin selector: reordered all the same.
    EXPECT_EQ(b->GetHiddenBinSelector(), nullptr);
    EXPECT_EQ(c->SetSceneOrder(0), S_OK);
    EXPECT_EQ(GroupsIn(1), (std::vector<std::string>{"Instance-c", "Instance-a", "Instance-b"}));
    EXPECT_EQ(c->SetSceneOrder(2), S_OK);
    EXPECT_EQ(GroupsIn(1), (std::vector<std::string>{"Instance-a", "Instance-b", "Instance-c"}));
    // Three children have orders 0 to 2, so 3 is ignored, yet S_OK comes back.
    EXPECT_EQ(a->SetSceneOrder(3), S_OK) << "past the children: nothing";
    EXPECT_EQ(GroupsIn(1), (std::vector<std::string>{"Instance-a", "Instance-b", "Instance-c"}));

    DebugCapture log;
    EXPECT_EQ(c->SetSceneLast(), S_OK);
    EXPECT_EQ(a->SetSceneLast(), S_OK);
    EXPECT_EQ(log.Pieces(), (std::vector<std::string>{"SetSceneLast - Already is the last", "SetSceneLast - Moved from 0 to 2\n"}));
    EXPECT_EQ(GroupsIn(1), (std::vector<std::string>{"Instance-b", "Instance-c", "Instance-a"}));
    EXPECT_EQ(a->GetSceneOrder(), 2u);

    ASSERT_EQ(b->MoveToScene(6), S_OK);
    EXPECT_EQ(b->GetSceneIndex(), 6u);
    EXPECT_EQ(GroupsIn(1), (std::vector<std::string>{"Instance-c", "Instance-a"}));
    EXPECT_EQ(GroupsIn(6), (std::vector<std::string>{"Instance-b"}));
    // The root taken out behind the instance's back: nothing to find.
    BinNode(6)->GetChildren().Remove(0, 1);
    // Order 0 is also the answer for a root that is not in its bin, so it alone does not prove
    // first place.
    EXPECT_EQ(b->GetSceneOrder(), 0u);
    // A move that fails must leave the scene index at 6, not at the bin it never reached.
    EXPECT_EQ(b->MoveToScene(1), E_FAIL);
    EXPECT_EQ(b->GetSceneIndex(), 6u);
    EXPECT_EQ(b->Recycle(), E_FAIL) << "a missing root";
    EXPECT_TRUE(b->GetRoot()) << "kept";
    // The recycle gave the instance back already; the holder's reference must not do so again.
    hb.Detach();
}

TEST_F(GraphInstance, AFailedInitialiseCountsNothingAndClearsTheCallersPointer)
{
    IXBaseResourceDescriptor* d = grm->FindDescriptor("a");
    ASSERT_TRUE(d);
    QimPtr<IXResourceInstance> previous;
    ASSERT_EQ(grm->CreateInstance("b", previous.Receive(), 0, 0), S_OK);
    // Taken while b is in use, so 7 of the 8 slots are free.
    const uint16_t free = grm->GetFreeInstances(kResourceNull);
    uint8_t unused = 0;
    IXResourceInstance* out = previous.get();
    // out needs a reference of its own because the failing call releases what it points to before
    // clearing it; without this, previous would lose its instance early.
    out->AddRef();
    // Scene 100 has no bin: the instance cannot hang its root anywhere.
    EXPECT_EQ(d->CreateInstance(&out, 100, 0), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(grm->GetFreeInstances(kResourceNull), free) << "the instance is back in the pool";
    EXPECT_EQ(d->GetInstanceCount(), 0u);
    ASSERT_EQ(grm->IsBundleUnused(4, &unused), S_OK);
    EXPECT_EQ(unused, 0u) << "b still counts for section 4";
    // This drops b's last reference, which leaves the section unused and fills the pool up to 8.
    previous = nullptr;
    ASSERT_EQ(grm->IsBundleUnused(4, &unused), S_OK);
    EXPECT_EQ(unused, 1u);
    EXPECT_EQ(grm->GetFreeInstances(kResourceNull), 8u);
    // The slot taken comes back whole.
    QimPtr<IXResourceInstance> again;
    ASSERT_EQ(grm->CreateInstance("a", again.Receive(), 0, 0), S_OK);
    // A count of 1 shows that the failed attempt left no reference on the slot.
    EXPECT_EQ(Null(again)->GetRefCount(), 1u);
    EXPECT_EQ(d->GetInstanceCount(), 1u);
}

}  // namespace

namespace {

// A bare base descriptor can stand in a bundle file; it makes no instance and says so.
TEST_F(GraphInstance, TheBaseDescriptorMakesNoInstanceAndCountsNone)
{
    QimPtr<XBaseResourceDescriptor> base = QimNewObject<XBaseResourceDescriptor>();
    IXResourceInstance* out = nullptr;
    EXPECT_EQ(base->CreateInstance(&out, 0, 0), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(base->GetInstanceCount(), 0u);
}

}  // namespace
