/*
 * Describes the render-state attributes as data: tables of enum names, subtypes that wrap those
 * tables, and for each attribute class a list of fields with their members and defaults. Enum
 * fields point to a subtype, which points to its name table, so the three layers have to stay in
 * step. The classes with an on/off test also override equality through one shared template, which
 * decides which attributes the resource manager's sharing treats as the same.
 */
#include "src/scene/shading/RenderStateAttributes.h"

namespace {

// The closing nullptr is needed because the subtype gets only the pointer and no count. No numbers
// stand beside the names either, so a change to the enum has to be carried over here by hand.
const char* const s_compareFunctionItems[] = {
    "kCompareFunctionNever",   "kCompareFunctionLess",     "kCompareFunctionEqual",        "kCompareFunctionLessEqual",
    "kCompareFunctionGreater", "kCompareFunctionNotEqual", "kCompareFunctionGreaterEqual", "kCompareFunctionAlways",
    nullptr};
const char* const s_stencilOpItems[] = {
    "kStencilOpKeep",       "kStencilOpZero",   "kStencilOpReplace",  "kStencilOpIncrClamp", "kStencilOpDecrClamp",
    "kStencilOpInvert",     "kStencilOpIncrWrap", "kStencilOpDecrWrap", nullptr};
// Serves both factors of XBlendModeGL. Their defaults, One for the source and Zero for the
// destination, give source * 1 + destination * 0 under additive blending, so the source simply
// replaces what was there.
const char* const s_blendFactorItems[] = {"kBlendFactorZero",
                                          "kBlendFactorOne",
                                          "kBlendFactorDestColor",
                                          "kBlendFactorOneMinusDestColor",
                                          "kBlendFactorSrcColor",
                                          "kBlendFactorOneMinusSrcColor",
                                          "kBlendFactorSrcAlpha",
                                          "kBlendFactorOneMinusSrcAlpha",
                                          "kBlendFactorDestAlpha",
                                          "kBlendFactorOneMinusDestAlpha",
                                          "kBlendFactorSrcAlphaSaturate",
                                          "kBlendFactorMinusOne",
                                          nullptr};
const char* const s_cullModeItems[] = {"kCullModeOff", "kCullModeFront", "kCullModeBack", "kCullModeForceFront",
                                       "kCullModeForceBack", nullptr};
// The first row is not the default: XFillMode starts as kFillModeSolid, and XShadeMode likewise
// skips its own invalid row and starts as kShadeModeSmooth.
const char* const s_fillModeItems[] = {"kFillModeInvalid", "kFillModePoint", "kFillModeWireFrame", "kFillModeSolid",
                                       nullptr};
const char* const s_shadeModeItems[] = {"kShadeModeInvalid", "kShadeModeFlat", "kShadeModeSmooth", "kShadeModePhong",
                                        nullptr};
const char* const s_normalizeModeItems[] = {"kNormalizeNever", "kNormalizeAlways", "kNormalizeIfRequired", nullptr};
const char* const s_materialColorSourceItems[] = {"kMaterialColorSourceMaterial", "kMaterialColorSourceColor1",
                                                  "kMaterialColorSourceColor2", nullptr};

// Colour fields take their default by address, so these constants sit at namespace scope, where
// they live as long as the program.
constexpr XColor4f kDarkGrey = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr XColor4f kLightGrey = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr XColor4f kClear = {0, 0, 0, 0};
// Differs from kClear only in the fourth component, 1 instead of 0, so the two are not
// interchangeable as defaults in a field-by-field comparison.
constexpr XColor4f kBlack = {0, 0, 0, 1};

// The comparison of the four tests with a switch: two disabled tests that both carry internal
// flag 0 are equal whatever their other fields hold; anything else compares field by field.
template <class C>
bool IsEqualTest(C* pTest, XAttribute* pOther)
{
    // The classes must match exactly, which makes the cast below valid; a null or an object of a
    // derived class is unequal.
    if (!pOther || pOther->GetClass() != pTest->GetClass()) return false;
    auto* other = static_cast<C*>(pOther);
    // The flag has to be set in both objects, since the combined AND is zero if either lacks it.
    // Two disabled alpha tests with reference values 0.0 and 0.5 are therefore equal when both
    // carry it, but unequal when only one does. ShareObject may then return the earlier object
    // with its own values in the ignored fields.
    if (!pTest->GetEnable() && !other->GetEnable() && (pTest->m_uFlags & other->m_uFlags & kAttributeInternalFlag0))
        return true;
    // The qualified name bypasses virtual dispatch. A plain IsEqual call would reach the override
    // that called this template and recurse without end.
    return pTest->XAttribute::IsEqual(pOther);
}

}  // namespace

