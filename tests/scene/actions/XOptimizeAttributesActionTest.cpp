// The optimise-attributes action: shared attributes, excluded classes, removal of any number
// of attributes from one shader, and the per-pass list.
#include <gtest/gtest.h>

#include <vector>

#include "src/scene/actions/XOptimizeAttributesAction.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

namespace {

// Builds small scenes of shaders and shapes, runs the optimise-attributes action over them and
// compares the attribute lists left behind, pointer by pointer, with the lists expected. Helpers
// make the attributes and wrap them in shaders and groups, while the fixture holds the action and
// the resource manager. Two attributes made with the same values are equal but separate objects,
// and that is how a test tells sharing from mere equality. Shared attributes are held by the
// manager beyond a single shader, so the teardown purges it before the next test.
QimPtr<XAlphaTest> AlphaTest(float ref)
{
    QimPtr<XAlphaTest> a = QimNewAttribute<XAlphaTest>();
    a->SetEnable(true);
    a->SetCompareFunction(kCompareFunctionGreater);
    a->SetRefValue(ref);
    return a;
}
QimPtr<XDepthTest> DepthTest(CompareFunction f)
{
    QimPtr<XDepthTest> a = QimNewAttribute<XDepthTest>();
    a->SetCompareFunction(f);
    return a;
}

// Copies the raw pointers in list order, so a comparison checks identity and order, not equal
// values. The copy holds no references, so the attributes must be kept alive by the shader or the
// test.
std::vector<XAttribute*> List(XSimpleShader* shader)
{
    return std::vector<XAttribute*>(shader->m_Attributes.begin(), shader->m_Attributes.end());
}

class OptimizeAttributes : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        action = QimNewObject<XOptimizeAttributesAction>();
        ASSERT_TRUE(action);
        manager = GetResourceManager();
        ASSERT_TRUE(manager);
    }
    void TearDown() override
    {
        // The action goes first, then the manager is purged while the pointer to it is still held.
        // The null check matters because gtest runs TearDown even when an ASSERT in SetUp has
        // failed, which may leave the manager unset.
        action = nullptr;
        if (manager) manager->Purge(true);
        manager = nullptr;
        SceneTest::TearDown();
    }
    QimPtr<XSimpleShader> Shader(std::initializer_list<XAttribute*> attributes)
    {
        QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
        for (XAttribute* a : attributes) shader->m_Attributes.Append(a);
        return shader;
    }
    // Gives every shader a shape of its own, in the order passed, so the walk meets the shaders in
    // that order.
    QimPtr<XGroup> Group(std::initializer_list<XContainer*> shaders)
    {
        QimPtr<XGroup> group = QimNewContainer<XGroup>();
        for (XContainer* s : shaders) {
            QimPtr<XShape> shape = QimNewContainer<XShape>();
            shape->SetShader(s);
            group->GetChildren().Append(shape);
        }
        return group;
    }

    QimPtr<XOptimizeAttributesAction> action;
    QimPtr<IXResourceManager> manager;
};

TEST_F(OptimizeAttributes, MarkedEqualAttributesEndUpAsOneObject)
{
    QimPtr<XAlphaTest> a = AlphaTest(0.5f), b = AlphaTest(0.5f), c = AlphaTest(0.25f);
    // The walk meets a first, so a becomes the shared object and b, equal at 0.5, is replaced by
    // it in the second shader. With 0.25, c has no equal and stays, but is marked as well.
    QimPtr<XSimpleShader> first = Shader({a}), second = Shader({b, c});
    action->SetMarkShareable(1);
    EXPECT_EQ(action->Apply(Group({first, second})), S_OK);
    EXPECT_EQ(List(first), (std::vector<XAttribute*>{a}));
    EXPECT_EQ(List(second), (std::vector<XAttribute*>{a, c}));
    EXPECT_TRUE(a->m_uFlags & kAttributeInternalFlag0);
    EXPECT_TRUE(c->m_uFlags & kAttributeInternalFlag0);
}

// Without the mark nothing is shared, unless the attribute carries the mark already.
TEST_F(OptimizeAttributes, SharesOnlyAttributesWithTheMark)
{
    QimPtr<XAlphaTest> a = AlphaTest(0.5f), b = AlphaTest(0.5f), c = AlphaTest(0.5f);
    c->m_uFlags |= kAttributeInternalFlag0;
    // Registering a before the pass fixes which object wins: the marked c must turn into a, while
    // b, equal but unmarked, has to stay the object it was.
    ASSERT_EQ(ShareAttribute(a), a.get());  // registered: the equal one the manager holds
    QimPtr<XSimpleShader> shader = Shader({b, c});
    action->Apply(shader);
    EXPECT_EQ(List(shader), (std::vector<XAttribute*>{b, a}));
    EXPECT_FALSE(b->m_uFlags & kAttributeInternalFlag0);
}

