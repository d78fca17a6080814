// A text row with a yes/no switch at its right end: the whole row is the switch's hot spot, whose
// callback the screen answers by flipping its setting and calling SetValue. The switch flashes
// when a touch is pressed and again when it is released.
#pragma once
#include <memory>

#include "frontend/framework/items/TextItemHighlight.h"
#include "frontend/framework/items/TextMenuItem.h"

QIM_DECLARE_GUID(CLSID_YesNoMenuItem);

class YesNoMenuItem : public TextMenuItem {
    QIM_DECLARE_CLASS(YesNoMenuItem)
public:
    static constexpr int32_t kSwitchHotSpot = 5;

    YesNoMenuItem();
    ~YesNoMenuItem();

    static QimPtr<YesNoMenuItem> Create(const char* pId, const char* pLabelKey, BaseWindow* pParent,
                                        const QimPtr<FrontEndCallback>& pCallback, int32_t value, float width,
                                        float height);

    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    // A press or a release over the row flashes the switch; then the text row's update; 20.
    uint32_t Update(uint32_t clock) override;
    // The label, then the switch; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The label's activation, then the "festuff" switch and the row's geometry.
    void Init() override;
    void Shutdown() override;
    IXResourceInstance* GetMeshNode() override;
    // The normal colour, on the label at once.
    void SetColour(const XMath::XColor4ub& colour) override { SetTextColour(colour); }
    // The label, the switch and its margins.
    float GetWidth() override;

    // A new value, shown by the switch once it exists (style 1 yes, 2 no).
    void SetValue(int32_t value);
    // A new row width lays the label and the switch out again.
    void SetRowWidth(float width);

    QimPtr<XSpriteSetInstance> m_pSwitchSprites;
    int32_t m_nValue = 0;
    float m_fRowWidth = 0.0f;
    float m_fSwitchSize = 0.0f;
    XMath::XVector3f m_SwitchPosition = {0.0f, 0.0f, 0.0f};
    std::unique_ptr<TextItemHighlight> m_pSwitch;

protected:
    void InitialiseYesNo(const char* pId, const char* pLabelKey, BaseWindow* pParent,
                         const QimPtr<FrontEndCallback>& pCallback, int32_t value, float width, float height);

private:
    // The label's share of the row, its offset, the switch's place and the row-wide hot spot.
    void ApplyGeometry();
};
