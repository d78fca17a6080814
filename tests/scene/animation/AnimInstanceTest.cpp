// Animation instances: binding entries to the fields of a small graph, blending clips and
// writing each field with one call.
#include <gtest/gtest.h>

#include <cstring>

#include "src/scene/actions/XSearchAction.h"
#include "src/scene/animation/XAnimInstance.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureGen.h"
#include "src/scene/shading/XTextureStage.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/AnimTestSupport.h"

// Binds hand-made clip libraries to a small scene, weights the clips and checks what ends up in
// the bound fields. The usual order is to fill the library with entries and clips, pass it to
// SetClipLibrary, bind with BindGraph or BindObject, set weights, then run Update or PoseClipEnd.
// Curves name entries by index, and entries name a field of an object in the scene. The probe
// group shows both the value written and how often its setters ran.
QIM_DEFINE_GUID(CLSID_AnimProbeNode, 0x51A0C3D2, 0x7B44, 0x4E19, 0x9C, 0x0E, 0x3F, 0x62, 0xAB, 0x10, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_AnimProbeCore, 0x51A0C3D2, 0x7B44, 0x4E19, 0x9C, 0x0E, 0x3F, 0x62, 0xAB, 0x10, 0x00, 0x02);

// A group whose two animatable fields count the calls of their setters.
class AnimProbeNode : public XGroup {
    QIM_DECLARE_CONTAINER(AnimProbeNode)
public:
    static inline uint32_t s_positionCalls = 0;
    static inline uint32_t s_scaleCalls = 0;
    const XMath::XVector3f& GetPosition() const { return m_position; }
    void SetPosition(const XMath::XVector3f& v)
    {
        ++s_positionCalls;
        m_position = v;
    }
    float GetScale() const { return m_scale; }
    void SetScale(float v)
    {
        ++s_scaleCalls;
        m_scale = v;
    }
    // 99 is a value no clip here produces, so a component that still reads 99 got no animated
    // value.
    XMath::XVector3f m_position = {99, 99, 99};
    float m_scale = 99;
};

class AnimProbeCore : public XCore {
    QIM_DECLARE_CONTAINER(AnimProbeCore)
public:
    const XMath::XVector3f& GetOffset() const { return m_offset; }
    void SetOffset(const XMath::XVector3f& v) { m_offset = v; }
    XMath::XVector3f m_offset = {99, 99, 99};
};

QIM_BEGIN_FIELDS(AnimProbeNode)
QIM_FIELD(Vector3f, Position, m_position)
QIM_FIELD(Float32, Scale, m_scale)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(AnimProbeNode, XGroup, &CLSID_AnimProbeNode)

QIM_BEGIN_FIELDS(AnimProbeCore)
QIM_FIELD(Vector3f, Offset, m_offset)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(AnimProbeCore, XCore, &CLSID_AnimProbeCore)

