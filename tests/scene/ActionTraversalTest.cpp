// A plain XAction with recording handlers walks graphs of groups, interior nodes, cores,
// shapes and scene functions.
#include <string>
#include <vector>

#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

std::vector<std::string> g_visits;
std::string g_failName;
constexpr HRESULT kFailure = static_cast<HRESULT>(0x80041234u);

// Records the node's name; fails on the name asked for.
HRESULT RecordNode(XActionBase*, XContainer* node)
{
    std::string name = static_cast<XNode*>(node)->GetName().c_str();
    g_visits.push_back(name);
    return name == g_failName ? kFailure : S_OK;
}

void RecordSceneFunc(XActionBase* action, XSceneFunc* f)
{
    g_visits.push_back("func " + std::to_string(f->GetFlags()) + (action ? "" : " without action"));
}

template <class C>
QimPtr<C> Make(const char* name = "")
{
    QimPtr<C> node(QimNewContainer<C>());
    if constexpr (std::is_base_of_v<XNode, C>) node->SetName(XString(name));
    return node;
}

// Fills a list of children the way a file does, null elements included.
void LoadChildren(XInteriorNode* node, std::vector<IXSerializable*> children)
{
    RecordingObjectInputStream in;
    in.Push(static_cast<uint32_t>(children.size()));
    for (IXSerializable* c : children) in.Push(c);
    const XFieldDescriptor* field = static_cast<XContainerClass*>(XInteriorNode::GetClassObject())->GetField(3);
    ASSERT_STREQ(field->GetName(), "Children");
    ASSERT_EQ(field->Read(&in, node), S_OK);
    ASSERT_EQ(node->GetChildren().GetCount(), children.size());
}

class ActionTraversal : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_visits.clear();
        g_failName.clear();
        m_action = QimPtr<XAction>(QimNewObject<XAction>());
        ASSERT_TRUE(m_action);
        // Shapes record themselves.
        ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XShape::GetClassObject(), &RecordNode, 0), S_OK);
    }
    void TearDown() override
    {
        m_action = nullptr;
        SceneTest::TearDown();
    }
    QimPtr<XAction> m_action;
};

TEST_F(ActionTraversal, VisitsInOrderAndSkipsNullChildren)
{
    QimPtr<XInteriorNode> root = Make<XInteriorNode>();
    QimPtr<XGroup> group = Make<XGroup>();
    QimPtr<XInteriorNode> inner = Make<XInteriorNode>();
    QimPtr<XShape> s1 = Make<XShape>("s1"), s2 = Make<XShape>("s2"), s3 = Make<XShape>("s3"), s4 = Make<XShape>("s4");
    inner->GetChildren().Append(s3.get());
    group->GetChildren().Append(s2.get());
    group->GetChildren().Append(inner.get());
    LoadChildren(root.get(), {s1.get(), nullptr, group.get(), nullptr, s4.get()});
    EXPECT_EQ(m_action->Apply(root.get()), S_OK);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
}

TEST_F(ActionTraversal, StopsAtAndReturnsTheFirstFailure)
{
    QimPtr<XInteriorNode> root = Make<XInteriorNode>();
    QimPtr<XGroup> group = Make<XGroup>();
    QimPtr<XShape> s1 = Make<XShape>("s1"), s2 = Make<XShape>("s2"), s3 = Make<XShape>("s3"), s4 = Make<XShape>("s4");
    group->GetChildren().Append(s2.get());
    group->GetChildren().Append(s3.get());
    root->GetChildren().Append(s1.get());
    root->GetChildren().Append(group.get());
    root->GetChildren().Append(s4.get());
    g_failName = "s2";
    EXPECT_EQ(m_action->Apply(root.get()), kFailure);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(ActionTraversal, AGroupWithACoreVisitsItsChildrenThroughTheCore)
{
    QimPtr<XGroup> group = Make<XGroup>();
    QimPtr<XCore> core = Make<XCore>();
    QimPtr<XShape> a = Make<XShape>("a"), b = Make<XShape>("b");
    group->SetCore(core.get());
    group->GetChildren().Append(a.get());
    group->GetChildren().Append(b.get());
    g_failName = "b";
    EXPECT_EQ(m_action->Apply(group.get()), kFailure);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_action->GetCurrentGroup(), group.get()) << "the current group is not restored";
    // A core reached without a group visits nothing.
    g_visits.clear();
    EXPECT_EQ(m_action->Apply(core.get()), S_OK);
    EXPECT_TRUE(g_visits.empty());
}

