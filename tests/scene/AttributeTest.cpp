// Render-state attributes: defaults, the changed bit, equality, values from files, and the
// limit on state slots.
#include <functional>
#include <string>
#include <vector>

#include "src/core/object/QimDebug.h"
#include "src/core/text/XMemoryStream.h"
#include "src/core/text/XTextStream.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

using XMath::XColor4f;

// Builds a fresh attribute with nothing set on it, so a test sees the class's own defaults. The
// check is an EXPECT because gtest's ASSERT macros work only in functions that return void.
template <class C>
QimPtr<C> Make()
{
    QimPtr<C> p(QimNewAttribute<C>());
    EXPECT_TRUE(p);
    return p;
}

// Compares the floats exactly, which holds because the attributes hand back stored values without
// arithmetic on them. The expected colour is taken by value so that callers can pass a brace list;
// the pointer must not be null.
bool SameColor(const XColor4f* c, XColor4f e) { return c->r == e.r && c->g == e.g && c->b == e.b && c->a == e.a; }

class Attributes : public SceneTest {};

TEST_F(Attributes, NewAttributesHoldTheirDefaults)
{
    auto depth = Make<XDepthTest>();
    EXPECT_EQ(depth->GetCompareFunction(), kCompareFunctionLessEqual);
    EXPECT_TRUE(depth->GetEnable());
    EXPECT_EQ(depth->GetNearZ(), 0.0f);
    EXPECT_EQ(depth->GetFarZ(), 1.0f);
    auto stencil = Make<XStencilTest>();
    EXPECT_FALSE(stencil->GetEnable());
    EXPECT_EQ(stencil->GetCompareFunction(), kCompareFunctionAlways);
    EXPECT_EQ(stencil->GetFailOp(), kStencilOpKeep);
    EXPECT_EQ(stencil->GetDepthPassOp(), kStencilOpKeep);
    EXPECT_EQ(stencil->GetDepthFailOp(), kStencilOpKeep);
    EXPECT_EQ(stencil->GetRefValue(), 0);
    EXPECT_EQ(stencil->GetTestMask(), 255);
    auto stipple = Make<XLineStipple>();
    EXPECT_EQ(stipple->GetRepeatFactor(), 1);
    EXPECT_EQ(stipple->GetPattern(), 0xFFFF);
    auto blend = Make<XBlendModeGL>();
    EXPECT_EQ(blend->GetSourceFactor(), kBlendFactorOne);
    EXPECT_EQ(blend->GetDestFactor(), kBlendFactorZero);
    auto material = Make<XMaterial>();
    EXPECT_TRUE(SameColor(material->GetDiffuse(), {0.2f, 0.2f, 0.2f, 1.0f})) << "diffuse is the dark grey";
    EXPECT_TRUE(SameColor(material->GetAmbient(), {0.8f, 0.8f, 0.8f, 1.0f})) << "ambient is the light grey";
    auto lighting = Make<XLightingEnable>();
    EXPECT_TRUE(SameColor(lighting->GetAmbientColor(), {0, 0, 0, 1}));
    EXPECT_TRUE(Make<XZBufferWriteEnable>()->GetEnable());
    // Up to here only getters have been called on this object, so the check also shows that
    // reading does not clear the bit.
    EXPECT_TRUE(depth->IsChanged()) << "a new attribute is changed";
}

