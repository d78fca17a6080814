/*
 * Draws a scene graph by turning its nodes into GL calls through a table that pairs node classes
 * with static handlers. ShapeHandler loads the view matrix, then visits the shader and last the
 * geometry, because the shader's state must be in GL when the geometry is drawn. Shader handlers
 * pass their attributes to the state manager, and attribute handlers translate engine values
 * through one GL table. Two debug aids share this path: colour keys, which paint shaders or
 * triangle sets in indexed colours, and bound spheres, gathered during the walk and drawn by Apply
 * after it.
 */
#include "src/XSOGLES/XOglDrawAction.h"

#include <climits>
#include <cmath>

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureGen.h"
#include "src/scene/shading/XTextureMap.h"

QIM_DEFINE_GUID(IID_IXOglDrawAction, 0x5CE9FB72, 0xBEE9, 0x480A, 0xB6, 0xE3, 0x31, 0xBC, 0x44, 0x45, 0xD7, 0x91);
QIM_DEFINE_GUID(CLSID_XOglDrawAction, 0x685BF5C0, 0x9CEE, 0x4912, 0xB9, 0x1C, 0x75, 0x3C, 0x9E, 0x40, 0xCC, 0x00);

namespace {

// The engine's enumerations in GL terms, one table: comparison functions, stencil operations,
// shade models and blend factors, each section in the order of its enumeration's values.
constexpr uint32_t kCompareBase = 0;
constexpr uint32_t kCompareCount = 8;
// Each base is the end of the section before it: comparisons start at 0, stencil operations at 8,
// shade models at 14 and blend factors at 18, which makes 29 entries.
constexpr uint32_t kStencilOpBase = kCompareBase + kCompareCount;
constexpr uint32_t kStencilOpCount = 6;
constexpr uint32_t kShadeModeBase = kStencilOpBase + kStencilOpCount;
constexpr uint32_t kShadeModeCount = 4;
constexpr uint32_t kBlendFactorBase = kShadeModeBase + kShadeModeCount;
constexpr uint32_t kBlendFactorCount = 11;

// The order inside a section is the mapping itself, so an entry moved here changes what an engine
// value means in GL. The two zeros among the shade models mark values that GL has no model for.
constexpr uint32_t kGlEnums[] = {
    xgl::NEVER, xgl::LESS, xgl::EQUAL, xgl::LEQUAL, xgl::GREATER, xgl::NOTEQUAL, xgl::GEQUAL, xgl::ALWAYS,
    xgl::KEEP, xgl::ZERO, xgl::REPLACE, xgl::INCR, xgl::DECR, xgl::INVERT,
    0, xgl::FLAT, xgl::SMOOTH, 0,
    xgl::ZERO, xgl::ONE, xgl::DST_COLOR, xgl::ONE_MINUS_DST_COLOR, xgl::SRC_COLOR, xgl::ONE_MINUS_SRC_COLOR,
    xgl::SRC_ALPHA, xgl::ONE_MINUS_SRC_ALPHA, xgl::DST_ALPHA, xgl::ONE_MINUS_DST_ALPHA, xgl::SRC_ALPHA_SATURATE,
};
// Catches an entry added to or dropped from the table without its count, which would shift the
// sections after it. It cannot notice two entries that were swapped.
static_assert(sizeof kGlEnums / sizeof kGlEnums[0] == kBlendFactorBase + kBlendFactorCount);

// The GL value of an engine value of a section; false for a value outside the section (an
// attribute stores any 32-bit value it is given).
bool Translate(uint32_t base, uint32_t count, uint32_t value, uint32_t* pOut)
{
    // The range test keeps a value from reading into the next section. For example, stencil
    // operation 2 reads index 8 + 2 = 10, REPLACE, while 6 is refused instead of giving the first
    // shade model. On failure the output keeps its old value.
    if (value >= count) return false;
    *pOut = kGlEnums[base + value];
    return true;
}

// A rectangle edge or size in GL's signed range.
int32_t ToGlInt(uint32_t v) { return v > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(v); }

// A class is drawn the way its row says, and several classes may share one handler, as the array
// primitives and the indexed primitives do. Culling, fill mode and line stipple have
// XAction::NullHandler, so this class sends no GL state for those attributes when they are
// visited. The row of null pointers ends the table.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XShape, &XOglDrawAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XSkinShape, &XOglDrawAction::SkinShapeHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XOglDrawAction::GroupHandler, kActionModeInherit, 0},
    {&CLSID_XGeoSet, &XOglDrawAction::GeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedGeoSet, &XOglDrawAction::GeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XCoord3sSet, &XOglDrawAction::Coord3sSetHandler, kActionModeInherit, 0},
    {&CLSID_XCoord3fSet, &XOglDrawAction::Coord3fSetHandler, kActionModeInherit, 0},
    {&CLSID_XCoord4fSet, &XOglDrawAction::Coord4fSetHandler, kActionModeInherit, 0},
    {&CLSID_XConstColorSet, &XOglDrawAction::ConstColorSetHandler, kActionModeInherit, 0},
    {&CLSID_XColor4fSet, &XOglDrawAction::Color4fSetHandler, kActionModeInherit, 0},
    {&CLSID_XColor4ubSet, &XOglDrawAction::Color4ubSetHandler, kActionModeInherit, 0},
    {&CLSID_XNormal3fSet, &XOglDrawAction::Normal3fSetHandler, kActionModeInherit, 0},
    {&CLSID_XWeightSet, &XOglDrawAction::WeightSetHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexCoordSet, &XOglDrawAction::MultiTexCoordSetHandler, kActionModeInherit, 0},
    {&CLSID_XTexCoord2sSet, &XOglDrawAction::TexCoord2sSetHandler, kActionModeInherit, 0},
    {&CLSID_XTexCoord2fSet, &XOglDrawAction::TexCoord2fSetHandler, kActionModeInherit, 0},
    {&CLSID_XTexCoord3fSet, &XOglDrawAction::TexCoord3fSetHandler, kActionModeInherit, 0},
    {&CLSID_XTriangleSet, &XOglDrawAction::ArrayPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XTriangleStripSet, &XOglDrawAction::ArrayPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XTriangleFanSet, &XOglDrawAction::ArrayPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XPointSet, &XOglDrawAction::ArrayPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XLineSet, &XOglDrawAction::ArrayPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XLineStripSet, &XOglDrawAction::ArrayPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedTriangleSet, &XOglDrawAction::IndexedPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedTriangleStripSet, &XOglDrawAction::IndexedPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedTriangleFanSet, &XOglDrawAction::IndexedPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedPointSet, &XOglDrawAction::IndexedPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedLineSet, &XOglDrawAction::IndexedPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedLineStripSet, &XOglDrawAction::IndexedPrimitiveHandler, kActionModeInherit, 0},
    {&CLSID_XScissorMode, &XOglDrawAction::ScissorModeHandler, kActionModeInherit, 0},
    {&CLSID_XShadeMode, &XOglDrawAction::ShadeModeHandler, kActionModeInherit, 0},
    {&CLSID_XCullFace, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XFillMode, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XPointSize, &XOglDrawAction::PointSizeHandler, kActionModeInherit, 0},
    {&CLSID_XLineWidth, &XOglDrawAction::LineWidthHandler, kActionModeInherit, 0},
    {&CLSID_XLineStipple, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XMaterial, &XOglDrawAction::MaterialHandler, kActionModeInherit, 0},
    {&CLSID_XAlphaTest, &XOglDrawAction::AlphaTestHandler, kActionModeInherit, 0},
    {&CLSID_XStencilTest, &XOglDrawAction::StencilTestHandler, kActionModeInherit, 0},
    {&CLSID_XDepthTest, &XOglDrawAction::DepthTestHandler, kActionModeInherit, 0},
    {&CLSID_XZBufferWriteEnable, &XOglDrawAction::ZBufferWriteEnableHandler, kActionModeInherit, 0},
    {&CLSID_XBlendModeGL, &XOglDrawAction::BlendModeHandler, kActionModeInherit, 0},
    {&CLSID_XPolygonOffset, &XOglDrawAction::PolygonOffsetHandler, kActionModeInherit, 0},
    {&CLSID_XSimpleShader, &XOglDrawAction::SimpleShaderHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexShader, &XOglDrawAction::MultiTexShaderHandler, kActionModeInherit, 0},
    {&CLSID_XTextureGen, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XImage, &XOglDrawAction::ImageHandler, kActionModeInherit, 0},
    {&CLSID_XGenericTextureGen, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XTextureMatrix, &XOglDrawAction::TextureMatrixHandler, kActionModeInherit, 0},
    {&CLSID_XTexturePlacement2D, &XOglDrawAction::TexturePlacement2DHandler, kActionModeInherit, 0},
    {&CLSID_XTextureStage, &XOglDrawAction::TextureStageHandler, kActionModeInherit, 0},
    {&CLSID_XTextureMap, &XOglDrawAction::TextureMapHandler, kActionModeInherit, 0},
    {&CLSID_XOglTextureMap, &XOglDrawAction::OglTextureMapHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTextureStage, &XOglDrawAction::MultiTextureStageHandler, kActionModeInherit, 0},
    {&CLSID_XScreenText, &XOglDrawAction::ScreenTextHandler, kActionModeInherit, 0},
    {&CLSID_XMultiTexFont, &XOglDrawAction::MultiTexFontHandler, kActionModeInherit, 0},
    {&CLSID_XSpriteSet, &XOglDrawAction::SpriteSetHandler, kActionModeInherit, 0},
    {&CLSID_XBillboardSpriteSet, &XOglDrawAction::BillboardSpriteSetHandler, kActionModeInherit, 0},
    {&CLSID_XPlaneAlignedSpriteSet, &XOglDrawAction::PlaneAlignedSpriteSetHandler, kActionModeInherit, 0},
    {&CLSID_XMultiPageSpriteSet, &XOglDrawAction::MultiPageSpriteSetHandler, kActionModeInherit, 0},
    {&CLSID_XParticleSet, &XOglDrawAction::ParticleSetHandler, kActionModeInherit, 0},
    {&CLSID_XScreenCopy, &XOglDrawAction::ScreenCopyHandler, kActionModeInherit, 0},
    {&CLSID_XTexFont, &XOglDrawAction::TexFontHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XOglDrawAction, "XOglDrawAction_Methods", nullptr,
    s_methods};

// The class whose nodes the draw action binds its matrices to.
constinit ComponentRegistration s_bindingsRegistration = {
    nullptr, ComponentRegistry::kCategoryBindings, 0, &CLSID_XOglDrawAction, "XOglDrawAction_Bindings", nullptr,
    &CLSID_XMatrixEntry};

}  // namespace

