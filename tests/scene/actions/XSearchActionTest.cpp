// The search action over one fixture graph, by name and by "|" path:
//   Root (group)
//     Hand (shape; its shader is named "Lamp")
//     Arm (group over a core)
//       "" (group)
//         Hand (shape)  <- the Hand below Arm
//       hand (shape)
//     Body (skin; Skeleton: Spine (bone) > Neck (bone); child: Skin (shape))
//     xxx...x (1023 characters; group) > Finger (shape)
//     "" (shape)
#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XSearchAction.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

namespace {

// Builds one named scene graph for each test and checks which node a search finds, the path to it
// and the path as text. SetSearchName stores what to look for, Apply walks from the given root,
// and GetPath, GetPathString and GetFoundNode then report the result of that last walk. Names
// repeat on purpose, so the expected results depend on the order of the children and on the case
// of the letters. The fixture's vector keeps the nodes alive, and raw pointers such as root are
// valid until the teardown clears it.
class SearchAction : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        IUnknown* object = QimCreateInstance(CLSID_XSearchAction);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->QueryInterface(IID_IXSearchAction, reinterpret_cast<void**>(action.Receive())), S_OK);

        root = Make<XGroup>("Root");
        XShape* firstHand = Make<XShape>("Hand");
        XSimpleShader* lamp = Make<XSimpleShader>(nullptr);
        lamp->SetName("Lamp");
        firstHand->SetShader(lamp);
        XGroup* arm = Make<XGroup>("Arm");
        XCore* core = Make<XCore>(nullptr);
        arm->SetCore(core);
        XGroup* unnamed = Make<XGroup>("");
        XShape* hand = Make<XShape>("Hand");
        XShape* lowerHand = Make<XShape>("hand");
        XSkin* body = Make<XSkin>("Body");
        XBone* spine = Make<XBone>("Spine");
        XBone* neck = Make<XBone>("Neck");
        XShape* skin = Make<XShape>("Skin");
        body->SetSkeleton(spine);
        XGroup* longName = Make<XGroup>(std::string(kSearchComponentMaxLength, 'x').c_str());
        XShape* finger = Make<XShape>("Finger");
        XShape* empty = Make<XShape>("");
        // The order of the children decides the results: the first Hand comes before Arm, so a
        // plain "Hand" finds it, and the unnamed shape comes last, so an empty search finds the
        // unnamed group under Arm first.
        Add(root, {firstHand, arm, body, longName, empty});
        Add(arm, {unnamed, lowerHand});
        Add(unnamed, {hand});
        Add(spine, {neck});
        Add(body, {skin});
        Add(longName, {finger});
    }
    void TearDown() override
    {
        // The action is released while the nodes of its last path still exist. Clearing the vector
        // then drops the fixture's references, after which root must not be used.
        action = nullptr;
        nodes.clear();
        SceneTest::TearDown();
    }
    template <class T>
    T* Make(const char* name)
    {
        T* node = QimNewContainer<T>();
        // For a type not derived from XNode the name is ignored at compile time, so the shader
        // above gets its name from a separate SetName call.
        if constexpr (std::is_base_of_v<XNode, T>)
            if (name) node->SetName(name);
        // Takes the reference that keeps the object alive after the raw pointer is returned, even
        // if it is never put into the graph.
        nodes.emplace_back(node);
        return node;
    }
    static void Add(XInteriorNode* parent, std::initializer_list<XContainer*> children)
    {
        for (XContainer* c : children) parent->GetChildren().Append(c);
    }
    // The Names along the path, "/" between them (empty names stay visible as "").
    std::string PathNames()
    {
        uint32_t n = 0;
        XNode* const* path = action->GetPath(&n);
        std::string text;
        // An empty name still gets its separator: Root, Arm, "" and Hand give "Root/Arm//Hand". An
        // empty path gives an empty string.
        for (uint32_t i = 0; i < n; ++i) text += (i ? "/" : "") + std::string(path[i]->GetName().c_str());
        return text;
    }

    QimPtr<IXSearchAction> action;
    XGroup* root = nullptr;
    std::vector<QimPtr<XContainer>> nodes;
};