// Every setter sets the changed bit, also when it stores the value already there.
TEST_F(Attributes, EverySetterSetsTheChangedBit)
{
    // This is the default diffuse colour, so the SetDiffuse case stores what is already there,
    // while SetAmbient, whose default is 0.8 grey, stores something new.
    const XColor4f grey = {0.2f, 0.2f, 0.2f, 1.0f};
    // The function returns a raw pointer, so whoever calls it passes in a vector that owns the
    // attribute for as long as the pointer is used.
    struct Case {
        const char* name;
        std::function<XAttribute*(std::vector<QimPtr<XAttribute>>&)> set;
    };
    // Clears the bit first, because a new attribute starts out changed and a setter that did
    // nothing would otherwise pass. The entry in held keeps the attribute alive after the caller's
    // own pointer has gone out of scope.
    auto keep = [](std::vector<QimPtr<XAttribute>>& held, auto p) {
        p->ClearChanged();
        held.emplace_back(p.get());
        return p;
    };
// Makes the label from the two names, for example "XMaterial::SetDiffuse", and a function that
// runs that one setter. The value is a single macro argument, so a colour goes in as &grey: the
// commas of a brace list would split it. The lambda captures keep and grey by reference, which
// works because both live until the end of the test body.
#define SETTER_CASE(Class, Setter, value)                                   \
    {#Class "::" #Setter, [&](std::vector<QimPtr<XAttribute>>& held) {      \
         auto p = keep(held, Make<Class>());                                \
         p->Setter(value);                                                  \
         return static_cast<XAttribute*>(p.get());                          \
     }}
    // The values are a mixture on purpose: XDepthTest::SetNearZ gets its default 0.0f, while
    // XStencilTest::SetDepthPassOp gets kStencilOpZero in place of the default kStencilOpKeep. A
    // setter that returned early on an equal value would fail the first kind. A new setter needs a
    // row here to be covered.
    const Case cases[] = {
        SETTER_CASE(XMaterial, SetDiffuse, &grey),
        SETTER_CASE(XMaterial, SetAmbient, &grey),
        SETTER_CASE(XMaterial, SetSpecular, &grey),
        SETTER_CASE(XMaterial, SetEmissive, &grey),
        SETTER_CASE(XMaterial, SetDiffuseSource, kMaterialColorSourceMaterial),
        SETTER_CASE(XMaterial, SetAmbientSource, kMaterialColorSourceColor1),
        SETTER_CASE(XMaterial, SetSpecularSource, kMaterialColorSourceColor2),
        SETTER_CASE(XMaterial, SetEmissiveSource, kMaterialColorSourceMaterial),
        SETTER_CASE(XMaterial, SetPower, 0.0f),
        SETTER_CASE(XAlphaTest, SetEnable, false),
        SETTER_CASE(XAlphaTest, SetCompareFunction, kCompareFunctionAlways),
        SETTER_CASE(XAlphaTest, SetRefValue, 0.5f),
        SETTER_CASE(XPerPixelAlphaBlend, SetEnable, false),
        SETTER_CASE(XIgnoreVertexAlpha, SetEnable, true),
        SETTER_CASE(XDrawMask, SetMask, 0u),
        SETTER_CASE(XStencilTest, SetEnable, false),
        SETTER_CASE(XStencilTest, SetCompareFunction, kCompareFunctionNever),
        SETTER_CASE(XStencilTest, SetFailOp, kStencilOpKeep),
        SETTER_CASE(XStencilTest, SetDepthPassOp, kStencilOpZero),
        SETTER_CASE(XStencilTest, SetDepthFailOp, kStencilOpInvert),
        SETTER_CASE(XStencilTest, SetRefValue, 0),
        SETTER_CASE(XStencilTest, SetTestMask, 255),
        SETTER_CASE(XZBufferWriteEnable, SetEnable, true),
        SETTER_CASE(XDepthTest, SetCompareFunction, kCompareFunctionLessEqual),
        SETTER_CASE(XDepthTest, SetEnable, true),
        SETTER_CASE(XDepthTest, SetNearZ, 0.0f),
        SETTER_CASE(XDepthTest, SetFarZ, 1.0f),
        SETTER_CASE(XShadeMode, SetShadeMode, kShadeModeSmooth),
        SETTER_CASE(XCullFace, SetCullMode, kCullModeBack),
        SETTER_CASE(XFillMode, SetFillMode, kFillModeSolid),
        SETTER_CASE(XPointSize, SetPointSize, 1.0f),
        SETTER_CASE(XLineWidth, SetLineWidth, 1.0f),
        SETTER_CASE(XLineStipple, SetRepeatFactor, 1),
        SETTER_CASE(XLineStipple, SetPattern, 0xFFFF),
        SETTER_CASE(XLightingEnable, SetEnable, false),
        SETTER_CASE(XLightingEnable, SetTwoSided, false),
        SETTER_CASE(XLightingEnable, SetLocalViewer, false),
        SETTER_CASE(XLightingEnable, SetNormalize, kNormalizeNever),
        SETTER_CASE(XLightingEnable, SetAmbientColor, &grey),
        SETTER_CASE(XPolygonOffset, SetZOffset, 0.0f),
        SETTER_CASE(XPolygonOffset, SetZSlopeScale, 0.0f),
        SETTER_CASE(XBlendModeGL, SetSourceFactor, kBlendFactorOne),
        SETTER_CASE(XBlendModeGL, SetDestFactor, kBlendFactorZero),
        SETTER_CASE(XScissorMode, SetEnable, false),
        SETTER_CASE(XScissorMode, SetLeft, 0u),
        SETTER_CASE(XScissorMode, SetBottom, 0u),
        SETTER_CASE(XScissorMode, SetWidth, 0u),
        SETTER_CASE(XScissorMode, SetHeight, 0u),
    };
