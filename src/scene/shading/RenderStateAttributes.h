// The eighteen render-state attribute classes: material, the alpha, stencil and depth tests,
// depth writing, shade model, face culling, fill mode, point size, line width and stipple,
// lighting, depth offset, blend factors, scissor rectangle, and three engine switches
// (per-pixel alpha blending, ignoring vertex alpha, a draw mask).
//
// Setters store what they are given (an enumeration setter stores any 32-bit value, and so does
// a file) and then set the changed bit, even when the value is the one stored. Enumerated values
// outside their item list are kept and compared as they are.
#pragma once
#include "src/scene/shading/XAttribute.h"

// The numbers read as bits: 1 passes less, 2 equal, 4 greater. LessEqual is 3 (1+2), NotEqual 5
// (1+4), GreaterEqual 6 (2+4), Always 7, so inserting or reordering items breaks this pattern and
// the meaning of stored numbers.
enum CompareFunction : uint32_t {
    kCompareFunctionNever,
    kCompareFunctionLess,
    kCompareFunctionEqual,
    kCompareFunctionLessEqual,
    kCompareFunctionGreater,
    kCompareFunctionNotEqual,
    kCompareFunctionGreaterEqual,
    kCompareFunctionAlways,
};
// Clamp and wrap differ only at the ends of the range: on an 8-bit stencil value of 255, IncrClamp
// keeps 255 while IncrWrap gives 0.
enum StencilOp : uint32_t {
    kStencilOpKeep,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrClamp,
    kStencilOpDecrClamp,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
};
// A factor multiplies the source or the destination colour before the two are added. The values
// are positions in this list (SrcAlpha is 6, MinusOne 11), so new factors belong at the end.
enum BlendFactor : uint32_t {
    kBlendFactorZero,
    kBlendFactorOne,
    kBlendFactorDestColor,
    kBlendFactorOneMinusDestColor,
    kBlendFactorSrcColor,
    kBlendFactorOneMinusSrcColor,
    kBlendFactorSrcAlpha,
    kBlendFactorOneMinusSrcAlpha,
    kBlendFactorDestAlpha,
    kBlendFactorOneMinusDestAlpha,
    kBlendFactorSrcAlphaSaturate,
    kBlendFactorMinusOne,
};
enum CullMode : uint32_t { kCullModeOff, kCullModeFront, kCullModeBack, kCullModeForceFront, kCullModeForceBack };
// Value 0 is an explicit invalid item here and in ShadeMode, so a zeroed field names no real mode.
// CullMode and NormalizeMode differ: their 0 is a usable setting.
enum FillMode : uint32_t { kFillModeInvalid, kFillModePoint, kFillModeWireFrame, kFillModeSolid };
enum ShadeMode : uint32_t { kShadeModeInvalid, kShadeModeFlat, kShadeModeSmooth, kShadeModePhong };
enum NormalizeMode : uint32_t { kNormalizeNever, kNormalizeAlways, kNormalizeIfRequired };
// Selects, for each material colour, the material's own constant or one of the two vertex colours.
enum MaterialColorSource : uint32_t {
    kMaterialColorSourceMaterial,
    kMaterialColorSourceColor1,
    kMaterialColorSourceColor2,
};

// The enumerations' item lists, as object files and tools name the values.
extern const XSubType g_SubType_CompareFunction;
extern const XSubType g_SubType_StencilOp;
extern const XSubType g_SubType_BlendFactor;
extern const XSubType g_SubType_CullMode;
extern const XSubType g_SubType_FillMode;
extern const XSubType g_SubType_ShadeMode;
extern const XSubType g_SubType_NormalizeMode;
extern const XSubType g_SubType_MaterialColorSource;

using XMath::XColor4f;

// A getter and a setter that stores and marks the attribute changed.
#define QIM_ATTRIBUTE_VALUE(Type, Name, member) \
    Type Get##Name() const { return member; }   \
    void Set##Name(Type v)                      \
    {                                           \
        member = v;                             \
        MarkChanged();                          \
    }
