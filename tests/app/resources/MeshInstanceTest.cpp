// Mesh resources from a bundle written by the engine's own writer: which parts of the graph an
// instance copies, clips played by name through the scheduler and the update list, node
// matrices, the cut-out form and its refusal of libraries whose tables disagree, and the
// clip library a complete cut-out mesh leaves out of its file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/animation/XAnimData.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/app/resources/ResourceTest.h"
#include "tests/scene/animation/AnimTestSupport.h"
#include "tests/scene/animation/PaperClipFixture.h"
#include "tests/support/DebugCapture.h"

namespace {

// The core is what sets the groups apart: a transform places the children, while a child selector
// makes the group a switch node unless its name begins with $.
XGroup* NewGroup(const char* pName, XCore* pCore)
{
    XGroup* group = QimNewContainer<XGroup>();
    group->SetName(pName);
    group->SetCore(pCore);
    return group;
}

XTransform* Move(float x, float y, float z)
{
    XTransform* t = QimNewContainer<XTransform>();
    t->SetTranslate({x, y, z});
    return t;
}

// The tests fill this by position, so the order of the fields matters: {"arm", 0, true} asks for
// clips and a fourth value for the switch node.
struct MeshSpec {
    const char* name;
    uint16_t flags = 0;
    bool clips = false;
    bool switchNode = false;
    QimPtr<XPaperClipLibrary> paper = nullptr;
    // An index into the callback names of the loaded string tables. The default -1 asks for no
    // callback; 0 picks the first name.
    int32_t callback = -1;
};

// Model (at the origin) > Arm (moved by (4, 0, 0)) > ArmShape, a triangle set; with a switch
// node "Pick" beside the arm (and a "$Hidden" one, never a switch node) when asked. The
// clips: "Raise" (1 s) moves the arm's x from 0 to 10, "Lower" (2 s) from 10 to 2.
QimPtr<XMeshDescriptor> NewMesh(const MeshSpec& spec, IXGraphSet* pSet)
{
    XGroup* model = NewGroup("Model", Move(0, 0, 0));
    XGroup* arm = NewGroup("Arm", Move(4, 0, 0));
    XShape* shape = QimNewContainer<XShape>();
    shape->SetName("ArmShape");
    shape->SetGeometry(QimNewContainer<XTriangleSet>());
    arm->GetChildren().Append(shape);
    model->GetChildren().Append(arm);
    // The order of the children counts: the tests reach the arm as child 0 and Pick as child 2,
    // after this group.
    model->GetChildren().Append(NewGroup("$Hidden", QimNewContainer<XChildSelector>()));
    if (spec.switchNode) model->GetChildren().Append(NewGroup("Pick", QimNewContainer<XChildSelector>()));
    pSet->AddGraph(&GUID_GeometryGraph, model, "Model");
    if (spec.clips) {
        QimPtr<XAnimClipLibrary> library = NewLibrary();
        library->SetEntryCount(1);
        // The entry finds its target by node name and by the field's index in that node's core, so
        // "Arm" must match the group made above.
        SetEntry(library, 0, "Arm", FieldIndex(arm->GetCore(), "Translate"), 0, kAnimEntryCore);
        const struct {
            const char* name;
            float duration, from, to;
        } clips[] = {{"Raise", 1, 0, 10}, {"Lower", 2, 10, 2}};
        for (const auto& c : clips) {
            // AddClipWithCurves hands back the array of the clip it has just added, and the one
            // curve is filled in place afterwards. For "Lower" the keys are (0, 10) and (2, 2).
            XAnimCurveArray* curves = nullptr;
            EXPECT_EQ(library->AddClipWithCurves({c.name, c.duration}, &curves, 1), S_OK);
            (*curves)[0] = {CurveFlags(kAnimCurveContributes, 0, 0), 0, {Key(0, c.from), Key(c.duration, c.to)}};
        }
        EXPECT_EQ(library->Cull(), S_OK);
        pSet->AddGraph(&GUID_AnimClipLibrary, library.get(), "Clips");
    }
    if (spec.paper) pSet->AddGraph(&GUID_PaperClipLibrary, spec.paper.get(), "Puppet");
    QimPtr<XMeshDescriptor> d = QimNewObject<XMeshDescriptor>();
    d->SetResourceId(spec.name);
    d->SetSectionId(2);
    d->SetFlags(spec.flags);
    d->SetInitCallbackIndex(spec.callback);
    // Handed over last, when all the graphs asked for are in the set.
    EXPECT_EQ(d->SetGraphSet(pSet), S_OK);
    return d;
}

class MeshInstance : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // This must come before Initialise, after which SetPoolSize fails. Six is enough for the
        // largest test, which holds five instances at once.
        ASSERT_EQ(grm->SetPoolSize(kResourceMesh, 6), S_OK);
        ASSERT_EQ(grm->Initialise(NewCullSort()), S_OK);
    }
    // A bundle of meshes, written and loaded.
    void Load(std::initializer_list<MeshSpec> specs)
    {
        QimPtr<IXGraphSet> bundle = NewSet();
        for (const MeshSpec& s : specs) {
            // Every mesh gets a graph set of its own, so graphs of the same name, such as "Model",
            // do not meet in one set.
            QimPtr<IXGraphSet> set = NewSet();
            QimPtr<XMeshDescriptor> d = NewMesh(s, set);
            bundle->AddGraph(&GUID_GeometryGraph, d.get(), s.name);
        }
        // A failed ASSERT leaves only this function, not the test that called it, so tests that
        // look a descriptor up check the pointer again.
        ASSERT_EQ(LoadMemory("meshes", Bytes(bundle)), S_OK);
    }
    // The reference is held by pHeld and the returned pointer is a plain view of it, good only as
    // long as the caller keeps the holder. The cast relies on the name being that of a mesh.
    XMeshInstance* Make(const char* pName, QimPtr<IXResourceInstance>* pHeld)
    {
        EXPECT_EQ(grm->CreateInstance(pName, pHeld->Receive(), 1, 0), S_OK);
        return static_cast<XMeshInstance*>(pHeld->get());
    }
    // Reads the node in the instance's own graph, so for a mesh with clips this is the animated
    // copy. The mesh must have an "Arm" whose core is a transform, as NewMesh builds it.
    static float ArmX(XMeshInstance* p)
    {
        return static_cast<XTransform*>(static_cast<XGroup*>(p->FindNode("Arm"))->GetCore())->GetTranslate().x;
    }
    // The instance was on the update list exactly once: one removal works, the next does not.
    void ExpectListedOnce(XMeshInstance* p)
    {
        // The check itself takes the instance off the list, so it belongs at the end of a test.
        EXPECT_EQ(grm->RemoveUpdatable(p), S_OK);
        EXPECT_EQ(grm->RemoveUpdatable(p), E_FAIL);
    }
};

