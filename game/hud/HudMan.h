// The heads-up display as the input and turn code see it, as far as it is built: the aiming
// cursor on the 480 x 280 screen and whether it is shown, the numbered elements and creature
// labels the turn logic shows and hides, remembered as bits and counts, and the commentary
// line, the wind bar and the weapon panel. The manager owns the panel and the slides of its
// sprites as child tasks; it ticks the panel, the commentary line and the wind bar.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/BaseManager.h"
#include "game/hud/HudCommentaryLine.h"
#include "game/hud/HudWindBar.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_HudMan);

struct PadState;
class HudTransMan;
class WeaponPanel;

// The hint values the turn input clears once the player has found the button they point at.
constexpr uint32_t kHudHintWeaponPanel = 0;
constexpr uint32_t kHudHintWeaponSetting = 1;

class HudMan : public BaseManager {
    QIM_DECLARE_CLASS(HudMan)
public:
    HudMan();
    ~HudMan();
    static HudMan* GetInstance() { return s_pInstance; }

    // Makes the weapon panel and the transition manager, child tasks that the tree shuts down
    // before the manager, which then lets them go; readies the commentary line and the wind bar.
    void Init() override;
    void Shutdown() override;
    // Ticks the weapon panel, the wind bar and the commentary line.
    uint32_t Update(uint32_t gameTime) override;
    WeaponPanel* GetWeaponPanel() const { return m_pWeaponPanel.get(); }
    HudTransMan* GetTransMan() const { return m_pTransMan.get(); }
    HudCommentaryLine& GetCommentaryLine() { return m_Commentary; }
    HudWindBar& GetWindBar() { return m_WindBar; }

    float m_fCursorX = 0.0f;
    float m_fCursorY = 0.0f;
    bool m_bCursorVisible = false;
    // Whether the names of remote players' creatures may be shown.
    bool CanShowRemoteNames() const { return m_bShowRemoteNames; }
    bool m_bShowRemoteNames = true;

    // Showing a shown element does nothing, but element 15 (the fire control of a weapon used
    // from a utility) is shown again; the shows carried out are counted per element.
    void ShowElement(uint32_t n)
    {
        if (n >= 32 || (IsShown(n) && n != kElementShownAgain)) return;
        m_uShown |= Bit(n);
        ++m_auShows[n];
        ShowWindBarOfElements();
    }
    void HideElement(uint32_t n)
    {
        m_uShown &= ~Bit(n);
        ShowWindBarOfElements();
    }
    bool IsShown(uint32_t n) const { return (m_uShown & Bit(n)) != 0; }
    void ShowCreatureElement(uint32_t, uint32_t) { ++m_nCreatureElementsShown; }
    void HideCreatureElement(uint32_t, uint32_t) { ++m_nCreatureElementsHidden; }
    // The creature calls: a drowning commentary with its name, the damage it took, and its
    // label's visibility and name rebuilt, by creature slot.
    void AnnounceWaterDeath(const char* pName)
    {
        m_WaterDeaths.push_back(pName ? pName : "");
        m_Commentary.PushWaterDeath(pName, IsCommentaryAllowed());
    }
    void ShowDamageAmount(int32_t slot, int32_t amount) { m_DamageShown.push_back({slot, amount}); }
    void RefreshCreatureLabel(int32_t slot) { m_LabelRefreshes.push_back(slot); }
    void UpdateCreatureName(int32_t slot) { m_NameUpdates.push_back(slot); }
    std::vector<std::string> m_WaterDeaths;
    std::vector<std::pair<int32_t, int32_t>> m_DamageShown;
    std::vector<int32_t> m_LabelRefreshes, m_NameUpdates;

