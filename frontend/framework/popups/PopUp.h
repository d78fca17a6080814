// The look of a pop-up: a translucent black backdrop over the whole screen, an 18-sprite
// nine-slice box ("WindowBox") sized to its text, the text in a TextLayout (a long text rolls
// and can be dragged) and an optional row of eight pulsing slider dots ("feSlider"). The box
// hangs at the "MenuLocator" node of a "MenuWipes" model. Pop-ups stack: each active one takes
// the next three scene layers from the first pop-up layer (29) on, never past the last (36).
#pragma once
#include <cstdint>

#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/BaseEntity.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_PopUp);

class PopUp : public BaseEntity {
    QIM_DECLARE_CLASS(PopUp)
public:
    static constexpr int32_t kFirstLayer = 29;
    static constexpr int32_t kLastLayer = 36;
    // Each pop-up draws in its base + 29, + 30 and + 31.
    static constexpr int32_t kLayersUsed = 3;
    static constexpr int32_t kLayerStep = 2;
    static constexpr uint32_t kFrameSprites = 18;
    static constexpr uint32_t kSliderDots = 8;
    static constexpr float kDefaultMinWidth = 340.0f;

    PopUp();
    ~PopUp();

    // Made by class id with the values, activated and added as a child task of the parent;
    // null when it cannot be made.
    static QimPtr<PopUp> Create(const XMath::XVector3f& position, const char* pText, TaskObject* pParent,
                                uint8_t colourStyle, bool slider, float textSize, float bottomSpace, float topSpace,
                                float maxTextHeight);

    uint32_t Update(uint32_t) override { return 20; }
    // Shows or hides everything with the visible flag, runs the slider's light, and lays out
    // again when the minimum width changed (else rolls the text); 0.
    uint32_t FrameUpdate(uint32_t now) override;
    // Takes the next layers and builds the frame, the wipe model, the text and the slider.
    void Init() override;
    // Gives the layers back and lets the frame go.
    void Shutdown() override;

    void SetMinWidth(float width);
    XMath::XVector3f GetLinePosition(uint32_t n) const { return m_Block.GetLinePosition(n); }
    uint32_t GetVisibleLineCount() const { return m_Block.GetVisibleLines(); }
    // What the pop-up's drawables hang under: the wipe model, or the frame without it.
    IXResourceInstance* GetRootNode() const;
    XSpriteSetInstance* GetFrame() const { return m_pFrame.get(); }
    XSpriteSetInstance* GetSlider() const { return m_pSlider.get(); }
    TextLayout& GetTextBlock() { return m_Block; }
    // The first layer of the pop-up opened next: 0, raised by 2 for each open one.
    static int32_t GetLayerCounter() { return s_iLayerCounter; }

    uint8_t m_bLayoutDirty = 0;
    int32_t m_iLayerBase = 0;
    XString m_Text;
    XMath::XVector3f m_Position = {0.0f, 0.0f, 0.0f};
    float m_fTextSize = 13.0f;
    float m_fBottomSpace = 0.0f;
    float m_fTopSpace = 0.0f;
    uint8_t m_bVisible = 0;  // set every frame by the owning window
    float m_fContentWidth = 0.0f;
    float m_fMinWidth = kDefaultMinWidth;
    float m_fBoxWidth = 0.0f, m_fBoxHeight = 0.0f;
    float m_fMaxTextHeight = 0.0f;
    uint8_t m_uColourStyle = 0;
    uint8_t m_bSliderShown = 0;

private:
    void LayoutText();
    void PlaceText();
    void SetUpFrame();
    void LayoutFrame();
    void SetUpSlider();
    void ShowFrame(bool visible);

    TextLayout m_Block;
    QimPtr<XSpriteSetInstance> m_pFrame;
    QimPtr<XSpriteSetInstance> m_pSlider;
    QimPtr<IXResourceInstance> m_pWipe;
    uint8_t m_bCounted = 0;  // holds its layers in the counter
    static inline int32_t s_iLayerCounter = 0;
};