// Expects an interior node with more than i children; a shape, being a leaf, must not be passed.
XNode* Child(XNode* pNode, uint32_t i) { return static_cast<XNode*>(static_cast<XInteriorNode*>(pNode)->GetChildren()[i]); }

TEST_F(MeshInstance, SharesOrCopiesTheGraphAsTheFlagsSay)
{
    Load({{"plain"}, {"coloured", kMeshConstColour}, {"clipped", 0, true}, {"switched", 0, false, true}});
    auto* plain = static_cast<XMeshDescriptor*>(grm->FindDescriptor("plain"));
    ASSERT_TRUE(plain);
    XNode* graph = plain->GetGraphRoot();

    QimPtr<IXResourceInstance> h1, h2, h3, h4, h5;
    XMeshInstance* a = Make("plain", &h1);
    XMeshInstance* b = Make("plain", &h2);
    EXPECT_STREQ(a->GetClassName(), "XMeshInstance");
    EXPECT_EQ(a->GetKind(), kResourceMesh);
    EXPECT_EQ(a->GetSectionId(), 2);
    EXPECT_EQ(GroupsIn(1), (std::vector<std::string>{"Instance-plain", "Instance-plain"}));
    EXPECT_EQ(a->GetGraph(), graph) << "nothing to change: the descriptor's graph itself";
    EXPECT_EQ(b->GetGraph(), graph);
    EXPECT_EQ(a->GetMeshState() & kMeshStateGraphCopied, 0);
    EXPECT_EQ(a->GetSwitchNodes().GetCount(), 0u) << "a name beginning with $ is no switch node";

    // The colour copies groups, the shape and its geometry, which takes the instance's colours.
    XMeshInstance* c = Make("coloured", &h3);
    // Down from the model by way of the arm to its shape, each the first child.
    XNode* cShape = Child(Child(c->GetGraph(), 0), 0);
    EXPECT_EQ(c->GetMeshState() & (kMeshStateGraphCopied | kMeshStateConstColour), kMeshStateGraphCopied | kMeshStateConstColour);
    auto* cGeometry = static_cast<XGeoSet*>(static_cast<XShape*>(cShape)->GetGeometry());
    EXPECT_EQ(cGeometry->GetColorSet(), c->GetConstColorSet());
    auto* source = static_cast<XMeshDescriptor*>(grm->FindDescriptor("coloured"));
    XNode* sourceShape = Child(Child(source->GetGraphRoot(), 0), 0);
    EXPECT_NE(cShape, sourceShape);
    // The descriptor's own geometry has no colours. Were it shared, the colour of one instance
    // would show on every other one made from it.
    EXPECT_EQ(static_cast<XGeoSet*>(static_cast<XShape*>(sourceShape)->GetGeometry())->GetColorSet(), nullptr);
    EXPECT_EQ(c->SetColour(1, 0.5f, 0, 1), S_OK);
    EXPECT_EQ(c->GetConstColorSet()->GetColor().g, 0.5f);
    // This mesh was loaded without the constant colour flag, so the instance has no colours of its
    // own to set.
    EXPECT_EQ(a->SetColour(1, 1, 1, 1), E_FAIL);

    // Clips and switch nodes copy only groups and cores: the shape stays shared.
    XMeshInstance* d = Make("clipped", &h4);
    auto* clipped = static_cast<XMeshDescriptor*>(grm->FindDescriptor("clipped"));
    // Playing a clip writes to the arm's transform, so each instance needs its own groups and
    // cores, or one instance would move the arm of all. The shape holds nothing a clip here
    // changes.
    EXPECT_NE(d->GetGraph(), clipped->GetGraphRoot());
    EXPECT_NE(Child(d->GetGraph(), 0), Child(clipped->GetGraphRoot(), 0));
    EXPECT_EQ(Child(Child(d->GetGraph(), 0), 0), Child(Child(clipped->GetGraphRoot(), 0), 0));
    ASSERT_TRUE(d->GetScheduler());
    XMeshInstance* e = Make("switched", &h5);
    ASSERT_EQ(e->GetSwitchNodes().GetCount(), 1u);
    EXPECT_STREQ(e->GetSwitchNodes()[0]->GetName().c_str(), "Pick");
    // The list must point into the copy: a node of the descriptor's graph would switch something
    // this instance does not draw.
    EXPECT_EQ(e->GetSwitchNodes()[0], Child(e->GetGraph(), 2)) << "collected again from the copy";
    EXPECT_EQ(e->GetScheduler(), nullptr);
}

