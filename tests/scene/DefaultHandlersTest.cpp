// The default traversal of the selecting cores, skins, display lists, references, bin steering,
// platform selection and transforms, seen through a plain XAction whose shapes record
// themselves.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XContainerSelector.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/scene/SceneTest.h"

namespace {

// Handlers are plain function pointers with no place for state of their own, so the record is
// global. It grows until someone clears it: a test that applies the action twice must clear it in
// between, or it sees both runs.
std::vector<std::string> g_visits;
// Setting this to a shape's name makes the traversal fail at that shape.
std::string g_failName;
// The cast is needed because the literal does not fit a signed 32-bit HRESULT. The top bit marks
// it as a failure, and the unusual code lets a test see that Apply passes on this very value.
constexpr HRESULT kFailure = static_cast<HRESULT>(0x80041234u);

// Records the name before deciding on failure, so a failing shape is still the last entry in the
// list. The cast to XNode holds because the handler is registered for XShape.
HRESULT RecordNode(XActionBase*, XContainer* node)
{
    std::string name = static_cast<XNode*>(node)->GetName().c_str();
    g_visits.push_back(name);
    return name == g_failName ? kFailure : S_OK;
}

using Visits = std::vector<std::string>;

// Gives each test an action that records shapes, and three shapes named a, b and c. Expected lists
// are written in those letters, so the index of a child can be read from its letter.
class DefaultHandlers : public SceneTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the objects below exist only
        // while its set-up is in force.
        SceneTest::SetUp();
        g_visits.clear();
        g_failName.clear();
        m_action = QimPtr<XAction>(QimNewObject<XAction>());
        ASSERT_TRUE(m_action);
        ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XShape::GetClassObject(), &RecordNode, 0), S_OK);
        for (const char* name : {"a", "b", "c"}) {
            m_shapes.push_back(QimPtr<XShape>(QimNewContainer<XShape>()));
            m_shapes.back()->SetName(XString(name));
        }
    }
    void TearDown() override
    {
        m_action = nullptr;
        m_shapes.clear();
        SceneTest::TearDown();
    }

    // A group over the three shapes with the core; the names the action visits.
    Visits Walk(XCore* core, size_t children = 3)
    {
        // Uses a new group each time, so nothing but the core carries over between calls. The
        // children count may be at most 3, the number of shapes made in SetUp.
        QimPtr<XGroup> group(QimNewContainer<XGroup>());
        for (size_t i = 0; i < children; ++i) group->GetChildren().Append(m_shapes[i].get());
        group->SetCore(core);
        g_visits.clear();
        EXPECT_EQ(m_action->Apply(group.get()), S_OK);
        return g_visits;
    }
    void FillChildren(XInteriorNode* node)
    {
        for (auto& shape : m_shapes) node->GetChildren().Append(shape.get());
    }

    QimPtr<XAction> m_action;
    std::vector<QimPtr<XShape>> m_shapes;
};

TEST_F(DefaultHandlers, ChildSelectorVisitsOnlyASelectionBelowTheCount)
{
    // With three children the last valid index is 2. An index equal to the count, 3, already
    // selects nothing, and that is not an error, since Walk expects S_OK.
    const struct {
        uint32_t selected;
        Visits expected;
    } cases[] = {{0, {"a"}}, {2, {"c"}}, {3, {}}, {5, {}}, {0xFFFFFFFFu, {}}};
    QimPtr<XChildSelector> selector(QimNewContainer<XChildSelector>());
    for (const auto& c : cases) {
        selector->SetSelectedChild(c.selected);
        EXPECT_EQ(Walk(selector.get()), c.expected) << "selected " << c.selected;
    }
}

