// The search action: names and "|" paths, depth first and pre-order, children and skeletons only.
#include <gtest/gtest.h>

#include "Qimmo.h"
#include "SceneTest.h"
#include "XSearchAction.h"
#include "XShape.h"
#include "XSkin.h"

namespace {

// Builds one fixed tree and searches it by name, checking the node found and the path leading to
// it. A test sets a search name, applies the action to the top node and then reads the result,
// which the next Apply replaces. The raw node pointers are valid only while the fixture's vector
// holds its references.
class SearchAction : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        void* p = nullptr;
        QimPtr<IUnknown> object(QimCreateInstance(CLSID_XSearchAction));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->QueryInterface(IID_IXSearchAction, &p), S_OK);
        // Takes over the reference added by QueryInterface, so the action outlives the local
        // pointer above.
        action.Attach(static_cast<IXSearchAction*>(p));
        // Top > [Hand, Root > ["" > [Arm > [Hand]]], Skin (skeleton Bones > Bone)]
        top = Make<XInteriorNode>("Top");
        hand1 = Make<XShape>("Hand");
        auto* rootNode = Make<XInteriorNode>("Root");
        mid = Make<XInteriorNode>("");
        armNode = Make<XInteriorNode>("Arm");
        hand2 = Make<XShape>("Hand");
        armNode->GetChildren().Append(hand2);
        mid->GetChildren().Append(armNode);
        rootNode->GetChildren().Append(mid);
        root = rootNode;
        skin = Make<XSkin>("Skin");
        auto* skeleton = Make<XInteriorNode>("Bones");
        bone = Make<XBone>("Bone");
        skeleton->GetChildren().Append(bone);
        // The skeleton hangs on the skin by its own link and is not one of its children, so a walk
        // over children alone would miss the bone.
        skin->SetSkeleton(skeleton);
        for (XContainer* c : {static_cast<XContainer*>(hand1), static_cast<XContainer*>(rootNode),
                              static_cast<XContainer*>(skin)})
            top->GetChildren().Append(c);
    }
    void TearDown() override
    {
        action = nullptr;
        nodes.clear();
        SceneTest::TearDown();
    }
    template <class T>
    T* Make(const char* pName)
    {
        T* node = QimNewContainer<T>();
        node->SetName(pName);
        // This reference keeps the returned raw pointer valid until TearDown clears the vector.
        nodes.emplace_back(node);
        return node;
    }
    std::string PathString()
    {
        // Needs a fresh string, because GetPathString appends to what is already there.
        XString s;
        action->GetPathString(s);
        return s.c_str();
    }

    QimPtr<IXSearchAction> action;
    std::vector<QimPtr<XContainer>> nodes;
    XInteriorNode *top = nullptr, *root = nullptr, *mid = nullptr, *armNode = nullptr;
    XShape *hand1 = nullptr, *hand2 = nullptr;
    XSkin* skin = nullptr;
    XBone* bone = nullptr;
};

}  // namespace

TEST_F(SearchAction, FindsTheFirstNodeOfAName)
{
    action->SetSearchName("Hand");
    EXPECT_EQ(action->Apply(top), S_OK);
    EXPECT_EQ(action->GetFoundNode(), hand1);
    // Names are compared with case. The failed search also clears the node and path left by the
    // successful one.
    action->SetSearchName("hand");
    EXPECT_EQ(action->Apply(top), E_FAIL);
    EXPECT_EQ(action->GetFoundNode(), nullptr);
    // Starts at 7 so that the zero must have been written by GetPath.
    uint32_t n = 7;
    action->GetPath(&n);
    EXPECT_EQ(n, 0u);
}

TEST_F(SearchAction, FollowsAPathAlongOneChain)
{
    // Parts need not be direct parent and child: the unnamed node between Root and Arm is skipped
    // over. The first Hand does not lie below Root, so the deeper one is found.
    action->SetSearchName("Root|Arm|Hand");
    ASSERT_EQ(action->Apply(top), S_OK);
    EXPECT_EQ(action->GetFoundNode(), hand2);
    uint32_t n = 0;
    XNode* const* path = action->GetPath(&n);
    // The path holds all nodes from the top down, including those that the search name does not
    // mention.
    ASSERT_EQ(n, 5u);
    EXPECT_EQ(path[0], top);
    EXPECT_EQ(path[2], mid);
    EXPECT_EQ(path[4], hand2);
    EXPECT_EQ(PathString(), "Top|Root|Arm|Hand");  // the unnamed node leaves no empty part
    XString twice;
    action->GetPathString(twice);
    action->GetPathString(twice);
    EXPECT_STREQ(twice.c_str(), "Top|Root|Arm|HandTop|Root|Arm|Hand");
    // The trailing bar leaves an empty last part, which matches the node whose name is empty.
    action->SetSearchName("Root|");
    ASSERT_EQ(action->Apply(top), S_OK);
    EXPECT_EQ(action->GetFoundNode(), mid);
}

TEST_F(SearchAction, EntersSkeletonsBeforeChildren)
{
    action->SetSearchName("Bone");
    ASSERT_EQ(action->Apply(top), S_OK);
    // Bones comes earlier in the walk but does not match, so a name has to agree as a whole and
    // not just at its start.
    EXPECT_EQ(action->GetFoundNode(), bone);
    EXPECT_EQ(PathString(), "Top|Skin|Bones|Bone");
    // Bones, though named, may be left out between Skin and Bone, and the skeleton link counts as
    // descent just like a child.
    action->SetSearchName("Skin|Bone");
    ASSERT_EQ(action->Apply(top), S_OK);
    EXPECT_EQ(action->GetFoundNode(), bone);
}
