// A label and a five-step level gauge with pulsing left and right arrows: the music and effects
// volumes. The level lives in a variable of the caller that the row reads every tick and writes
// on every step; the caller's side callbacks apply it. Stepping past an end bleats and keeps the
// level. The gauge is drawn from a sprite set of its own on a 64 x 512 sheet.
#pragma once
#include "frontend/framework/BaseMenuItem.h"

QIM_DECLARE_GUID(CLSID_VolumeItem);

class VolumeItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(VolumeItem)
public:
    // The gauge's sprite set.
    static constexpr const char* kGaugeResource = "VolumeGauge";
    static constexpr int32_t kLevels = 5;
    static constexpr uint32_t kSprites = 8;
    static constexpr uint32_t kFrames = 12;
    static constexpr float kMinLabelSize = 10.0f;

    VolumeItem();
    ~VolumeItem();

    static QimPtr<VolumeItem> Create(const char* pId, const char* pLabelKey, int32_t* pWatched, BaseWindow* pParent,
                                     float width);

    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    // The row's update, then the watched level; 20.
    uint32_t Update(uint32_t clock) override;
    // The label, the arrows and the gauge; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The row's activation, then the label and the gauge's sprites (all hidden).
    void Init() override;
    IXResourceInstance* GetMeshNode() override;
    // One level down, or a bleat at 0; the left callback either way.
    void OnLeft() override;
    // One level up, or a bleat at the top; the right callback either way.
    void OnRight() override;
    float GetWidth() override { return m_fWidth; }

    float m_fWidth = 0.0f;
    XString m_Label;
    int32_t m_nLevel = 0;
    int32_t* m_pWatched = nullptr;
    int32_t m_nLevels = kLevels;
    XMath::XColor4ub m_HighlightColour = {0, 0, 0, 255};
    QimPtr<XSpriteSetInstance> m_pGauge;
    QimPtr<XTextInstance> m_pLabelText;

private:
    // The level the frames are picked for: the stored one within 0 to levels - 1.
    int32_t ShownLevel() const;
    void Step(int32_t by, WindowCallback which);
};
