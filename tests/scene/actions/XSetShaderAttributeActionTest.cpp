// Attribute replacement in simple shaders and multi-texture fonts, and the action that puts one
// attribute into every simple shader the default traversal reaches.
#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XSetShaderAttributeAction.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

namespace {

class SetShaderAttribute : public SceneTest {
protected:
    void TearDown() override
    {
        objects.clear();
        SceneTest::TearDown();
    }
    template <class T>
    T* Make()
    {
        T* object = QimNewContainer<T>();
        objects.emplace_back(object);
        return object;
    }
    // The class names of an attribute list, with the position of given objects marked.
    static std::string Classes(const XMFArray<XAttribute*>& attributes)
    {
        std::string text;
        for (XAttribute* a : attributes) text += std::string(text.empty() ? "" : " ") + a->GetClass()->GetName();
        return text;
    }

    std::vector<QimPtr<XContainer>> objects;
};

TEST_F(SetShaderAttribute, ReplacesTheFirstOfTheSameKindOrAppends)
{
    struct Case {
        const char* newClass;
        uint32_t result;
        const char* after;
        int replacedIndex;  // the element that is the new attribute
    };
    const Case cases[] = {
        {"XBlendModeGL", 1, "XAlphaTest XBlendModeGL", 1},
        {"XDepthTest", 0, "XAlphaTest XBlendModeGL XDepthTest", 2},
        {"XAlphaTest", 1, "XAlphaTest XBlendModeGL", 0},
        {"XAttribute", 1, "XAttribute XBlendModeGL", 0},  // the base class matches the first element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newClass);
        XSimpleShader* shader = Make<XSimpleShader>();
        shader->m_Attributes.Append(Make<XAlphaTest>());
        shader->m_Attributes.Append(Make<XBlendModeGL>());
        // A copy that shares the Attributes array keeps it.
        QimPtr<XContainer> copy = XContainer::Clone(shader);
        auto* sharing = static_cast<XSimpleShader*>(copy.get());
        ASSERT_EQ(sharing->m_Attributes.GetArray(), shader->m_Attributes.GetArray());
        QimClass* cls = QimClass::FindByName(c.newClass, 0);
        ASSERT_NE(cls, nullptr);
        QimPtr<IUnknown> made(cls->CreateInstance());
        auto* attribute = static_cast<XAttribute*>(static_cast<XContainer*>(made.get()));
        EXPECT_EQ(ReplaceShaderAttribute(shader, attribute), c.result);
        EXPECT_EQ(Classes(shader->m_Attributes), c.after);
        EXPECT_EQ(shader->m_Attributes[c.replacedIndex], attribute);
        EXPECT_EQ(Classes(sharing->m_Attributes), "XAlphaTest XBlendModeGL");
    }
}

TEST_F(SetShaderAttribute, FontsReplaceInTheirOwnAttributes)
{
    XMultiTexFont* font = Make<XMultiTexFont>();
    XDepthTest* old = Make<XDepthTest>();
    font->m_Attributes.Append(old);
    XDepthTest* replacement = Make<XDepthTest>();
    EXPECT_EQ(ReplaceFontAttribute(font, replacement), 1u);
    EXPECT_EQ(font->m_Attributes[0], replacement);
    EXPECT_EQ(old->m_uRefCount, 1u);  // released by the font
    EXPECT_EQ(ReplaceFontAttribute(font, Make<XCullFace>()), 0u);
    EXPECT_EQ(Classes(font->m_Attributes), "XDepthTest XCullFace");
    EXPECT_EQ(ReplaceFontAttribute(font, nullptr), 0u);
    EXPECT_EQ(font->m_Attributes.GetCount(), 2u);
}

// Group > {shape over a simple shader, shape over a multi-shader [first, second]}: the action
// reaches the simple shader and the multi-shader's first entry only.
TEST_F(SetShaderAttribute, TheActionReachesTheShadersOfTheDefaultTraversal)
{
    XGroup* group = Make<XGroup>();
    XShape* plain = Make<XShape>();
    XShape* multi = Make<XShape>();
    XSimpleShader* simple = Make<XSimpleShader>();
    XMultiShader* shaders = Make<XMultiShader>();
    XSimpleShader* first = Make<XSimpleShader>();
    XSimpleShader* second = Make<XSimpleShader>();
    simple->m_Attributes.Append(Make<XAlphaTest>());
    shaders->m_Shaders.Append(first);
    shaders->m_Shaders.Append(second);
    plain->SetShader(simple);
    multi->SetShader(shaders);
    group->GetChildren().Append(plain);
    group->GetChildren().Append(multi);

    QimPtr<IXSetShaderAttributeAction> action;
    IUnknown* object = QimCreateInstance(CLSID_XSetShaderAttributeAction);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->QueryInterface(IID_IXSetShaderAttributeAction, reinterpret_cast<void**>(action.Receive())), S_OK);
    void* p = nullptr;
    EXPECT_EQ(action->QueryInterface(IID_IXAction, &p), E_NOINTERFACE);  // its own interface only

    EXPECT_EQ(action->Apply(group), S_OK);  // no attribute: nothing changes
    EXPECT_EQ(Classes(simple->m_Attributes), "XAlphaTest");
    EXPECT_EQ(first->m_Attributes.GetCount(), 0u);

    XBlendModeGL* blend = Make<XBlendModeGL>();
    EXPECT_EQ(action->SetAttribute(blend), S_OK);
    EXPECT_EQ(blend->m_uRefCount, 2u);
    EXPECT_EQ(action->Apply(group), S_OK);
    EXPECT_EQ(Classes(simple->m_Attributes), "XAlphaTest XBlendModeGL");
    EXPECT_EQ(Classes(first->m_Attributes), "XBlendModeGL");
    EXPECT_EQ(second->m_Attributes.GetCount(), 0u);
    EXPECT_EQ(blend->m_uRefCount, 4u);
    action = nullptr;
    EXPECT_EQ(blend->m_uRefCount, 3u);
}

}  // namespace