QIM_BEGIN_INTERFACE_MAP(XOglDrawAction)
QIM_INTERFACE_ENTRY(IID_IXOglDrawAction, IXOglDrawAction)
QIM_INTERFACE_ENTRY(IID_IXDrawAction, IXOglDrawAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXOglDrawAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXOglDrawAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XOglDrawAction, XDrawAction, &CLSID_XOglDrawAction)

ComponentRegistration* XOglDrawAction::GetMethodsRegistration() { return &s_methodsRegistration; }
ComponentRegistration* XOglDrawAction::GetBindingsRegistration() { return &s_bindingsRegistration; }

XOglDrawAction::XOglDrawAction() { AttachStateManager(this); }

// Passing false frees the whole key list, including entries marked as used.
XOglDrawAction::~XOglDrawAction()
{
    FreeColourKeys(false);
    QimFree(m_pScratch);
}

HRESULT XOglDrawAction::Apply(XContainer* pNode)
{
    HRESULT hr = RunApply(this, pNode);
    // The spheres are blended over the picture, so they wait until the graph has been walked. The
    // list is emptied afterwards in either case, because its matrices belong to this frame's view.
    if (m_uShowBounds && m_spheres.GetCount()) DrawBoundSpheres();
    m_spheres.Clear();
    return hr;
}