// Shared by the alpha, stencil and depth tests, each with its own default: Always for alpha and
// stencil, LessEqual for depth, which lets a fragment at the same depth pass.
const XSubType g_SubType_CompareFunction = {"CompareFunction", nullptr, s_compareFunctionItems};
// Used by all three stencil operations, which default to Keep. Together with the Always
// comparison, switching on Enable alone lets everything pass and leaves the stencil buffer
// unchanged.
const XSubType g_SubType_StencilOp = {"StencilOp", nullptr, s_stencilOpItems};
const XSubType g_SubType_BlendFactor = {"BlendFactor", nullptr, s_blendFactorItems};
const XSubType g_SubType_CullMode = {"CullMode", nullptr, s_cullModeItems};
const XSubType g_SubType_FillMode = {"FillMode", nullptr, s_fillModeItems};
const XSubType g_SubType_ShadeMode = {"ShadeMode", nullptr, s_shadeModeItems};
const XSubType g_SubType_NormalizeMode = {"NormalizeMode", nullptr, s_normalizeModeItems};
// One subtype covers the four colour sources of XMaterial, so a change to its names affects all of
// them.
const XSubType g_SubType_MaterialColorSource = {"MaterialColorSource", nullptr, s_materialColorSourceItems};

// In these blocks an entry gives the field name, the member and the default, with the subtype
// before the default for enums. Some defaults are all-ones masks: TestMask 255 covers all 8 bits
// of its Uint8, and the line pattern 0xFFFF sets all 16 bits, which draws an unbroken line. Depth
// testing and depth writing start enabled, while alpha test, stencil test, scissor and lighting
// start disabled.
QIM_BEGIN_FIELDS(XMaterial)
QIM_FIELD(Color4f, Diffuse, m_diffuse, &kDarkGrey)
QIM_FIELD(Color4f, Ambient, m_ambient, &kLightGrey)
QIM_FIELD(Color4f, Specular, m_specular, &kClear)
QIM_FIELD(Color4f, Emissive, m_emissive, &kClear)
QIM_ENUM_FIELD(DiffuseSource, m_diffuseSource, &g_SubType_MaterialColorSource, kMaterialColorSourceMaterial)
QIM_ENUM_FIELD(AmbientSource, m_ambientSource, &g_SubType_MaterialColorSource, kMaterialColorSourceMaterial)
QIM_ENUM_FIELD(SpecularSource, m_specularSource, &g_SubType_MaterialColorSource, kMaterialColorSourceMaterial)
QIM_ENUM_FIELD(EmissiveSource, m_emissiveSource, &g_SubType_MaterialColorSource, kMaterialColorSourceMaterial)
QIM_FIELD(Float32, Power, m_fPower, 0.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XAlphaTest)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_ENUM_FIELD(CompareFunction, m_compareFunction, &g_SubType_CompareFunction, kCompareFunctionAlways)
QIM_FIELD(Float32, RefValue, m_fRefValue, 0.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPerPixelAlphaBlend)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIgnoreVertexAlpha)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDrawMask)
QIM_FIELD(Uint32, Mask, m_uMask, 0)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XStencilTest)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_ENUM_FIELD(CompareFunction, m_compareFunction, &g_SubType_CompareFunction, kCompareFunctionAlways)
QIM_ENUM_FIELD(FailOp, m_failOp, &g_SubType_StencilOp, kStencilOpKeep)
QIM_ENUM_FIELD(DepthPassOp, m_depthPassOp, &g_SubType_StencilOp, kStencilOpKeep)
QIM_ENUM_FIELD(DepthFailOp, m_depthFailOp, &g_SubType_StencilOp, kStencilOpKeep)
QIM_FIELD(Uint8, RefValue, m_uRefValue, 0)
QIM_FIELD(Uint8, TestMask, m_uTestMask, 255)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XZBufferWriteEnable)
QIM_FIELD(Bool, Enable, m_bEnable, true)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDepthTest)
QIM_ENUM_FIELD(CompareFunction, m_compareFunction, &g_SubType_CompareFunction, kCompareFunctionLessEqual)
QIM_FIELD(Bool, Enable, m_bEnable, true)
QIM_FIELD(Float32, NearZ, m_fNearZ, 0.0f)
QIM_FIELD(Float32, FarZ, m_fFarZ, 1.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XShadeMode)
QIM_ENUM_FIELD(ShadeMode, m_shadeMode, &g_SubType_ShadeMode, kShadeModeSmooth)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCullFace)
QIM_ENUM_FIELD(CullMode, m_cullMode, &g_SubType_CullMode, kCullModeBack)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XFillMode)
QIM_ENUM_FIELD(FillMode, m_fillMode, &g_SubType_FillMode, kFillModeSolid)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPointSize)
QIM_FIELD(Float32, PointSize, m_fPointSize, 1.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XLineWidth)
QIM_FIELD(Float32, LineWidth, m_fLineWidth, 1.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XLineStipple)
QIM_FIELD(Uint16, RepeatFactor, m_uRepeatFactor, 1)
QIM_FIELD(Uint16, Pattern, m_uPattern, 0xFFFF)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XLightingEnable)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_FIELD(Bool, TwoSided, m_bTwoSided, false)
QIM_FIELD(Bool, LocalViewer, m_bLocalViewer, false)
QIM_ENUM_FIELD(Normalize, m_normalize, &g_SubType_NormalizeMode, kNormalizeNever)
QIM_FIELD(Color4f, AmbientColor, m_ambientColor, &kBlack)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPolygonOffset)
QIM_FIELD(Float32, ZOffset, m_fZOffset, 0.0f)
QIM_FIELD(Float32, ZSlopeScale, m_fZSlopeScale, 0.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XBlendModeGL)
QIM_ENUM_FIELD(SourceFactor, m_sourceFactor, &g_SubType_BlendFactor, kBlendFactorOne)
QIM_ENUM_FIELD(DestFactor, m_destFactor, &g_SubType_BlendFactor, kBlendFactorZero)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XScissorMode)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_FIELD(Uint32, Left, m_uLeft, 0)
QIM_FIELD(Uint32, Bottom, m_uBottom, 0)
QIM_FIELD(Uint32, Width, m_uWidth, 0)
QIM_FIELD(Uint32, Height, m_uHeight, 0)
QIM_END_FIELDS()

bool XAlphaTest::IsEqual(XAttribute* pOther) { return IsEqualTest(this, pOther); }
// With both disabled and flagged, differences in the operations, reference value or mask do not
// prevent sharing.
bool XStencilTest::IsEqual(XAttribute* pOther) { return IsEqualTest(this, pOther); }
// Depth tests default to enabled, so two default ones take the field comparison and not the
// shortcut.
bool XDepthTest::IsEqual(XAttribute* pOther) { return IsEqualTest(this, pOther); }
// The switch here is lighting itself: while it is off in two flagged objects, the two-sided,
// viewer, normalize and ambient settings are ignored.
bool XLightingEnable::IsEqual(XAttribute* pOther) { return IsEqualTest(this, pOther); }
