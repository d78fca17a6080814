// The waiting screen of a quick-match search, built from its layout: the "QuickMatchGames" box
// titled with a blank and holding the quick-match text. It goes back once the network manager
// is idle, and its back button leaves the search. Shown again from its record after it was left (or
// built from a layout without its box), it leaves the session and goes back at its first tick.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_WifiQuickMatchGames);

class WindowBox;

class WifiQuickMatchGames : public BaseScreen {
    QIM_DECLARE_CLASS(WifiQuickMatchGames)
public:
    // The tuning-archive slot of "FrontEnd/WifiQuickMatch.txt".
    static constexpr int32_t kLayout = 70;
    static constexpr float kBoxWidth = 150.0f, kBoxHeight = 75.0f;

    WifiQuickMatchGames();
    ~WifiQuickMatchGames();

    // Marks the screen opened, then pushes its record ("WifiQuickMatchGames"), shown at once.
    static void ScreenStackPush();
    // Whether the next activation comes from a push (cleared by every activation).
    static bool IsOpenedFlagSet() { return s_bOpened; }

    // Back once the manager is idle, or at once when the activation said so; 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;

    void OnBack();

    WindowBox* m_pBox = nullptr;  // the page tree holds it
    uint8_t m_bLeaving = 0;

private:
    static inline bool s_bOpened = false;
};
