// The draw pass of the OpenGL ES 1.1 back end. The render manager gives it the render context,
// sets its time and view matrix every frame and applies it to each scene layer's root after
// culling and sorting. Its handlers turn render-state attributes into GL calls through the
// render-state manager (an attribute is sent only when it differs from the last one sent in
// its slot) and the GL state cache, and walk shapes: model-view reload, shader, geometry.
#pragma once
#include "src/XSOGLES/XOglContext.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/geometry/GeometryDrawRanges.h"
#include "src/scene/geometry/XGeoSet.h"

class XBone;
class XImage;
class XMultiTexFont;
class XOglTextureMap;
class XShape;
class XSimpleShader;
class XTextureStage;

struct IXOglApiResourceManager;

QIM_DECLARE_GUID(IID_IXOglDrawAction);
QIM_DECLARE_GUID(CLSID_XOglDrawAction);

struct IXOglDrawAction : IXDrawAction {
    // Primitives drawn since Begin.
    virtual int32_t GetPrimitiveCount() = 0;
    virtual int32_t GetSecondCount() = 0;  // reset at Begin, never increased
    virtual uint8_t GetFillOverride() = 0;
    // Stores the override (it has no drawing effect) and forgets the last fill mode sent.
    virtual HRESULT SetFillOverride(uint8_t value) = 0;
    virtual uint8_t GetCullDisabled() = 0;
    // Non-zero turns face culling off at once, zero on; the last cull attribute is forgotten.
    virtual HRESULT SetCullDisabled(uint8_t value) = 0;
    virtual uint8_t GetShowBounds() = 0;
    virtual HRESULT SetShowBounds(uint8_t value) = 0;
    // Every texture map drawn through a stand-in of its size whose mip level i is all colour i
    // of a fixed list, to show which level the GPU samples.
    virtual uint8_t GetMipColourMode() = 0;
    virtual HRESULT SetMipColourMode(uint8_t on) = 0;
    // Colour keys: shaders (shader mode) or indexed triangle sets (triangle mode) drawn in a
    // flat colour of their own, which stays theirs while they are drawn every frame.
    virtual uint8_t GetShaderColourKeyMode() = 0;
    virtual HRESULT SetShaderColourKeyMode(uint8_t on) = 0;
    virtual uint8_t GetTriangleColourKeyMode() = 0;
    virtual HRESULT SetTriangleColourKeyMode(uint8_t on) = 0;
    // Indexed triangle sets drawn in the previous frame.
    virtual int32_t GetColourKeyCount() = 0;
    // The size of the viewport the frame is drawn into before a screen copy takes it; the copy
    // is 512 x 256 below a width of 481, else 512 x 512. Shared by every draw action.
    virtual HRESULT SetScreenCopySize(int32_t width, int32_t height) = 0;

protected:
    ~IXOglDrawAction() = default;
};

// The colour index of a colour-key entry lives while its key is drawn every frame.
struct XOglColourKeyEntry {
    XOglColourKeyEntry* pNext;
    uint32_t uKey;
    uint32_t uColourIndex;
    uint8_t bUsed;
};

// Bits of the action's flags byte.
constexpr uint8_t kOglDrawMultiTextureStage = 0x04;  // a multi-texture stage is being applied
constexpr uint8_t kOglDrawMultiTexCoordSet = 0x08;   // texture coordinates go to the client-active unit only

class XOglDrawAction : public IXDrawActionImpl<IXOglDrawAction, IXOglRenderContext, &IID_IXOglRenderContext> {
    QIM_DECLARE_CLASS(XOglDrawAction)
public:
    static constexpr uint32_t kDefaultScratchSize = 0x20000;
    static constexpr uint32_t kColourKeyCount = 125;
    // Mip-colour stand-ins per size: slot 10 x log2 width + log2 height, up to 512 x 512.
    static constexpr uint32_t kMipColourSlots = 100;
    // Scratch bytes one sprite or particle may need: 48 of positions, 24 of texture coordinates
    // and 24 of colours (an interleaved multi-page vertex is 16 bytes, 96 a sprite too).
    static constexpr uint32_t kScratchBytesPerSprite = 96;

    // Run once after the current shape's shader and geometry, with the shape's shader.
    using PostShapeCallback = void (*)(XOglDrawAction* pAction, XContainer* pShader);

    XOglDrawAction();
    ~XOglDrawAction();