HRESULT XOglDrawAction::BeginApply(XContainer*)
{
    XStateManager* manager = GetManager();
    // Without a current state record, or with a record that reports no units, the action still
    // works with one texture unit.
    const uint32_t units = g_pGLState && g_pGLState->UnitsAvailable() ? g_pGLState->UnitsAvailable() : 1;
    if (manager) manager->SetTextureUnitCount(units);
    // The service is looked up until it is found once and is then kept for later applies.
    if (!m_pResourceManager) {
        if (IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XOglApiResourceManager))
            service->QueryInterface(IID_IXOglApiResourceManager, reinterpret_cast<void**>(m_pResourceManager.Receive()));
    }
    m_iPrimitiveCount = 0;
    m_iSecondCount = 0;
    m_uCurrentFontPage = 0;
    m_pMultiTexFont = nullptr;  // not counted: last frame's font may be gone
    m_pfnPostShape = nullptr;
    m_spheres.Clear();
    m_uKeyOffset = 0;
    m_iColourKeyCount = 0;
    // Bit 0 asks for the scratch buffer and bit 1 says that it exists, so the value 1 means wanted
    // but not yet allocated. A failed allocation leaves bit 1 clear, and the next apply tries
    // again.
    if ((m_uScratchUse & 3) == 1) {
        m_pScratch = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(m_uScratchSize)));
        if (m_pScratch) m_uScratchUse |= 2;
    }
    if (manager)
        for (uint32_t i = 0; i < manager->GetTextureUnitCount(); ++i) manager->ApplyState(i);
    // Marks start clear at each apply and LookupColourKey sets them again. What is still clear in
    // EndApply belongs to a node that was not met, and its entry is freed there.
    for (XOglColourKeyEntry* entry = m_pColourKeys; entry; entry = entry->pNext) entry->bUsed = 0;
    return S_OK;
}

HRESULT XOglDrawAction::EndApply(XContainer*)
{
    FreeColourKeys(true);
    m_iColourKeyCountPrevious = m_iColourKeyCount;
    return S_OK;
}

HRESULT XOglDrawAction::SetBufferSize(uint32_t bytes)
{
    // The size is fixed once the buffer exists, so that it keeps describing the real allocation.
    // It is capped at INT32_MAX because BeginApply passes it to QimMalloc as a signed 32-bit
    // number.
    if (!(m_uScratchUse & 2)) m_uScratchSize = bytes > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : bytes;
    return S_OK;
}

HRESULT XOglDrawAction::SetFillOverride(uint8_t value)
{
    m_uFillOverride = value;
    // The manager must forget the fill mode it last applied, or an equal attribute could be taken
    // as already in force and the new override would not be seen.
    if (XStateManager* manager = GetManager()) manager->InvalidateSlotOfClass(XFillMode::GetClassObject());
    return S_OK;
}

HRESULT XOglDrawAction::SetCullDisabled(uint8_t value)
{
    // The switch reaches the GL cache at once, and the manager's cull slot is invalidated because
    // its record no longer tells what is in force.
    m_uCullDisabled = value;
    if (value)
        XglES::Disable(kXglCullFace);
    else
        XglES::Enable(kXglCullFace);
    if (XStateManager* manager = GetManager()) manager->InvalidateSlotOfClass(XCullFace::GetClassObject());
    return S_OK;
}

HRESULT XOglDrawAction::SetShowBounds(uint8_t value)
{
    m_uShowBounds = value;
    return S_OK;
}

// Colour keys

uint32_t XOglDrawAction::GetColourKeyColour(uint32_t n)
{
    if (n >= kColourKeyCount) return 0;
    // The index is split into three base-5 digits, one for each colour channel, in steps of 51
    // from 51 to 255, so no channel is ever black. For example, 37 gives a = 2, b = 3, c = 2,
    // hence red 102, green 153, blue 153, or 0xFF669999. The red step fits its byte only while n
    // is below 125.
    const uint32_t a = n / 25 + 1, b = n / 5 % 5 + 1, c = n % 5;
    return 0xFF000000u | (51 * a) << 16 | (51 * b) << 8 | (51 * c + 51);
}

