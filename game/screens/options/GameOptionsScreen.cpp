/*
 * Shows the yes/no option rows, applies a flipped option at once and saves when the screen closes.
 * Init reads the stored values into the rows and m_abInitial; a row's callback goes through Flip,
 * which changes row and storage together, and then tells the HUD, sound or vibration where one is
 * concerned. OnClose compares storage with m_abInitial to report what changed, then swaps this
 * screen for the save. Low graphics lives in the save store, the other options in the profile.
 * Warnings are messages of GenericScreen, whose answer Update polls for.
 */
#include "game/screens/options/GameOptionsScreen.h"

#include <algorithm>
#include <cstdio>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/YesNoMenuItem.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/HudMan.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/Vibration.h"

QIM_DEFINE_GUID(CLSID_GameOptionsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x7A);

QIM_BEGIN_INTERFACE_MAP(GameOptionsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GameOptionsScreen, BaseScreen, &CLSID_GameOptionsScreen)

namespace {

using Switch = GenericCallback::ZeroParam<GameOptionsScreen>;

constexpr const char* kLowGraphicsKey = "bLowGFX";
// The flow's requests from the front end to a match and to leave.
constexpr uint32_t kRequestToMatch = 2;
constexpr uint32_t kRequestLeave = 5;

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// A match is starting, running or being left, or about to start or be left.
bool IsMatchUnderWay()
{
    // Requests count as well as states, so the answer is already yes between asking for a match
    // and the flow acting on it. Without a flow object it is no.
    const GameFlowLink* flow = g_pFlowLink;
    if (!flow) return false;
    return flow->m_eState == kGameFlowToMatch || flow->m_eState == kGameFlowMatch ||
           flow->m_eState == kGameFlowLeave || flow->m_eRequest == kRequestToMatch ||
           flow->m_eRequest == kRequestLeave;
}

const char* GraphicsLabel() { return IsHiFiDevice() ? "FEText.HighGraphics" : "FEText.LowGraphics"; }

// Per option: the row's id and the close's analytics action.
struct OptionRow {
    const char* pId;
    const char* pAction;
};
// Indexed by Option, as is the list in Item, so these two and the enum have to change together.
constexpr OptionRow kRows[GameOptionsScreen::kOptionCount] = {
    {"Hud", "Setting Hud"},     {"Music", "Setting Music"}, {"Vibrate", "Setting Vibrate"},
    {"SFX", "Setting SFX"},     {"Hint", "Setting Hints"},  {"LowGraphic", "Setting Low GFX"},
};

}  // namespace

// The plain push: during a match the save then leads out to the front end, unless the stay flag is
// still set. OnClose uses the other push.
void GameOptionsScreen::RequestAutoSave() { AutoSaveScreen::ScreenStackPush(); }

bool GameOptionsScreen::GetLowGraphics() { return SaveStore::GetInstance()->GetBool(kLowGraphicsKey); }

bool GameOptionsScreen::Stored(Option option)
{
    if (option == kGraphics) return GetLowGraphics();
    const SaveGameData* profile = Profile();
    // Without a profile the five profile options read as off; graphics is answered above and needs
    // no profile.
    if (!profile) return false;
    switch (option) {
    case kHud: return profile->GetbHudEnabled();
    case kMusic: return profile->GetbMusic();
    case kVibrate: return profile->GetbVibrate();
    case kSfx: return profile->GetbSFX();
    case kHints: return profile->GetbShowHints();
    default: return false;
    }
}

// Callers take null as a row that Init left out, such as vibration on a device that isn't an
// iPhone, and have to test for it.
YesNoMenuItem* GameOptionsScreen::Item(Option option) const
{
    YesNoMenuItem* const items[kOptionCount] = {m_pHudItem, m_pMusicItem, m_pVibrateItem,
                                                m_pSfxItem, m_pHintsItem, m_pGraphicsItem};
    return items[option];
}

void GameOptionsScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    HudMan* hud = HudMan::GetInstance();
    if (hud) hud->HideElementsForMenu();

    QimPtr<ListBox> box = AddListBox(-1, "SystemOptions", 20.0f, 30.0f, 0.0f, 530.0f, 65.0f, FrontEndPalette[3],
                                     FrontEndPalette[15], FrontEndPalette[4], 0, -1);
    if (box && box->m_pMenu) {
        box->m_fHorizontalInset = 10.0f;
        box->m_fVerticalInset = 8.0f;
        ScrolledMenu* menu = box->m_pMenu;
        const bool graphics = !UseHDLandscape(false) && !IsMatchUnderWay();
        // A graphics row makes the rows 4 lower: 20 instead of 24 on an iPhone, 24 instead of 28
        // elsewhere.
        const float height = (IsIPhone() ? 24.0f : 28.0f) - (graphics ? 4.0f : 0.0f);
        constexpr float kItemWidth = 450.0f;
        auto add = [&](Option option, const char* pLabel, void (GameOptionsScreen::*pfn)()) {
            // One reading feeds both the row and m_abInitial, so the row and the later comparison
            // in OnClose start from the same value.
            m_abInitial[option] = Stored(option) ? 1 : 0;
            return menu->AddYesNoItem(kRows[option].pId, pLabel, Switch::Make(this, pfn), m_abInitial[option],
                                      kItemWidth, height);
        };
        m_pHudItem = add(kHud, "FEText.HUD", &GameOptionsScreen::OnHud);
        m_pMusicItem = add(kMusic, "FEText.Music", &GameOptionsScreen::OnMusic);
        m_pSfxItem = add(kSfx, "FEText.SFX", &GameOptionsScreen::OnSfx);
        m_pHintsItem = add(kHints, "FEText.Hints", &GameOptionsScreen::OnHints);
        if (IsIPhone()) m_pVibrateItem = add(kVibrate, "FEText.Vibrate", &GameOptionsScreen::OnVibrate);
        if (graphics) m_pGraphicsItem = add(kGraphics, GraphicsLabel(), &GameOptionsScreen::OnGraphics);
        SetDefaultSelection(box.get());
        SetBackCallback(Switch::Make(this, &GameOptionsScreen::OnClose));

        // The rows get one common width, so it is measured after the last row is added: the widest
        // label plus the margin, held between kMinWidth and kMaxWidth. The qualified call takes
        // the text item's own width even where YesNoMenuItem overrides it.
        float widest = 0.0f;
        for (uint32_t i = 0; i < kOptionCount; ++i)
            if (YesNoMenuItem* item = Item(static_cast<Option>(i))) widest = std::max(widest, item->TextMenuItem::GetWidth());
        const float width = std::clamp(widest + kWidthMargin, kMinWidth, kMaxWidth);
        for (uint32_t i = 0; i < kOptionCount; ++i)
            if (YesNoMenuItem* item = Item(static_cast<Option>(i))) {
                item->SetRowWidth(width);
                item->m_DisplayOffset = {-20.0f, 0.0f, 0.0f};
            }
    }
    m_bMessagePending = 0;
    PauseScreen::PauseGame(true);
}

void GameOptionsScreen::Shutdown()
{
    PauseScreen::PauseGame(false);
    BaseScreen::Shutdown();
}

uint32_t GameOptionsScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    GenericScreen* messages = GenericScreen::GetInstance();
    // The pending flag keeps the result from being asked for when no warning is open. Result 1
    // removes the message and suspends the message screen again, which undoes the
    // SetSuspended(false) of ShowWarning.
    if (m_bMessagePending && messages && messages->TakeResult(kMessageId) == 1) {
        messages->RemoveMessage(kMessageId);
        m_bMessagePending = 0;
        GenericScreen::SetSuspended(true);
    }
    return 20;
}

