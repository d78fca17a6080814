/*
 * Runs the title screen as two independent strands that start together in Init. One is a profile
 * load: SetState asks the storage service for it, and FrameUpdate polls that service until it is
 * idle, which moves the state on to handed over. The other is the contacting period, timed by
 * Update from its first tick, which swaps the label's text at its end. HandleInput looks only at
 * the second strand before it lets a tap through. Shutdown switches the attract demo off and
 * reseeds the logic random numbers.
 */
#include "game/screens/menus/AttractScreen.h"

#include <cstdio>
#include <string>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/RemoteConfig.h"
#include "game/screens/promos/UpsellBrastowScreen.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/AppRandom.h"
#include "src/core/storage/QimClock.h"

QIM_DEFINE_GUID(CLSID_AttractScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x10);

QIM_BEGIN_INTERFACE_MAP(AttractScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AttractScreen, BaseScreen, &CLSID_AttractScreen)

namespace {

constexpr uint8_t kSceneFrontendText = 23;
constexpr float kLabelSize = 20.0f;
constexpr XMath::XVector3f kLabelPosition = {0.0f, -86.0f, 0.0f};
constexpr XMath::XColor4ub kLabelBackdrop = {64, 64, 64, 0};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr const char* kBeginGameKey = "FEText.BeginGame";
constexpr const char* kContactingKey = "FEText.ContactingServer";
// The interstitial location "Startup", and the studio's advert location of the title screen.
constexpr int32_t kStartupAdvert = 1;
constexpr int32_t kTitleAdvertLocation = 1;

}  // namespace

AttractScreen::AttractScreen() { s_pInstance = this; }

AttractScreen::~AttractScreen()
{
    // A newer title screen may already have registered itself in its constructor; the test keeps
    // this one's end from clearing that pointer.
    if (s_pInstance == this) s_pInstance = nullptr;
    if (g_pFlowLink) g_pFlowLink->ArmAttractDemo(false);
}

void AttractScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_AttractScreen, "AttractScreen", show); }

void AttractScreen::Init()
{
    BaseScreen::Init();
    if (g_pFrontendBackground) {
        g_pFrontendBackground->ResetPromoTimer();
        g_pFrontendBackground->HideModels();
    }
    if (g_pFlowLink) g_pFlowLink->ArmAttractDemo(false);
    if (m_pPageRoot) m_pPageRoot->m_bSelectable = 0;
    ShowPressStart();
    // Both states are entered on purpose, in this order: the first shows the page and restarts the
    // idle deadline, the second starts the load and is the one that stays. m_nState thus goes 4,
    // 3, and back to 4 once PollSaveUI sees the load end.
    SetState(kStateHandedOver);
    SetState(kStateLoadProfile);
    ClearSurvivalScores();
    DeleteStaleSeedFile();
    m_bContacting = 1;
    m_uContactingStart = 0;
    // ShowPressStart has just made the label with the begin-game text, so the contacting text must
    // be set after it. Without a page root there is no label, hence the test.
    if (m_pLabel) m_pLabel->SetText(kContactingKey);
}

void AttractScreen::ShowPressStart()
{
    if (g_pFrontendBackground) g_pFrontendBackground->ShowModels();
    if (!m_pPageRoot) return;
    m_pPageRoot->m_bSelectable = 0;
    m_pLabel = StaticText::Create("PressStart", kBeginGameKey, kLabelPosition, 1, 0, m_pPageRoot.get(),
                                  kSceneFrontendText, 0, kLabelSize, 0.0f)
                   .get();
    if (!m_pLabel) return;
    m_pLabel->SetBackdropColour(kLabelBackdrop);
    m_pLabel->m_NormalColour = kWhite;
    m_pLabel->SetHighlightColour(kWhite);
    m_pLabel->Highlight();
}

void AttractScreen::SetState(int32_t state)
{
    m_nState = state;
    if (state == kStateLoadProfile) {
        if (g_pGameDataMan) g_pGameDataMan->SetUIScreen(kMainMenu);
        if (SaveGameUI* storage = SaveGameUI::GetInstance()) storage->Start(this, SaveGameUI::kRequestLoad);
        StudioAdServerClient::GetInstance()->SetRequestLocation(kTitleAdvertLocation);
        LogRemoteConfig();
        FrontendGame::ShowAdNotifications();
        return;
    }
    // A state other than the two handled here is only stored.
    if (state != kStateHandedOver) return;
    if (g_pFrontendBackground) g_pFrontendBackground->ShowModelsWithFade();
    if (g_pGameDataMan) g_pGameDataMan->SetAttractDemoEnabled(true);
    if (g_pFlowLink) {
        // The idle time counts from now, so each entry into this state gives the player the full
        // kAttractIdleMs again.
        g_pFlowLink->m_uDeadline = g_pFlowLink->m_uTime + GameFlowLink::kAttractIdleMs;
        g_pFlowLink->SetBusy(false);
    }
    if (m_pLabel) m_pLabel->Show();
    if (m_pPageRoot) m_pPageRoot->Show();
}