#undef SETTER_CASE
    for (const Case& c : cases) {
        // A new vector for each case releases the attribute of the case before, and it has to
        // outlive the raw pointer used in the next line.
        std::vector<QimPtr<XAttribute>> held;
        EXPECT_TRUE(c.set(held)->IsChanged()) << c.name;
    }
}

TEST_F(Attributes, AClonedAttributeEqualsItsOriginal)
{
    // Specular and power are moved off what a new material holds, so that a clone which merely
    // came out with defaults would be noticed.
    auto material = Make<XMaterial>();
    const XColor4f red = {1, 0, 0, 1};
    material->SetSpecular(&red);
    material->SetPower(8.0f);
    QimPtr<XContainer> copy(XContainer::Clone(material.get()));
    ASSERT_TRUE(copy);
    // The downcast relies on Clone making an object of the same class as its source.
    auto* clone = static_cast<XMaterial*>(copy.get());
    EXPECT_TRUE(SameColor(clone->GetSpecular(), red)) << "colours are copied through their pointer accessors";
    EXPECT_TRUE(clone->IsEqual(material.get()));
    EXPECT_EQ(clone->GetStateSlot(), material->GetStateSlot());
}

TEST_F(Attributes, AnEnumerationSetterStoresAnyValue)
{
    // There is no clamping and no error: 77 goes in through a cast and comes back as 77. Values
    // read from files depend on the same tolerance.
    auto cull = Make<XCullFace>();
    cull->SetCullMode(static_cast<CullMode>(77));
    EXPECT_EQ(cull->GetCullMode(), 77u);
}

// Says which of the two attributes gets kAttributeInternalFlag0 before the comparison: neither,
// only a, or both.
enum class Flagged { kNone, kFirst, kBoth };

// The two sides are factories and not objects, because the loop sets flags on what it compares. A
// factory such as alphaOn appears in several rows, and a shared object would carry the flag of one
// row into the next.
struct EqualCase {
    const char* name;
    std::function<QimPtr<XAttribute>()> a;
    std::function<QimPtr<XAttribute>()> b;
    Flagged flag0;
    bool equal;
};

// Returns a function that makes a C, applies edit and hands it back as its base class. The edit is
// captured by copy because the function runs long after this call has returned. The returned
// pointer is built before p goes away, so the attribute survives the change of pointer type.
template <class C, class F>
std::function<QimPtr<XAttribute>()> Made(F edit)
{
    return [edit] {
        QimPtr<C> p = Make<C>();
        edit(p.get());
        return QimPtr<XAttribute>(p.get());
    };
}
// Needed as a separate overload because F cannot be deduced from a call without arguments.
template <class C>
std::function<QimPtr<XAttribute>()> Made()
{
    return Made<C>([](C*) {});
}

