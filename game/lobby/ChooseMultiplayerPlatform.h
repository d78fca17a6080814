// The screen on which the player chooses how to play with others: on this device (the local game
// set-up), by creating a network game or by joining one; a button opens the offline statistics.
// Entering it leaves any network session still open. Six pellum models stand at the sides (two
// shown), growing in over 250 ms and idling with a "Breathe" four times in five between other
// clips; above the shown two spin the network icons, the right one showing the online symbol
// while the online game server is reachable.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_ChooseMultiplayerPlatform);

class BaseMesh;
class XSpriteSetInstance;

class ChooseMultiplayerPlatform : public BaseScreen {
    QIM_DECLARE_CLASS(ChooseMultiplayerPlatform)
public:
    static constexpr uint32_t kModels = 6;
    static constexpr uint32_t kClips = 13;
    static constexpr uint32_t kIcons = 2;
    static constexpr uint32_t kIntroMs = 250;
    static constexpr float kFullScale = 5.5f;
    static constexpr float kIconSize = 12.0f;
    static constexpr uint32_t kSpinMs = 2000;
    // The destinations of the front end's dispatch.
    static constexpr int32_t kPlayLocal = 5, kCreate = 6, kJoin = 7;

    ChooseMultiplayerPlatform();
    ~ChooseMultiplayerPlatform();

    // The screen's record ("ChooseMultiplayerPlatform"), shown at once.
    static void ScreenStackPush();

    // The models' clips and intro scale, the right icon's frame and both icons' spin; 20.
    uint32_t Update(uint32_t now) override;
    // Leaves the session, then the menus, the statistics button, the models and the icons.
    void Init() override;
    // The front end's logos are hidden.
    void Shutdown() override;

    // Whether "Create" is listed before "Join": the narrower text first, "Create" on a tie.
    static bool CreateFirst(float createWidth, float joinWidth) { return createWidth <= joinWidth; }
    // The icons' width at the clock: -12 to 0 to 12 and back over 4 s.
    static float IconWidth(uint32_t now);

    void OnPlayLocal();
    void OnCreate();
    void OnJoin();

    // The random source of the idle clips (rand by default).
    static inline int (*s_pfnRandom)() = nullptr;

    QimPtr<BaseMesh> m_pModels[kModels];
    int32_t m_nIdleAnim = -1;
    int32_t m_aAnims[kClips] = {};
    QimPtr<XSpriteSetInstance> m_pIcons;
    QimPtr<ListBox> m_pLocalBox;
    QimPtr<ListBox> m_pNetworkBox;
    QimPtr<StaticGraphics> m_pStatsButton;
    uint8_t m_bIntro = 1;
    uint32_t m_uIntroStart = 0;

private:
    void CreateModels();
    void CreateIcons();
    static int Random();
};
