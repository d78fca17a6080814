// A menu row with a text label: the label fits its column (a marquee when too wide), squashes
// when pressed and can wobble; while its hot spot has an action a select box (a nine-slice
// "SelectBack" frame) stands behind it, flashing on a press and pulsing while the row is live.
// The label's per-frame layout also lays out the value text of an edit row.
#pragma once
#include <memory>

#include "frontend/framework/BaseMenuItem.h"
#include "frontend/framework/windows/ButtonFrame.h"

QIM_DECLARE_GUID(CLSID_TextMenuItem);

// Alignment flags of the texts: bit 2 left, bit 3 right, neither centred.
constexpr int32_t kTextAlignLeftFlag = 0x4;
constexpr int32_t kTextAlignRightFlag = 0x8;

class TextMenuItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(TextMenuItem)
public:
    static constexpr float kPressSquash = 3.0f;
    // The value hot spot, and an option row's box hot spot, whose press counts as the value's.
    static constexpr int32_t kValueHotSpot = 1;
    static constexpr int32_t kBoxHotSpot = 7;

    TextMenuItem();
    ~TextMenuItem();

    static QimPtr<TextMenuItem> Create(const char* pId, const char* pTextKey, int32_t justification, BaseWindow* pParent,
                                       float height, float width, float labelFraction);

    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }
    // The label laid out for the frame; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The row's activation, then the label: the key's text (or the key) at the row height,
    // at most width x label fraction wide (450 for a row of width 0).
    void Init() override;
    // Lets the select box go.
    void Shutdown() override;
    // Entering the row never descends into children.
    bool HasChildren() override { return false; }
    // The label's drawn width.
    float GetWidth() override;

    // The key's text (or the key) shown and kept; nothing before activation.
    void SetText(const char* pKey);
    // The string shown as it stands and kept; nothing before activation.
    void SetDisplayText(const char* pText);
    // A new width becomes the label's maximum width (rebuilt) when there is a label.
    void SetWidth(float width);
    void SetTextColour(const XMath::XColor4ub& colour);

    XMath::XColor4ub m_PressColour = {200, 200, 200, 255};
    float m_fWidth = 0.0f;
    uint8_t m_bValueActive = 1;
    uint8_t m_bLabelActive = 1;
    QimPtr<LimitedSizeText> m_pLabel;
    XString m_Text;
    int32_t m_iJustification = 0;
    float m_fLabelFraction = 1.0f;
    float m_fValueOffset = 0.0f;
    float m_fLabelOffset = 0.0f;
    float m_fWobble = 0.0f;
    std::unique_ptr<ButtonFrame> m_pSelectBox;
    QimPtr<XSpriteSetInstance> m_pSelectSprites;
    uint8_t m_bValueMatchesLabel = 1;

protected:
    // Id, owner, height, key, justification, width, fraction and the main hot spot (disabled,
    // without a callback, the row's size).
    void Initialise(const char* pId, const char* pTextKey, int32_t justification, BaseWindow* pParent, float height,
                    float width, float labelFraction);
    // The frame's layout of the label (value false: hot spot 0) or of an edit row's value text
    // (value true: hot spot 1, pressed also through the box hot spot): size, squash or wobble,
    // anchor in its column, colours, the hot spot around it and the select box.
    void LayoutText(uint32_t now, LimitedSizeText* pText, int32_t justification, bool value,
                    const XMath::XColor4ub& colour, float fraction);
};