TEST_F(MeshInstance, PlaysByNameOnceListedAndLeavesTheListWithTheLastPose)
{
    Load({{"arm", 0, true}});
    QimPtr<IXResourceInstance> held;
    XMeshInstance* m = Make("arm", &held);
    EXPECT_EQ(m->GetAnimCount(), 2u);
    // A value past the two clips, so a lookup that wrote nothing would show in the next lines.
    uint32_t lower = 9;
    ASSERT_EQ(m->FindAnimClip("Lower", &lower), S_OK);
    EXPECT_STREQ(m->GetAnimName(lower), "Lower");
    EXPECT_EQ(m->GetAnimLengthByName("Lower"), 2.0f);
    EXPECT_EQ(m->GetAnimLengthByName("Jump"), 0.0f);

    int32_t id = 7;
    ASSERT_EQ(m->PlayAnimByName("Raise", 0, 1.0f, &id), S_OK);
    EXPECT_EQ(id, 0);
    // The arm is built at x = 4, so 0 can only come from the clip's first key, set by the play
    // call before the manager has updated anything.
    EXPECT_EQ(ArmX(m), 0.0f) << "the first update of 0 s shows the start";
    ASSERT_EQ(m->PlayAnimByName("Raise", 0, 1.0f, &id), S_OK);
    // Each play gets a new number, even of the same clip, and it is this number, not the clip
    // index, that IsAnimPlaying takes.
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(m->IsAnimPlaying(1));
    EXPECT_EQ(m->GetMeshState() & kMeshStateRegistered, kMeshStateRegistered);

    ASSERT_EQ(grm->Update(0.5f), S_OK);
    EXPECT_EQ(m->GetAnimTime(), 0.5f);
    EXPECT_EQ(m->GetMeshState() & kMeshStateRegistered, kMeshStateRegistered);
    // 0.5 + 0.75 = 1.25 s is past the 1 s clip. The instance leaves the list in the course of this
    // update, which the manager allows by putting removals off to the end of the pass.
    ASSERT_EQ(grm->Update(0.75f), S_OK);
    EXPECT_EQ(ArmX(m), 10.0f) << "past the end: the clip's last key";
    EXPECT_EQ(m->GetMeshState() & kMeshStateRegistered, 0) << "nothing left to play";
    EXPECT_EQ(grm->RemoveUpdatable(m), E_FAIL) << "off the list";
    ASSERT_EQ(grm->Update(1.0f), S_OK);
    // The second just passed did not reach the instance, so its time still stands at 1.25.
    EXPECT_EQ(m->GetAnimTime(), 1.25f) << "no longer updated";
    EXPECT_EQ(ArmX(m), 10.0f) << "the last pose stays";

    // A looping clip keeps it on the list, once however often it is played.
    ASSERT_EQ(m->PlayAnim(lower, kMeshPlayLoop, 4.0f, &id), S_OK);
    ASSERT_EQ(m->PlayAnim(lower, kMeshPlayLoop | kMeshPlayCrossFade, 1.0f, &id), S_OK);
    // Three seconds is past the 2 s end of the clip, which would take an instance without a
    // looping clip off the list.
    ASSERT_EQ(grm->Update(3.0f), S_OK);
    ExpectListedOnce(m);
}