TEST_F(SearchAction, FindsByNameAndByPath)
{
    const std::string longPart(2000, 'x');  // cut to 1023 characters, the long group's name
    struct Case {
        std::string search;
        HRESULT hr;
        std::string path;        // Names from the root to the node found
        // Unlike the names above, this text leaves out unnamed nodes, so "Root/Arm//Hand" becomes
        // "Root|Arm|Hand".
        std::string pathString;  // GetPathString
    };
    // The parts of a search must appear in order along the path, but other nodes may lie between
    // them: "Body|Neck" matches although Spine is in between. "Spine|Skin" fails because Skin
    // hangs below Body itself, not below Spine. An empty part needs an unnamed node, so "|Hand"
    // passes over Root/Hand and finds the Hand under the unnamed group. "Lamp" fails because a
    // shader's name does not count, and "Root" shows that the starting node can be the result.
    const Case cases[] = {
        {"Hand", S_OK, "Root/Hand", "Root|Hand"},
        {"hand", S_OK, "Root/Arm/hand", "Root|Arm|hand"},
        {"Root|Arm|Hand", S_OK, "Root/Arm//Hand", "Root|Arm|Hand"},
        {"Arm|Hand", S_OK, "Root/Arm//Hand", "Root|Arm|Hand"},
        {"Root|Arm|", S_OK, "Root/Arm/", "Root|Arm"},
        {"|Hand", S_OK, "Root/Arm//Hand", "Root|Arm|Hand"},
        {"Root||Hand", S_OK, "Root/Arm//Hand", "Root|Arm|Hand"},  // the empty part meets the unnamed group
        {"Neck", S_OK, "Root/Body/Spine/Neck", "Root|Body|Spine|Neck"},
        {"Body|Neck", S_OK, "Root/Body/Spine/Neck", "Root|Body|Spine|Neck"},
        {"Body|Skin", S_OK, "Root/Body/Skin", "Root|Body|Skin"},
        {"Spine|Skin", E_FAIL, "", ""},
        {"Lamp", E_FAIL, "", ""},
        {"Root|Missing", E_FAIL, "", ""},
        {"", S_OK, "Root/Arm/", "Root|Arm"},
        {longPart + "|Finger", S_OK, "Root/" + std::string(1023, 'x') + "/Finger", "Root|" + std::string(1023, 'x') + "|Finger"},
        {"Root", S_OK, "Root", "Root"},
    };
    // One action serves all the rows, so a failing row also proves that the earlier result is
    // dropped: "Spine|Skin" must report an empty path right after "Body|Skin" succeeded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.substr(0, 40));
        EXPECT_EQ(action->SetSearchName(c.search.c_str()), S_OK);
        EXPECT_EQ(action->Apply(root), c.hr);
        EXPECT_EQ(PathNames(), c.path);
        // A fresh string is needed for each row, since GetPathString appends to what it is given.
        XString text;
        EXPECT_EQ(action->GetPathString(text), S_OK);
        EXPECT_EQ(std::string(text.c_str()), c.pathString);
        uint32_t n = 0;
        XNode* const* path = action->GetPath(&n);
        // The found node is the last one on the path, and null when the path is empty.
        EXPECT_EQ(action->GetFoundNode(), n ? path[n - 1] : nullptr);
    }
}

TEST_F(SearchAction, AppliesAgainWithTheSameNameAndAppendsPathStrings)
{
    action->SetSearchName("Root|Arm|Hand");
    EXPECT_EQ(action->Apply(root), S_OK);
    // No new SetSearchName comes between the two calls, so the second walk has to start matching
    // again from the first part.
    EXPECT_EQ(action->Apply(root), S_OK);
    XString text("found: ");
    action->GetPathString(text);
    action->GetPathString(text);
    EXPECT_STREQ(text.c_str(), "found: Root|Arm|HandRoot|Arm|Hand");
    action->SetSearchName("Nowhere");
    EXPECT_EQ(action->Apply(root), E_FAIL);
    EXPECT_EQ(action->GetFoundNode(), nullptr);
    // Starts at a value other than zero, so the check proves that GetPath writes the count even
    // without a result.
    uint32_t n = 7;
    action->GetPath(&n);
    EXPECT_EQ(n, 0u);
}

// A chain deeper than the traversal allows fails the walk; that failure is no "not found".
TEST_F(SearchAction, AFailureOfTheWalkIsReturnedUnchanged)
{
    XInteriorNode* top = Make<XInteriorNode>("top");
    XInteriorNode* parent = top;
    // Adds kActionMaxDepth + 1 links below top, one level after another. None is called "bottom",
    // so no match can end the walk before the depth limit does.
    for (uint32_t i = 0; i < kActionMaxDepth + 1; ++i) {
        XInteriorNode* child = Make<XInteriorNode>("link");
        parent->GetChildren().Append(child);
        parent = child;
    }
    action->SetSearchName("bottom");
    EXPECT_EQ(action->Apply(top), E_ACTION_TOO_DEEP);
    EXPECT_EQ(action->GetFoundNode(), nullptr);
    uint32_t n = 7;
    action->GetPath(&n);
    EXPECT_EQ(n, 0u);
}

TEST_F(SearchAction, AnswersItsInterfacesInMapOrder)
{
    for (const GUID* iid : {&IID_IXTypedObject, &IID_IXAction, &IID_IXSearchAction}) {
        // Reset for each interface, so the check before Release tells whether this query filled
        // it.
        void* p = nullptr;
        EXPECT_EQ(action->QueryInterface(*iid, &p), S_OK);
        if (p) static_cast<IUnknown*>(p)->Release();
    }
    EXPECT_EQ(action->GetClass()->GetParent(), XAction::GetClassObject());
}

}  // namespace
