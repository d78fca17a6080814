// One found network game in the list of games: a fixed option row (no arrows) with the game's
// description as its label and its scheme as the option, a status icon at its left end and a
// row of four player pips, the first "max players" of them lit. Hot spot 8, the join button
// around the icon and the label, is live exactly while the row is enabled; hot spot 7, the
// option box, shows the scheme.
#pragma once
#include <memory>

#include "frontend/framework/items/OptionMenuItem.h"
#include "frontend/framework/items/TextItemHighlight.h"

QIM_DECLARE_GUID(CLSID_JoinGameMenuItem);

class JoinGameMenuItem : public OptionMenuItem {
    QIM_DECLARE_CLASS(JoinGameMenuItem)
public:
    static constexpr int32_t kJoinHotSpot = 8;
    static constexpr int32_t kPips = 4;
    static constexpr int32_t kMinPlayers = 2;
    static constexpr float kIconShare = 0.85f;  // of the height
    static constexpr XMath::XColor4ub kPipColour = {155, 200, 255, 255};

    JoinGameMenuItem();
    ~JoinGameMenuItem();

    // The fixed row showing option `option` of the strings (or the index the pointer watches,
    // clamped below the count by the menu), disabled unless enabled, with the join button's
    // callback. A largest player count outside 2 to 4 is taken as the nearest of them.
    static QimPtr<JoinGameMenuItem> Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                           int32_t count, int32_t option, int32_t* pSelected, BaseWindow* pParent,
                                           bool enabled, int32_t maxPlayers, float width, float height,
                                           const QimPtr<FrontEndCallback>& pCallback);

    // The option row's update; 20.
    uint32_t Update(uint32_t clock) override;
    // The row, then the icon and the pips at its place, shown while it is; hot spot 8 follows
    // the enabled flag; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The option row's activation, then the "festuff" icon and pips, the join button's place and
    // the label moved past them.
    void Init() override;
    void Shutdown() override;

    float IconSize() const { return kIconShare * m_fHeight; }

    int32_t m_nMaxPlayers = kMinPlayers;
    // The shown option when no outside index is watched.
    int32_t m_nOption = 0;
    QimPtr<XSpriteSetInstance> m_pIconSprites;
    QimPtr<XSpriteSetInstance> m_pPipSprites;
    std::unique_ptr<TextItemHighlight> m_pIcon;
    std::unique_ptr<TextItemHighlight> m_pPipRow;
};
