// The screen at the end of a turn-based match: "You Won!", "You Lost" or "It's a Tie" from the
// local participant's side, one of seven lines naming the teams, and a creature that acts the
// result out (an outcome clip, then "Breathe", then another outcome clip), until the tick
// button is tapped. The turn logic reaches the live screen through GetCurrent; while it is up
// it counts as an open in-match menu.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/screens/match/ResultsPellum.h"

QIM_DECLARE_GUID(CLSID_AsyncResultsScreen);

class AsyncResultsScreen final : public BaseScreen {
    QIM_DECLARE_CLASS(AsyncResultsScreen)
public:
    static constexpr uint8_t kSceneLayer = 25;
    static constexpr uint32_t kLines = 7;

    AsyncResultsScreen();
    ~AsyncResultsScreen();

    static void ScreenStackPush(bool show = true);
    // The results screen from its activation to its deactivation, else null.
    static AsyncResultsScreen* GetCurrent() { return s_pCurrent; }

    // The base's tick and the creature's. 20.
    uint32_t Update(uint32_t clock) override;
    // The base's frame and the text's touches and scroll. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // Becomes current, builds the box, the creature and the tick button, opens a menu level.
    void Init() override;
    // Stops being current, closes the menu level and lets go of the creature.
    void Shutdown() override;

    // The tick button has been tapped.
    bool IsDone() const { return m_bDone != 0; }
    void OnTick() { m_bDone = 1; }
    // The title's key and the body's text for the match as it stands.
    static const char* GetTitleKey();
    static XString GetBodyText();

    ResultsPellum m_Figure;
    QimPtr<ListBox> m_pListBox;
    QimPtr<BaseWindow> m_pSpacer;
    QimPtr<StaticText> m_pTitle;
    QimPtr<StaticGraphics> m_pTickButton;
    TextLayout m_Text;
    uint8_t m_bDone = 0;

private:
    static inline AsyncResultsScreen* s_pCurrent = nullptr;
};