TEST_F(Attributes, IsEqualCases)
{
    auto alphaLess = Made<XAlphaTest>([](XAlphaTest* a) { a->SetCompareFunction(kCompareFunctionLess); });
    auto alphaOnLess = Made<XAlphaTest>([](XAlphaTest* a) {
        a->SetEnable(true);
        a->SetCompareFunction(kCompareFunctionLess);
    });
    auto alphaOn = Made<XAlphaTest>([](XAlphaTest* a) { a->SetEnable(true); });
    auto stencilRef = Made<XStencilTest>([](XStencilTest* s) { s->SetRefValue(3); });
    // A new depth test is enabled, unlike a new stencil test, so the disabled cases have to switch
    // it off explicitly.
    auto depthOff = Made<XDepthTest>([](XDepthTest* d) { d->SetEnable(false); });
    auto depthOffFar = Made<XDepthTest>([](XDepthTest* d) {
        d->SetEnable(false);
        d->SetFarZ(0.5f);
    });
    auto lightingTwoSided = Made<XLightingEnable>([](XLightingEnable* l) { l->SetTwoSided(true); });
    // Takes v by value into the inner lambda, since the factory is run after this call has ended.
    auto cullMode = [](uint32_t v) { return Made<XCullFace>([v](XCullFace* c) { c->SetCullMode(static_cast<CullMode>(v)); }); };
    // Differs from the default diffuse in alpha alone, 0.5 against 1.0, so a comparison that
    // looked at just the three colour channels would call the two equal.
    auto diffuse = Made<XMaterial>([](XMaterial* m) {
        const XColor4f c = {0.2f, 0.2f, 0.2f, 0.5f};
        m->SetDiffuse(&c);
    });
    // The rule behind the flagged rows: when both attributes carry the flag and both are disabled,
    // their other fields no longer count. Take a default alpha test and alphaLess, which differ in
    // the compare function: with both flagged they are equal, with one or none flagged they are
    // not. If either is enabled, as in alphaOn against a default, the flag does not hide the
    // difference. The rows with XAttribute and XMaterial show that the class itself is compared,
    // not just the fields the two share.
    const EqualCase cases[] = {
        {"two default materials", Made<XMaterial>(), Made<XMaterial>(), Flagged::kNone, true},
        {"XAttribute against XMaterial", Made<XAttribute>(), Made<XMaterial>(), Flagged::kNone, false},
        {"XMaterial against XAttribute", Made<XMaterial>(), Made<XAttribute>(), Flagged::kNone, false},
        {"two XAttribute", Made<XAttribute>(), Made<XAttribute>(), Flagged::kNone, true},
        {"one diffuse alpha differs", Made<XMaterial>(), diffuse, Flagged::kNone, false},
        {"different classes, same shape", Made<XPerPixelAlphaBlend>(), Made<XIgnoreVertexAlpha>(), Flagged::kNone, false},
        {"disabled alpha tests, both flagged", Made<XAlphaTest>(), alphaLess, Flagged::kBoth, true},
        {"disabled alpha tests, one flagged", Made<XAlphaTest>(), alphaLess, Flagged::kFirst, false},
        {"disabled alpha tests, none flagged", Made<XAlphaTest>(), alphaLess, Flagged::kNone, false},
        {"enabled alpha tests, both flagged", alphaOn, alphaOnLess, Flagged::kBoth, false},
        {"one enabled alpha test, both flagged", alphaOn, Made<XAlphaTest>(), Flagged::kBoth, false},
        {"disabled stencil tests, both flagged", Made<XStencilTest>(), stencilRef, Flagged::kBoth, true},
        {"disabled stencil tests, unflagged", Made<XStencilTest>(), stencilRef, Flagged::kNone, false},
        {"disabled depth tests, both flagged", depthOff, depthOffFar, Flagged::kBoth, true},
        {"enabled depth tests, both flagged, same fields", Made<XDepthTest>(), Made<XDepthTest>(), Flagged::kBoth, true},
        {"disabled lighting, both flagged", Made<XLightingEnable>(), lightingTwoSided, Flagged::kBoth, true},
        {"disabled lighting, unflagged", Made<XLightingEnable>(), lightingTwoSided, Flagged::kNone, false},
        {"cull modes out of range, equal", cullMode(99), cullMode(99), Flagged::kNone, true},
        {"cull modes out of range, different", cullMode(99), cullMode(100), Flagged::kNone, false},
        {"the flag decides nothing for classes without a switch", Made<XCullFace>(), cullMode(1), Flagged::kBoth, false},
    };
    for (const EqualCase& c : cases) {
        QimPtr<XAttribute> a = c.a();
        QimPtr<XAttribute> b = c.b();
        // In the kFirst rows a carries the flag and b does not, so the reversed call below has the
        // unflagged object on the left. Both directions must give the same answer, which means
        // that IsEqual has to consult both objects' flags.
        if (c.flag0 != Flagged::kNone) a->SetInternalFlags(kAttributeInternalFlag0);
        if (c.flag0 == Flagged::kBoth) b->SetInternalFlags(kAttributeInternalFlag0);
        EXPECT_EQ(a->IsEqual(b.get()), c.equal) << c.name;
        EXPECT_EQ(b->IsEqual(a.get()), c.equal) << c.name << " (the other way round)";
    }
    // A null argument is a legal question with the answer false.
    EXPECT_FALSE(Make<XMaterial>()->IsEqual(nullptr));
}