void AttractScreen::ClearSurvivalScores()
{
    SaveStore* store = SaveStore::GetInstance();
    for (uint32_t n = 0; n < kSurvivalThemes; ++n) {
        // The keys run from Survival0CurrentScore to Survival6CurrentScore. Even a ten-digit
        // number would fit: 8 + 10 + 12 characters and the terminator make 31 of the 32 bytes.
        char key[32];
        std::snprintf(key, sizeof key, "Survival%uCurrentScore", n);
        store->SetUInt(key, 0);
    }
}

void AttractScreen::DeleteStaleSeedFile()
{
    SaveStore* store = SaveStore::GetInstance();
    // The version is part of the key, so each version has a marker of its own.
    const std::string key = std::string("alreadyDel") + GetBundleVersion();
    store->SetBool(key.c_str(), false, true);
    if (store->GetBool(key.c_str())) return;
    SaveData::DeleteSeedFile(nullptr);
    // The marker is set only after the delete call and is then written out, so that a later start
    // can find it.
    store->SetBool(key.c_str(), true);
    store->Write();
}

uint32_t AttractScreen::Update(uint32_t clock)
{
    if (g_pFlowLink && g_pFlowLink->m_eState == kGameFlowLeave) g_pFlowLink->SetBusy(false);
    BaseScreen::Update(clock);
    if (m_bContacting) {
        // Zero means that no tick has been seen yet; the period starts at the first tick, not at
        // Init.
        if (m_uContactingStart == 0) m_uContactingStart = clock;
        // The division drops the remainder: 5,199 ms gives 324 and still waits, 5,200 ms gives 325
        // and ends the period. The unsigned difference stays right if the clock wraps.
        if ((clock - m_uContactingStart) / 16 > kContactingSteps) {
            m_bContacting = 0;
            if (m_pLabel) m_pLabel->SetText(kBeginGameKey);
        }
    }
    return 20;
}

uint32_t AttractScreen::FrameUpdate(uint32_t)
{
    PollSaveUI();
    return 0;
}

void AttractScreen::PollSaveUI()
{
    SaveGameUI* storage = SaveGameUI::GetInstance();
    if (!storage) return;
    storage->Update();
    // The state test makes the hand-over happen once per load: after it the state is 4, and
    // further idle frames change nothing.
    if (SaveGameUI::IsBusy(SaveGameUI::kIdleBit) && m_nState == kStateLoadProfile) SetState(kStateHandedOver);
}

void AttractScreen::HandleInput(uint32_t, uint32_t, uint32_t extra)
{
    if (m_bContacting) return;
    FrontendGame::Get().ReadMenuPad(&m_MenuPad, kPadReadNormal, extra);
    FrontendMan* frontend = g_pFrontendMan;
    if (!(m_MenuPad.uReleased & kTouchReleased) || !frontend) return;
    // The hand-over removes this screen: from here on nothing of it is touched.
    frontend->ShowReturnScreen();
    frontend->PlayPopSound();
    // Either the promotion or the advert check follows, not both. They come after ShowReturnScreen
    // so that they land on top of the screen it brings up.
    if (IsRemoteConfigReceived() && GetRemoteConfigBool(kShowBrastowUpsell, false)) {
        UpsellBrastowScreen::ScreenStackPush();
        return;
    }
    frontend->CheckAdvert(kStartupAdvert);
}

void AttractScreen::Shutdown()
{
    if (g_pGameDataMan) g_pGameDataMan->SetAttractDemoEnabled(false);
    if (g_pFlowLink) g_pFlowLink->SetBusy(false);
    BaseScreen::Shutdown();
    // The moment the title screen closes becomes the seed, so it varies with how long the player
    // stayed. When the application is quitting, no reseeding is done.
    if (!g_bApplicationQuitting) SeedLogicRandom(static_cast<uint32_t>(GetMilliseconds()));
}
