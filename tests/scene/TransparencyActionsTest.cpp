// The transparency actions over small graphs: the render state the init action gives each class
// of shader, and the classes the update action computes, with its class copies of shaders.
#include <gtest/gtest.h>

#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/scene/SceneTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Small graphs of shaders, images, colours and shapes are built through the fixture and passed to
// the two transparency actions, and the tests then read back flags, attributes and shader
// pointers. The class sits in bits 1 and 2 of an object's flags: 0 is opaque, 1 translucent and 2
// cut-out, so a class is stored as its value times two. The update action works classes out from
// pixels, vertex colours and blends and passes them up to shapes. The init action turns a shader's
// class into render state attributes.
uint32_t ClassOf(uint32_t flags) { return (flags >> 1) & 3; }

// Owns the objects a test builds, so the helpers can hand out raw pointers and tests can wire
// graphs without managing references.
class TransparencyTest : public SceneTest {
protected:
    void TearDown() override
    {
        // The references go before the base class tears down. Left to the fixture's destructor,
        // they would be released only after it.
        m_held.clear();
        SceneTest::TearDown();
    }

    // The returned pointer is borrowed: the reference in m_held keeps the object alive until
    // TearDown, even if nothing in the graph refers to it. The cast is valid because p was created
    // as a C.
    template <class C>
    C* Make()
    {
        QimPtr<XContainer> p(QimNewContainer<C>());
        m_held.push_back(p);
        return static_cast<C*>(p.get());
    }

    // A one-row A8R8G8B8 image with the given alpha values.
    XImage* Image(const Bytes& alphas, uint16_t flags = 0)
    {
        XImage* image = Make<XImage>();
        image->SetFormat(kImageFormat_A8R8G8B8);
        image->SetWidth(static_cast<uint16_t>(alphas.size()));
        image->SetHeight(1);
        // Format and size must be set before this call, and the layout must be computed before the
        // pixel bytes are written below.
        EXPECT_EQ(image->UpdateLayout(), S_OK);
        uint8_t* p = image->MakeDataWritable();
        // Each pixel takes four bytes with alpha last, so alphas {0, 255} go to bytes 3 and 7. The
        // colour bytes are not set, as the tests depend on alpha only.
        for (size_t i = 0; i < alphas.size(); ++i) p[4 * i + 3] = alphas[i];
        image->SetFlags(flags);
        return image;
    }

    // A null image gives a shader without texture stages, so its class can come only from its
    // attributes or its stored flags.
    XSimpleShader* Shader(XImage* image)
    {
        XSimpleShader* shader = Make<XSimpleShader>();
        if (image) {
            XTextureMap* map = Make<XTextureMap>();
            map->SetTexture(image);
            shader->m_TextureStages.Append(map);
        }
        return shader;
    }

    XBlendModeGL* Blend(BlendFactor source, BlendFactor dest)
    {
        XBlendModeGL* blend = Make<XBlendModeGL>();
        blend->SetSourceFactor(source);
        blend->SetDestFactor(dest);
        return blend;
    }

    // Only alpha varies between vertices; the colour is an arbitrary constant.
    XGeoSet* Colours(const std::vector<uint8_t>& alphas)
    {
        XColor4ubSet* colours = Make<XColor4ubSet>();
        XMath::XColor4ub* c = colours->GetElements().MakeWritable(static_cast<uint32_t>(alphas.size()));
        for (size_t i = 0; i < alphas.size(); ++i) c[i] = {10, 20, 30, alphas[i]};
        XGeoSet* geo = Make<XGeoSet>();
        geo->SetColorSet(colours);
        return geo;
    }

    // Either argument may be null, for shapes without a shader or without geometry.
    XShape* Shape(XContainer* shader, XContainer* geometry)
    {
        XShape* shape = Make<XShape>();
        shape->SetShader(shader);
        shape->SetGeometry(geometry);
        return shape;
    }

    std::vector<QimPtr<XContainer>> m_held;
};