// An enumerated field as the descriptors print it.
std::string FieldText(XContainer* object, const char* fieldName)
{
    // Searches all fields of the object's class by name, and gives "no field" when none matches,
    // so a misspelt name shows up as a readable mismatch in the test.
    XContainerClass* cls = object->GetContainerClass();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* d = cls->GetField(i);
        if (std::string(d->GetName()) != fieldName) continue;
        QimPtr<XMemoryStream> memory(XMemoryStream::Create());
        {
            // The inner block ends the text stream's life before the memory behind it is read.
            XTextStream text(memory.get());
            d->ToText(text, object);
        }
        // At most 63 bytes are read, so a longer text would be cut off. The string is built from
        // count and does not depend on a terminator.
        char bytes[64] = {};
        uint32_t count = 0;
        // Writing has left the position at the end of the text; without the rewind the read would
        // start there and find nothing.
        memory->Seek(0, 0, nullptr);
        memory->Read(bytes, sizeof bytes - 1, &count);
        return std::string(bytes, count);
    }
    return "no field";
}

TEST_F(Attributes, EnumerationsFromAFileAreKeptAsTheyAre)
{
    struct Case {
        uint64_t stored;
        const char* text;
    };
    // Values without a name are printed as signed 32-bit numbers: 0xFFFFFFFF reads back from the
    // getter as 4294967295 but appears in the text as -1.
    const Case cases[] = {{4, "ForceBack"}, {0, "Off"}, {5, "Invalid (5)"}, {0xFFFFFFFFu, "Invalid (-1)"}};
    for (const Case& c : cases) {
        auto cull = Make<XCullFace>();
        RecordingObjectInputStream in;
        // The items must stand in the order in which Read takes them: the tag, three zeros, and
        // last the number that ends up in CullMode.
        in.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0}, c.stored);
        // Success is expected for 5 and 0xFFFFFFFF too, so an unknown mode does not make loading
        // fail.
        ASSERT_EQ(cull->Read(&in), S_OK) << c.stored;
        EXPECT_EQ(cull->GetCullMode(), c.stored);
        EXPECT_EQ(FieldText(cull.get(), "CullMode"), c.text);
    }
}

}  // namespace
