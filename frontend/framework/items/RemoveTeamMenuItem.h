// An edit row for a team (its name and value) with a remove button at its right end and,
// optionally, a row of pellum icons at its left end, one per pellum. With icons the whole row is
// the button; without, only the 1.2-height square around it. The button's callback lets the
// screen remove the team.
#pragma once
#include <memory>

#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/TextItemHighlight.h"

QIM_DECLARE_GUID(CLSID_RemoveTeamMenuItem);

class RemoveTeamMenuItem : public EditMenuItem {
    QIM_DECLARE_CLASS(RemoveTeamMenuItem)
public:
    static constexpr int32_t kButtonHotSpot = 4;
    static constexpr float kButtonShare = 0.85f;  // of the height
    static constexpr float kHotSpotHeight = 1.2f;

    RemoveTeamMenuItem();
    ~RemoveTeamMenuItem();

    static QimPtr<RemoveTeamMenuItem> Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                             BaseWindow* pParent, const QimPtr<FrontEndCallback>& pCallback,
                                             int32_t icons, int32_t iconCount, float width, float height,
                                             float labelFraction, float valueFraction);

    // A press or a release over the button flashes it; then the edit row's update; 20.
    uint32_t Update(uint32_t clock) override;
    // Label and value, then the button and the icons; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The edit row's activation, then the "festuff" button and icons and the columns' offsets.
    void Init() override;
    void Shutdown() override;
    IXResourceInstance* GetMeshNode() override;
    // The normal and the value colour, on both texts at once.
    void SetColour(const XMath::XColor4ub& colour) override;

    uint8_t m_bIcons = 0;
    int32_t m_nIconCount = 0;
    QimPtr<XSpriteSetInstance> m_pButtonSprites;
    QimPtr<XSpriteSetInstance> m_pIconSprites;
    std::unique_ptr<TextItemHighlight> m_pButton;
    std::unique_ptr<TextItemHighlight> m_pIconRow;

protected:
    void InitialiseRemoveTeam(const char* pId, const char* pLabelKey, const char* pValueKey, BaseWindow* pParent,
                              const QimPtr<FrontEndCallback>& pCallback, int32_t icons, int32_t iconCount, float width,
                              float height, float labelFraction, float valueFraction);

private:
    float ButtonSize() const { return kButtonShare * m_fHeight; }
};