// Needs an existing row, which the callbacks check first. A row at 0 becomes 1 and gives true; any
// other value becomes 0 and gives false. Without a profile a profile option isn't stored, but the
// row still turns and the caller still gets the new value.
bool GameOptionsScreen::Flip(Option option)
{
    YesNoMenuItem* item = Item(option);
    const bool value = item->m_nValue == 0;
    item->SetValue(value ? 1 : 0);
    if (option == kGraphics) {
        SaveStore::GetInstance()->SetBool(kLowGraphicsKey, value);
        return value;
    }
    if (SaveGameData* profile = Profile()) switch (option) {
        case kHud: profile->SetbHudEnabled(value); break;
        case kMusic: profile->SetbMusic(value); break;
        case kVibrate: profile->SetbVibrate(value); break;
        case kSfx: profile->SetbSFX(value); break;
        case kHints: profile->SetbShowHints(value); break;
        default: break;
        }
    return value;
}

void GameOptionsScreen::OnHud()
{
    if (!m_pHudItem) return;
    const bool on = Flip(kHud);
    // The sense is turned round: the option says enabled, the HUD takes disabled.
    if (HudMan* hud = HudMan::GetInstance()) hud->SetHudDisabled(!on);
    if (!on) ShowHudWarning();
}

void GameOptionsScreen::OnMusic()
{
    if (m_pMusicItem) SetOpenALSoundPlayerMusicEnabled(Flip(kMusic));
}

void GameOptionsScreen::OnSfx()
{
    if (m_pSfxItem) SetOpenALSoundPlayerSfxEnabled(Flip(kSfx));
}

void GameOptionsScreen::OnHints()
{
    if (m_pHintsItem) Flip(kHints);
}

void GameOptionsScreen::OnVibrate()
{
    if (!m_pVibrateItem) return;
    const bool on = Flip(kVibrate);
    Vibration* vibration = Vibration::GetInstance();
    vibration->SetEnabled(on);
    if (on) vibration->Vibrate();
}

void GameOptionsScreen::OnGraphics()
{
    if (!m_pGraphicsItem) return;
    // Flip stands first in the test, so it runs whatever the flow's state. Turning the option on
    // brings the warning in any case, turning it off only while a match is under way.
    if (Flip(kGraphics) || IsMatchUnderWay()) ShowGraphicsWarning();
}

void GameOptionsScreen::ShowHudWarning() { ShowWarning("FEText.HUDWarning"); }

void GameOptionsScreen::ShowGraphicsWarning()
{
    ShowWarning(IsHiFiDevice() ? "FEText.HighGfxWarning" : "FEText.LowGfxWarning");
}

void GameOptionsScreen::ShowWarning(const char* pTextKey)
{
    GenericScreen* messages = GenericScreen::GetInstance();
    if (!messages) {
        messages = GenericScreen::GetOrCreate();
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->SetMenuActive(false);
    }
    if (!messages) return;
    // Update suspends the message screen after a warning is answered, so it has to be released
    // here before the next message can be shown.
    GenericScreen::SetSuspended(false);
    messages->AddMessage(kMessageId, pTextKey, {0.0f, 0.0f, 0.0f}, false);
    m_bMessagePending = 1;
}

void GameOptionsScreen::OnClose()
{
    HudMan* hud = HudMan::GetInstance();
    // In the report an existing HUD manager stands for being in a match.
    const char* context = hud ? "Game" : "Frontend";
    for (uint32_t i = 0; i < kOptionCount; ++i) {
        const Option option = static_cast<Option>(i);
        if (!Item(option)) continue;
        const bool value = Stored(option);
        // An option flipped twice is back at its starting value and reports nothing.
        if (value == (m_abInitial[i] != 0)) continue;
        char label[64];
        std::snprintf(label, sizeof label, "%s - %s", value ? "On" : "Off", context);
        TrackEvent("Options", kRows[i].pAction, label);
    }
    // The pop and the save's push replace this screen: the hold keeps it to the end of the call.
    QimPtr<GameOptionsScreen> hold(this);
    // Popped before the push, so the save screen lies on the screen below this one and hands back
    // to it, during a match too.
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PopScreen();
    AutoSaveScreen::ScreenStackPushStay();
    if (hud) hud->RestoreElements();
}