TEST_F(MeshInstance, UnknownNamesAndDurationsNotAboveZeroScheduleNothing)
{
    Load({{"arm", 0, true}, {"plain"}});
    QimPtr<IXResourceInstance> h1, h2;
    XMeshInstance* m = Make("arm", &h1);
    XMeshInstance* plain = Make("plain", &h2);
    uint32_t clip = 9;
    EXPECT_EQ(m->FindAnimClip("Jump", &clip), E_FAIL);
    // The index is set to 0 on failure, which is also a valid clip, so a caller must look at the
    // result and not at the index.
    EXPECT_EQ(clip, 0u);
    EXPECT_EQ(plain->FindAnimClip("Raise", &clip), E_FAIL) << "no clip library";
    int32_t id = 5;
    EXPECT_EQ(m->PlayAnimByName("Jump", 0, 1.0f, &id), E_FAIL);
    // Play numbers start at 0, so -1 cannot be mistaken for one.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(m->PlayAnimByName(nullptr, 0, 1.0f, &id), E_FAIL);
    // A comparison with NaN is false, so a check for duration <= 0 would let it through; it takes
    // one that asks for duration > 0. Negative zero compares equal to zero and is refused like it.
    for (float duration : {0.0f, -0.0f, -1.0f, NAN}) {
        id = 5;
        EXPECT_EQ(m->PlayAnimByName("Raise", 0, duration, &id), E_FAIL) << duration;
        EXPECT_EQ(id, -1);
    }
    id = 5;
    // The library has the clips 0 and 1, so 2 is the first index past them.
    EXPECT_EQ(m->PlayAnim(2, 0, 1.0f, &id), E_FAIL) << "past the clips";
    EXPECT_EQ(id, -1);
    EXPECT_EQ(plain->PlayAnim(0, 0, 1.0f, &id), E_FAIL);
    // The refused calls must leave nothing half done: no active or queued clip and no place on the
    // update list.
    EXPECT_TRUE(m->GetScheduler()->GetActive().empty());
    EXPECT_TRUE(m->GetScheduler()->GetQueued().empty());
    EXPECT_EQ(m->GetMeshState() & kMeshStateRegistered, 0);
    EXPECT_EQ(grm->RemoveUpdatable(m), E_FAIL);
    // On a mesh without a cut-out library the queries answer with -1, a failure or null, so
    // callers need not ask IsPaper first.
    EXPECT_EQ(plain->FindPaperNode("Body"), -1);
    XMath::XMatrix43f matrix;
    EXPECT_EQ(plain->GetPaperNodeTransform(0, &matrix), E_FAIL);
    EXPECT_EQ(plain->GetPaperClipShader(), nullptr);
}

