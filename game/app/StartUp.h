// The start-up service: owns the game-setup store for the whole run, shows the start logos
// and the legal text, loads the start-up and language bundles, creates the game's services
// and hands over to the game flow as the root of the game task tree.
#pragma once
#include "frontend/framework/windows/TextLayout.h"
#include "game/data/setup/GameDataMan.h"
#include "src/app/TaskKinds.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_StartUp);

class StartUp : public Service {
    QIM_DECLARE_CLASS(StartUp)
public:
    static constexpr uint32_t kBundleTick = 25;
    static constexpr uint32_t kRelayoutTick = 26;
    static constexpr uint32_t kServicesTick = 30;
    static constexpr uint32_t kLegalMs = 5000;
    static constexpr uint32_t kTickMs = 20;
    static constexpr uint8_t kLogoScene = 23;
    static constexpr int32_t kJapanese = 7;

    StartUp();
    ~StartUp();

    HRESULT HandleMessage(Message* pMessage) override;
    uint32_t TimedUpdate(uint32_t time) override { return Update(time); }
    // The schedule; 20 (again in 20 ms).
    uint32_t Update(uint32_t time) override;
    uint32_t GetUpdateFlags() override { return kTaskTimed; }

    void CreateLogos();
    // The logos go, the legal text is emptied and hidden.
    void RemoveLogos();

    GameDataMan m_GameDataMan;
    uint32_t m_uReserved = 0;
    QimPtr<XSpriteSetInstance> m_pGameLogo;
    QimPtr<XSpriteSetInstance> m_pMakerLogo;
    uint32_t m_uTicks = 0;
    uint8_t m_bTicking = 0;
    TextLayout m_LegalText;
    uint32_t m_uLegalShownAt = 0;
    uint8_t m_bLegalDone = 0;

private:
    void LoadStartBundles(uint32_t time);
    void LayOutLegalText();
    void CreateGameServices();
    // Created by class id and added under this service; null when it cannot be made.
    BaseTask* AddService(const GUID& clsid, const char* pName);
};

extern StartUp* g_pStartUp;
