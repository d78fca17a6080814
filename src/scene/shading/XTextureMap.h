// Texture stages with an image: a texture map samples its image; a screen copy's image receives
// a copy of the rendered screen (the back end fills it).
#pragma once
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XTextureStage.h"

enum OglBlend : uint32_t { kOglBlendReplace, kOglBlendModulate, kOglBlendDecal, kOglBlendBlend, kOglBlendAdd };

extern const XSubType g_SubType_OglBlend;

class XTextureMap : public XTextureStage {
    QIM_DECLARE_CONTAINER(XTextureMap)
public:
    XTextureMap() = default;
    ~XTextureMap();
    XImage* GetTexture() const { return m_pTexture; }
    void SetTexture(XImage* p);  // counted

private:
    XImage* m_pTexture = nullptr;
};

// A texture map with the OpenGL texture-environment mode; BlendColor is the constant colour
// of kOglBlendBlend.
class XOglTextureMap : public XTextureMap {
    QIM_DECLARE_CONTAINER(XOglTextureMap)
public:
    OglBlend GetBlend() const { return m_blend; }
    void SetBlend(OglBlend v) { m_blend = v; }
    const XMath::XColor4f* GetBlendColor() const { return &m_blendColor; }
    void SetBlendColor(const XMath::XColor4f* p) { m_blendColor = *p; }

private:
    OglBlend m_blend = kOglBlendModulate;
    XMath::XColor4f m_blendColor = {0, 0, 0, 1};
};

class XScreenCopy : public XTextureStage {
    QIM_DECLARE_CONTAINER(XScreenCopy)
public:
    XScreenCopy() = default;
    ~XScreenCopy();
    XImage* GetImage() const { return m_pImage; }
    void SetImage(XImage* p);  // counted

private:
    XImage* m_pImage = nullptr;
};
