// Sprite-set resources: a sheet of equally sized frames on one texture, drawn as a batch of
// sprites. The descriptor holds the template loaded from a bundle (a group, a shape whose
// geometry is a sprite set and whose shader is a texture font with one texture rectangle per
// frame) and the frame layout. Each instance shows its own copy of the shape with a fresh,
// empty sprite set of the template's kind and its own frame tables (the texture stays shared),
// and hands out the per-sprite arrays for the game to fill every tick.
#pragma once
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XFrameLayout.h"
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/app/resources/XSpriteRenderStates.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

class XImage;
class XSpriteSet;

QIM_DECLARE_GUID(CLSID_XSpriteSetDescriptor);

// Descriptor flag bit 7: the texture repeats.
constexpr uint16_t kSpriteRepeatTexture = 0x80;

class XSpriteSetInstance : public XGraphBasedInstance {
public:
    XSpriteSetInstance() = default;

    uint32_t GetKind() override { return kResourceSpriteSet; }
    const char* GetClassName() override { return "XSpriteSetInstance"; }
    // A root, a copy of the descriptor's shape with a fresh sprite set and a frame-table copy
    // of its shader, drawn after the scene's other instances. E_FAIL when the descriptor's
    // template is not a shape over a sprite set with a texture font.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT Update(float) override { return S_OK; }
    HRESULT Recycle() override;
    void Abandon() override;

    // n sprites at frame 0, position 0, enabled; rotations, sizes and colours emptied. Nothing
    // changes when the count is already n. 0 hides the geometry.
    HRESULT SetSpriteCount(uint32_t n);
    // n entries in both frame tables, the existing ones kept, new ones zero.
    HRESULT SetFrameCount(uint32_t n);
    uint32_t GetSpriteCount();
    // For reading: no copy, the geometry is not marked changed.
    const XMath::XCoord3f* GetPositionArrayConst();
    // The writable arrays (valid until the next accessor call on the same array); each marks the
    // geometry changed. Rotation, size and colour arrays are made at the sprite count, zero,
    // on first use; null while there are no sprites.
    XMath::XCoord3f* GetPositionArray();
    float* GetRotationArray();
    XMath::XVector2f* GetSizeArray();
    XMath::XColor4ub* GetColorArray();
    uint8_t* GetEnableArray();
    uint8_t* GetFrameNumberArray();
    XMath::XCoord2f* GetFrameCoordArray();
    XMath::XVector2f* GetFrameSizeArray();
    // The image of the shader's first texture stage (no reference added), or null.
    XImage* GetTextureImage();

    XShape* GetShape() const { return m_pShape; }
    XSpriteSet* GetSpriteSet() const;
    XTexFont* GetFont() const;

    static XInstancePool<XSpriteSetInstance>& Pool();
    static uint32_t GetLiveCount();

private:
    // Marks the geometry changed and hands out its storage.
    template <class T>
    T* Touch(XMFArray<T>& array);
    // The optional arrays, made zero-filled at the sprite count on first use.
    template <class T>
    T* TouchOptional(XMFArray<T>& array);

    QimPtr<XShape> m_pShape;
};

class XSpriteSetDescriptor : public XPooledDescriptor<XSpriteSetInstance> {
    QIM_DECLARE_CLASS(XSpriteSetDescriptor)
public:
    XSpriteSetDescriptor();
    ~XSpriteSetDescriptor();

    // The base fields, then "SpriteSetGroup", "SpriteSetShape", "SceneIndex", "Flags",
    // "FramesAcross", "FramesUp", "FrameWidth", "FrameHeight", "NumFrames".
    HRESULT Write(IXObjectOutputStream* pStream) override;
    HRESULT Read(IXObjectInputStream* pStream) override;
    // Takes over the layout and flags of the descriptor it replaces (not the frame counts
    // across and up), takes its own group's first child as its shape and applies the flags.
    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceSpriteSet; }
    const char* GetKindName() override { return "SpriteSet"; }
    // E_FAIL when already bound.
    HRESULT Bind() override;
    HRESULT Activate() override { return IsBound() ? S_OK : E_FAIL; }
    HRESULT Unbind() override;

    // The shared attributes into the shape's shader, and the flag bit.
    virtual HRESULT SetDepthWrite(bool on);
    virtual HRESULT SetDepthTest(bool lessEqual);
    virtual HRESULT SetAdditive(bool additive);
    virtual bool GetDepthWrite() { return (m_uFlags & kSpriteDepthWrite) != 0; }
    virtual bool GetDepthTest() { return (m_uFlags & kSpriteDepthLessEqual) != 0; }
    virtual bool GetAdditive() { return (m_uFlags & kSpriteAdditive) != 0; }

    XShape* GetShape() const { return m_pShape; }
    XGroup* GetGroup() const { return m_pGroup; }
    void SetShape(XShape* pShape) { m_pShape = pShape; }
    void SetGroup(XGroup* pGroup) { m_pGroup = pGroup; }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    const XFrameLayout& GetLayout() const { return m_layout; }
    void SetLayout(const XFrameLayout& layout) { m_layout = layout; }

    static uint32_t GetLiveCount();

private:
    XSimpleShader* GetShader() const;

    XFrameLayout m_layout;
    QimPtr<XShape> m_pShape;
    QimPtr<XGroup> m_pGroup;
    uint16_t m_uFlags = 0;
};