    // Begin, the root's handler and End; then the bound spheres of the frame when they are
    // shown. The root handler's result, or Begin's failure.
    HRESULT Apply(XContainer* pNode) override;
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT EndApply(XContainer* pNode) override;
    // The size of the per-frame scratch buffer; it takes effect at the first Begin only.
    HRESULT SetBufferSize(uint32_t bytes) override;
    int32_t GetPrimitiveCount() override { return m_iPrimitiveCount; }
    int32_t GetSecondCount() override { return m_iSecondCount; }
    uint8_t GetFillOverride() override { return m_uFillOverride; }
    HRESULT SetFillOverride(uint8_t value) override;
    uint8_t GetCullDisabled() override { return m_uCullDisabled; }
    HRESULT SetCullDisabled(uint8_t value) override;
    uint8_t GetShowBounds() override { return m_uShowBounds; }
    HRESULT SetShowBounds(uint8_t value) override;
    uint8_t GetShaderColourKeyMode() override { return m_uShaderColourKeyMode; }
    HRESULT SetShaderColourKeyMode(uint8_t on) override;
    uint8_t GetTriangleColourKeyMode() override { return m_uTriangleColourKeyMode; }
    HRESULT SetTriangleColourKeyMode(uint8_t on) override;
    int32_t GetColourKeyCount() override { return m_iColourKeyCountPrevious; }
    uint8_t GetMipColourMode() override { return m_uMipColourMode; }
    HRESULT SetMipColourMode(uint8_t on) override;
    HRESULT SetScreenCopySize(int32_t width, int32_t height) override;
    // The texture name of the screen copy (0 before the first copy in the current render
    // context); one for the whole program.
    static uint32_t GetScreenCopyTexture();

    // The colour index of a key: the entry's, marked used, or a new entry with the next index
    // (cyclic over the 125 colours). Null entries cannot be had: index 0 then.
    uint32_t LookupColourKey(uint32_t key);
    // Colour n of the colour-key table (0xAARRGGBB); 0 past the table.
    static uint32_t GetColourKeyColour(uint32_t n);
    // The shader of colour n: one enabled texture map over a 1 x 1 image of the colour, made on
    // first use and kept. Null past the table or without memory.
    XSimpleShader* GetColourKeyShader(uint32_t n);

    void AddPrimitives(int32_t n) { m_iPrimitiveCount += n; }
    void CountColourKeyDraw() { ++m_iColourKeyCount; }
    uint8_t GetDrawFlags() const { return m_uFlags; }
    void SetDrawFlags(uint8_t flags) { m_uFlags = flags; }
    void SetPostShapeCallback(PostShapeCallback pfn) { m_pfnPostShape = pfn; }
    uint8_t* GetScratchBuffer() const { return m_pScratch; }
    uint32_t GetScratchSize() const { return m_uScratchSize; }
    uint32_t GetKeyOffset() const { return m_uKeyOffset; }
    uint8_t GetCurrentFontPage() const { return m_uCurrentFontPage; }
    // The font whose frames the sprite sets use: the last XTexFont or XMultiTexFont handled.
    XMultiTexFont* GetMultiTexFont() const { return m_pMultiTexFont; }
    // The stand-in texture map of a size slot in mip-colour mode (null when none was made).
    XOglTextureMap* GetMipColourMap(uint32_t slot) const { return slot < kMipColourSlots ? m_mipColourMaps[slot].get() : nullptr; }

    // The action a handler runs for; handlers are never given a null action, so no test for one.
    static XOglDrawAction* Self(XActionBase* pAction) { return &static_cast<XOglDrawAction&>(*pAction); }

    // Handlers of "XOglDrawAction_Methods".
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT GroupHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiTexShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MaterialHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT AlphaTestHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT StencilTestHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DepthTestHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ZBufferWriteEnableHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ShadeModeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT PointSizeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT LineWidthHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT PolygonOffsetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ScissorModeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT BlendModeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SkinShapeHandler(XActionBase* pAction, XContainer* pNode);
    // The handlers the colour-key modes put in the action's own table.
    static HRESULT ColourKeyShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ColourKeyTriangleHandler(XActionBase* pAction, XContainer* pNode);
    // Geometry.
    static HRESULT GeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ArrayPrimitiveHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT IndexedPrimitiveHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT WeightSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord3sSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord3fSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord4fSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Normal3fSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Color4fSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Color4ubSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ConstColorSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TexCoord2sSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TexCoord2fSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TexCoord3fSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiTexCoordSetHandler(XActionBase* pAction, XContainer* pNode);
    // Textures.
    static HRESULT ImageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TextureStageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TextureMapHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT OglTextureMapHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiTextureStageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TextureMatrixHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TexturePlacement2DHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ScreenCopyHandler(XActionBase* pAction, XContainer* pNode);
    // The handler mip-colour mode puts in the action's own table for XOglTextureMap.
    static HRESULT MipColourTextureMapHandler(XActionBase* pAction, XContainer* pNode);
    // Fonts, text and sprites.
    static HRESULT TexFontHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiTexFontHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ScreenTextHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SpriteSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT BillboardSpriteSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT PlaneAlignedSpriteSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ParticleSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiPageSpriteSetHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();
    static ComponentRegistration* GetBindingsRegistration();