// Finds the colour index of a key, or gives a new key the next index and puts it at the head of
// the list. A key keeps its index from frame to frame as long as each apply meets it. Indices wrap
// at kColourKeyCount, so with more keys than colours some keys share one. If no entry can be
// allocated the result is index 0, which is also a valid colour.
uint32_t XOglDrawAction::LookupColourKey(uint32_t key)
{
    for (XOglColourKeyEntry* entry = m_pColourKeys; entry; entry = entry->pNext) {
        if (entry->uKey != key) continue;
        entry->bUsed = 1;
        return entry->uColourIndex;
    }
    auto* entry = static_cast<XOglColourKeyEntry*>(QimMalloc(sizeof(XOglColourKeyEntry)));
    if (!entry) return 0;
    *entry = {m_pColourKeys, key, m_uNextColourIndex, 1};
    m_pColourKeys = entry;
    m_uNextColourIndex = (m_uNextColourIndex + 1) % kColourKeyCount;
    return entry->uColourIndex;
}

// Builds, on first use, a shader whose single texture is one pixel of the key colour, and returns
// the kept one afterwards. The pointer carries no reference for the caller. Null means that the
// index is out of range or that a part could not be made.
XSimpleShader* XOglDrawAction::GetColourKeyShader(uint32_t n)
{
    if (n >= kColourKeyCount) return nullptr;
    if (m_colourKeyShaders[n]) return m_colourKeyShaders[n].get();
    QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    QimPtr<XImage> image = QimNewContainer<XImage>();
    if (!shader || !map || !image) return nullptr;
    image->SetFormat(kImageFormat_A8R8G8B8);
    image->SetWidth(1);
    image->SetHeight(1);
    uint8_t* data = image->UpdateLayout() >= 0 ? image->MakeDataWritable() : nullptr;
    // The four byte writes below need a whole pixel, so the size of the data is checked and not
    // just its pointer.
    if (!data || image->GetData().GetCount() < 4) return nullptr;
    const uint32_t colour = GetColourKeyColour(n);
    // The lowest byte goes first: 0xFF669999 is stored as 99, 99, 66, FF, which is blue, green,
    // red, alpha.
    for (int i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(colour >> (8 * i));
    map->SetTexture(image.get());
    map->SetEnable(true);
    if (shader->m_TextureStages.Append(map.get()) < 0) return nullptr;
    // The shader is kept only when it is complete, so a failure halfway is retried at the next
    // request.
    m_colourKeyShaders[n] = shader;
    return shader.get();
}

HRESULT XOglDrawAction::SetShaderColourKeyMode(uint8_t on)
{
    // The negations compare on with on and off with off, so 1 and 5 count as the same state.
    // Without this test a repeated call would add the same handlers twice.
    if (!on == !m_uShaderColourKeyMode) return S_OK;
    m_uShaderColourKeyMode = on;
    IXActionDispatchTable* table = GetDispatchTable();
    for (QimClass* shaderClass : {XSimpleShader::GetClassObject(), XMultiTexShader::GetClassObject()}) {
        if (on)
            table->AddHandler(shaderClass, &ColourKeyShaderHandler, kActionModeInherit);
        else
            table->RemoveHandler(shaderClass, &ColourKeyShaderHandler);
    }
    return S_OK;
}

HRESULT XOglDrawAction::SetTriangleColourKeyMode(uint8_t on)
{
    if (!on == !m_uTriangleColourKeyMode) return S_OK;
    m_uTriangleColourKeyMode = on;
    IXActionDispatchTable* table = GetDispatchTable();
    if (on) {
        table->AddHandler(XIndexedTriangleSet::GetClassObject(), &ColourKeyTriangleHandler, kActionModeInherit);
        // The two-layer shader is replaced by the null handler here, because
        // ColourKeyTriangleHandler sets up its own one-texture shader just before the triangles
        // are drawn.
        table->AddHandler(XMultiTexShader::GetClassObject(), &XAction::NullHandler, kActionModeInherit);
    } else {
        table->RemoveHandler(XIndexedTriangleSet::GetClassObject(), &ColourKeyTriangleHandler);
        table->RemoveHandler(XMultiTexShader::GetClassObject(), &XAction::NullHandler);
    }
    return S_OK;
}

// The shader of the node's own colour in place of the node.
HRESULT XOglDrawAction::ColourKeyShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    // The low 32 bits of the node's address serve as its key, so the key identifies the node only
    // while the node lives.
    const uint32_t key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pNode));
    XSimpleShader* shader = self->GetColourKeyShader(self->LookupColourKey(key));
    // When no key shader can be had the node still succeeds, and ShapeHandler goes on to draw the
    // geometry with the state already in force.
    return shader ? SimpleShaderHandler(pAction, shader) : S_OK;
}

// The set's colour (keyed by its identity within the groups above it), then the set as usual.
HRESULT XOglDrawAction::ColourKeyTriangleHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    // GroupHandler has summed the groups above into m_uKeyOffset, so one triangle set used under
    // two groups normally gets two keys and can show two colours. The sum is unsigned and may wrap
    // without harm.
    const uint32_t key = self->m_uKeyOffset + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pNode));
    // This runs after the shape's own shader, since ShapeHandler visits the geometry second, and
    // so the key colour replaces that shader's texture.
    if (XSimpleShader* shader = self->GetColourKeyShader(self->LookupColourKey(key)))
        SimpleShaderHandler(pAction, shader);
    return IndexedPrimitiveHandler(pAction, pNode);
}