TEST_F(MeshInstance, NodeMatricesLeaveTheGraphAsItWas)
{
    Load({{"plain"}});
    QimPtr<IXResourceInstance> held;
    XMeshInstance* m = Make("plain", &held);
    const XMath::XVector3f p = {1, 2, 3};
    m->SetPosition(&p, 0);
    XMath::XMatrix43f matrix;
    ASSERT_EQ(m->GetNodeMatrix("Arm", &matrix), S_OK);
    // The arm's (4, 0, 0) under the instance's (1, 2, 3), no turn, no scale.
    const float want[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 2, 3}};
    // The matrix has its translation in the last row: (4 + 1, 0 + 2, 0 + 3) = (5, 2, 3). Small
    // whole numbers are exact in a float, so plain equality will do.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(matrix.m[r][c], want[r][c]) << r << "," << c;
    auto* arm = static_cast<XInteriorNode*>(m->FindNode("Arm"));
    // The matrix is found by hanging a proxy under the node for a moment. This mesh shares the
    // descriptor's graph, so one left behind would turn up in every instance and the count would
    // no longer be 1.
    EXPECT_EQ(arm->GetChildren().GetCount(), 1u) << "the proxy is gone again";
    // The two are the arm and "$Hidden", as this mesh was made without the switch node.
    EXPECT_EQ(static_cast<XInteriorNode*>(m->GetGraph())->GetChildren().GetCount(), 2u);
    EXPECT_EQ(m->GetNodeMatrix("Leg", &matrix), E_FAIL);
    EXPECT_EQ(m->GetNodeMatrix("ArmShape", &matrix), E_FAIL) << "a leaf holds no proxy";
    EXPECT_EQ(m->GetNodeMatrix(nullptr, &matrix), E_FAIL);
}

TEST_F(MeshInstance, ACompleteCutOutMeshPlaysItsClipsAndABrokenOneIsNamedOnce)
{
    QimPtr<XPaperClipLibrary> broken = TwoNodeLibrary();
    // Changed before the bundle is written, so the bad entry travels in the file and the check
    // meets it when the mesh is loaded. Valid entries for two nodes are 0 and 1.
    broken->GetPaperClips()[0]->GetNodeOrder().MakeWritable(2)[1] = 2;  // past the two nodes
    // Has to exist before Load, because the message comes while the bundle is loaded and not when
    // an instance is made.
    DebugCapture log;
    Load({{"puppet", 0, false, false, TwoNodeLibrary()}, {"wreck", 0, false, false, broken}});
    EXPECT_EQ(log.Text(),
              "XMeshDescriptor: mesh \"wreck\" has a cut-out library whose tables do not fit its counts; it is not "
              "played\n");
    QimPtr<IXResourceInstance> h1, h2;
    XMeshInstance* wreck = Make("wreck", &h1);
    // The refusal is no error for the instance: it is still made, only without a cut-out form and
    // without clips.
    EXPECT_FALSE(wreck->IsPaper());
    EXPECT_EQ(wreck->GetPaperClipInstance(), nullptr);
    EXPECT_EQ(wreck->GetAnimCount(), 0u);

    XMeshInstance* puppet = Make("puppet", &h2);
    ASSERT_TRUE(puppet->IsPaper());
    EXPECT_EQ(puppet->GetAnimCount(), 1u);
    EXPECT_EQ(puppet->GetAnimLength(0), 3.0f) << "three frames of 1 s";
    EXPECT_EQ(puppet->GetAnimLength(1), 0.0f);
    EXPECT_EQ(puppet->FindPaperNode("Arm"), 1);
    int32_t id = -5;
    ASSERT_EQ(puppet->PlayAnimByName("Wave", 0, 1.0f, &id), S_OK);
    EXPECT_TRUE(puppet->IsAnimPlaying(id));
    ASSERT_EQ(grm->Update(1.0f), S_OK);
    // The first update shows frame 0 and then moves on by 1 s; this one shows frame 1 and moves on
    // again. The frame reported is thus the one shown, 1, not 2.
    ASSERT_EQ(grm->Update(1.0f), S_OK);
    EXPECT_EQ(puppet->GetPaperClipInstance()->GetFrame(), 1u) << "the frame before the advance";
    XMath::XMatrix43f body;
    ASSERT_EQ(puppet->GetPaperNodeTransform(0, &body), S_OK);
    EXPECT_EQ(body.m[3][0], 1.0f) << "frame 1 moves the body by (1, 0, 0)";
    EXPECT_EQ(log.Pieces().size(), 1u) << "instances say nothing more";
}