// The same for colours, which are passed by pointer.
#define QIM_ATTRIBUTE_COLOR(Name, member)                      \
    const XColor4f* Get##Name() const { return &member; }      \
    void Set##Name(const XColor4f* p)                          \
    {                                                          \
        member = *p;                                           \
        MarkChanged();                                         \
    }

// Instances must come from QimNewAttribute, as for the other classes here: plain construction
// leaves the state slot at 0, and XStateManager::SetDefaultAttributes passes over such an
// attribute.
class XMaterial : public XAttribute {
    QIM_DECLARE_CONTAINER(XMaterial)
public:
    // The colour setters copy the colour, so the caller's object may go away afterwards, but the
    // pointer is dereferenced unchecked and must not be null. The getters point into this object
    // and are good only while it lives.
    QIM_ATTRIBUTE_COLOR(Diffuse, m_diffuse)
    QIM_ATTRIBUTE_COLOR(Ambient, m_ambient)
    QIM_ATTRIBUTE_COLOR(Specular, m_specular)
    QIM_ATTRIBUTE_COLOR(Emissive, m_emissive)
    QIM_ATTRIBUTE_VALUE(MaterialColorSource, DiffuseSource, m_diffuseSource)
    QIM_ATTRIBUTE_VALUE(MaterialColorSource, AmbientSource, m_ambientSource)
    QIM_ATTRIBUTE_VALUE(MaterialColorSource, SpecularSource, m_specularSource)
    QIM_ATTRIBUTE_VALUE(MaterialColorSource, EmissiveSource, m_emissiveSource)
    QIM_ATTRIBUTE_VALUE(float, Power, m_fPower)

private:
    XColor4f m_diffuse = {0.2f, 0.2f, 0.2f, 1.0f};  // dark grey
    XColor4f m_ambient = {0.8f, 0.8f, 0.8f, 1.0f};  // light grey
    XColor4f m_specular = {0, 0, 0, 0};
    XColor4f m_emissive = {0, 0, 0, 0};
    // With all four sources on Material, the constants above apply and vertex colours are not
    // consulted.
    MaterialColorSource m_diffuseSource = kMaterialColorSourceMaterial;
    MaterialColorSource m_ambientSource = kMaterialColorSourceMaterial;
    MaterialColorSource m_specularSource = kMaterialColorSourceMaterial;
    MaterialColorSource m_emissiveSource = kMaterialColorSourceMaterial;
    // The specular exponent. It shows nothing by default, because the specular colour is black.
    float m_fPower = 0.0f;
};

class XAlphaTest : public XAttribute {
    QIM_DECLARE_CONTAINER(XAlphaTest)
public:
    // Replaces the field-by-field comparison of XAttribute::IsEqual.
    // XAttributeShareList::ShareAttribute calls it on the registered object, so its answer decides
    // whether two alpha tests become one shared object.
    bool IsEqual(XAttribute* pOther) override;
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)
    QIM_ATTRIBUTE_VALUE(CompareFunction, CompareFunction, m_compareFunction)
    QIM_ATTRIBUTE_VALUE(float, RefValue, m_fRefValue)

private:
    bool m_bEnable = false;
    // Always passes whatever the reference is, so switching the test on without choosing a
    // function rejects nothing. With Greater and a reference of 0.5, an alpha of 0.6 passes and
    // 0.5 does not.
    CompareFunction m_compareFunction = kCompareFunctionAlways;
    float m_fRefValue = 0.0f;
};

// The two engine switches of one shape.
class XPerPixelAlphaBlend : public XAttribute {
    QIM_DECLARE_CONTAINER(XPerPixelAlphaBlend)
public:
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)

private:
    bool m_bEnable = false;
};

// A class of its own although its data match XPerPixelAlphaBlend: the state slot goes with the
// class, so merging the two would let only one switch be in force at a time.
class XIgnoreVertexAlpha : public XAttribute {
    QIM_DECLARE_CONTAINER(XIgnoreVertexAlpha)
public:
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)

private:
    bool m_bEnable = false;
};

class XDrawMask : public XAttribute {
    QIM_DECLARE_CONTAINER(XDrawMask)
public:
    QIM_ATTRIBUTE_VALUE(unsigned int, Mask, m_uMask)

private:
    uint32_t m_uMask = 0;
};

