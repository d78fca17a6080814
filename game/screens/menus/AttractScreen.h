// The title screen, the first screen of the front end: the backdrop's models and one label,
// "PressStart". On activation it starts the profile's load through the profile storage
// service, clears the survival scores of the last run and, once per version of the game,
// deletes a stale seed file. For 5,200 ms after its first tick the label reads "contacting the
// server" and taps do nothing; afterwards a tap hands the front end over to the screen to
// return to (the main menu), with the sibling product's promotion, an interstitial or the
// studio's own advert on top.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_AttractScreen);

class AttractScreen : public BaseScreen {
    QIM_DECLARE_CLASS(AttractScreen)
public:
    // The attract states: the profile loading, the front end handed over.
    static constexpr int32_t kStateLoadProfile = 3;
    static constexpr int32_t kStateHandedOver = 4;
    // The contacting period ends once the ticks' clock is this many 16 ms steps past its first
    // tick: 5,200 ms.
    static constexpr uint32_t kContactingSteps = 324;
    static constexpr uint32_t kSurvivalThemes = 7;
    // The released touch in the menu pad.
    static constexpr uint32_t kTouchReleased = 1u << 1;

    AttractScreen();
    ~AttractScreen();
    // The open title screen, or null.
    static AttractScreen* GetInstance() { return s_pInstance; }
    static void ScreenStackPush(bool show = true);

    // The contacting period; 20.
    uint32_t Update(uint32_t clock) override;
    // Steps the profile storage; none of the base's paging or screen buttons.
    uint32_t FrameUpdate(uint32_t clock) override;
    // A tap, once the contacting period is over; none of the base's touch handling.
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    void Shutdown() override;

    StaticText* m_pLabel = nullptr;  // the tree holds it
    int32_t m_nState = 0;
    uint8_t m_bContacting = 0;
    uint32_t m_uContactingStart = 0;

private:
    void ShowPressStart();
    void SetState(int32_t state);
    void PollSaveUI();
    void ClearSurvivalScores();
    // The seed file of an older version of the game goes, once per version.
    void DeleteStaleSeedFile();

    static inline AttractScreen* s_pInstance = nullptr;
};