namespace {

// A curve that holds one value.
XAnimCurve Hold(uint16_t entry, float value) { return {CurveFlags(kAnimCurveContributes, 0, 0), entry, {Key(0, value)}}; }

class AnimInstanceTest : public SceneTest {
protected:
    void QueueSceneTestClasses() override
    {
        QimClass::QueueRegistration(AnimProbeNode::GetClassObject());
        QimClass::QueueRegistration(AnimProbeCore::GetClassObject());
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        AnimProbeNode::s_positionCalls = AnimProbeNode::s_scaleCalls = 0;
        // Scene: a decoy "Arm" first, "Probe", a bare group, a decoy shape, then Root > Upper > Arm.
        scene = Make<XInteriorNode>();
        scene->SetName("Scene");
        decoyArm = Make<XShape>();
        decoyArm->SetName("Arm");
        probe = Make<AnimProbeNode>();
        probe->SetName("Probe");
        bare = Make<XGroup>();
        bare->SetName("Bare");
        multiShaded = Make<XShape>();
        multiShaded->SetName("Multi");
        // Not a simple shader, and the shape has no geometry either: this one node serves two
        // refusals, for the texture generator and for the colour set.
        multiShaded->SetShader(Make<XMultiShader>());
        root = Make<XGroup>();
        root->SetName("Root");
        core = Make<AnimProbeCore>();
        root->SetCore(core);
        auto* upper = Make<XInteriorNode>();
        // Paths in the tests say Root|Arm and leave this level out, so they bind only if a path
        // step may skip nodes in between.
        upper->SetName("Upper");
        arm = Make<XShape>();
        arm->SetName("Arm");
        auto* geoSet = Make<XTriangleSet>();
        colors = Make<XConstColorSet>();
        geoSet->SetColorSet(colors);
        arm->SetGeometry(geoSet);
        auto* shader = Make<XSimpleShader>();
        auto* stage = Make<XTextureStage>();
        placement = Make<XTexturePlacement2D>();
        stage->SetTextureGen(placement);
        shader->m_TextureStages.Append(stage);
        arm->SetShader(shader);
        upper->GetChildren().Append(arm);
        root->GetChildren().Append(upper);
        // The order of this list becomes the child order, so the decoy must stay ahead of root.
        // The casts give the list a single element type.
        for (XContainer* child : {static_cast<XContainer*>(decoyArm), static_cast<XContainer*>(probe),
                                  static_cast<XContainer*>(bare), static_cast<XContainer*>(multiShaded),
                                  static_cast<XContainer*>(root)})
            scene->GetChildren().Append(child);
        instance = QimNewObject<XAnimInstance>();
        library = NewLibrary();
    }
    void TearDown() override
    {
        instance = nullptr;
        library = nullptr;
        objects.clear();
        SceneTest::TearDown();
    }
    template <class T>
    T* Make()
    {
        // The fixture keeps one reference to every object it makes, so the raw pointers below stay
        // valid until TearDown, even after a parent lets go of the object.
        T* object = QimNewContainer<T>();
        objects.emplace_back(object);
        return object;
    }
    // Entries on the probe: Position x, y, z with the given flags, then Scale.
    void ProbeEntries(uint16_t flagsX, uint16_t flagsY, uint16_t flagsZ, uint16_t flagsScale)
    {
        // Curves use these positions as their entry numbers: 0 to 2 are Position x, y and z, 3 is
        // Scale. The first three share one field.
        library->SetEntryCount(4);
        const uint8_t position = FieldIndex(probe, "Position");
        SetEntry(library, 0, "Probe", position, 0, flagsX);
        SetEntry(library, 1, "Probe", position, 1, flagsY);
        SetEntry(library, 2, "Probe", position, 2, flagsZ);
        SetEntry(library, 3, "Probe", FieldIndex(probe, "Scale"), 0, flagsScale);
    }
    void AddClip(const char* pName, std::vector<XAnimCurve> curves)
    {
        // The library hands out its own curve array for the new clip, and the curves are moved
        // into it. Clips are numbered in the order they are added.
        XAnimCurveArray* p = nullptr;
        library->AddClipWithCurves({pName, 1}, &p, 0);
        *p = std::move(curves);
    }
    void ResetProbe()
    {
        probe->m_position = {99, 99, 99};
        probe->m_scale = 99;
        AnimProbeNode::s_positionCalls = AnimProbeNode::s_scaleCalls = 0;
    }

    std::vector<QimPtr<XContainer>> objects;
    XInteriorNode* scene = nullptr;
    XShape* decoyArm = nullptr;
    AnimProbeNode* probe = nullptr;
    XGroup* bare = nullptr;
    XShape* multiShaded = nullptr;
    XGroup* root = nullptr;
    AnimProbeCore* core = nullptr;
    XShape* arm = nullptr;
    XConstColorSet* colors = nullptr;
    XTexturePlacement2D* placement = nullptr;
    QimPtr<XAnimInstance> instance;
    QimPtr<XAnimClipLibrary> library;
};

}  // namespace