class XStencilTest : public XAttribute {
    QIM_DECLARE_CONTAINER(XStencilTest)
public:
    // Virtual, so a change here also alters which stencil tests the share list treats as one
    // object.
    bool IsEqual(XAttribute* pOther) override;
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)
    QIM_ATTRIBUTE_VALUE(CompareFunction, CompareFunction, m_compareFunction)
    QIM_ATTRIBUTE_VALUE(StencilOp, FailOp, m_failOp)
    QIM_ATTRIBUTE_VALUE(StencilOp, DepthPassOp, m_depthPassOp)
    QIM_ATTRIBUTE_VALUE(StencilOp, DepthFailOp, m_depthFailOp)
    QIM_ATTRIBUTE_VALUE(unsigned char, RefValue, m_uRefValue)
    QIM_ATTRIBUTE_VALUE(unsigned char, TestMask, m_uTestMask)

private:
    bool m_bEnable = false;
    // Always together with three Keep operations makes a freshly enabled test neutral: it rejects
    // nothing and leaves the stencil buffer as it was.
    CompareFunction m_compareFunction = kCompareFunctionAlways;
    StencilOp m_failOp = kStencilOpKeep;
    StencilOp m_depthPassOp = kStencilOpKeep;
    StencilOp m_depthFailOp = kStencilOpKeep;
    // Eight bits wide: an integer of 256 given to the setter arrives as 0.
    uint8_t m_uRefValue = 0;
    // All eight bits take part in the comparison. In the usual masked test a mask of 0x0F makes
    // 0x13 and 0x23 equal, since both reduce to 3.
    uint8_t m_uTestMask = 255;
};

// Kept apart from XDepthTest so that geometry can be tested against the depth buffer without
// writing to it, as is common for transparent surfaces.
class XZBufferWriteEnable : public XAttribute {
    QIM_DECLARE_CONTAINER(XZBufferWriteEnable)
public:
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)

private:
    bool m_bEnable = true;
};

class XDepthTest : public XAttribute {
    QIM_DECLARE_CONTAINER(XDepthTest)
public:
    bool IsEqual(XAttribute* pOther) override;
    QIM_ATTRIBUTE_VALUE(CompareFunction, CompareFunction, m_compareFunction)
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)
    QIM_ATTRIBUTE_VALUE(float, NearZ, m_fNearZ)
    QIM_ATTRIBUTE_VALUE(float, FarZ, m_fFarZ)

private:
    // LessEqual rather than Less lets a second pass over the same geometry through, because its
    // depths equal those already stored.
    CompareFunction m_compareFunction = kCompareFunctionLessEqual;
    bool m_bEnable = true;
    // The two ends of the depth range. The setters neither order nor clamp them, so the caller
    // chooses both values consistently.
    float m_fNearZ = 0.0f;
    float m_fFarZ = 1.0f;
};

class XShadeMode : public XAttribute {
    QIM_DECLARE_CONTAINER(XShadeMode)
public:
    QIM_ATTRIBUTE_VALUE(ShadeMode, ShadeMode, m_shadeMode)

private:
    ShadeMode m_shadeMode = kShadeModeSmooth;
};

class XCullFace : public XAttribute {
    QIM_DECLARE_CONTAINER(XCullFace)
public:
    QIM_ATTRIBUTE_VALUE(CullMode, CullMode, m_cullMode)

private:
    CullMode m_cullMode = kCullModeBack;
};

class XFillMode : public XAttribute {
    QIM_DECLARE_CONTAINER(XFillMode)
public:
    QIM_ATTRIBUTE_VALUE(FillMode, FillMode, m_fillMode)

private:
    FillMode m_fillMode = kFillModeSolid;
};

class XPointSize : public XAttribute {
    QIM_DECLARE_CONTAINER(XPointSize)
public:
    QIM_ATTRIBUTE_VALUE(float, PointSize, m_fPointSize)

private:
    // Stored as given: zero and negative sizes are not filtered here, and the same holds for
    // XLineWidth.
    float m_fPointSize = 1.0f;
};

