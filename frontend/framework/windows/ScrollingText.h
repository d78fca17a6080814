// The marquee of a text too wide for its box: the text loops with a gap of three spaces and moves
// leftwards a character at a time, the character leaving at the left edge squeezed and the one
// entering at the right edge stretched, so that the three pieces (left, middle run, right) always
// fill the box exactly. It pauses 2000 ms after it starts, 1000 ms after a new text and again
// after a move, then steps at most once per 10 ms of the frame clock. Only a limited-size text
// makes one, as its child task.
#pragma once
#include "game/framework/BaseEntity.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"

QIM_DECLARE_GUID(CLSID_ScrollingText);

class ScrollingText : public BaseEntity {
    QIM_DECLARE_CLASS(ScrollingText)
public:
    static constexpr uint32_t kStartPauseMs = 2000;
    static constexpr uint32_t kNewTextPauseMs = 1000;
    static constexpr uint32_t kStepMs = 10;

    ScrollingText();

    // Made by class id with the values (the scale from the text size); Init starts it.
    static QimPtr<ScrollingText> Create(const XString& text, const XMath::XVector3f& position,
                                        const XMath::XColor4ub& colour, const XMath::XColor4ub& shadowColour,
                                        uint8_t sceneLayer, float boxWidth, float textSize, float step);

    uint32_t Update(uint32_t) override { return 20; }
    // The marquee step at the frame clock.
    uint32_t FrameUpdate(uint32_t now) override;
    // The three pieces from the "Font", the text from its first character, the long pause.
    void Init() override;
    void Shutdown() override {}

    // The new text from its first character and the short pause; the pieces stay.
    void SetText(const XString& text);
    void SetColour(const XMath::XColor4ub& colour);
    void SetShadowColour(const XMath::XColor4ub& colour);
    // The scale stays as made: a new size shows once its owner rebuilds.
    void SetScale(const XMath::XVector3f&) {}
    // A new position pauses again.
    void SetPosition(const XMath::XVector3f& position);
    void SetVisible(bool visible);
    // The right, the middle and the left piece, in that order.
    void AttachTo(IXResourceInstance* pNode);
    // The node the middle piece hangs under.
    IXResourceInstance* GetParentNode();
    void SetJustification(int32_t justification) { m_iJustification = justification; }

    XTextInstance* GetLeftPiece() const { return m_pLeft.get(); }
    XTextInstance* GetMiddlePiece() const { return m_pMiddle.get(); }
    XTextInstance* GetRightPiece() const { return m_pRight.get(); }
    uint32_t GetCharacterIndex() const { return m_uCharIndex; }
    uint32_t GetNextStepTime() const { return m_uNextStepTime; }
    float GetLeftOffset() const { return m_fLeftOffset; }
    float GetBoxWidth() const { return m_fBoxWidth; }
    const XString& GetMiddleText() const { return m_MiddleText; }
    // The descriptor's width of the text at the horizontal scale.
    float MeasureDrawn(const XString& text) const;

private:
    // The left, middle and right texts from the character index on.
    void Compose();
    // The pieces at their places in the box.
    void Place();
    // Characters of the text after the first that fit in the box beside the left piece, at most
    // the text's own count.
    uint32_t FitCount(const XString& rest) const;
    // Starts the text from its first character with the pause.
    void Restart(const XString& text, uint32_t pause);

    QimPtr<XTextInstance> m_pLeft;
    QimPtr<XTextInstance> m_pRight;
    QimPtr<XTextInstance> m_pMiddle;
    uint8_t m_uSceneLayer = 0;
    XMath::XColor4ub m_Colour = {255, 255, 255, 255};
    XMath::XColor4ub m_ShadowColour = {0, 0, 0, 255};
    XMath::XVector3f m_Scale = {10.0f, 10.0f, 10.0f};
    XString m_Text;
    XMath::XVector3f m_Position = {0.0f, 0.0f, 0.0f};
    int32_t m_iJustification = 0;  // bit 2: the box starts at x; bit 3: it ends there; else centred
    uint32_t m_uCharIndex = 0;
    uint32_t m_uNextStepTime = 0;  // 0: the pause starts again at the next frame
    float m_fBoxWidth = 0.0f;
    float m_fStep = 15.0f;
    QimPtr<XTextDescriptor> m_pFont;
    float m_fLeftOffset = 0.0f;
    XString m_Looped;
    XString m_LeftText, m_MiddleText, m_RightText;
    uint32_t m_uPause = kStartPauseMs;
    XString m_Gap = "   ";
};