TEST_F(DefaultHandlers, DetailPicksTheFloorClampedToTheChildren)
{
    // The value is rounded down and then held between 0 and the last index: 1.5 gives 1, so b; 7.9
    // gives 7, held at 2, so c; -0.5 gives -1, held at 0, so a. NaN picks the first child. The
    // rows with 3e9 and infinity lie outside a 32-bit int, where converting before limiting the
    // range would be undefined in C++.
    const struct {
        float detail;
        Visits expected;
    } cases[] = {{-0.5f, {"a"}},     {0.0f, {"a"}}, {0.99f, {"a"}},     {1.0f, {"b"}},        {1.5f, {"b"}},
                 {7.9f, {"c"}},      {2.0f, {"c"}}, {-INFINITY, {"a"}}, {INFINITY, {"c"}},    {NAN, {"a"}},
                 {-3e9f, {"a"}},     {3e9f, {"c"}}};
    QimPtr<XDetail> detail(QimNewContainer<XDetail>());
    for (const auto& c : cases) {
        detail->SetDetail(c.detail);
        EXPECT_EQ(Walk(detail.get()), c.expected) << "detail " << c.detail;
    }
    detail->SetDetail(1.0f);
    // With no children there is no last index to hold the value to, and nothing may be visited.
    EXPECT_EQ(Walk(detail.get(), 0), Visits{});
}

// A culling action's handler for detail switches, with the camera 10 units up the z axis.
HRESULT ChooseAtTen(XActionBase* action, XContainer* node)
{
    // The translation sits in the last row, so a centre at z becomes z - 10 in view space, and its
    // depth in front of the camera is 10 - z.
    const XMath::XMatrix4f view = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -10, 1}}};
    return XDetailSwitch::ChooseByDistance(action, static_cast<XDetailSwitch*>(node), view);
}

TEST_F(DefaultHandlers, DetailSwitchPicksTheFirstRangeNotBelowTheDepth)
{
    ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XDetailSwitch::GetClassObject(), &ChooseAtTen, 0), S_OK);
    QimPtr<XDetailSwitch> lod(QimNewContainer<XDetailSwitch>());
    // The three ranges are upper limits in ascending order, one for each child: depths up to 5
    // show a, up to 12 show b and up to 30 show c.
    float* range = lod->GetRange().MakeWritable(3);
    ASSERT_NE(range, nullptr);
    range[0] = 5;
    range[1] = 12;
    range[2] = 30;
    // Depth is 10 - z. Centre 5 gives depth 5, which still belongs to the first range, and -2
    // gives 12, which still belongs to the second. Centre -25 gives 35, past the last range, so
    // nothing is drawn while the detail reads 2. NaN is not greater than any range, so the first
    // one takes it.
    const struct {
        float centerZ;
        Visits expected;
        float detail;
    } cases[] = {{5, {"a"}, 0}, {0, {"b"}, 1}, {-2, {"b"}, 1}, {-19.5f, {"c"}, 2}, {-20, {"c"}, 2},
                 {-25, {}, 2}, {50, {"a"}, 0}, {NAN, {"a"}, 0}};
    for (const auto& c : cases) {
        lod->SetCenter({0, 0, c.centerZ});
        EXPECT_EQ(Walk(lod.get()), c.expected) << "centre z " << c.centerZ;
        EXPECT_EQ(lod->GetDetail(), c.detail) << "centre z " << c.centerZ;
    }
    // In static mode the distance is ignored: at depth 35 the ranges would show nothing, but the
    // detail of 1 set by hand shows b.
    lod->SetDetailMode(kDetailModeStatic);
    lod->SetDetail(1.0f);
    lod->SetCenter({0, 0, -25});
    EXPECT_EQ(Walk(lod.get()), Visits{"b"});
}

TEST_F(DefaultHandlers, SwitchVisitsEveryChildWhateverItsMask)
{
    QimPtr<XSwitch> core(QimNewContainer<XSwitch>());
    // If the default traversal obeyed this mask, only b, the child of bit 1, would be visited.
    core->SetChildMask(0x2);
    EXPECT_EQ(Walk(core.get()), (Visits{"a", "b", "c"}));
}