class XLineWidth : public XAttribute {
    QIM_DECLARE_CONTAINER(XLineWidth)
public:
    QIM_ATTRIBUTE_VALUE(float, LineWidth, m_fLineWidth)

private:
    float m_fLineWidth = 1.0f;
};

class XLineStipple : public XAttribute {
    QIM_DECLARE_CONTAINER(XLineStipple)
public:
    QIM_ATTRIBUTE_VALUE(unsigned short, RepeatFactor, m_uRepeatFactor)
    QIM_ATTRIBUTE_VALUE(unsigned short, Pattern, m_uPattern)

private:
    // In the usual stipple rule each pattern bit covers this many pixels: pattern 0x00FF with
    // factor 2 draws 16 pixels and then skips 16.
    uint16_t m_uRepeatFactor = 1;
    // All sixteen bits are set, which gives an unbroken line.
    uint16_t m_uPattern = 0xFFFF;
};

class XLightingEnable : public XAttribute {
    QIM_DECLARE_CONTAINER(XLightingEnable)
public:
    bool IsEqual(XAttribute* pOther) override;
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)
    QIM_ATTRIBUTE_VALUE(bool, TwoSided, m_bTwoSided)
    QIM_ATTRIBUTE_VALUE(bool, LocalViewer, m_bLocalViewer)
    QIM_ATTRIBUTE_VALUE(NormalizeMode, Normalize, m_normalize)
    QIM_ATTRIBUTE_COLOR(AmbientColor, m_ambientColor)

private:
    bool m_bEnable = false;
    bool m_bTwoSided = false;
    bool m_bLocalViewer = false;
    // Normals are used as they come, which suits unit normals under transforms without scale.
    NormalizeMode m_normalize = kNormalizeNever;
    // Black with alpha 1, so no global ambient light is added until a colour is set.
    XColor4f m_ambientColor = {0, 0, 0, 1};
};

// A depth offset: a constant part and a part scaled by the polygon's depth slope.
class XPolygonOffset : public XAttribute {
    QIM_DECLARE_CONTAINER(XPolygonOffset)
public:
    QIM_ATTRIBUTE_VALUE(float, ZOffset, m_fZOffset)
    QIM_ATTRIBUTE_VALUE(float, ZSlopeScale, m_fZSlopeScale)

private:
    float m_fZOffset = 0.0f;
    float m_fZSlopeScale = 0.0f;
};

// There is no enable switch: One and Zero give source * 1 + destination * 0, which simply
// overwrites. SrcAlpha with OneMinusSrcAlpha at alpha 0.25 gives a quarter source and three
// quarters destination.
class XBlendModeGL : public XAttribute {
    QIM_DECLARE_CONTAINER(XBlendModeGL)
public:
    QIM_ATTRIBUTE_VALUE(BlendFactor, SourceFactor, m_sourceFactor)
    QIM_ATTRIBUTE_VALUE(BlendFactor, DestFactor, m_destFactor)

private:
    BlendFactor m_sourceFactor = kBlendFactorOne;
    BlendFactor m_destFactor = kBlendFactorZero;
};

// A switch and a rectangle given by its left and bottom edges, width and height.
class XScissorMode : public XAttribute {
    QIM_DECLARE_CONTAINER(XScissorMode)
public:
    QIM_ATTRIBUTE_VALUE(bool, Enable, m_bEnable)
    QIM_ATTRIBUTE_VALUE(unsigned int, Left, m_uLeft)
    QIM_ATTRIBUTE_VALUE(unsigned int, Bottom, m_uBottom)
    QIM_ATTRIBUTE_VALUE(unsigned int, Width, m_uWidth)
    QIM_ATTRIBUTE_VALUE(unsigned int, Height, m_uHeight)

private:
    // The rectangle starts with no area, so its size should be set before the switch is turned on.
    bool m_bEnable = false;
    // The edges are unsigned, so a negative position must be clipped by the caller: -1 would be
    // stored as 4294967295. A left edge of 10 and a width of 100 cover columns 10 to 109.
    uint32_t m_uLeft = 0;
    uint32_t m_uBottom = 0;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};

#undef QIM_ATTRIBUTE_VALUE
#undef QIM_ATTRIBUTE_COLOR