TEST_F(ActionTraversal, ASceneFunctionIsCalledWithTheActionAndItself)
{
    QimPtr<XSceneFunc> func = Make<XSceneFunc>();
    QimPtr<XSceneFunc> empty = Make<XSceneFunc>();
    func->SetFunction(reinterpret_cast<void*>(&RecordSceneFunc));
    func->SetFlags(7);
    EXPECT_EQ(m_action->Apply(empty.get()), S_OK) << "without a function nothing is called";
    EXPECT_EQ(m_action->Apply(func.get()), S_OK);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"func 7"}));
}

TEST_F(ActionTraversal, AShapeVisitsItsShaderThenItsGeometry)
{
    QimPtr<XAction> action(QimNewObject<XAction>());
    // Interior nodes (and groups) stand in for the shader and the geometry and record themselves.
    ASSERT_EQ(action->GetDispatchTable()->AddHandler(XInteriorNode::GetClassObject(), &RecordNode, 0), S_OK);
    QimPtr<XShape> shape = Make<XShape>("shape");
    QimPtr<XInteriorNode> shader = Make<XInteriorNode>("shader");
    QimPtr<XGroup> geometry = Make<XGroup>("geometry");
    shape->SetShader(shader.get());
    g_failName = "shader";
    EXPECT_EQ(action->Apply(shape.get()), S_OK) << "no geometry; the shader's failure is not used";
    shape->SetGeometry(geometry.get());
    g_failName = "geometry";
    EXPECT_EQ(action->Apply(shape.get()), kFailure);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"shader", "shader", "geometry"}));
}

TEST_F(ActionTraversal, ACyclicGraphFailsAtTheDepthCap)
{
    // Cycles through an interior node, through a group's core, and a doubly cyclic list.
    QimPtr<XInteriorNode> loop = Make<XInteriorNode>();
    QimPtr<XGroup> cored = Make<XGroup>();
    QimPtr<XCore> core = Make<XCore>();
    QimPtr<XInteriorNode> twice = Make<XInteriorNode>();
    QimPtr<XShape> after = Make<XShape>("after");
    cored->SetCore(core.get());
    LoadChildren(loop.get(), {loop.get(), after.get()});
    LoadChildren(cored.get(), {cored.get()});
    LoadChildren(twice.get(), {twice.get(), twice.get()});
    for (XContainer* node : {static_cast<XContainer*>(loop.get()), static_cast<XContainer*>(cored.get()),
                             static_cast<XContainer*>(twice.get())}) {
        EXPECT_EQ(m_action->Apply(node), E_ACTION_TOO_DEEP);
        EXPECT_TRUE(g_visits.empty());
    }
    // The action is usable again.
    EXPECT_EQ(m_action->Apply(after.get()), S_OK);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"after"}));
    // The cycles are broken so that the nodes can go.
    for (XInteriorNode* node : {static_cast<XInteriorNode*>(loop.get()), static_cast<XInteriorNode*>(cored.get()),
                                twice.get()})
        ASSERT_EQ(node->GetChildren().Remove(0, node->GetChildren().GetCount()), S_OK);
}

// A list's children are dispatched one level below the list's node: a shape at nesting level
// 999 (the root at level 0) is the deepest that runs, and the list holding one at level 1000
// fails there. A failure a handler drops still fails every later sibling of the walk.
XInteriorNode* g_loop = nullptr;