    // Whether an image can be uploaded as it is: a format of the upload table (PVRTC only where
    // GL has the extension) and a mip layout inside its data.
    static bool IsImageUploadable(const XImage& image);
    // PVRTC support as GL reports it, unless forced: 1 on, 0 off, -1 as GL reports.
    static void ForcePvrtcSupport(int32_t support);

    // The view matrix placed and scaled to the sphere, for drawing after the traversal; an
    // empty sphere is left out.
    void AddBoundSphere(const XMath::XBoundSphere& sphere);
    uint32_t GetBoundSphereCount() const { return m_spheres.GetCount(); }

private:
    void DrawBoundSpheres();
    // A unit sphere of 182 vertices and 360 triangles in translucent additive white, drawn on
    // both sides, depth-tested without depth writes. False without memory.
    bool BuildDebugSphere();
    // The geo set's weight, coordinate, colour, texture-coordinate and normal sets, each by its
    // handler or switched off; the vertices every array switched on holds.
    uint32_t BindSets(XGeoSet& geoSet);
    // One set of the geo set by its handler; its vertex count.
    template <class Likely, XActionHandler Handler>
    uint32_t BindSet(XVertexDataSet* pSet);
    void TexCoordPointer(int32_t size, uint32_t type, const void* pData);
    const float* Skin(const float* pIn, uint32_t count, bool points, XDynArray<XMath::XVector3f>& buffer);
    // The blended positions as the vertex pointer, in eye space: the model-view is left identity.
    [[gnu::noinline]] void SkinnedVertexPointer(const float* pCoords, uint32_t count);
    void FreeColourKeys(bool unusedOnly);
    // The texture-stage steps of a map's texture (parameters and generation).
    HRESULT ApplyTextureStage(XTextureStage* pStage);
    HRESULT ApplyTextureGen(XTextureStage* pStage);
    XOglTextureMap* MipColourStandIn(XOglTextureMap* pMap);

    QimPtr<IXOglApiResourceManager> m_pResourceManager;
    uint8_t m_uFlags = 0;
    PostShapeCallback m_pfnPostShape = nullptr;
    uint8_t m_uScratchUse = 1;  // bit 0 wanted, bit 1 allocated
    uint8_t* m_pScratch = nullptr;
    uint32_t m_uScratchSize = kDefaultScratchSize;
    int32_t m_iPrimitiveCount = 0;
    int32_t m_iSecondCount = 0;
    XOglColourKeyEntry* m_pColourKeys = nullptr;
    uint32_t m_uNextColourIndex = 0;
    uint32_t m_uKeyOffset = 0;
    uint8_t m_uFillOverride = 0;
    uint8_t m_uCullDisabled = 0;
    int32_t m_iColourKeyCountPrevious = 0;
    int32_t m_iColourKeyCount = 0;
    uint8_t m_uShowBounds = 0;
    // Skinning: the weight set of the geo set being drawn, the bones of the skin shape being
    // drawn, and the blended positions and normals (grown to the largest vertex count seen).
    XWeightSet* m_pWeightSet = nullptr;
    const XMFArray<XBone*>* m_pBones = nullptr;
    XDynArray<XMath::XVector3f> m_positions;
    XDynArray<XMath::XVector3f> m_normals;
    // The runs of the indexed geo set being drawn; its list keeps its room from draw to draw.
    XDrawRanges m_drawRanges;
    XDynArray<XMath::XMatrix4f> m_spheres;
    QimPtr<XSimpleShader> m_colourKeyShaders[kColourKeyCount];
    uint8_t m_uShaderColourKeyMode = 0;
    uint8_t m_uTriangleColourKeyMode = 0;
    QimPtr<XShape> m_pSphereShape;
    uint8_t m_uMipColourMode = 0;
    uint8_t m_uCurrentFontPage = 0;
    XMultiTexFont* m_pMultiTexFont = nullptr;  // not counted, as the base's font
    QimPtr<XOglTextureMap> m_mipColourMaps[kMipColourSlots];
};