// Attributes of an excluded class or one derived from it go from every shader, and any
// number of them from one shader (70 here, spread over the list).
TEST_F(OptimizeAttributes, RemovesEveryAttributeOfAnExcludedClass)
{
    std::vector<QimPtr<XAttribute>> held;
    QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
    std::vector<XAttribute*> expected;
    for (int i = 0; i < 75; ++i) {
        // The depth tests fall on 7, 22, 37, 52 and 67, which leaves 70 alpha tests in runs
        // before, between and after them. A removal that skips an element after deleting its
        // neighbour would leave some behind. Both branches are wrapped as QimPtr<XAttribute> to
        // give the conditional one type.
        QimPtr<XAttribute> a = (i % 15 == 7) ? QimPtr<XAttribute>(DepthTest(static_cast<CompareFunction>(i % 8)).get())
                                             : QimPtr<XAttribute>(AlphaTest(static_cast<float>(i)).get());
        if (i % 15 == 7) expected.push_back(a);
        shader->m_Attributes.Append(a);
        held.push_back(a);
    }
    QimPtr<XSimpleShader> other = Shader({AlphaTest(1.0f)});
    action->AddExcludedClass(XAlphaTest::GetClassObject());
    // A null class is refused, and the pass below shows that the exclusion added just before still
    // works.
    EXPECT_EQ(action->AddExcludedClass(nullptr), E_INVALIDARG);
    action->Apply(Group({shader, other}));
    EXPECT_EQ(List(shader), expected);
    EXPECT_TRUE(List(other).empty());

    // The five depth tests left are not plain XAttribute objects, so they go only if the exclusion
    // also covers derived classes.
    action->AddExcludedClass(XAttribute::GetClassObject());
    action->Apply(shader);
    EXPECT_TRUE(List(shader).empty());
}

// The callback receives just the action and the node, so the attribute to list reaches it through
// this global. The test sets it before Apply and clears it at the end.
XAttribute* g_pListedDuringThePass = nullptr;
void ListDuringThePass(XActionBase* pAction, XSceneFunc*)
{
    static_cast<XOptimizeAttributesAction*>(pAction)->AddListedAttribute(g_pListedDuringThePass);
}

// The list is emptied when a pass begins: what was listed before takes no part, what is
// listed while it runs removes the equal attributes met after that.
TEST_F(OptimizeAttributes, ListedAttributesCountOnlyDuringTheirPass)
{
    QimPtr<XAlphaTest> a = AlphaTest(0.5f), b = AlphaTest(0.5f), c = AlphaTest(0.25f), listed = AlphaTest(0.5f);
    EXPECT_EQ(action->AddListedAttribute(nullptr), E_INVALIDARG);
    // Accepted here, yet without effect on the next pass: a equals listed at 0.5 and still stays
    // in its shader.
    EXPECT_EQ(action->AddListedAttribute(listed), S_OK);
    QimPtr<XSimpleShader> shader = Shader({a});
    action->Apply(shader);
    EXPECT_EQ(List(shader), (std::vector<XAttribute*>{a}));

    g_pListedDuringThePass = listed;
    QimPtr<XSceneFunc> lister = QimNewContainer<XSceneFunc>();
    lister->SetFunction(reinterpret_cast<void*>(&ListDuringThePass));
    QimPtr<XSimpleShader> later = Shader({b, c});
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    // The lister has to come before the shader's group, because a listed attribute affects just
    // what the walk meets later. By the time the shader is reached, b (0.5) matches the list and
    // goes, and c (0.25) stays.
    group->GetChildren().Append(lister);
    group->GetChildren().Append(Group({later}));
    action->Apply(group);
    EXPECT_EQ(List(later), (std::vector<XAttribute*>{c}));
    g_pListedDuringThePass = nullptr;
}

TEST_F(OptimizeAttributes, AnswersItsOwnInterfaceButNotTheGraphFilterOne)
{
    void* p = nullptr;
    EXPECT_EQ(action->QueryInterface(IID_IXGraphFilterAction, &p), E_NOINTERFACE);
    ASSERT_EQ(action->QueryInterface(IID_IXOptimizeAttributesAction, &p), S_OK);
    // A successful QueryInterface hands out a reference, which has to be given back here.
    static_cast<IXOptimizeAttributesAction*>(p)->Release();
}

}  // namespace
