// Particle-set resources: a particle set drawn with an animation-frame grid cut from one image.
// The descriptor builds a template (a group over a shape whose geometry is a particle set and
// whose shader is a texture font with one rectangle per frame) from the image when it is bound;
// each instance draws its own particle set through its own copy of the font's frame tables.
// Only the name, section and template group are stored: the image name, frame size and render
// flags are set in code (or taken over through CopyFrom) before the descriptor can bind.
#pragma once
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/app/resources/XSpriteRenderStates.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

class XParticleSet;

QIM_DECLARE_GUID(CLSID_XParticleSetDescriptor);

// Render flag bit 5: the frame size fields hold frames across and down, not pixels.
constexpr uint16_t kParticleFrameCounts = 0x20;

class XParticleSetInstance : public XGraphBasedInstance {
public:
    XParticleSetInstance() = default;

    uint32_t GetKind() override { return kResourceParticleSet; }
    const char* GetClassName() override { return "XParticleSetInstance"; }
    // A root over a copy of the template shape drawing a new particle set through a copy of the
    // template font with its own frame tables. E_FAIL for a descriptor without a template.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT Update(float) override { return S_OK; }
    HRESULT Recycle() override;
    void Abandon() override;

    XShape* GetShape() const { return m_pShape; }
    XParticleSet* GetParticleSet() const;
    XTexFont* GetFont() const;

    static XInstancePool<XParticleSetInstance>& Pool();
    // Instances initialised and not yet recycled.
    static uint32_t GetLiveCount();

private:
    QimPtr<XShape> m_pShape;
};

class XParticleSetDescriptor : public XPooledDescriptor<XParticleSetInstance> {
    QIM_DECLARE_CLASS(XParticleSetDescriptor)
public:
    XParticleSetDescriptor();
    ~XParticleSetDescriptor();

    // The base fields, then "ParticleSetGroup".
    HRESULT Write(IXObjectOutputStream* pStream) override;
    HRESULT Read(IXObjectInputStream* pStream) override;
    // Takes over the scene, image name, frame grid and render flags, counts as bound and takes
    // its own group's first child as its shape.
    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceParticleSet; }
    const char* GetKindName() override { return "ParticleSet"; }
    // Builds the template from the image. E_FAIL when already bound, when the image cannot be
    // fetched, or when the grid holds more than 255 frames (the frame count is a byte).
    HRESULT Bind() override;
    HRESULT Activate() override { return IsBound() ? S_OK : E_FAIL; }
    HRESULT Unbind() override;

    // The shared attribute into the shape's shader, and the flag bit.
    HRESULT SetDepthWrite(bool on);
    HRESULT SetDepthTest(bool lessEqual);
    HRESULT SetAdditive(bool additive);
    bool GetDepthWrite() const { return (m_uFlags & kSpriteDepthWrite) != 0; }
    bool GetDepthTest() const { return (m_uFlags & kSpriteDepthLessEqual) != 0; }
    bool GetAdditive() const { return (m_uFlags & kSpriteAdditive) != 0; }

    const XString& GetImageName() const { return m_ImageName; }
    void SetImageName(const XString& name) { m_ImageName = name; }
    uint16_t GetFrameWidth() const { return m_uFrameWidth; }
    uint16_t GetFrameHeight() const { return m_uFrameHeight; }
    // Pixels per frame, or frames across and down with kParticleFrameCounts.
    void SetFrameSize(uint16_t width, uint16_t height) { m_uFrameWidth = width, m_uFrameHeight = height; }
    uint8_t GetFrameCount() const { return m_uFrameCount; }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    XShape* GetShape() const { return m_pShape; }
    XGroup* GetGroup() const { return m_pGroup; }

    static uint32_t GetLiveCount();

private:
    XSimpleShader* GetShader() const;

    XString m_ImageName;
    uint16_t m_uFrameWidth = 0;
    uint16_t m_uFrameHeight = 0;
    uint8_t m_uFrameCount = 0;
    QimPtr<XShape> m_pShape;
    QimPtr<XGroup> m_pGroup;
    uint16_t m_uFlags = 0;
};