TEST_F(MeshInstance, WriteLeavesTheClipLibraryOutOfACompleteCutOutMesh)
{
    QimPtr<IXGraphSet> set = NewSet();
    QimPtr<XMeshDescriptor> d = NewMesh({"puppet", 0, true, false, TwoNodeLibrary()}, set);
    QimPtr<IXGraphSet> withClips = NewSet();
    QimPtr<XMeshDescriptor> clipped = NewMesh({"arm", kMeshConstColour, true}, withClips);
    clipped->SetInitCallbackIndex(3);
    // Counted before Bytes runs, because writing changes the descriptor itself: the clip library
    // is gone from this very set afterwards.
    ASSERT_EQ(set->CountGraphs(&GUID_AnimClipLibrary), 1u);

    QimPtr<IXSerializable> read;
    const std::string bytes = Bytes(d);
    ASSERT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), read.Receive()), S_OK);
    auto* back = static_cast<XMeshDescriptor*>(static_cast<IXBaseResourceDescriptor*>(read.get()));
    EXPECT_EQ(set->CountGraphs(&GUID_AnimClipLibrary), 0u) << "taken out of the descriptor's own set";
    EXPECT_EQ(d->GetGraphRoot(), nullptr);
    EXPECT_EQ(back->GetGraphSet()->CountGraphs(&GUID_AnimClipLibrary), 0u);
    EXPECT_EQ(back->GetGraphSet()->CountGraphs(&GUID_PaperClipLibrary), 1u);
    EXPECT_EQ(back->GetGraphRoot(), nullptr);
    // The paper library is what makes the mesh complete without the clip library, so it must
    // survive the trip through the file.
    ASSERT_TRUE(back->GetPaperClipLibrary()) << "looked up once the file has read";
    EXPECT_TRUE(back->HasPlayablePaperClips());
    EXPECT_STREQ(back->GetName(), "puppet");

    // Any other mesh keeps every field.
    const std::string other = Bytes(clipped);
    ASSERT_EQ(LoadObjectFromMemory(other.data(), static_cast<uint32_t>(other.size()), read.Receive()), S_OK);
    // Now read holds the second mesh, so back has to be taken from it again.
    back = static_cast<XMeshDescriptor*>(static_cast<IXBaseResourceDescriptor*>(read.get()));
    EXPECT_EQ(back->GetFlags(), kMeshConstColour);
    EXPECT_EQ(back->GetInitCallbackIndex(), 3);
    EXPECT_EQ(back->GetGraphSet()->CountGraphs(&GUID_AnimClipLibrary), 1u);
    ASSERT_TRUE(back->GetGraphRoot());
    EXPECT_STREQ(back->GetGraphRoot()->GetName().c_str(), "Model");
    EXPECT_EQ(back->GetPaperClipLibrary(), nullptr);
}

TEST_F(MeshInstance, AnimatedTexturesTakeOverTheAnimationInfo)
{
    QimPtr<IXGraphSet> set = NewSet();
    QimPtr<XMeshDescriptor> d = NewMesh({"glow"}, set);
    QimPtr<XAnimInfo> info = QimNewContainer<XAnimInfo>();
    info->SetHasAnimatedAlpha(true);
    set->AddGraph(&GUID_AnimInfo, info.get(), "Info");
    // NewMesh handed this set over before the info was in it, so it is given to the descriptor
    // once more.
    ASSERT_EQ(d->SetGraphSet(set), S_OK);
    ASSERT_EQ(d->GetAnimInfo(), info.get());
    ASSERT_EQ(d->SetAnimatedTextures(true), S_OK);
    EXPECT_EQ(d->GetAnimInfo(), nullptr);
    ASSERT_TRUE(d->GetExpandedAnimInfo());
    // The alpha flag comes from the plain info, the texture flag from the call. From here on the
    // expanded info is the only one.
    EXPECT_EQ(d->GetExpandedAnimInfo()->GetFlags(), kAnimInfoAlpha | kAnimInfoTextures);
    ASSERT_EQ(d->SetAnimatedTextures(false), S_OK);
    // Switching off clears just the texture flag. The expanded info stays, with the alpha flag it
    // took over, and the plain one does not come back.
    EXPECT_EQ(d->GetExpandedAnimInfo()->GetFlags(), kAnimInfoAlpha);
}

