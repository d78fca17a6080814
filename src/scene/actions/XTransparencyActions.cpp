/*
 * Sorts shaders, geometry and shapes by transparency and keeps the result as a two-bit class in
 * their flags: 0 opaque, 1 blended, 2 alpha-tested. The first action reads the class recorded on
 * images and gives shaders the blend, depth and alpha-test attributes it calls for. The second
 * works the class out anew from image alpha, blend modes and vertex colours, and gives a shape a
 * copy of its shader when their classes differ. Results travel upward in m_uClass of the action,
 * so handlers higher in the graph give it a starting value before they descend.
 */
#include "src/scene/actions/XTransparencyActions.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/ReplaceShaderAttribute.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(IID_IXInitTransparencyAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XInitTransparencyAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x01, 0x01);
QIM_DEFINE_GUID(IID_IXUpdateTransparencyAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x00, 0x02);
QIM_DEFINE_GUID(CLSID_XUpdateTransparencyAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x01,
                0x02);

QIM_BEGIN_INTERFACE_MAP(XInitTransparencyAction)
QIM_INTERFACE_ENTRY(IID_IXInitTransparencyAction, IXInitTransparencyAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XInitTransparencyAction, XAction, &CLSID_XInitTransparencyAction)

QIM_BEGIN_INTERFACE_MAP(XUpdateTransparencyAction)
QIM_INTERFACE_ENTRY(IID_IXUpdateTransparencyAction, IXUpdateTransparencyAction)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XUpdateTransparencyAction, XAction, &CLSID_XUpdateTransparencyAction)

namespace {

// The class sits in bits 1 and 2 of the flags, so class 2 is stored as 4.
constexpr uint32_t kClassShift = 1;
constexpr uint32_t kClassBits = 0x6;

uint32_t ClassOf(uint32_t flags) { return (flags & kClassBits) >> kClassShift; }
// Replaces the class and keeps the other bits. The mask drops what does not fit: a class of 4
// would be stored as 0.
uint32_t WithClass(uint32_t flags, uint32_t cls) { return (flags & ~kClassBits) | ((cls << kClassShift) & kClassBits); }

bool IsOfClass(XContainer* pObject, const QimClass* pClass) { return ClassDerivesFrom(pObject->GetClass(), pClass); }

XBlendModeGL* FirstBlend(XSimpleShader* pShader)
{
    return static_cast<XBlendModeGL*>(
        QimArray::FindObjectOfClass(pShader->m_Attributes.GetArray(), XBlendModeGL::GetClassObject()));
}
bool HasAlphaTest(XSimpleShader* pShader)
{
    return QimArray::ContainsObjectOfClass(pShader->m_Attributes.GetArray(), XAlphaTest::GetClassObject()) != 0;
}
// Source alpha with one adds the colour to what is already drawn. A missing blend is not additive,
// so callers may pass the result of FirstBlend unchecked.
bool IsAdditive(const XBlendModeGL* pBlend)
{
    return pBlend && pBlend->GetSourceFactor() == kBlendFactorSrcAlpha && pBlend->GetDestFactor() == kBlendFactorOne;
}

// The shared instance equal to a freshly set-up attribute.
template <class A>
A* Shared(A* pFresh)
{
    QimPtr<A> hold = pFresh;  // a fresh object has no reference until held
    // Callers must use the returned pointer and not pFresh, since the hold ends here and the
    // shared instance may be another object.
    return pFresh ? static_cast<A*>(ShareAttribute(pFresh)) : nullptr;
}

constinit const XActionHandlerRow s_initMethods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XSimpleShader, &XInitTransparencyAction::SimpleShaderHandler, kActionModeInherit, 0},
    {&CLSID_XImage, &XInitTransparencyAction::ImageHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_initRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XInitTransparencyAction,
    "XInitTransparencyAction_Methods", nullptr, s_initMethods};

constinit const XActionHandlerRow s_updateMethods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XSimpleShader, &XUpdateTransparencyAction::SimpleShaderHandler, kActionModeInherit, 0},
    {&CLSID_XImage, &XUpdateTransparencyAction::ImageHandler, kActionModeInherit, 0},
    {&CLSID_XGeoSet, &XUpdateTransparencyAction::GeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XInterleavedGeoSet, &XUpdateTransparencyAction::InterleavedGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XColor4fSet, &XUpdateTransparencyAction::Color4fHandler, kActionModeInherit, 0},
    {&CLSID_XColor4ubSet, &XUpdateTransparencyAction::Color4ubHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XUpdateTransparencyAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexFont, &XUpdateTransparencyAction::MultiTexFontHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexFontPage, &XUpdateTransparencyAction::MultiTexFontPageHandler, kActionModeInherit, 0},
    {&CLSID_XBlendModeGL, &XUpdateTransparencyAction::BlendModeHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_updateRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XUpdateTransparencyAction,
    "XUpdateTransparencyAction_Methods", nullptr, s_updateMethods};

