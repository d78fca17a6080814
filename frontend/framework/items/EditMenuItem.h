// A text row with a second text, the value, in a column flush with the row's right edge: a
// label and its setting, such as a team's name. Option rows leave room in the value column for
// their arrows.
#pragma once
#include "frontend/framework/items/TextMenuItem.h"

QIM_DECLARE_GUID(CLSID_EditMenuItem);

class EditMenuItem : public TextMenuItem {
    QIM_DECLARE_CLASS(EditMenuItem)
public:
    // The value text loses this many heights of width for an option row's arrows (narrow: more).
    static constexpr float kArrowRoom = 2.0f;
    static constexpr float kNarrowArrowRoom = 3.2f;

    EditMenuItem();
    ~EditMenuItem();

    // A right-aligned value.
    static QimPtr<EditMenuItem> Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                       BaseWindow* pParent, float width, float height, float labelFraction,
                                       float valueFraction);

    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    // The label, then the value text; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The label's activation, then the value text.
    void Init() override;
    // The normal and the value colour, drawn from the next frame.
    void SetColour(const XMath::XColor4ub& colour) override;
    // The row width.
    float GetWidth() override { return m_fWidth; }

    // The key is kept; an existing value text shows its text (or the key).
    void SetValueText(const char* pKey);
    void SetValueColour(const XMath::XColor4ub& colour);

    XString m_Value;
    XMath::XColor4ub m_ValueColour = {255, 255, 255, 255};
    float m_fValueFraction = 0.0f;
    int32_t m_iValueJustification = 0;
    QimPtr<LimitedSizeText> m_pValueText;
    uint8_t m_bNarrow = 0;

protected:
    // The text row with a left-aligned label, then the value's key, fraction and alignment and
    // its hot spot (disabled, without a callback, the row's size).
    void InitialiseEdit(const char* pId, const char* pLabelKey, const char* pValueKey, int32_t valueJustification,
                        BaseWindow* pParent, float width, float height, float labelFraction, float valueFraction);
};
