// The effect shapes: full-screen passes whose drawing is the renderer's. XRenderSetTarget,
// XFocusBlurShape and XBloomShape carry no data of their own.
#pragma once
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XShape.h"

class XRenderCopy : public XShape {
    QIM_DECLARE_CONTAINER(XRenderCopy)
public:
    XRenderCopy() = default;
    ~XRenderCopy();

    // The image the frame is copied into; counted.
    XImage* GetImage() const { return m_pImage; }
    void SetImage(XImage* pImage);

private:
    XImage* m_pImage = nullptr;
};

class XRenderSetTarget : public XShape {
    QIM_DECLARE_CONTAINER(XRenderSetTarget)
public:
    XRenderSetTarget() = default;
};

// Colours are red, green, blue, alpha.
class XBlurEffect : public XShape {
    QIM_DECLARE_CONTAINER(XBlurEffect)
public:
    XBlurEffect() = default;

    const XMath::XColor4ub& GetBlendColour() const { return m_BlendColour; }
    void SetBlendColour(const XMath::XColor4ub& colour) { m_BlendColour = colour; }
    uint32_t GetBlurSeparation() const { return m_uBlurSeparation; }
    void SetBlurSeparation(uint32_t separation) { m_uBlurSeparation = separation; }
    const XMath::XColor4ub& GetFeedbackColour() const { return m_FeedbackColour; }
    void SetFeedbackColour(const XMath::XColor4ub& colour) { m_FeedbackColour = colour; }

private:
    XMath::XColor4ub m_BlendColour = {255, 255, 255, 96};
    uint32_t m_uBlurSeparation = 1;
    XMath::XColor4ub m_FeedbackColour = {255, 255, 255, 255};
};

class XFocusBlurShape : public XShape {
    QIM_DECLARE_CONTAINER(XFocusBlurShape)
public:
    XFocusBlurShape() = default;
};

class XBloomShape : public XShape {
    QIM_DECLARE_CONTAINER(XBloomShape)
public:
    XBloomShape() = default;
};
