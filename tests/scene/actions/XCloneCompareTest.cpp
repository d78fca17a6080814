// Clone and compare actions over small graphs built by hand:
//   G (group) children [S, S]; S (shape) -> shader H (simple shader, Attributes [alpha])
//                                         -> geometry T (triangle set)
#include <map>
#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XCloneAction.h"
#include "src/scene/actions/XCompareGraphsAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

namespace {

class CloneCompare : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        clone = Make<IXCloneAction>(CLSID_XCloneAction, IID_IXCloneAction);
        compare = Make<IXCompareGraphsAction>(CLSID_XCompareGraphsAction, IID_IXCompareGraphsAction);
        g = New<XGroup>();
        g->SetName("G");
        s = New<XShape>();
        s->SetName("S");
        h = New<XSimpleShader>();
        alpha = New<XAlphaTest>();
        h->m_Attributes.Append(alpha);
        t = New<XTriangleSet>();
        s->SetShader(h);
        s->SetGeometry(t);
        g->GetChildren().Append(s);
        g->GetChildren().Append(s);
    }
    void TearDown() override
    {
        clone = nullptr;
        compare = nullptr;
        objects.clear();
        SceneTest::TearDown();
    }
    template <class I>
    static QimPtr<I> Make(const GUID& clsid, const GUID& iid)
    {
        QimPtr<I> out;
        IUnknown* object = QimCreateInstance(clsid);
        EXPECT_NE(object, nullptr);
        if (object) object->QueryInterface(iid, reinterpret_cast<void**>(out.Receive()));
        return out;
    }
    template <class T>
    T* New()
    {
        T* object = QimNewContainer<T>();
        objects.emplace_back(object);
        return object;
    }
    // Clones G in the mode and returns the copy (held by the test).
    XGroup* CloneG(uint32_t mode)
    {
        clone->SetCloneMode(mode);
        EXPECT_EQ(clone->Apply(g), S_OK);
        XContainer* result = clone->GetResult();
        objects.emplace_back(result);
        return static_cast<XGroup*>(result);
    }
    static XShape* Child(XGroup* group, uint32_t i) { return static_cast<XShape*>(group->GetChildren()[i]); }
    HRESULT Compare(XContainer* a, XContainer* b, uint32_t mode)
    {
        compare->SetCompareGraph(b);
        compare->SetCompareMode(mode);
        return compare->Apply(a);
    }

    QimPtr<IXCloneAction> clone;
    QimPtr<IXCompareGraphsAction> compare;
    XGroup* g = nullptr;
    XShape* s = nullptr;
    XSimpleShader* h = nullptr;
    XAlphaTest* alpha = nullptr;
    XTriangleSet* t = nullptr;
    std::vector<QimPtr<XContainer>> objects;
};

TEST_F(CloneCompare, TheModesChooseWhatIsCopied)
{
    struct Case {
        uint32_t mode;
        QimClass* shared;  // a shared class, or null
        bool shapeCopied, shaderCopied, geometryCopied, attributeCopied;
    };
    const Case cases[] = {
        {kCloneModeApplied, nullptr, false, false, false, false},
        {kCloneModeStructure, nullptr, false, false, false, false},
        {kCloneModeDeep, nullptr, true, true, true, true},
        {kCloneModeDeep, XShader::GetClassObject(), true, false, true, false},
        {kCloneModeDeep, XAttribute::GetClassObject(), true, true, true, false},
        {kCloneModeStructure, XGroup::GetClassObject(), false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.shared ? c.shared->GetName() : ""));
        clone->ClearSharedClasses();
        if (c.shared) clone->AddSharedClass(c.shared);
        XGroup* copy = CloneG(c.mode);
        if (c.shared == XGroup::GetClassObject()) {  // the root itself is shared
            EXPECT_EQ(copy, g);
            continue;
        }
        ASSERT_NE(copy, g);
        EXPECT_STREQ(copy->GetName().c_str(), "G");
        ASSERT_EQ(copy->GetChildren().GetCount(), 2u);
        XShape* s0 = Child(copy, 0);
        EXPECT_EQ(s0, Child(copy, 1));  // reached twice, copied (or shared) once
        EXPECT_EQ(s0 != s, c.shapeCopied);
        auto* shader = static_cast<XSimpleShader*>(s0->GetShader());
        EXPECT_EQ(shader != h, c.shaderCopied);
        EXPECT_EQ(s0->GetGeometry() != t, c.geometryCopied);
        EXPECT_EQ(shader->m_Attributes[0] != alpha, c.attributeCopied);
        // The source keeps its own arrays and references.
        EXPECT_EQ(Child(g, 0), s);
        EXPECT_EQ(Child(g, 1), s);
        EXPECT_EQ(h->m_Attributes[0], alpha);
        EXPECT_EQ(s->GetShader(), h);
    }
}

TEST_F(CloneCompare, TheSelectionCallbackDecidesPerObject)
{
    struct Seen {
        std::map<std::string, uint32_t> offers;  // class name -> the clone flag offered
        XContainer* refuse;
    };
    Seen seen{{}, t};
    clone->SetSelectCallback(
        [](XContainer* object, uint32_t wouldClone, void* data) -> int32_t {
            auto* record = static_cast<Seen*>(data);
            record->offers[object->GetClass()->GetName()] = wouldClone;
            return object == record->refuse ? 0 : 1;
        },
        &seen);
    clone->AddSharedClass(XShader::GetClassObject());
    XGroup* copy = CloneG(kCloneModeDeep);
    const std::map<std::string, uint32_t> expected = {
        {"XGroup", 1}, {"XShape", 1}, {"XSimpleShader", 0}, {"XTriangleSet", 1}, {"XAlphaTest", 1}};
    EXPECT_EQ(seen.offers, expected);
    XShape* s0 = Child(copy, 0);
    EXPECT_NE(s0->GetShader(), h);       // the callback asked for a copy of the shared class
    EXPECT_EQ(s0->GetGeometry(), t);     // and refused the geometry
}

