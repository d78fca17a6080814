// The in-match pause menu: Continue, Settings, Quit and a line with the local date and time,
// over the darkened match; and the program-wide pause switch that every screen opening over a
// running match turns on from its activation and off from its deactivation. The switch counts
// the open menu in the game flow, holds the match (not in network or turn-based play) and its
// playing sounds, and suspends the in-match messages; it nests through the flow's counts.
// The front end pushes the screen by its name, so the game's class of that name is made; the
// screen and the switch work in the game's screens, above this floor.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"

QIM_DECLARE_GUID(CLSID_PauseScreen);

class EditMenuItem;

class PauseScreen : public BaseScreen {
    QIM_DECLARE_CLASS(PauseScreen)
public:
    // Continue closes the menu this many ticks later.
    static constexpr int32_t kCloseTicks = 5;
    // "pausetick" of the "Misc" bank.
    static constexpr int32_t kPauseTickSample = 41;

    // The factory clears the game-paused flag.
    PauseScreen();
    ~PauseScreen();

    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "PauseScreen", show); }
    // The screen while one lives, else null.
    static PauseScreen* GetInstance() { return s_pInstance; }
    // The pause screen's record is the top of the current manager's stack.
    static bool IsOnStackTop()
    {
        const FrontendMan::ScreenStack* top = g_pFrontendMan ? g_pFrontendMan->GetTopScreen() : nullptr;
        return top && top->name == "PauseScreen";
    }
    // The switch: true opens an in-match menu level, false closes one.
    static void PauseGame(bool open);
    // From the switch's opening that held the match to the closing that let it go.
    static bool IsGamePaused() { return s_bGamePaused; }
    // Whether the menu has already darkened the screen; cleared by Continue and Quit, and when
    // the front end closes the pause screen, whether one lives or not.
    static bool IsDarkenedByPause() { return s_bDarkenedByPause; }
    static void ClearDarkenedByPause() { s_bDarkenedByPause = false; }

    // The base's tick, the closing weapon panel's, and the close countdown. 20.
    uint32_t Update(uint32_t clock) override;
    // The date and time row from the frame after the first, then the base's frame.
    uint32_t FrameUpdate(uint32_t clock) override;
    // Builds the menu, turns the switch on and darkens the screen once per pause.
    void Init() override;
    // Turns the switch off.
    void Shutdown() override;
    // Two bytes: the state byte, then the suspended byte.
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return 2; }

    // The Continue row and the back callback; the Quit row's question, and its yes.
    void Resume();
    void AskQuit();
    void Quit();

    int32_t m_nCloseCountdown = 0;
    uint8_t m_uState = 0;
    EditMenuItem* m_pTimeAndDate = nullptr;  // a row of the menu: the tree holds it
    int32_t m_nClockRefresh = 0;
    uint32_t m_uReferenceClock = 0;
    QimPtr<ListBox> m_pListBox;

private:
    static inline PauseScreen* s_pInstance = nullptr;
    static inline bool s_bGamePaused = false;
    static inline bool s_bWeaponPanelWasOpen = false;
    static inline bool s_bScreenWasDark = false;
    static inline bool s_bDarkenedByPause = false;
};