// The class-copy lists in their order: classes 0, 2 and 1.
constexpr uint32_t kListClass[3] = {0, 2, 1};
// The inverse of kListClass for 0 to 2. Class 3 would fall to list 2, so ShapeHandler rejects it
// before it gets here.
constexpr uint32_t ListOf(uint32_t cls) { return cls == 0 ? 0 : cls == 2 ? 1 : 2; }

}  // namespace

ComponentRegistration* XInitTransparencyAction::GetMethodsRegistration() { return &s_initRegistration; }
ComponentRegistration* XUpdateTransparencyAction::GetMethodsRegistration() { return &s_updateRegistration; }

// Builds the attributes that SimpleShaderHandler hands out, so that shaders share them instead of
// each getting new ones. Each is fully set up before Shared is called, because it is matched by
// its values. One that cannot be made leaves its pointer unset, and the handler tests for that
// before use.
XInitTransparencyAction::XInitTransparencyAction()
{
    if (XBlendModeGL* blend = QimNewAttribute<XBlendModeGL>()) {
        blend->SetSourceFactor(kBlendFactorSrcAlpha);
        blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
        m_pAlphaBlend = Shared(blend);
    }
    if (XBlendModeGL* blend = QimNewAttribute<XBlendModeGL>()) {
        blend->SetSourceFactor(kBlendFactorOne);
        blend->SetDestFactor(kBlendFactorZero);
        blend->m_uFlags |= kAttributeIgnoredFlag;
        m_pOpaqueBlend = Shared(blend);
    }
    if (XZBufferWriteEnable* depth = QimNewAttribute<XZBufferWriteEnable>()) {
        depth->SetEnable(false);
        m_pDepthWriteOff = Shared(depth);
    }
    if (XAlphaTest* test = QimNewAttribute<XAlphaTest>()) {
        test->SetEnable(true);
        // Passes alpha above 0.1, which drops the nearly invisible pixels of an additive shader;
        // the other test below passes only full alpha.
        test->SetRefValue(0.1f);
        test->SetCompareFunction(kCompareFunctionGreater);
        m_pWeakAlphaTest = Shared(test);
    }
    if (XAlphaTest* test = QimNewAttribute<XAlphaTest>()) {
        test->SetEnable(true);
        test->SetRefValue(1.0f);
        test->SetCompareFunction(kCompareFunctionGreaterEqual);
        m_pFullAlphaTest = Shared(test);
    }
}

HRESULT XInitTransparencyAction::ImageHandler(XActionBase* pAction, XContainer* pNode)
{
    From(pAction)->m_uClass = ClassOf(static_cast<XImage*>(pNode)->GetFlags());
    return S_OK;
}

// Two cases for class 2 without an alpha test: with an additive blend the shader gets the weak
// test, then has depth writes turned off and is stored as class 1; with no blend it gets the full
// test and the opaque blend and stays class 2.
HRESULT XInitTransparencyAction::SimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    XInitTransparencyAction* self = From(pAction);
    auto* shader = static_cast<XSimpleShader*>(pNode);
    // A shader classified before keeps its class; only an unclassified one looks at its image.
    self->m_uClass = ClassOf(shader->GetFlags());
    // The default handler descends to the image, whose handler sets m_uClass. A result of 0 is
    // stored like no result, so such a shader looks at its image again on the next pass.
    if (self->m_uClass == 0) {
        HRESULT hr = XAction::DefaultSimpleShaderHandler(pAction, pNode);
        if (hr < 0) return hr;
    }
    if (self->m_uClass == 1) {
        if (!FirstBlend(shader) && self->m_pAlphaBlend) ReplaceShaderAttribute(shader, self->m_pAlphaBlend);
        if (self->m_pDepthWriteOff) ReplaceShaderAttribute(shader, self->m_pDepthWriteOff);
    }
    if (self->m_uClass == 2 && !HasAlphaTest(shader)) {
        if (XBlendModeGL* blend = FirstBlend(shader)) {
            XAlphaTest* test = IsAdditive(blend) ? self->m_pWeakAlphaTest : self->m_pFullAlphaTest;
            if (test) ReplaceShaderAttribute(shader, test);
        }
        if (!HasAlphaTest(shader) && self->m_pFullAlphaTest && self->m_pOpaqueBlend) {
            ReplaceShaderAttribute(shader, self->m_pFullAlphaTest);
            ReplaceShaderAttribute(shader, self->m_pOpaqueBlend);
        }
    }
    if (IsAdditive(FirstBlend(shader))) {
        if (self->m_pDepthWriteOff) ReplaceShaderAttribute(shader, self->m_pDepthWriteOff);
        self->m_uClass = 1;
    }
    shader->SetFlags(WithClass(shader->GetFlags(), self->m_uClass));
    return S_OK;
}