void XOglDrawAction::FreeColourKeys(bool unusedOnly)
{
    // link points at the pointer that leads to the current entry, first the list head and then
    // some entry's pNext. Removing an entry therefore needs no special case for the head, and link
    // stays where it is because it already leads to the next entry.
    XOglColourKeyEntry** link = &m_pColourKeys;
    while (XOglColourKeyEntry* entry = *link) {
        if (unusedOnly && entry->bUsed) {
            link = &entry->pNext;
            continue;
        }
        *link = entry->pNext;
        QimFree(entry);
    }
}

// Traversal

// Loads the view matrix when it changed, then the shader and the geometry; the geometry's
// result, or the shader's without geometry. A failing shader is returned without drawing the
// geometry in a state it did not set. Flattened: the usual shader's handler, and the state
// manager's pass over its list inside it, are inlined here.
[[gnu::flatten]] HRESULT XOglDrawAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* shape = static_cast<XShape*>(pNode);
    // Shapes under the same view share one matrix load. The load goes to GL's current matrix mode,
    // which has to be modelview at this point.
    if (self->IsViewMatrixChanged()) {
        g_gl.LoadMatrixf(&self->GetView().m[0][0]);
        self->ClearViewMatrixChanged();
    }
    HRESULT hr = S_OK;
    if (XContainer* shader = shape->GetShader()) hr = pAction->TraverseLikely<&SimpleShaderHandler>(shader);
    if (hr >= 0 && shape->GetGeometry()) hr = pAction->Traverse(shape->GetGeometry());
    // A shader handler sets the callback to undo what should last for this shape only. It is
    // cleared before the call so that it does not run again for the next shape, and it runs even
    // when the shader or the geometry failed.
    if (PostShapeCallback callback = self->m_pfnPostShape) {
        self->m_pfnPostShape = nullptr;
        callback(self, shape->GetShader());
    }
    if (self->m_uShowBounds) self->AddBoundSphere(shape->GetBounds());
    return hr;
}

// Bound spheres

void XOglDrawAction::AddBoundSphere(const XMath::XBoundSphere& sphere)
{
    // An empty bound has nothing to show and adds no matrix.
    if (sphere.IsEmpty()) return;
    XMath::XMatrix4f m = GetView();
    float centre[4];
    // The centre is taken through the view as a row vector with w = 1, using rows that are not yet
    // scaled. This must come before the radius is multiplied in, or the centre would be scaled
    // too.
    for (int k = 0; k < 4; ++k)
        centre[k] = sphere.x * m.m[0][k] + sphere.y * m.m[1][k] + sphere.z * m.m[2][k] + m.m[3][k];
    for (int k = 0; k < 4; ++k) m.m[3][k] = centre[k];
    // Scaling the first three rows makes a matrix that carries the unit debug sphere onto this
    // bound. With an identity view, centre (1, 0, 0) and radius 2, the sphere's top (0, 1, 0)
    // lands at (1, 2, 0).
    for (int row = 0; row < 3; ++row)
        for (float& v : m.m[row]) v *= sphere.Radius;
    m_spheres.PushBack(m);
}

void XOglDrawAction::DrawBoundSpheres()
{
    // The sphere shape is built at the first use and kept; if it cannot be built, this frame shows
    // no bounds.
    if (!m_pSphereShape && !BuildDebugSphere()) return;
    auto* geometry = static_cast<XIndexedTriangleSet*>(m_pSphereShape->GetGeometry());
    XConstColorSet* colour = QimNewContainer<XConstColorSet>();
    if (!colour) return;
    colour->SetColor({1, 1, 1, 0.1f});
    geometry->SetColorSet(colour);
    const uint8_t showBounds = m_uShowBounds;
    // Traversing the sphere shape comes back to ShapeHandler, which would add the sphere's own
    // bound to m_spheres while the loop is reading it. The flag is off for the loop and gets its
    // former value back after it.
    m_uShowBounds = 0;
    for (const XMath::XMatrix4f& m : m_spheres) {
        // Each stored matrix already contains the camera's view, so it replaces the view instead
        // of being multiplied with it.
        SetView(m);
        Traverse(m_pSphereShape.get());
    }
    m_uShowBounds = showBounds;
}

namespace {

// Makes an attribute, appends it to the shader and returns it for setting up, or null if either
// step fails. The local reference ends on return, so the pointer is good only as long as the
// shader's list holds the attribute.
template <class C>
C* AppendAttribute(XSimpleShader* pShader)
{
    QimPtr<C> attribute = QimNewAttribute<C>();
    return attribute && pShader->m_Attributes.Append(attribute.get()) >= 0 ? attribute.get() : nullptr;
}

}  // namespace