TEST_F(AnimInstanceTest, BindsPathsToTheirNodesAndParts)
{
    library->SetEntryCount(5);
    SetEntry(library, 0, "Root", FieldIndex(core, "Offset"), 1, kAnimEntryCore);
    SetEntry(library, 1, "Root|Arm", FieldIndex(colors, "Color"), 0, kAnimEntryColorSet);
    SetEntry(library, 2, "Root|Arm", FieldIndex(colors, "Color"), 3, kAnimEntryColorSet);
    SetEntry(library, 3, "Root|Arm", FieldIndex(placement, "Offset"), 1, kAnimEntryTextureGen);
    SetEntry(library, 4, "Root|Arm", FieldIndex(arm, "Bounds"), 3, 0);
    AddClip("Pose", {Hold(0, 5), Hold(1, 0.25f), Hold(2, 0.5f), Hold(3, -2), Hold(4, 8)});
    instance->SetClipLibrary(library);
    colors->m_uFlags |= 0x01000000u;
    ASSERT_EQ(instance->BindGraph(scene), S_OK);
    EXPECT_EQ(instance->GetTarget(0), core);
    EXPECT_EQ(instance->GetTarget(1), colors);
    EXPECT_EQ(instance->GetTarget(2), colors);
    EXPECT_EQ(instance->GetTarget(3), placement);
    EXPECT_EQ(instance->GetTarget(4), arm);  // the Arm below Root, not the decoy met first
    EXPECT_EQ(instance->GetRoot(), scene);
    // Of the two masked bits, binding leaves 0x08000000 set and 0x01000000 clear on each target.
    // The colour set shows the clearing, as its bit was raised before the call.
    for (XContainer* target : {static_cast<XContainer*>(core), static_cast<XContainer*>(colors),
                               static_cast<XContainer*>(placement), static_cast<XContainer*>(arm)})
        EXPECT_EQ(target->m_uFlags & 0x09000000u, 0x08000000u);
    EXPECT_EQ(XSearchAction::GetClassObject()->GetLiveCount(), 0u);  // held only while binding

    ASSERT_EQ(instance->SetClipWeight(0, 1), S_OK);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(core->m_offset.y, 5);
    EXPECT_EQ(core->m_offset.x, 99);  // components without an entry keep their value
    EXPECT_EQ(colors->GetColor().r, 0.25f);
    EXPECT_EQ(colors->GetColor().a, 0.5f);
    EXPECT_EQ(placement->GetOffset()->y, -2);
    EXPECT_EQ(arm->GetBounds().Radius, 8);
}

// Each case pairs a good entry 0 with a bad entry 1. Binding fails at the bad one, so target 0 is
// kept while target 1 and the root stay null: a filled target alone does not mean success.
TEST_F(AnimInstanceTest, RefusesPartsOfTheWrongClassAndMissingFields)
{
    const uint8_t bounds = FieldIndex(arm, "Bounds");
    struct Case {
        const char* what;
        const char* path;
        uint8_t field;
        uint16_t flags;
    };
    // The array case takes its index from scene, which works for Upper because both are
    // XInteriorNode.
    const Case cases[] = {
        {"core of a shape", "Root|Arm", bounds, kAnimEntryCore},
        {"core of a group without one", "Bare", 0, kAnimEntryCore},
        {"colour set of a group", "Root", 0, kAnimEntryColorSet},
        {"colour set of a shape without geometry", "Multi", 0, kAnimEntryColorSet},
        {"texture generator of a multi-shader", "Multi", 0, kAnimEntryTextureGen},
        {"texture generator of a group", "Root", 0, kAnimEntryTextureGen},
        {"no such node", "Nobody", bounds, 0},
        {"no such node below the first", "Root|Nobody", bounds, 0},
        {"no such field", "Root|Arm", 200, 0},
        {"array field", "Upper", FieldIndex(scene, "Children"), 0},
    };
    for (const Case& c : cases) {
        QimPtr<XAnimInstance> fresh(QimNewObject<XAnimInstance>());
        QimPtr<XAnimClipLibrary> lib = NewLibrary();
        lib->SetEntryCount(2);
        SetEntry(lib, 0, "Root|Arm", bounds, 0);
        SetEntry(lib, 1, c.path, c.field, 0, c.flags);
        fresh->SetClipLibrary(lib);
        EXPECT_EQ(fresh->BindGraph(scene), E_FAIL) << c.what;
        EXPECT_EQ(fresh->GetTarget(0), arm) << c.what;  // bindings before the failure stay
        EXPECT_EQ(fresh->GetTarget(1), nullptr) << c.what;
        EXPECT_EQ(fresh->GetRoot(), nullptr) << c.what;
    }
    EXPECT_EQ(instance->BindGraph(scene), E_FAIL);  // no library
    EXPECT_EQ(instance->Update(), E_FAIL);          // no bindings
    EXPECT_EQ(instance->PoseClipEnd(0), E_FAIL);
    EXPECT_EQ(instance->BindObject(nullptr), E_FAIL);
}

// Position has three entries but its setter runs once, with the components gathered first. Since
// the setter takes the whole vector, y, which has no curve, is passed back with the 99 it had.
TEST_F(AnimInstanceTest, WritesEveryFieldWithOneCall)
{
    ProbeEntries(0, 0, 0, 0);
    AddClip("A", {Hold(0, 1), Hold(2, 3), Hold(3, 4)});
    instance->SetClipLibrary(library);
    ASSERT_EQ(instance->BindGraph(scene), S_OK);
    instance->SetClipWeight(0, 1);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(AnimProbeNode::s_positionCalls, 1u);
    EXPECT_EQ(AnimProbeNode::s_scaleCalls, 1u);
    EXPECT_EQ(probe->m_position.x, 1);
    EXPECT_EQ(probe->m_position.y, 99);  // no curve animates it
    EXPECT_EQ(probe->m_position.z, 3);
    EXPECT_EQ(probe->m_scale, 4);
}