// Kept at namespace scope because the callback receives the graph set and nothing else. It is only
// compared, never followed.
IXGraphSet* s_pInitialised = nullptr;
HRESULT RecordInit(IXGraphSet* pSet)
{
    s_pInitialised = pSet;
    return S_OK;
}

TEST_F(MeshInstance, TheInitCallbackGetsTheGraphSetAndTheFlagsShapeTheRoot)
{
    // The second list holds the callback names, so "MeshInit" has index 0, the number given as the
    // last value of the spec below.
    const std::string tables = StringTables({"Scene"}, {"MeshInit"}, {});
    ASSERT_EQ(grm->LoadBundleStringTablesEx("tables", tables.data(), static_cast<uint32_t>(tables.size())), S_OK);
    // The name must be registered before Load, as the callback runs while the bundle is loaded:
    // the set is checked below before any instance exists.
    ASSERT_EQ(grm->RegisterCallback("MeshInit", reinterpret_cast<XResourceCallback>(&RecordInit)), S_OK);
    s_pInitialised = nullptr;
    Load({{"sign", kMeshViewPlaneAligned, false, false, nullptr, 0}});
    auto* sign = static_cast<XMeshDescriptor*>(grm->FindDescriptor("sign"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(s_pInitialised, sign->GetGraphSet());
    // Loading the bundle has already bound the descriptor, and a second Bind is refused.
    EXPECT_EQ(sign->Bind(), E_FAIL) << "bound already";

    const uint16_t free = grm->GetFreeInstances(kResourceMesh);
    QimPtr<IXResourceInstance> held;
    XMeshInstance* m = Make("sign", &held);
    EXPECT_EQ(m->GetRootTransform()->GetClass(), XViewPlaneAlignTransform::GetClassObject());
    EXPECT_EQ(grm->GetFreeInstances(kResourceMesh), free - 1);
    // The holder had the last reference, so the instance goes back to the pool and its group
    // leaves the scene at once, with no update in between.
    held = nullptr;
    EXPECT_EQ(grm->GetFreeInstances(kResourceMesh), free) << "back in the pool";
    EXPECT_TRUE(GroupsIn(1).empty());
}

TEST_F(MeshInstance, ClipStatesStopsAndAFrozenRoot)
{
    Load({{"arm", 0, true}});
    QimPtr<IXResourceInstance> held;
    XMeshInstance* m = Make("arm", &held);
    uint32_t raise = 0;
    ASSERT_EQ(m->FindAnimClip("Raise", &raise), S_OK);
    // The clip stands at its end whatever the clock says.
    ASSERT_EQ(m->SetAnimClipState(raise, 1.0f, 1.0f), S_OK);
    ASSERT_EQ(grm->Update(0.1f), S_OK);
    // Only 0.1 s has passed on a clip of 1 s, so the end value comes from the state that was set
    // and not from playing.
    EXPECT_EQ(ArmX(m), 10.0f);
    // A clip index out of range gives E_INVALIDARG here, where PlayAnim gives E_FAIL.
    EXPECT_EQ(m->SetAnimClipState(7, 1.0f, 1.0f), E_INVALIDARG);

    int32_t id = -1;
    ASSERT_EQ(m->PlayAnim(raise, kMeshPlayLoop, 1.0f, &id), S_OK);
    EXPECT_TRUE(m->IsAnimPlaying(id));
    // While this flag is set on the root, an update leaves the animation time where it was,
    // although a looping clip is playing.
    m->GetRoot()->m_uFlags |= 1u << 29;
    const float before = m->GetAnimTime();
    ASSERT_EQ(grm->Update(0.5f), S_OK);
    EXPECT_EQ(m->GetAnimTime(), before) << "frozen";
    m->GetRoot()->m_uFlags &= ~(1u << 29);
    // No play number is given, and the running loop stops all the same.
    ASSERT_EQ(m->StopAnim(kMeshNoAnim), S_OK);
    EXPECT_FALSE(m->IsAnimPlaying(id));
    ASSERT_EQ(grm->Update(0.5f), S_OK);
    EXPECT_EQ(m->GetMeshState() & kMeshStateRegistered, 0) << "stopped: off the list";
}

}  // namespace