void TraverseTheLoop(XActionBase* action, XSceneFunc*)
{
    g_visits.push_back(action->Traverse(g_loop) == E_ACTION_TOO_DEEP ? "too deep" : "other");
}

TEST_F(ActionTraversal, TheDepthCapHoldsInsideListsAndADroppedFailureEndsTheWalk)
{
    for (const uint32_t levels : {999u, 1000u}) {
        g_visits.clear();
        QimPtr<XInteriorNode> root = Make<XInteriorNode>();
        XInteriorNode* parent = root.get();
        for (uint32_t level = 1; level < levels; ++level) {
            QimPtr<XInteriorNode> child = Make<XInteriorNode>();
            parent->GetChildren().Append(child.get());
            parent = child.get();
        }
        QimPtr<XShape> first = Make<XShape>("first"), second = Make<XShape>("second");
        parent->GetChildren().Append(first.get());
        parent->GetChildren().Append(second.get());
        if (levels == 999u) {
            EXPECT_EQ(m_action->Apply(root.get()), S_OK);
            EXPECT_EQ(g_visits, (std::vector<std::string>{"first", "second"}));
        } else {
            EXPECT_EQ(m_action->Apply(root.get()), E_ACTION_TOO_DEEP);
            EXPECT_TRUE(g_visits.empty());
        }
    }
    g_visits.clear();
    QimPtr<XInteriorNode> root = Make<XInteriorNode>(), loop = Make<XInteriorNode>();
    QimPtr<XSceneFunc> func = Make<XSceneFunc>();
    QimPtr<XShape> after = Make<XShape>("after");
    LoadChildren(loop.get(), {loop.get()});
    func->SetFunction(reinterpret_cast<void*>(&TraverseTheLoop));
    g_loop = loop.get();
    LoadChildren(root.get(), {func.get(), nullptr, after.get()});
    EXPECT_EQ(m_action->Apply(root.get()), E_ACTION_TOO_DEEP);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"too deep"}));
    ASSERT_EQ(loop->GetChildren().Remove(0, 1), S_OK);
}

// A dispatch reads the handler array without a bound test: before the first Apply every node
// goes to the null handler, and every compiled array holds an entry for each of the 1024 class
// indices a node can carry, the null handler where no class is registered.
TEST_F(ActionTraversal, EveryClassIndexHasAHandlerBeforeAndAfterTheFirstApply)
{
    QimPtr<XShape> shape = Make<XShape>("shape");
    QimPtr<XAction> fresh(QimNewObject<XAction>());
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->GetDispatchTable()->AddHandler(XShape::GetClassObject(), &RecordNode, 0), S_OK);
    EXPECT_EQ(static_cast<XActionBase*>(fresh.get())->Traverse(shape.get()), S_OK);
    EXPECT_TRUE(g_visits.empty()) << "not compiled before Apply: nothing runs";
    ASSERT_EQ(m_action->Apply(shape.get()), S_OK);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"shape"}));
    uint32_t count = 0;
    const XActionHandler* handlers = m_action->GetDispatchTable()->GetHandlers(&count);
    ASSERT_NE(handlers, nullptr);
    ASSERT_EQ(count, 1024u);
    for (uint32_t i = XContainerClass::GetTableLength(); i < count; ++i)
        EXPECT_EQ(handlers[i], &XAction::NullHandler) << i;
}

TEST_F(ActionTraversal, TraversalFlagsAndBeginApply)
{
    EXPECT_EQ(m_action->GetFlag(0), 1u) << "bit 0 is set at construction";
    EXPECT_EQ(m_action->SetFlag(5, 1), S_OK);
    EXPECT_EQ(m_action->SetFlag(0, 0), S_OK);
    EXPECT_EQ(m_action->GetTraversalFlags(), 0x20u);
    EXPECT_EQ(m_action->SetFlag(32, 1), E_INVALIDARG);
    EXPECT_EQ(m_action->GetFlag(32), 0u);
    EXPECT_EQ(m_action->Apply(nullptr), S_OK);
}

}  // namespace