// The blend mode belongs to the entry, not to the clip: x is summed, y is the weighted mean, z and
// scale take the maximum. The maximum starts from 0, so scale ends at 0 although both clips hold a
// negative value.
TEST_F(AnimInstanceTest, BlendsBySumMeanAndMaximum)
{
    ProbeEntries(0, kAnimEntryMeanBlend, kAnimEntryMaximumBlend, kAnimEntryMaximumBlend);
    AddClip("A", {Hold(0, 2), Hold(1, 4), Hold(2, -1), Hold(3, -1)});
    AddClip("B", {Hold(0, 3), Hold(1, 6), Hold(2, 5), Hold(3, -5)});
    instance->SetClipLibrary(library);
    ASSERT_EQ(instance->BindGraph(scene), S_OK);
    instance->SetClipWeight(0, 1);
    instance->SetClipWeight(1, 1);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(probe->m_position.x, 5);  // 2 + 3
    EXPECT_EQ(probe->m_position.y, 5);  // (4 + 6) / 2
    EXPECT_EQ(probe->m_position.z, 5);  // max(0, -1, 5)
    EXPECT_EQ(probe->m_scale, 0);       // max(0, -1, -5)
    // Unequal weights tell a division by the total weight from one by the number of clips: y is 14
    // / 2.5 = 5.6, where 14 / 2 would be 7. The sum is not normalised, so x becomes 1 + 6 = 7.
    instance->SetClipWeight(0, 0.5f);
    instance->SetClipWeight(1, 2);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(probe->m_position.x, 7);     // 2 x 0.5 + 3 x 2
    EXPECT_EQ(probe->m_position.y, 5.6f);  // (4 x 0.5 + 6 x 2) / 2.5
    EXPECT_EQ(probe->m_position.z, 5);     // the maximum ignores the weights
}

// The clip's local time is rate x time + offset: 2 x 0.125 + 0.25 = 0.5. Adding the offset before
// scaling would give 0.75 and a value of 1.5, so the two orders cannot be confused.
TEST_F(AnimInstanceTest, EvaluatesEachClipAtRateTimesTimePlusOffset)
{
    ProbeEntries(0, 0, 0, 0);
    // The tangents are (1, 2), the direction from the first key (0, 0) to the second (1, 2), which
    // makes the curve the straight line v = 2t.
    AddClip("Line", {{CurveFlags(kAnimCurveContributes, 0, 0), 0, {Key(0, 0, 1, 2, 1, 2), Key(1, 2, 1, 2, 1, 2)}}});
    instance->SetClipLibrary(library);
    ASSERT_EQ(instance->BindGraph(scene), S_OK);
    instance->SetClipWeight(0, 1);
    instance->SetClipTiming(0, 0.25f, 2);
    instance->SetTime(0.125f);
    EXPECT_EQ(instance->GetTime(), 0.125f);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_NEAR(probe->m_position.x, 1.0f, 1e-6f);  // at 0.5: v = 2t
    EXPECT_EQ(instance->GetClipState(0)->Rate, 2);
}

// The instance remembers which entries the weighted clips animate and works that out again only
// after a weight moves to or from zero. The test edits a curve's flag without telling the
// instance, so a stale and a fresh set give different results.
TEST_F(AnimInstanceTest, RecomputesActiveEntriesOnlyWhenAWeightCrossesZero)
{
    ProbeEntries(0, 0, 0, 0);
    AddClip("A", {Hold(0, 1), Hold(1, 2)});
    AddClip("B", {Hold(2, 3)});
    instance->SetClipLibrary(library);
    ASSERT_EQ(instance->BindGraph(scene), S_OK);
    instance->SetClipWeight(0, 1);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(probe->m_position.y, 2);
    EXPECT_EQ(probe->m_position.z, 99);  // only clip B animates it, at weight 0
    EXPECT_EQ(probe->m_scale, 99);       // no clip animates it: no call at all
    EXPECT_EQ(AnimProbeNode::s_scaleCalls, 0u);

    (*library->GetCurves(0))[1].Flags &= static_cast<uint16_t>(~kAnimCurveContributes);
    instance->SetClipWeight(0, 0.5f);  // no crossing: entry 1 stays active and is written
    ResetProbe();
    ASSERT_EQ(instance->Update(), S_OK);
    // Entry 1 is still in the remembered set, but no contributing curve feeds it now; the empty
    // sum 0 is written, so y is neither 2 nor the 99 of the reset.
    EXPECT_EQ(probe->m_position.y, 0);

    // The crossing has to be noted at the call: the weight was 0.5 at the last update and is 1 at
    // the next, so comparing those two would show none.
    instance->SetClipWeight(0, 0);
    instance->SetClipWeight(0, 1);  // crossed twice: recomputed at the next update
    // -0.0f compares equal to 0.0f, so a check by value would leave clip B out and z at 99. Entry
    // 2 is written instead, as 0.
    instance->SetClipWeight(1, -0.0f);  // -0 is a weight
    ResetProbe();
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(probe->m_position.x, 1);
    EXPECT_EQ(probe->m_position.y, 99);
    EXPECT_EQ(probe->m_position.z, 0);  // 3 x -0
}