bool XOglDrawAction::BuildDebugSphere()
{
    // There are two poles and 9 rings of 20 points, 182 vertices in all: the top pole is 0, the
    // rings take 1 to 180 and the bottom pole is 181. These numbers fit the 16-bit indices.
    constexpr uint32_t kRings = 9, kSegments = 20, kVertices = 2 + kRings * kSegments, kBottom = kVertices - 1;
    // The two caps take 40 triangles and the 8 bands between rings take 2 * 8 * 20 = 320, so there
    // are 360 triangles and 1080 indices. The loops at the end must write exactly that many.
    constexpr uint32_t kTriangles = 2 * kSegments + 2 * (kRings - 1) * kSegments;
    constexpr float kPi = 3.14159265358979f;
    // Each part is owned as soon as it is made, so a part that cannot be had leaks nothing.
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    if (!shape) return false;
    shape->SetShader(QimNewContainer<XSimpleShader>());
    shape->SetGeometry(QimNewContainer<XIndexedTriangleSet>());
    // The parts are read back from their owner, so one test covers both a part that was not made
    // and one that was not taken.
    auto* shader = static_cast<XSimpleShader*>(shape->GetShader());
    auto* triangles = static_cast<XIndexedTriangleSet*>(shape->GetGeometry());
    if (!shader || !triangles) return false;
    triangles->SetCoordSet(QimNewContainer<XCoord3fSet>());
    triangles->SetIndexSet(QimNewContainer<XIndexSet>());
    auto* coords = static_cast<XCoord3fSet*>(triangles->GetCoordSet());
    auto* indexSet = static_cast<XIndexSet*>(triangles->GetIndexSet());
    if (!coords || !indexSet) return false;
    triangles->SetPrimitiveCount(kTriangles);
    XCullFace* cull = AppendAttribute<XCullFace>(shader);
    XBlendModeGL* blend = AppendAttribute<XBlendModeGL>(shader);
    XDepthTest* depth = AppendAttribute<XDepthTest>(shader);
    XZBufferWriteEnable* write = AppendAttribute<XZBufferWriteEnable>(shader);
    XMath::XCoord3f* v = coords->GetElements().MakeWritable(kVertices);
    uint16_t* index = indexSet->GetIndex().MakeWritable(3 * kTriangles);
    // The attributes and both arrays are tested together before the first of them is written to.
    if (!cull || !blend || !depth || !write || !v || !index) return false;
    cull->SetCullMode(kCullModeOff);
    // Source alpha with a destination factor of one adds light: white at alpha 0.1 brightens a
    // pixel by 0.1 per layer, so overlapping bounds stand out.
    blend->SetSourceFactor(kBlendFactorSrcAlpha);
    blend->SetDestFactor(kBlendFactorOne);
    depth->SetEnable(true);
    depth->SetCompareFunction(kCompareFunctionLessEqual);
    // Spheres are tested against the scene's depth but write none, so a sphere does not hide
    // another one drawn after it.
    write->SetEnable(false);
    v[0] = {0, 1, 0};
    v[kBottom] = {0, -1, 0};
    for (uint32_t i = 0; i < kRings; ++i) {
        // Rings lie 18 degrees of latitude apart. Ring 0 is at 72 degrees with y about 0.951 and r
        // about 0.309, ring 4 is the equator with y = 0 and r = 1, and ring 8 is at -72 degrees.
        const float y = std::sin((1.0f - 0.2f * static_cast<float>(i + 1)) * kPi / 2);
        const float r = std::sqrt(1.0f - y * y);
        for (uint32_t j = 0; j < kSegments; ++j) {
            const float angle = 2 * kPi * static_cast<float>(j) / kSegments;
            v[1 + kSegments * i + j] = {r * std::cos(angle), y, r * std::sin(angle)};
        }
    }
    // The captured pointer moves on by three with each triangle and is not checked against the end
    // of the array; the triangle count above is what keeps it inside.
    auto put = [&index](uint32_t a, uint32_t b, uint32_t c) {
        *index++ = static_cast<uint16_t>(a);
        *index++ = static_cast<uint16_t>(b);
        *index++ = static_cast<uint16_t>(c);
    };
    const uint32_t lastRing = 1 + kSegments * (kRings - 1);
    for (uint32_t j = 0; j < kSegments; ++j) {
        // The last segment joins the first again: for j = 19, next is 0.
        const uint32_t next = (j + 1) % kSegments;
        put(0, 1 + j, 1 + next);
        // The two ring points are swapped compared with the top cap, so that both caps and the
        // bands wind the same way seen from outside.
        put(kBottom, lastRing + next, lastRing + j);
        for (uint32_t i = 0; i + 1 < kRings; ++i) {
            const uint32_t a = 1 + kSegments * i + j, b = 1 + kSegments * i + next;
            // The quad between two rings is split along the diagonal from a to b + kSegments. For
            // i = 0 and j = 0 the triangles are (1, 21, 22) and (1, 22, 2).
            put(a, a + kSegments, b + kSegments);
            put(a, b + kSegments, b);
        }
    }
    // The member is set only when everything has succeeded, so DrawBoundSpheres never meets a
    // half-built shape and a failed build is tried again.
    m_pSphereShape = shape;
    return true;
}

// The default group walk with the core's identity added to the colour-key offset.
HRESULT XOglDrawAction::GroupHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    const uint32_t saved = self->m_uKeyOffset;
    // Nested groups add up, since each call adds to the offset that it found.
    self->m_uKeyOffset += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(static_cast<XGroup*>(pNode)->GetCore()));
    HRESULT hr = XAction::DefaultGroupHandler(pAction, pNode);
    // The offset is put back whatever the walk returned, or the keys of the groups that follow
    // would change.
    self->m_uKeyOffset = saved;
    return hr;
}

