// A row of up to three texts, each with its own key and alignment in a share of the row's width;
// highlighted by colour and a slight pulse. It has no hot spot, so only the pad reaches it.
#pragma once
#include "frontend/framework/BaseMenuItem.h"
#include "frontend/framework/windows/LimitedSizeText.h"

QIM_DECLARE_GUID(CLSID_MultiTextMenuItem);

// One line of a multi-column row.
struct MultiTextLine {
    XString key;
    int32_t iAlignment = 0;
};

class MultiTextMenuItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(MultiTextMenuItem)
public:
    static constexpr uint32_t kMaxLines = 3;

    MultiTextMenuItem();
    ~MultiTextMenuItem();

    // The first three lines are kept (more are left out with a debug line); a count below 1
    // counts as 1.
    static QimPtr<MultiTextMenuItem> Create(const char* pId, const MultiTextLine* pLines, int32_t count,
                                            BaseWindow* pParent, float height, float width, float fraction);

    // The three texts laid out for the frame; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The row's activation, then the three texts, each at most its share of the width.
    void Init() override;
    bool HasChildren() override { return false; }
    // The texts at the row height; the row width.
    float GetWidth() override;

    XMath::XColor4ub m_HighlightColour = {0, 0, 0, 255};
    float m_fWidth = 0.0f;
    int32_t m_nCount = 1;
    QimPtr<LimitedSizeText> m_pTexts[kMaxLines];
    XString m_Keys[kMaxLines];
    int32_t m_Justifications[kMaxLines] = {};
    float m_fFraction = 1.0f;
};