TEST_F(DefaultHandlers, TraversalMaskPassesOnlyASharedBit)
{
    QimPtr<XTraversalMask> mask(QimNewContainer<XTraversalMask>());
    EXPECT_EQ(Walk(mask.get()), (Visits{"a", "b", "c"}));  // the action's flags start as bit 0
    // With bit 0 cleared, bit 30 alone has to let the traversal through. Bit 31 alone does not, so
    // the default mask contains bits 0 and 30 but not 31.
    m_action->SetFlag(0, 0);
    m_action->SetFlag(30, 1);
    EXPECT_EQ(Walk(mask.get()), (Visits{"a", "b", "c"}));
    m_action->SetFlag(30, 0);
    m_action->SetFlag(31, 1);
    EXPECT_EQ(Walk(mask.get()), Visits{});
    // Now the mask holds bit 31 alone, and the flag set above matches it.
    mask->SetMask(0x80000000u);
    EXPECT_EQ(Walk(mask.get()), (Visits{"a", "b", "c"}));
}

TEST_F(DefaultHandlers, PlatformSelectorShowsItsChildrenOnlyWithTheIPhoneBit)
{
    QimPtr<XPlatformSelector> selector(QimNewContainer<XPlatformSelector>());
    FillChildren(selector.get());
    EXPECT_EQ(selector->GetPlatform(), kPlatformAll);
    // 31, 16 and 17 contain the bit 16; 15 has all the bits below it but not the bit itself, so a
    // test for a non-zero platform would wrongly show the children there.
    for (uint32_t platform : {31u, 16u, 17u, 15u, 0u}) {
        selector->SetPlatform(platform);
        g_visits.clear();
        EXPECT_EQ(m_action->Apply(selector.get()), S_OK);
        EXPECT_EQ(g_visits.size(), (platform & 16) ? 3u : 0u) << "platform " << platform;
    }
}

TEST_F(DefaultHandlers, BinSteeringTraversesAsAGroup)
{
    QimPtr<XBinSelector> selector(QimNewContainer<XBinSelector>());
    QimPtr<XBinModifier> modifier(QimNewContainer<XBinModifier>());
    QimPtr<XChildSelector> core(QimNewContainer<XChildSelector>());
    core->SetSelectedChild(1);
    FillChildren(selector.get());
    FillChildren(modifier.get());
    // One core serves both groups in turn. Each is walked without it first, to show that neither
    // leaves out children by itself.
    for (XGroup* group : {static_cast<XGroup*>(selector.get()), static_cast<XGroup*>(modifier.get())}) {
        g_visits.clear();
        EXPECT_EQ(m_action->Apply(group), S_OK);
        EXPECT_EQ(g_visits, (Visits{"a", "b", "c"}));
        group->SetCore(core.get());
        g_visits.clear();
        EXPECT_EQ(m_action->Apply(group), S_OK);
        EXPECT_EQ(g_visits, Visits{"b"});  // the core decides, as in any group
    }
}

TEST_F(DefaultHandlers, SkinVisitsItsSkeletonFirst)
{
    QimPtr<XSkin> skin(QimNewContainer<XSkin>());
    QimPtr<XShape> skeleton(QimNewContainer<XShape>());
    skeleton->SetName(XString("skeleton"));
    FillChildren(skin.get());
    EXPECT_EQ(m_action->Apply(skin.get()), S_OK);
    EXPECT_EQ(g_visits, (Visits{"a", "b", "c"}));
    skin->SetSkeleton(skeleton.get());
    g_visits.clear();
    EXPECT_EQ(m_action->Apply(skin.get()), S_OK);
    EXPECT_EQ(g_visits, (Visits{"skeleton", "a", "b", "c"}));
    // A failure in the skeleton ends the traversal, so the children are not reached and the code
    // comes back unchanged.
    g_failName = "skeleton";
    g_visits.clear();
    EXPECT_EQ(m_action->Apply(skin.get()), kFailure);
    EXPECT_EQ(g_visits, Visits{"skeleton"});
}