// The lists serve one pass. Clearing them at the start drops what an earlier pass may have left,
// and clearing them at the end lets go of the shaders.
HRESULT XUpdateTransparencyAction::BeginApply(XContainer*)
{
    ClearLists();
    return S_OK;
}

HRESULT XUpdateTransparencyAction::EndApply(XContainer*)
{
    ClearLists();
    return S_OK;
}

void XUpdateTransparencyAction::ClearLists()
{
    for (QimPtrArray<XSimpleShader>& list : m_lists) list.RemoveAll();
}

HRESULT XUpdateTransparencyAction::SetForceTranslucent(uint32_t force)
{
    m_bForceTranslucent = static_cast<uint8_t>(force);
    return S_OK;
}

HRESULT XUpdateTransparencyAction::ImageHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    // Class 1 is final within a shader: a blend mode or an earlier image has set it, and an opaque
    // image must not take it back. So blend and image may be visited in either order.
    if (self->m_uClass == 1) return S_OK;
    self->m_uClass = static_cast<XImage*>(pNode)->ClassifyAlpha();
    return S_OK;
}

HRESULT XUpdateTransparencyAction::BlendModeHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* blend = static_cast<XBlendModeGL*>(pNode);
    // Raises the class to 1 and never lowers it, so a blend mode that does not match leaves the
    // class of the image in place.
    if (self->m_bForceTranslucent || blend->GetSourceFactor() == kBlendFactorOne ||
        blend->GetDestFactor() == kBlendFactorOne)
        self->m_uClass = 1;
    return S_OK;
}

HRESULT XUpdateTransparencyAction::Color4fHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    bool translucent = self->m_bForceTranslucent != 0;
    // Alpha has to be exactly 1.0: a single 0.999 makes the whole set translucent. An empty set is
    // opaque unless translucency is forced.
    for (const XMath::XColor4f& c : static_cast<XColor4fSet*>(pNode)->GetElements()) translucent |= c.a != 1.0f;
    self->m_uClass = translucent ? 1 : 0;
    return S_OK;
}

HRESULT XUpdateTransparencyAction::Color4ubHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    bool translucent = self->m_bForceTranslucent != 0;
    // An alpha of 254 still counts as opaque here; 253 does not.
    for (const XMath::XColor4ub& c : static_cast<XColor4ubSet*>(pNode)->GetElements()) translucent |= c.a < 254;
    self->m_uClass = translucent ? 1 : 0;
    return S_OK;
}

HRESULT XUpdateTransparencyAction::SimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* shader = static_cast<XSimpleShader*>(pNode);
    self->m_uClass = 0;
    HRESULT hr = XAction::DefaultSimpleShaderHandler(pAction, pNode);
    if (hr < 0) return hr;
    shader->SetFlags(WithClass(shader->GetFlags(), self->Stored()));
    return S_OK;
}

HRESULT XUpdateTransparencyAction::MultiTexFontHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* font = static_cast<XShader*>(pNode);
    self->m_uClass = 0;
    HRESULT hr = XAction::DefaultMultiTexFontHandler(pAction, pNode);
    if (hr < 0) return hr;
    font->SetFlags(WithClass(font->GetFlags(), self->Stored()));
    return S_OK;
}

HRESULT XUpdateTransparencyAction::MultiTexFontPageHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* page = static_cast<XMultiTexFontPage*>(pNode);
    self->m_uClass = 0;
    HRESULT hr = self->Traverse(page->GetTexture());
    if (hr < 0) return hr;
    page->SetFlags(WithClass(page->GetFlags(), self->Stored()));
    return S_OK;
}

HRESULT XUpdateTransparencyAction::GeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* geoSet = static_cast<XGeoSet*>(pNode);
    self->m_uClass = 0;
    XAction::DefaultGeoSetHandler(pAction, pNode);
    geoSet->SetFlags(WithClass(geoSet->GetFlags(), self->Stored()));
    return S_OK;
}