// A -> B -> A (through Children): one copy of each, holding the same cycle.
TEST_F(CloneCompare, ACycleIsClonedOncePerObjectAndKept)
{
    XGroup* a = New<XGroup>();
    XGroup* b = New<XGroup>();
    a->GetChildren().Append(b);
    b->GetChildren().Append(a);
    uint32_t before = XGroup::GetClassObject()->GetLiveCount();
    clone->SetCloneMode(kCloneModeDeep);
    ASSERT_EQ(clone->Apply(a), S_OK);
    auto* a2 = static_cast<XGroup*>(clone->GetResult());
    EXPECT_EQ(XGroup::GetClassObject()->GetLiveCount(), before + 2);
    ASSERT_NE(a2, a);
    auto* b2 = static_cast<XGroup*>(a2->GetChildren()[0]);
    EXPECT_NE(b2, b);
    EXPECT_EQ(b2->GetChildren()[0], a2);

    // Two equal cycles compare equal, and the comparison ends.
    EXPECT_EQ(Compare(a, a2, 0), S_OK);

    // Counted cycles are broken by hand.
    QimPtr<XGroup> keep = a2;
    clone = nullptr;
    compare->SetCompareGraph(nullptr);
    b2->GetChildren().Remove(0, 1);
    a->GetChildren().Remove(0, 1);
    keep = nullptr;
    EXPECT_EQ(XGroup::GetClassObject()->GetLiveCount(), before);
}

TEST_F(CloneCompare, CompareModesFollowReferencesAsTheySay)
{
    XGroup* deep = CloneG(kCloneModeDeep);
    clone->AddSharedClass(XShader::GetClassObject());
    clone->AddSharedClass(XGeometry::GetClassObject());
    XGroup* sharedLeaves = CloneG(kCloneModeDeep);  // new shapes over the same shader and geometry
    struct Case {
        XContainer* other;
        uint32_t mode;
        HRESULT result;
    };
    const Case cases[] = {
        {deep, 0, 0},          // mode 0 follows single and array references
        {deep, 1, 1},          // mode 1: the Children arrays hold other objects
        {deep, 2, 1},          // mode 2 follows arrays, but a shape's Shader must be the same object
        {sharedLeaves, 2, 0},  // ... which it is here
        {sharedLeaves, 1, 1},
        {g, 1, 0},             // a graph and itself
        {nullptr, 0, 1},       // no second graph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(Compare(g, c.other, c.mode), c.result);
    }
    // One changed value, deep down, makes them differ in mode 0.
    Child(deep, 0)->SetSortKey(5);
    EXPECT_EQ(Compare(g, deep, 0), 1);
    // Arrays of different lengths.
    XGroup* shorter = CloneG(kCloneModeApplied);
    shorter->GetChildren().Remove(1, 1);
    EXPECT_EQ(Compare(g, shorter, 0), 1);
    EXPECT_EQ(compare->GetCompareMode(), 0u);
}

TEST_F(CloneCompare, DisabledTestsCompareEqualWhateverTheirSettings)
{
    auto* d1 = New<XDepthTest>();
    auto* d2 = New<XDepthTest>();
    d1->SetCompareFunction(kCompareFunctionLess);
    d2->SetCompareFunction(kCompareFunctionGreater);
    EXPECT_EQ(Compare(d1, d2, 0), 1);  // both enabled at creation
    d1->SetEnable(false);
    EXPECT_EQ(Compare(d1, d2, 0), 1);
    d2->SetEnable(false);
    EXPECT_EQ(Compare(d1, d2, 0), 0);

    auto* s1 = New<XStencilTest>();
    auto* s2 = New<XStencilTest>();
    s2->SetRefValue(9);
    EXPECT_EQ(Compare(s1, s2, 0), 0);  // both disabled at creation
    s1->SetEnable(true);
    EXPECT_EQ(Compare(s1, s2, 0), 1);

    auto* a1 = New<XAlphaTest>();
    auto* a2 = New<XAlphaTest>();
    a2->SetRefValue(0.5f);
    EXPECT_EQ(Compare(a1, a2, 0), 1);  // disabled, but bit 24 is clear
    a1->SetInternalFlags(0x1000000u);
    EXPECT_EQ(Compare(a1, a2, 0), 1);
    a2->SetInternalFlags(0x1000000u);
    EXPECT_EQ(Compare(a1, a2, 0), 0);
    a2->SetRefValue(0.0f);
    a2->SetInternalFlags(0);
    EXPECT_EQ(Compare(a1, a2, 0), 0);  // otherwise equal field by field (flags are no field)

    EXPECT_EQ(Compare(d1, s1, 0), 1);  // different classes
}

TEST_F(CloneCompare, InterfaceMapsAndTheGraphFilterField)
{
    for (const GUID* iid : {&IID_IXCloneAction, &IID_IXGraphFilterAction, &IID_IXAction, &IID_IXTypedObject}) {
        void* p = nullptr;
        EXPECT_EQ(clone->QueryInterface(*iid, &p), S_OK);
        if (p) static_cast<IUnknown*>(p)->Release();
    }
    void* p = nullptr;
    EXPECT_EQ(compare->QueryInterface(IID_IXGraphFilterAction, &p), E_NOINTERFACE);
    EXPECT_EQ(clone->GetCloneMode(), 0u);
    EXPECT_EQ(clone->GetResult(), nullptr);
}

}  // namespace
