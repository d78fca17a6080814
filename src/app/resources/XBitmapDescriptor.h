// Bitmap resources: one image, or one frame of an image sheet, drawn as a screen-aligned
// sprite. A bitmap instance owns no graph: every instance of a descriptor in a scene is one
// sprite of the single sprite set the descriptor keeps for that scene, so hundreds of bitmaps of
// one kind are one draw batch. The descriptor hands out sprite slots from a bit set per scene
// (released slots are reused, the arrays never shrink while it is bound) and hides a scene's
// group while none of its slots is in use.
#pragma once
#include <vector>

#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XFrameLayout.h"
#include "src/app/resources/XSpriteRenderStates.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

class XImage;
class XSpriteSet;

QIM_DECLARE_GUID(CLSID_XBitmapDescriptor);

// Descriptor flags beside the render-state ones.
constexpr uint16_t kBitmapBillboard = 0x0004;
constexpr uint16_t kBitmapSizeFromCounts = 0x0020;  // frame size from the frame counts
constexpr uint16_t kBitmapRenderHint = 0x0400;
constexpr uint16_t kBitmapPlaneAligned = 0x0800;

class XBitmapInstance : public XResourceInstance {
public:
    XBitmapInstance() = default;

    uint32_t GetKind() override { return kResourceBitmap; }
    const char* GetClassName() override { return "XBitmapInstance"; }
    // A sprite slot of the descriptor's sprite set for the scene: at the origin, enabled, white,
    // its scale the frame's half size with z 0.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT Update(float) override { return S_OK; }
    // Disables the sprite and gives its slot back; the array entries stay for the next one.
    HRESULT Recycle() override;
    void Abandon() override;

    // Writes into the instance's sprite.
    HRESULT ApplyPosition(const XMath::XVector3f* pPosition) override;
    // The z angle.
    HRESULT ApplyRotation(const XMath::XVector3f* pRotation) override;
    // Turned back into an angle (atan of m1 / m0, a half turn more when m0 < 0), a position
    // and a size (the lengths of the first two rows, the second negative unless the 2 x 2
    // determinant is positive); a first row without x and y gives size 0 and nothing else.
    HRESULT ApplyMatrix(const XMath::XMatrix43f& matrix) override;
    // x and y.
    HRESULT ApplyScale(const XMath::XVector3f* pScale) override;
    HRESULT ApplyVisibility(bool visible) override;

    // Nothing when the colour is the stored one.
    HRESULT SetColour(XMath::XColor4ub colour);
    XMath::XColor4ub GetColour() const { return m_Colour; }
    // The image of the sprite shader's first texture stage (no reference added), or null.
    XImage* GetImage();
    uint32_t GetSpriteIndex() const { return m_uSprite; }
    XShape* GetSceneShape() const { return m_pSceneShape; }

    static XInstancePool<XBitmapInstance>& Pool();

private:
    // The sprite set, marked for a write to it.
    XSpriteSet* Changed() const;

    XMath::XColor4ub m_Colour = {255, 255, 255, 255};
    uint32_t m_uSprite = 0;
    QimPtr<XShape> m_pSceneShape;
    XSpriteSet* m_pSprites = nullptr;  // the scene shape's geometry, held through it
};

class XBitmapDescriptor : public XPooledDescriptor<XBitmapInstance> {
    QIM_DECLARE_CLASS(XBitmapDescriptor)
public:
    static constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

    XBitmapDescriptor();
    ~XBitmapDescriptor();

    // The base fields, then the shader as "SpriteShader", "ImageWidth", "ImageHeight",
    // "SceneIndex", "Flags", "FramesAcross", "FramesUp", "FrameWidth", "FrameHeight",
    // "NumFrames". Read takes the shader from "SpriteScene" in the same place: the binary form is
    // positional, so both names stay as files have them.
    HRESULT Write(IXObjectOutputStream* pStream) override;
    HRESULT Read(IXObjectInputStream* pStream) override;
    // Takes over the layout of the descriptor it replaces, empties its own scene's sprites and
    // derives the frame layout from the image size.
    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceBitmap; }
    const char* GetKindName() override { return "Bitmap"; }
    // E_FAIL when already bound.
    HRESULT Bind() override;
    HRESULT Activate() override { return IsBound() ? S_OK : E_FAIL; }
    // Takes every scene group out of its scene and drops the scene table and the shader.
    HRESULT Unbind() override;
    // Shows the group of the instance's scene.
    HRESULT CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) override;
    // Hides the scene's group once no slot of it is in use.
    HRESULT ReleaseInstance(IXResourceInstance* pInstance) override;

    // A new image for the sprite shader, from the named resource manager: E_FAIL unless
    // bound; the manager's failure, with one debug line, when it has no such image (the
    // shader's name is changed all the same, the image stays).
    HRESULT SetTextureImage(const char* pName);

    // The scene's entry, made (a hidden group with a shape over a fresh sprite set) on first
    // use; kNoEntry when the scene has no bin.
    uint32_t GetSceneEntry(uint8_t scene);
    uint32_t GetSceneCount() const { return static_cast<uint32_t>(m_scenes.size()); }
    uint8_t GetSceneOfEntry(uint32_t entry) const { return m_scenes[entry].scene; }
    XShape* GetSceneShape(uint32_t entry) const { return m_sceneShapes[entry]; }
    XGroup* GetSceneGroup(uint32_t entry) const { return m_sceneGroups[entry]; }
    // A free sprite slot of the scene, set up for a new instance; E_FAIL without an entry.
    HRESULT TakeSprite(uint8_t scene, QimPtr<XShape>* pShape, uint32_t* pSlot);
    // The slot is free again; the geometry is hidden once none is in use.
    void FreeSprite(uint8_t scene, uint32_t slot);
    bool IsSceneInUse(uint8_t scene) const;

    XTexFont* GetSpriteShader() const { return m_pSpriteShader; }
    void SetSpriteShader(XTexFont* pShader) { m_pSpriteShader = pShader; }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    void SetImageSize(uint16_t width, uint16_t height);
    const XFrameLayout& GetLayout() const { return m_layout; }
    void SetLayout(const XFrameLayout& layout) { m_layout = layout; }

    static uint32_t GetLiveCount();

private:
    // Bit i set: sprite i of the scene's sprite set belongs to a live instance.
    struct SlotSet {
        std::vector<uint32_t> words;
        uint32_t count = 0;     // slots (bits) in use so far
        uint32_t freeHint = 0;  // the lowest slot that may be free
    };
    struct SceneEntry {
        uint8_t scene;
        SlotSet slots;
    };

    int32_t FindEntry(uint8_t scene) const;
    void DropScenes();

    XFrameLayout m_layout;
    uint16_t m_uImageWidth = 0;
    uint16_t m_uImageHeight = 0;
    uint16_t m_uFlags = 0;
    QimPtrArray<XShape> m_sceneShapes;
    QimPtrArray<XGroup> m_sceneGroups;
    QimPtr<XTexFont> m_pSpriteShader;
    std::vector<SceneEntry> m_scenes;
};