// PoseClipEnd writes one clip's last keys as they are, without blending: clip A has weight 1 and
// holds 1, yet x becomes 6, clip B's last key, and not 7. Neither clip's weight changes.
TEST_F(AnimInstanceTest, PosesTheLastKeysOfOneClip)
{
    ProbeEntries(0, 0, 0, 0);
    AddClip("A", {Hold(0, 1)});
    AddClip("B", {{CurveFlags(kAnimCurveContributes, 0, 0), 0, {Key(0, 4), Key(1, 6)}},
                  {CurveFlags(kAnimCurveContributes, 0, 0), 2, {}},
                  {CurveFlags(0, 0, 0), 1, {Key(0, 9)}}});
    instance->SetClipLibrary(library);
    ASSERT_EQ(instance->BindGraph(scene), S_OK);
    instance->SetClipWeight(0, 1);
    ASSERT_EQ(instance->PoseClipEnd(1), S_OK);
    EXPECT_EQ(probe->m_position.x, 6);
    EXPECT_EQ(probe->m_position.y, 99);  // the curve does not contribute
    EXPECT_EQ(probe->m_position.z, 0);   // no keys
    EXPECT_EQ(instance->GetClipState(1)->Weight, 0);
    EXPECT_EQ(instance->GetClipState(0)->Weight, 1);
    EXPECT_EQ(instance->PoseClipEnd(2), E_INVALIDARG);
}

// Binding to a single object takes no path and no blend mode from the entries. kAnimEntryCore
// still picks the core, but entry 1 carries kAnimEntryTextureGen and binds to the probe itself.
TEST_F(AnimInstanceTest, BindsOneObjectWithoutBlendModes)
{
    library->SetEntryCount(3);
    SetEntry(library, 0, "ignored", FieldIndex(core, "Offset"), 0, kAnimEntryCore);
    SetEntry(library, 1, "ignored", FieldIndex(probe, "Position"), 1, kAnimEntryTextureGen | kAnimEntryMeanBlend);
    SetEntry(library, 2, "ignored", FieldIndex(probe, "Scale"), 0, kAnimEntryMaximumBlend);
    // Both clips hold the same values, so another blend mode would show: the mean of entry 1 would
    // be 2 instead of 4, and the maximum of entry 2 would be 0 instead of -6.
    AddClip("A", {Hold(0, 1), Hold(1, 2), Hold(2, -3)});
    AddClip("B", {Hold(0, 1), Hold(1, 2), Hold(2, -3)});
    instance->SetClipLibrary(library);
    probe->SetCore(core);
    // Unlike BindGraph, BindObject leaves the target's flag bits alone, so the whole word is
    // compared.
    const uint32_t flags = probe->m_uFlags;
    ASSERT_EQ(instance->BindObject(probe), S_OK);
    EXPECT_EQ(instance->GetTarget(0), core);
    EXPECT_EQ(instance->GetTarget(1), probe);
    EXPECT_EQ(instance->GetRoot(), probe);
    EXPECT_EQ(probe->m_uFlags, flags);
    instance->SetClipWeight(0, 1);
    instance->SetClipWeight(1, 1);
    ASSERT_EQ(instance->Update(), S_OK);
    EXPECT_EQ(core->m_offset.x, 2);
    EXPECT_EQ(probe->m_position.y, 4);  // summed: the entry's mean bit is not used
    EXPECT_EQ(probe->m_scale, -6);
    probe->SetCore(nullptr);
    EXPECT_EQ(instance->BindObject(probe), E_FAIL);  // no core to bind entry 0 to
}