TEST_F(DefaultHandlers, DisplayListVisitsItsEntriesUpToTheFirstFailure)
{
    QimPtr<XDisplayList> list(QimNewContainer<XDisplayList>());
    void** entries = list->GetChildren().MakeWritable(4);
    ASSERT_NE(entries, nullptr);
    // The array holds untyped pointers, so each shape is converted to XContainer first: whoever
    // reads an entry must cast back to the same type it was stored as.
    entries[0] = static_cast<XContainer*>(m_shapes[2].get());
    // A null entry is passed over; it neither ends the list nor counts as a failure.
    entries[1] = nullptr;
    entries[2] = static_cast<XContainer*>(m_shapes[0].get());
    entries[3] = static_cast<XContainer*>(m_shapes[1].get());
    EXPECT_EQ(m_action->Apply(list.get()), S_OK);
    EXPECT_EQ(g_visits, (Visits{"c", "a", "b"}));
    g_failName = "a";
    g_visits.clear();
    EXPECT_EQ(m_action->Apply(list.get()), kFailure);
    EXPECT_EQ(g_visits, (Visits{"c", "a"}));
}

TEST_F(DefaultHandlers, ReferencesAndContainerSelectorsLeadOnToTheirTarget)
{
    QimPtr<XExternalReference> reference(QimNewContainer<XExternalReference>());
    // An unresolved reference leads nowhere and still succeeds, which is why the visits need no
    // clearing before the next Apply.
    EXPECT_EQ(m_action->Apply(reference.get()), S_OK);
    EXPECT_EQ(g_visits, Visits{});
    reference->SetResolvedTarget(m_shapes[1].get());
    EXPECT_EQ(m_action->Apply(reference.get()), S_OK);
    EXPECT_EQ(g_visits, Visits{"b"});

    QimPtr<XContainerSelector> selector(QimNewContainer<XContainerSelector>());
    for (auto& shape : m_shapes) selector->GetChoices().Append(shape.get());
    // A choice equal to the number of choices, 3, is already out of range and visits nothing.
    const struct {
        uint32_t choice;
        Visits expected;
    } cases[] = {{0, {"a"}}, {2, {"c"}}, {3, {}}, {1000, {}}};
    for (const auto& c : cases) {
        selector->SetCurrentChoice(c.choice);
        g_visits.clear();
        EXPECT_EQ(m_action->Apply(selector.get()), S_OK);
        EXPECT_EQ(g_visits, c.expected) << "choice " << c.choice;
    }
}

TEST_F(DefaultHandlers, ATransformIsRebuiltWhenStaleAndPlacesTheGroupsChildren)
{
    QimPtr<XTransform> transform(QimNewContainer<XTransform>());
    transform->SetTranslate({1, 2, 3});
    transform->SetScale({2, 2, 2});
    EXPECT_EQ(Walk(transform.get()), (Visits{"a", "b", "c"}));
    EXPECT_FALSE(transform->IsChanged());
    // Scale lies on the diagonal and translation in the last row. These small whole numbers are
    // exact in floating point, so comparing bytes is possible; it would also tell -0 from 0.
    const XMath::XMatrix43f expected = {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 2, 3}}};
    EXPECT_EQ(std::memcmp(&transform->GetMatrix(), &expected, sizeof expected), 0);

    // Unchanged, the next traversal leaves Matrix as it is, even one set by hand.
    const XMath::XMatrix43f byHand = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}}};
    // Setting the matrix must not mark the transform as changed, or the next walk would overwrite
    // it with the one made from translation and scale.
    transform->SetMatrix(byHand);
    Walk(transform.get());
    EXPECT_EQ(std::memcmp(&transform->GetMatrix(), &byHand, sizeof byHand), 0);
}

}  // namespace
