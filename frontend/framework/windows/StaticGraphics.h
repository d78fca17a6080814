// A picture in the front end, with one hot spot of its size so that it can be a button. Framed,
// the picture is one rectangle of a texture atlas, drawn through a sprite set as a drop shadow
// and the picture, and the frame on show can be switched (0 is a blank for the screen buttons);
// plain, it is a whole bitmap whose texture can be replaced. A zero width or height is taken
// from the frame's aspect; the drawn width and the hot spot are 1.2 times the width (a negative
// width or height mirrors the picture, the hot spot keeps its size). Pressed it
// shrinks and greys, taking input it breathes, not taking input it fades.
#pragma once
#include <vector>

#include "frontend/framework/windows/BaseWindow.h"
#include "src/app/resources/XResourceInstance.h"

QIM_DECLARE_GUID(CLSID_StaticGraphics);

class StaticGraphics : public BaseWindow {
    QIM_DECLARE_CLASS(StaticGraphics)
public:
    // A frame rectangle in texels, from the top left of the texture.
    struct Frame {
        float x, y, width, height;
    };
    enum Align : uint32_t { kAlignTop = 1, kAlignBottom = 2, kAlignLeft = 4, kAlignRight = 8 };
    static constexpr float kWidthFactor = 1.2f;

    // Made by class id with a disabled hot spot 0 of the size, framed when frames are given,
    // attached to the parent (which activates it).
    static QimPtr<StaticGraphics> Create(const char* pId, const char* pResource, uint32_t textureWidth,
                                         uint32_t textureHeight, const Frame* pFrames, uint32_t frameCount,
                                         uint32_t startFrame, const XMath::XVector3f& position, float width,
                                         float height, uint32_t alignment, BaseWindow* pParent, int32_t sceneLayer);

    uint32_t Update(uint32_t) override { return 20; }
    // Lays out what changed, then the pressed, visible and breathing look.
    uint32_t FrameUpdate(uint32_t clock) override;
    // Loads the resource under the parent's mesh node and resolves the size.
    void Init() override;
    void Shutdown() override;

    // Framed only, with at least one frame.
    void SetFrames(const Frame* pFrames, uint32_t count);
    // Framed only; frame 0 for a frame past the last.
    void SetFrame(uint32_t n);
    // Plain only, with a name and an instance.
    void SetTexture(const char* pImage);
    void SetShadow(bool on) { m_bShadowOn = on; }

    uint32_t m_uCurrentFrame = 0;
    std::vector<Frame> m_Frames;
    uint32_t m_uTextureWidth = 0, m_uTextureHeight = 0;
    XMath::XVector3f m_ShadowOffset = {4.0f, -3.0f, 0.0f};
    uint8_t m_bShadowOn = 0;
    XMath::XColor4ub m_NormalColour = {255, 255, 255, 255};
    XMath::XColor4ub m_PressedColour = {204, 204, 204, 255};
    XMath::XColor4ub m_DisabledColour = {255, 255, 255, 165};
    uint8_t m_bLayoutDirty = 0;
    float m_fWidth = 0.0f, m_fHeight = 0.0f;                    // resolved
    float m_fRequestedWidth = 0.0f, m_fRequestedHeight = 0.0f;  // 0: from the frame
    XString m_Resource;
    uint32_t m_uAlignment = 0;
    int32_t m_iSceneLayer = 0;
    QimPtr<IXResourceInstance> m_pInstance;
    uint8_t m_bInstanceReady = 0;
    float m_fPulseAmplitude = 1.0f;
    float m_fWidthFactor = kWidthFactor;
    uint8_t m_bFramed = 1;

private:
    void Load();
    void ResolveSize();
    void Layout();
    // The pressed, visible and breathing look of the frame.
    void Look();
    float AlignX() const;
    float AlignY() const;
};
