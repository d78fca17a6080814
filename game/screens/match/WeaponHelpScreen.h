// The weapon help screen: an in-match menu that pauses the match and shows a weapon panel of its
// own; a tap on one of its buttons puts that weapon's title and description up in a box above
// the grid. Back with the box up only takes the box down; back again closes the panel and
// leaves. The panel's own hold-to-help works here too. Picks come in only after the screen has
// had a number of quiet input passes, so the touch that opened it picks nothing.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/hud/WeaponPanel.h"

QIM_DECLARE_GUID(CLSID_WeaponHelpScreen);

class TextMenuItem;

class WeaponHelpScreen : public BaseScreen {
    QIM_DECLARE_CLASS(WeaponHelpScreen)
public:
    // Quiet input passes before a pick counts: at construction, and after each activation.
    static constexpr int32_t kFirstInputDelay = 5, kInputDelay = 20;
    static constexpr float kWrapWidth = 395.0f;

    WeaponHelpScreen();
    ~WeaponHelpScreen();
    static void ScreenStackPush(bool show = true)
    {
        BaseScreen::ScreenStackPushT(CLSID_WeaponHelpScreen, "WeaponHelpScreen", show);
    }

    // The box with its title row, the description, the bottom line, the pause, and the panel
    // built for this screen and opened in the device's own layout.
    void Init() override;
    // A pick of the grid while the box is down, else the screen's own touch.
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    // The screen's tick, then the panel's; the screen's title line shows unless the panel's own
    // help is up, whose line then shows instead. 20.
    uint32_t Update(uint32_t clock) override;
    // The screen's frame, then the description's touch and scroll. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // An open panel is closed (its drawn scene range given back), however the screen goes, and
    // the pause ends.
    void Shutdown() override;

    void OnBack();

    WeaponPanel* GetPanel() const { return m_pPanel.get(); }
    bool IsHelpShown() const { return m_bHelpShown; }
    bool IsPanelOpen() const { return m_bPanelOpen; }
    int32_t GetInputDelay() const { return m_nInputDelay; }
    ListBox* GetListBox() const { return m_pListBox.get(); }
    TextMenuItem* GetTitleItem() const { return m_pTitleItem; }
    const TextLayout& GetDescription() const { return m_Description; }
    LimitedSizeText* GetBottomLine() const { return m_pBottomLine.get(); }

private:
    void HideHelpBox();

    // Built and driven by the screen; not a task of the tree.
    QimPtr<WeaponPanel> m_pPanel;
    TextMenuItem* m_pTitleItem = nullptr;  // a row of the box's menu: the tree holds it
    QimPtr<ListBox> m_pListBox;
    TextLayout m_Description;
    QimPtr<LimitedSizeText> m_pBottomLine;
    bool m_bPanelOpen = false;
    bool m_bHelpShown = true;
    int32_t m_nInputDelay = kFirstInputDelay;
};