// Applies the attributes first, then the texture of unit 0, and flushes that unit so the geometry
// is drawn with it. ColourKeyShaderHandler and ColourKeyTriangleHandler call this directly with a
// shader of their own. Without a state manager it succeeds and sets nothing, and the shape is
// still drawn.
HRESULT XOglDrawAction::SimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* shader = static_cast<XSimpleShader*>(pNode);
    XStateManager* manager = Self(pAction)->GetManager();
    if (!manager) return S_OK;
    manager->ApplyAttributes(shader->m_Attributes.GetData(), shader->m_Attributes.GetCount());
    // One unit in use also takes the second unit out of play after a shape that
    // MultiTexShaderHandler had set up.
    XglES::SetTextureUnitsInUse(1);
    // Only the first stage of the list counts. With an empty list or a null first entry, unit 0
    // gets the manager's own state, so the texture of the shape before does not stay on.
    if (shader->m_TextureStages.GetCount() && shader->m_TextureStages[0])
        manager->ApplyTextureStage(0, shader->m_TextureStages[0]);
    else
        manager->ApplyState(0);
    XglES::FlushTextureUnit(0);
    return S_OK;
}

namespace {

// Runs after the shape and clears both multi-texture flags, so they cannot affect how the next
// shape is drawn.
void EndMultiTexture(XOglDrawAction* pAction, XContainer*)
{
    pAction->SetDrawFlags(pAction->GetDrawFlags() & ~(kOglDrawMultiTextureStage | kOglDrawMultiTexCoordSet));
}

}  // namespace

// The attributes; the two layers only where GL has two texture units.
HRESULT XOglDrawAction::MultiTexShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* shader = static_cast<XMultiTexShader*>(pNode);
    // The callback is set before any early return, so the flags are cleared after the shape on
    // each path out of this handler.
    self->m_pfnPostShape = &EndMultiTexture;
    XStateManager* manager = self->GetManager();
    if (!manager) return S_OK;
    manager->ApplyAttributes(shader->m_Attributes.GetData(), shader->m_Attributes.GetCount());
    // With one unit the shape keeps its attributes, the stage flag stays clear and neither layer
    // is applied.
    if (!g_pGLState || g_pGLState->UnitsAvailable() < 2) return S_OK;
    self->m_uFlags |= kOglDrawMultiTextureStage;
    XglES::SetTextureUnitsInUse(2);
    // Unit 0 carries the first layer and unit 1 the second. Each ActiveTexture call has to come
    // before the enabling and the stage meant for its unit.
    XglES::ActiveTexture(0);
    XglES::EnableTexture(xgl::TEXTURE_2D);
    manager->ApplyTextureStage(0, shader->GetLayer1());
    XglES::ActiveTexture(1);
    manager->ApplyTextureStage(1, shader->GetLayer2());
    XglES::EnableTexture(xgl::TEXTURE_2D);
    return S_OK;
}

// Render-state attributes

HRESULT XOglDrawAction::MaterialHandler(XActionBase*, XContainer* pNode)
{
    auto* material = static_cast<XMaterial*>(pNode);
    // OpenGL ES 1.x accepts material values only for both faces together. A shininess outside 0 to
    // 128 raises a GL error and leaves the old one in force.
    g_gl.Materialf(xgl::FRONT_AND_BACK, xgl::SHININESS, material->GetPower());
    // GL reads four floats from the address of r, so this relies on the colour keeping r, g, b and
    // a next to each other in that order.
    g_gl.Materialfv(xgl::FRONT_AND_BACK, xgl::DIFFUSE, &material->GetDiffuse()->r);
    g_gl.Materialfv(xgl::FRONT_AND_BACK, xgl::AMBIENT, &material->GetAmbient()->r);
    g_gl.Materialfv(xgl::FRONT_AND_BACK, xgl::SPECULAR, &material->GetSpecular()->r);
    g_gl.Materialfv(xgl::FRONT_AND_BACK, xgl::EMISSION, &material->GetEmissive()->r);
    return S_OK;
}

// A test whose comparison is not one of the engine's is off.
HRESULT XOglDrawAction::AlphaTestHandler(XActionBase*, XContainer* pNode)
{
    auto* test = static_cast<XAlphaTest*>(pNode);
    uint32_t func = 0;
    // A comparison value of 3 gives LEQUAL, while 8 or more fails in Translate and takes the
    // branch that turns the test off.
    if (test->GetEnable() && Translate(kCompareBase, kCompareCount, test->GetCompareFunction(), &func)) {
        XglES::Enable(kXglAlphaTest);
        g_gl.AlphaFunc(func, test->GetRefValue());
    } else {
        XglES::Disable(kXglAlphaTest);
    }
    return S_OK;
}

// glStencilOp gets FailOp, DepthPassOp, DepthFailOp in this order: the depth-pass operation in
// GL's depth-fail position and the depth-fail one in its depth-pass position, as the stencil
// effects built over this handler expect. A test with a value outside its enumeration is off.
HRESULT XOglDrawAction::StencilTestHandler(XActionBase*, XContainer* pNode)
{
    auto* test = static_cast<XStencilTest*>(pNode);
    uint32_t func = 0, fail = 0, depthPass = 0, depthFail = 0;
    // All four values are translated before GL is touched, so a bad one cannot leave a test that
    // is only partly set. The results go to g_gl directly, without the XglES calls that the alpha
    // and depth tests use for their switch.
    if (test->GetEnable() && Translate(kCompareBase, kCompareCount, test->GetCompareFunction(), &func) &&
        Translate(kStencilOpBase, kStencilOpCount, test->GetFailOp(), &fail) &&
        Translate(kStencilOpBase, kStencilOpCount, test->GetDepthPassOp(), &depthPass) &&
        Translate(kStencilOpBase, kStencilOpCount, test->GetDepthFailOp(), &depthFail)) {
        g_gl.Enable(xgl::STENCIL_TEST);
        g_gl.StencilFunc(func, test->GetRefValue(), test->GetTestMask());
        g_gl.StencilOp(fail, depthPass, depthFail);
    } else {
        g_gl.Disable(xgl::STENCIL_TEST);
    }
    return S_OK;
}

