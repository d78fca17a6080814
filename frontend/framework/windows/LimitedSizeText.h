// A single line of text that must fit a width: while it fits it is one centred "Font" instance;
// wider, it hands itself over to a marquee (ScrollingText) as its child task. Whenever a new text
// or a new width crosses the limit the presentation switches, staying under the same scene node.
// The text is shown as it stands (no text-key lookup). Its owner calls Init, adds it as a child
// task and attaches it.
#pragma once
#include "frontend/framework/windows/ScrollingText.h"
#include "game/framework/BaseEntity.h"
#include "src/app/resources/text/XTextInstance.h"

QIM_DECLARE_GUID(CLSID_LimitedSizeText);

class LimitedSizeText : public BaseEntity {
    QIM_DECLARE_CLASS(LimitedSizeText)
public:
    static constexpr float kMarqueeStep = 15.0f;

    LimitedSizeText();

    // Made by class id with the values; not yet active.
    static QimPtr<LimitedSizeText> Create(const XString& text, uint8_t sceneLayer, const XMath::XVector3f& position,
                                          const XMath::XColor4ub& colour, const XMath::XColor4ub& shadowColour,
                                          float maxWidth, float textSize);

    uint32_t Update(uint32_t) override { return 20; }
    // Measures the text and makes the presenter that fits it: a plain instance or a marquee.
    void Init() override;
    // Lets go of both presenters and the child tasks.
    void Shutdown() override;

    void AttachTo(IXResourceInstance* pNode);
    // Text that is not UTF-8 the font can show is refused with a debug line; the previous stays.
    void SetText(const XString& text);
    // The presentation again, for a new maximum width.
    void Rebuild();
    void SetJustify(int32_t flags);
    void SetColour(const XMath::XColor4ub& colour);
    void SetShadowColour(const XMath::XColor4ub& colour);
    // The size is the vector's y; a marquee shows it from the next rebuild.
    void SetScale(const XMath::XVector3f& scale);
    void SetPosition(const XMath::XVector3f& position);
    void SetVisible(bool visible);
    // The maximum width while too wide, else the instance's width.
    float GetWidth();

    bool IsTooWide() const { return m_bTooWide != 0; }
    XTextInstance* GetInstance() const { return m_pText.get(); }
    ScrollingText* GetScroller() const { return m_pScroller.get(); }

    uint8_t m_bTooWide = 0;
    XString m_Text;
    float m_fMaxWidth = 0.0f;
    float m_fTextSize = 10.0f;
    uint8_t m_uSceneLayer = 0;
    XMath::XVector3f m_Position = {0.0f, 0.0f, 0.0f};
    XMath::XColor4ub m_Colour = {255, 255, 255, 255};
    XMath::XColor4ub m_ShadowColour = {0, 0, 0, 255};

private:
    // Whether the stored text is wider than the maximum width at the text size.
    bool MeasureTooWide() const;
    // Empties the presenter, takes the child tasks down, activates again and hangs the new
    // presenter where the old one hung.
    void Switch();

    QimPtr<XTextInstance> m_pText;
    QimPtr<ScrollingText> m_pScroller;
};