// The vertex colours inside the interleaved data: only whole vertices that lie inside the data
// are looked at.
HRESULT XUpdateTransparencyAction::InterleavedGeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* geoSet = static_cast<XInterleavedGeoSet*>(pNode);
    self->m_uClass = 0;
    const ColorFormatEnum format = geoSet->GetColorFormat();
    if (format == kColor4ub || format == kColor4444) {
        const XMFArray<uint8_t>& data = geoSet->GetVertexData();
        const uint64_t size = data.GetCount();
        const uint32_t stride = geoSet->GetStride();
        // The byte that holds alpha: the fourth of a 4ub colour, or the second of a 4444 colour,
        // where alpha is the upper half. With 4ub, stride 16 and colour offset 12, vertex 2 is
        // read at 2 * 16 + 15 = 47.
        const uint32_t at = geoSet->GetColorOffset() + (format == kColor4ub ? 3u : 1u);
        for (uint64_t v = 0; v < geoSet->GetNumVertices(); ++v) {
            const uint64_t byte = v * stride + at;
            if (byte >= size) break;
            // For 4444, 240 is 0xF0: a smaller byte has an upper half below 15, so alpha is not
            // full.
            if (format == kColor4ub ? data[static_cast<uint32_t>(byte)] != 255 : data[static_cast<uint32_t>(byte)] < 240) {
                self->m_uClass = 1;
                break;
            }
        }
    }
    XAction::DefaultGeoSetHandler(pAction, pNode);
    geoSet->SetFlags(WithClass(geoSet->GetFlags(), self->Stored()));
    return S_OK;
}

// Classifies a shape from its shader and geometry, then makes sure that its shader carries the
// same class. Shapes of different classes may share a shader, so its flags are not changed; the
// shape moves to a copy, and the lists let later shapes in the pass reuse that copy.
HRESULT XUpdateTransparencyAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XUpdateTransparencyAction* self = From(pAction);
    auto* shape = static_cast<XShape*>(pNode);
    self->m_uClass = 0;
    uint32_t s = 0, g = 0;
    XContainer* shader = shape->GetShader();
    if (shader) {
        self->Traverse(shader);
        s = self->m_uClass;
        // With a multi-texture shader the geometry is not visited and counts as having the
        // shader's class.
        if (!IsOfClass(shader, XMultiTexShader::GetClassObject())) {
            self->m_uClass = 0;
            self->Traverse(shape->GetGeometry());
            g = self->m_uClass;
        } else {
            g = s;
        }
    }
    // Class 1 outranks 2, and 2 outranks 0: shader 2 with geometry 1 gives 1. A shape with no
    // shader gets 0 unless translucency is forced.
    const uint32_t shapeClass = self->m_bForceTranslucent || s == 1 || g == 1 ? 1 : s == 2 || g == 2 ? 2 : 0;
    shape->SetFlags(WithClass(shape->GetFlags(), shapeClass));
    if (!shader || !IsOfClass(shader, XSimpleShader::GetClassObject())) return S_OK;
    auto* simple = static_cast<XSimpleShader*>(shader);
    const uint32_t shaderClass = ClassOf(simple->GetFlags());
    if (shaderClass == shapeClass) return S_OK;
    if (shaderClass > 2) return E_FAIL;
    // The lists run in parallel: index i is the same shader in classes 0, 2 and 1. For a class 0
    // shader on a class 1 shape, the shader is looked up in list 0 and the shape takes the entry
    // at the same index in list 2.
    QimPtrArray<XSimpleShader>& source = self->m_lists[ListOf(shaderClass)];
    QimPtrArray<XSimpleShader>& target = self->m_lists[ListOf(shapeClass)];
    for (uint32_t i = 0; i < source.GetCount(); ++i) {
        if (source[i] == simple && i < target.GetCount()) {
            shape->SetShader(target[i]);
            return S_OK;
        }
    }
    QimPtr<XSimpleShader> hold = simple;  // the shape may drop its reference below
    if (!source.Append(simple)) return S_OK;
    // Fills the other two lists at once, so that all three keep the same length and a later shape
    // of either class finds its copy.
    for (uint32_t l = 0; l < 3; ++l) {
        if (&self->m_lists[l] == &source) continue;
        QimPtr<XSimpleShader> copy = QimNewContainer<XSimpleShader>();
        if (!copy || XContainer::CopyFrom(copy, simple) < 0) return E_FAIL;
        copy->SetFlags(WithClass(copy->GetFlags(), kListClass[l]));
        if (!self->m_lists[l].Append(copy)) return E_FAIL;
    }
    shape->SetShader(target[target.GetCount() - 1]);
    return S_OK;
}