    void ShowAll() { m_bAllShown = true; }
    void HideAll() { m_bAllShown = false; }
    // A commentary of the kind (the waiting texts dropped first with flush); its variant is
    // drawn even when it is not shown.
    void ShowCommentary(int32_t kind, int32_t flush)
    {
        m_nLastCommentary = kind;
        ++m_nCommentaries;
        m_Commentary.PushCommentary(kind, flush != 0, IsCommentaryAllowed());
    }
    // Commentaries show unless the HUD is hidden or a turn box stands in front of them.
    bool IsCommentaryAllowed() const
    {
        return m_bAllShown && !m_bTurnPendingBox && !m_bTakingTurnBox && !m_bGetReadyBox;
    }

    // The turn-based boxes: waiting for the opponent's turn, and this device taking its turn.
    void ShowTurnPendingBox() { m_bTurnPendingBox = true; }
    void ShowTakingTurnBox() { m_bTakingTurnBox = true; }
    void HideTakingTurnBox() { m_bTakingTurnBox = false; }
    // This device's turn-based hot seat waits for the player behind the Get Ready box.
    void ShowGetReadyBox() { m_bGetReadyBox = true; }
    void HideGetReadyBox() { m_bGetReadyBox = false; }
    bool m_bGetReadyBox = false;
    void ShowPauseButton(bool on) { m_bPauseButton = on; }
    bool m_bTurnPendingBox = false;
    bool m_bTakingTurnBox = false;
    bool m_bPauseButton = false;
    // A message by its text key (or a text, which stands for itself) on the commentary line,
    // the waiting texts dropped first with flush; nothing at all when commentaries are not
    // allowed.
    void ShowMessage(const char* pTextKey, uint32_t flush = 0)
    {
        m_LastMessage = pTextKey ? pTextKey : "";
        m_Messages.push_back({m_LastMessage, flush});
        ++m_nMessages;
        if (IsCommentaryAllowed()) m_Commentary.PushText(m_LastMessage.c_str(), flush != 0);
    }

    void ToggleCreatureLabels() { ++m_nLabelToggles; }
    // The weapon panel opens on the team's last weapon in the tablet or the phone layout and
    // closes; a touch gives the kind touched once when a test scripts one (m_nPanelTouch),
    // else the panel's answer to the pad.
    void ShowWeaponPanel(uint32_t team, int32_t lastWeapon, bool iPad);
    void DismissWeaponPanel();
    int32_t WeaponPanelTouch(const PadState* pPad, int32_t kind);

    uint32_t m_aHints[2] = {1, 1};
    int32_t m_nLabelToggles = 0;
    bool m_bWeaponPanel = false, m_bIPadPanel = false;
    uint32_t m_uPanelTeam = 0;
    int32_t m_nPanelLastWeapon = -1, m_nPanelTouch = -1;
    int32_t m_nPanelsShown = 0, m_nPanelsDismissed = 0;
    static constexpr uint32_t kElementShownAgain = 15;
    uint32_t m_uShown = 0;
    uint32_t m_auShows[32] = {};
    bool m_bAllShown = false;
    bool m_bPopup = false;
    int32_t m_nCreatureElementsShown = 0, m_nCreatureElementsHidden = 0;
    int32_t m_nLastCommentary = -1, m_nCommentaries = 0;
    std::string m_LastMessage;
    // Every message asked for, with its flush flag.
    std::vector<std::pair<std::string, uint32_t>> m_Messages;
    int32_t m_nMessages = 0;

private:
    QimPtr<WeaponPanel> m_pWeaponPanel;
    QimPtr<HudTransMan> m_pTransMan;
    HudCommentaryLine m_Commentary;
    HudWindBar m_WindBar;
    // The game time of the previous tick, from which the wind bar's step is measured.
    uint32_t m_uPreviousTick = 0;
    bool m_bTicked = false;
    static uint32_t Bit(uint32_t n) { return n < 32 ? 1u << n : 0; }
    // Elements 1 and 6 both show the wind bar.
    void ShowWindBarOfElements();
    static inline HudMan* s_pInstance = nullptr;
};