// What the init action leaves in a shader's attributes: 'B' the action's alpha blend, 'O' its
// opaque blend, 'Z' depth-write off, 'w' the weak and 'f' the full alpha test, 'o' the
// shader's own attribute.
TEST_F(TransparencyTest, InitGivesEachClassItsRenderState)
{
    QimPtr<XInitTransparencyAction> action(QimNewObject<XInitTransparencyAction>());
    ASSERT_TRUE(action);
    struct Case {
        const char* name;
        Bytes alphas;
        // The class itself, 0 to 2; it is doubled when stored in the image's flags.
        uint16_t imageClass;
        // Raw flag bits, not a class: 4 means that class 2 is already stored.
        uint32_t shaderFlags;
        int ownBlend;  // 0 none, 1 (SrcAlpha, OneMinusSrcAlpha), 2 additive (SrcAlpha, One)
        const char* attributes;
        uint32_t cls;
    };
    // The letters also fix the order of the list. The shader's own blend comes first, and the
    // action appends after it without adding a second blend. An additive blend overrides a cut-out
    // image: the class becomes 1, with the weak alpha test and depth writes off in place of the
    // full test.
    const Case cases[] = {
        {"opaque", {255}, 0, 0, 0, "", 0},
        {"translucent", {128}, 1, 0, 0, "BZ", 1},
        {"translucent with its own blend", {128}, 1, 0, 1, "oZ", 1},
        {"cut-out", {0, 255}, 2, 0, 0, "fO", 2},
        {"cut-out with a plain blend", {0, 255}, 2, 0, 1, "of", 2},
        {"cut-out with an additive blend", {0, 255}, 2, 0, 2, "owZ", 1},
        {"opaque with an additive blend", {255}, 0, 0, 2, "oZ", 1},
        // Classified before: the stored class counts, not the image's.
        {"stored cut-out over a translucent image", {128}, 1, 4, 0, "fO", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XSimpleShader* shader = Shader(Image(c.alphas, static_cast<uint16_t>(c.imageClass * 2)));
        // 0x100 lies outside the class bits and must survive. A translucent shader ends with
        // 0x102, and the stored cut-out keeps 0x104.
        shader->SetFlags(c.shaderFlags | 0x100);
        XBlendModeGL* own = nullptr;
        if (c.ownBlend) {
            own = Blend(kBlendFactorSrcAlpha, c.ownBlend == 1 ? kBlendFactorOneMinusSrcAlpha : kBlendFactorOne);
            shader->m_Attributes.Append(own);
        }
        ASSERT_EQ(action->Apply(shader), S_OK);
        std::string letters;
        // Attributes are recognised by address, not by value, so an equal but separate object
        // would give '?' and fail the comparison.
        for (XAttribute* a : shader->m_Attributes) {
            letters += a == own                                  ? 'o'
                       : a == action->GetAlphaBlend()            ? 'B'
                       : a == action->GetOpaqueBlend()           ? 'O'
                       : a == action->GetDepthWriteOff()         ? 'Z'
                       : a == action->GetWeakAlphaTest()         ? 'w'
                       : a == action->GetFullAlphaTest()         ? 'f'
                                                                 : '?';
        }
        EXPECT_EQ(letters, c.attributes);
        EXPECT_EQ(shader->GetFlags(), 0x100 | c.cls * 2);
    }
}

TEST_F(TransparencyTest, InitAttributesAreSharedAndSetUp)
{
    QimPtr<XInitTransparencyAction> first(QimNewObject<XInitTransparencyAction>());
    QimPtr<XInitTransparencyAction> second(QimNewObject<XInitTransparencyAction>());
    ASSERT_TRUE(first && second);
    // Equal pointers: separate actions hand out the same attribute objects, so changing one
    // through any shader or action changes it for all.
    EXPECT_EQ(first->GetAlphaBlend(), second->GetAlphaBlend());
    EXPECT_EQ(first->GetDepthWriteOff(), second->GetDepthWriteOff());
    EXPECT_EQ(first->GetWeakAlphaTest(), second->GetWeakAlphaTest());
    EXPECT_EQ(first->GetFullAlphaTest(), second->GetFullAlphaTest());
    EXPECT_EQ(first->GetOpaqueBlend(), second->GetOpaqueBlend());
    EXPECT_EQ(first->GetAlphaBlend()->GetSourceFactor(), kBlendFactorSrcAlpha);
    EXPECT_EQ(first->GetAlphaBlend()->GetDestFactor(), kBlendFactorOneMinusSrcAlpha);
    // One and zero make the source replace the destination, which amounts to no blending.
    EXPECT_EQ(first->GetOpaqueBlend()->GetSourceFactor(), kBlendFactorOne);
    EXPECT_EQ(first->GetOpaqueBlend()->GetDestFactor(), kBlendFactorZero);
    EXPECT_FALSE(first->GetDepthWriteOff()->GetEnable());
    EXPECT_TRUE(first->GetWeakAlphaTest()->GetEnable());
    // The weak test drops only nearly clear pixels, passing alpha above 0.1. The full test below
    // passes only alpha of at least 1.0, so partly covered edges are cut away.
    EXPECT_EQ(first->GetWeakAlphaTest()->GetRefValue(), 0.1f);
    EXPECT_EQ(first->GetWeakAlphaTest()->GetCompareFunction(), kCompareFunctionGreater);
    EXPECT_TRUE(first->GetFullAlphaTest()->GetEnable());
    EXPECT_EQ(first->GetFullAlphaTest()->GetRefValue(), 1.0f);
    EXPECT_EQ(first->GetFullAlphaTest()->GetCompareFunction(), kCompareFunctionGreaterEqual);
}

TEST_F(TransparencyTest, UpdateClassifiesVertexColours)
{
    QimPtr<XUpdateTransparencyAction> action(QimNewObject<XUpdateTransparencyAction>());
    ASSERT_TRUE(action);
    struct Case {
        const char* name;
        Bytes alphas;
        uint32_t cls;
    };
    // The limit lies between 254 and 253, and a single vertex below it makes the whole set
    // translucent.
    const Case byteColours[] = {
        {"all 255", {255, 255}, 0},
        {"254 counts as opaque", {255, 254}, 0},
        {"253", {255, 253}, 1},
    };
    for (const Case& c : byteColours) {
        SCOPED_TRACE(c.name);
        XGeoSet* geo = Colours(c.alphas);
        // An unrelated bit that the action must keep: the 253 case ends with 0x10 | 2 = 0x12.
        geo->SetFlags(0x10);
        ASSERT_EQ(action->Apply(geo), S_OK);
        EXPECT_EQ(geo->GetFlags(), 0x10 | c.cls * 2);
    }

    XColor4fSet* floats = Make<XColor4fSet>();
    XMath::XColor4f* f = floats->GetElements().MakeWritable(2);
    f[0] = {1, 1, 1, 1};
    // Float colours get no such allowance. 0.999 is about 254.7 on the byte scale, which would
    // pass as opaque there, but here it is translucent.
    f[1] = {1, 1, 1, 0.999f};
    XGeoSet* geo = Make<XGeoSet>();
    geo->SetColorSet(floats);
    ASSERT_EQ(action->Apply(geo), S_OK);
    EXPECT_EQ(ClassOf(geo->GetFlags()), 1u);
}

TEST_F(TransparencyTest, UpdateReadsInterleavedColoursInsideTheData)
{
    QimPtr<XUpdateTransparencyAction> action(QimNewObject<XUpdateTransparencyAction>());
    ASSERT_TRUE(action);
    struct Case {
        const char* name;
        ColorFormatEnum format;
        // Alpha is therefore at bytes 5 and 11 for 4ub. For 4444 it is the high nibble of bytes 3
        // and 9, so 0xF0 and 0xFF both read as 15 and 0xEF as 14.
        Bytes data;  // two vertices of 6 bytes, colour at offset 2
        uint32_t vertices;
        uint32_t cls;
    };
    // Interleaved 4ub data has a stricter limit than a separate colour set: alpha 254 is already
    // translucent. A format other than these two is not examined and counts as opaque, even with
    // zeros in the data.
    const Case cases[] = {
        {"4ub opaque", kColor4ub, {0, 0, 1, 2, 3, 255, 0, 0, 1, 2, 3, 255}, 2, 0},
        {"4ub alpha 254", kColor4ub, {0, 0, 1, 2, 3, 255, 0, 0, 1, 2, 3, 254}, 2, 1},
        {"4444 alpha nibble 15", kColor4444, {0, 0, 0x12, 0xF0, 0, 0, 0, 0, 0x12, 0xFF, 0, 0}, 2, 0},
        {"4444 alpha nibble 14", kColor4444, {0, 0, 0x12, 0xF0, 0, 0, 0, 0, 0x12, 0xEF, 0, 0}, 2, 1},
        {"other format", kColor4f, {0, 0, 1, 2, 3, 0, 0, 0, 1, 2, 3, 0}, 2, 0},
        // A vertex count past the data: the walk stops at the first vertex outside it.
        {"count past the data", kColor4ub, {0, 0, 1, 2, 3, 255, 0, 0, 1, 2, 3, 255}, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XInterleavedGeoSet* geo = Make<XInterleavedGeoSet>();
        geo->SetColorFormat(c.format);
        geo->SetStride(6);
        geo->SetColorOffset(2);
        // With 1000 vertices over 12 bytes, vertex 2 would have its colour at 2 * 6 + 2 = 14, past
        // the end. The count is not trusted, and the two vertices inside the data decide the
        // class.
        geo->SetNumVertices(c.vertices);
        uint8_t* p = geo->GetVertexData().MakeWritable(static_cast<uint32_t>(c.data.size()));
        std::copy(c.data.begin(), c.data.end(), p);
        ASSERT_EQ(action->Apply(geo), S_OK);
        EXPECT_EQ(ClassOf(geo->GetFlags()), c.cls);
    }
}

TEST_F(TransparencyTest, ShapesSharingAShaderShareItsClassCopy)
{
    QimPtr<XUpdateTransparencyAction> action(QimNewObject<XUpdateTransparencyAction>());
    ASSERT_TRUE(action);
    XSimpleShader* shader = Shader(nullptr);
    // An attribute to follow into the copy: the copy must refer to this same object, not to a
    // duplicate.
    XZBufferWriteEnable* own = Make<XZBufferWriteEnable>();
    shader->m_Attributes.Append(own);
    shader->SetFlags(0x100);
    XShape* opaque = Shape(shader, Colours({255}));
    XShape* translucent = Shape(shader, Colours({100}));
    XShape* another = Shape(shader, Colours({100}));
    XGroup* group = Make<XGroup>();
    // The opaque shape comes first and leaves the shader at class 0. The second needs class 1 and
    // gets a copy, and the third finds that copy and reuses it.
    for (XShape* s : {opaque, translucent, another}) group->GetChildren().Append(s);
    ASSERT_EQ(action->Apply(group), S_OK);

    EXPECT_EQ(opaque->GetShader(), shader);
    EXPECT_EQ(ClassOf(opaque->GetFlags()), 0u);
    EXPECT_EQ(ClassOf(translucent->GetFlags()), 1u);
    auto* copy = static_cast<XSimpleShader*>(translucent->GetShader());
    ASSERT_NE(copy, shader);
    EXPECT_EQ(copy->GetClass(), XSimpleShader::GetClassObject());
    // The copy takes over the shader's other flag bits and differs in its class only: 0x100 | 2.
    // The original keeps class 0, so the opaque shape is unaffected.
    EXPECT_EQ(copy->GetFlags(), 0x100u | 2u);
    ASSERT_EQ(copy->m_Attributes.GetCount(), 1u);
    EXPECT_EQ(copy->m_Attributes[0], own);
    EXPECT_EQ(another->GetShader(), copy);
    EXPECT_EQ(shader->GetFlags(), 0x100u);

    // The lists live for one pass: the copy is now held by the two shapes alone.
    EXPECT_EQ(copy->AddRef(), 2);
    // Undoes the AddRef that was made only to read the count. Without it the copy would outlive
    // both shapes.
    copy->Release();
}

TEST_F(TransparencyTest, UpdateClassesOfImagesBlendsAndShapes)
{
    QimPtr<XUpdateTransparencyAction> action(QimNewObject<XUpdateTransparencyAction>());
    ASSERT_TRUE(action);
    // A cut-out texture: image, shader and shape cut-out; the shader keeps its class.
    XImage* image = Image({0, 255});
    // Alphas of only 0 and 255 make the image cut-out, and the class passes from image to shader
    // to shape. The opaque vertex colours do not lower it, and since shader and shape agree, no
    // copy is made.
    XSimpleShader* shader = Shader(image);
    XShape* shape = Shape(shader, Colours({255}));
    ASSERT_EQ(action->Apply(shape), S_OK);
    EXPECT_EQ(ClassOf(image->GetFlags()), 2u);
    EXPECT_EQ(ClassOf(shader->GetFlags()), 2u);
    EXPECT_EQ(ClassOf(shape->GetFlags()), 2u);
    EXPECT_EQ(shape->GetShader(), shader);

    // A blend that adds makes the shader translucent over an opaque image.
    XSimpleShader* additive = Shader(Image({255}));
    additive->m_Attributes.Append(Blend(kBlendFactorSrcAlpha, kBlendFactorOne));
    // Without geometry, the shape takes its class from the shader alone.
    XShape* glow = Shape(additive, nullptr);
    ASSERT_EQ(action->Apply(glow), S_OK);
    EXPECT_EQ(ClassOf(additive->GetFlags()), 1u);
    EXPECT_EQ(ClassOf(glow->GetFlags()), 1u);

    // A shape without shader is opaque and keeps no shader.
    XShape* bare = Shape(nullptr, Colours({0}));
    // 6 sets both class bits, so the result 0 shows that the old class is cleared, not merged. The
    // vertex alpha of 0 has no effect on a shape without a shader.
    bare->SetFlags(6);
    ASSERT_EQ(action->Apply(bare), S_OK);
    EXPECT_EQ(bare->GetFlags(), 0u);
}

TEST_F(TransparencyTest, ForceTranslucentMakesEveryClassOne)
{
    QimPtr<XUpdateTransparencyAction> action(QimNewObject<XUpdateTransparencyAction>());
    ASSERT_TRUE(action);
    // A value other than 0 or 1 is accepted but not kept as given: 0x101 reads back as 1.
    EXPECT_EQ(action->SetForceTranslucent(0x101), S_OK);
    EXPECT_EQ(action->GetForceTranslucent(), 1u);
    // Each image and colour in this graph is fully opaque, so any class 1 below comes from the
    // forced setting.
    XImage* image = Image({255});
    XSimpleShader* shader = Shader(image);
    XGeoSet* geo = Colours({255});
    XShape* shape = Shape(shader, geo);
    // The font is a second root outside the group, with its texture reached through a page and a
    // map. It therefore needs its own Apply.
    XMultiTexFont* font = Make<XMultiTexFont>();
    XMultiTexFontPage* page = Make<XMultiTexFontPage>();
    XTextureMap* map = Make<XTextureMap>();
    map->SetTexture(Image({255}));
    page->SetTexture(map);
    font->m_FontPages.Append(page);
    XGroup* group = Make<XGroup>();
    group->GetChildren().Append(shape);
    ASSERT_EQ(action->Apply(group), S_OK);
    ASSERT_EQ(action->Apply(font), S_OK);
    EXPECT_EQ(ClassOf(shader->GetFlags()), 1u);
    EXPECT_EQ(ClassOf(geo->GetFlags()), 1u);
    EXPECT_EQ(ClassOf(shape->GetFlags()), 1u);
    EXPECT_EQ(ClassOf(page->GetFlags()), 1u);
    EXPECT_EQ(ClassOf(font->GetFlags()), 1u);
    EXPECT_EQ(shape->GetShader(), shader);  // the shader's class matches the shape's
}

}  // namespace