// NearZ and FarZ are not used.
HRESULT XOglDrawAction::DepthTestHandler(XActionBase*, XContainer* pNode)
{
    auto* test = static_cast<XDepthTest*>(pNode);
    uint32_t func = 0;
    if (test->GetEnable() && Translate(kCompareBase, kCompareCount, test->GetCompareFunction(), &func)) {
        XglES::Enable(kXglDepthTest);
        g_gl.DepthFunc(func);
    } else {
        // GL writes no depth while the test is off, whatever ZBufferWriteEnableHandler has set.
        XglES::Disable(kXglDepthTest);
    }
    return S_OK;
}

HRESULT XOglDrawAction::ZBufferWriteEnableHandler(XActionBase*, XContainer* pNode)
{
    // The mask also governs glClear, which is why XOglContext::Clear turns it on before clearing
    // depth.
    g_gl.DepthMask(static_cast<XZBufferWriteEnable*>(pNode)->GetEnable() ? 1 : 0);
    return S_OK;
}

// Modes without a GL model (invalid, Phong, unknown values) send nothing.
HRESULT XOglDrawAction::ShadeModeHandler(XActionBase*, XContainer* pNode)
{
    uint32_t mode = 0;
    // Translate accepts the two table entries that are 0, so the extra test of mode is needed to
    // skip them. Value 2 reads index 14 + 2 = 16 and sends SMOOTH; for skipped values GL keeps the
    // model it had.
    if (Translate(kShadeModeBase, kShadeModeCount, static_cast<XShadeMode*>(pNode)->GetShadeMode(), &mode) && mode)
        g_gl.ShadeModel(mode);
    return S_OK;
}

HRESULT XOglDrawAction::PointSizeHandler(XActionBase*, XContainer* pNode)
{
    // GL refuses a size of zero or less with an error and keeps the size it had; the same holds
    // for the line width below.
    g_gl.PointSize(static_cast<XPointSize*>(pNode)->GetPointSize());
    return S_OK;
}

HRESULT XOglDrawAction::LineWidthHandler(XActionBase*, XContainer* pNode)
{
    g_gl.LineWidth(static_cast<XLineWidth*>(pNode)->GetLineWidth());
    return S_OK;
}

// Turns the offset on; nothing here turns it off.
HRESULT XOglDrawAction::PolygonOffsetHandler(XActionBase*, XContainer* pNode)
{
    auto* offset = static_cast<XPolygonOffset*>(pNode);
    XglES::Enable(kXglPolygonOffsetFill);
    // GL adds the first number times the polygon's depth slope, plus the second times the smallest
    // step that the depth buffer can tell apart.
    g_gl.PolygonOffset(offset->GetZSlopeScale(), offset->GetZOffset());
    return S_OK;
}

HRESULT XOglDrawAction::ScissorModeHandler(XActionBase*, XContainer* pNode)
{
    auto* scissor = static_cast<XScissorMode*>(pNode);
    if (scissor->GetEnable()) {
        XglES::Enable(kXglScissorTest);
        // GL measures the rectangle from the lower left corner, hence Left and Bottom. ToGlInt
        // caps large unsigned values: 0xFFFFFFFF as a width becomes 2147483647, where a plain cast
        // would give -1, which glScissor rejects.
        g_gl.Scissor(ToGlInt(scissor->GetLeft()), ToGlInt(scissor->GetBottom()), ToGlInt(scissor->GetWidth()),
                     ToGlInt(scissor->GetHeight()));
    } else {
        XglES::Disable(kXglScissorTest);
    }
    return S_OK;
}

// One and Zero, MinusOne on either side, or a factor outside the enumeration: blending off.
HRESULT XOglDrawAction::BlendModeHandler(XActionBase*, XContainer* pNode)
{
    auto* blend = static_cast<XBlendModeGL*>(pNode);
    const uint32_t source = blend->GetSourceFactor(), dest = blend->GetDestFactor();
    uint32_t glSource = 0, glDest = 0;
    // One and Zero would write the source colour unchanged, which is just what GL does with
    // blending off.
    const bool replace = source == kBlendFactorOne && dest == kBlendFactorZero;
    // Both factors must translate before blending is turned on. Source 6 and destination 7 read
    // indices 24 and 25, SRC_ALPHA and ONE_MINUS_SRC_ALPHA, the usual transparency.
    if (replace || !Translate(kBlendFactorBase, kBlendFactorCount, source, &glSource) ||
        !Translate(kBlendFactorBase, kBlendFactorCount, dest, &glDest)) {
        XglES::Disable(kXglBlend);
        return S_OK;
    }
    XglES::Enable(kXglBlend);
    g_gl.BlendFunc(glSource, glDest);
    return S_OK;
}
