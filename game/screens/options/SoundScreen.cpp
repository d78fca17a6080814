/*
 * Edits the music and effects volumes as whole levels and keeps a copy of the profile so that
 * changes can be undone. The rows step the two level fields directly, and OnVolumeChanged passes
 * them on to the audio at once, while the profile itself waits for OnAccept. OnBack compares the
 * levels with the profile and either leaves or asks, and OnDiscard puts the copy back. Update
 * watches for profile volumes written from elsewhere and adopts them. Init and Shutdown open and
 * close one overlay level as a pair.
 */
#include "game/screens/options/SoundScreen.h"

#include <algorithm>

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "game/screens/options/AutoSaveScreen.h"

QIM_DEFINE_GUID(CLSID_SoundScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x29);

QIM_BEGIN_INTERFACE_MAP(SoundScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SoundScreen, BaseScreen, &CLSID_SoundScreen)

namespace {

using Action = GenericCallback::ZeroParam<SoundScreen>;

// Null without a game data manager, so each caller tests the result before using it.
SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

}  // namespace

SoundScreen::SoundScreen() { m_nLayout = kLayout; }

SoundScreen::~SoundScreen() = default;

int32_t SoundScreen::LevelOf(float volume)
{
    const float scaled = volume * 4.0f;
    // Outside input may hold anything: a value outside 0 to 1 (or not a number) is clamped.
    if (!(scaled > 0.0f)) return 0;
    // Limited to 4 while still a float, because casting a float too large for int32_t is
    // undefined. A volume of 0.6 gives 2.4 and so level 2, which VolumeOf turns into 0.5.
    return std::min(static_cast<int32_t>(std::min(scaled, 4.0f)), kTopLevel);
}

void SoundScreen::TakeLevelsFrom(const SaveGameData& profile)
{
    m_uMusicLevel = LevelOf(profile.GetMusicVolume());
    m_uSfxLevel = LevelOf(profile.GetSfxVolume());
}

void SoundScreen::Init()
{
    BaseScreen::Init();
    SaveGameData* profile = Profile();
    if (profile) {
        // This copy is what OnDiscard restores. Without a profile there is no copy, and the levels
        // keep their initial 0.
        m_pSavedProfile = CreateDataObject<SaveGameData>();
        if (m_pSavedProfile) XContainer::CopyFrom(m_pSavedProfile.get(), profile);
        TakeLevelsFrom(*profile);
    }
    m_pVolumeList = m_pPageRoot ? m_pPageRoot->FindWindow("Sound") : nullptr;
    auto* box = dynamic_cast<ListBox*>(m_pVolumeList);
    if (ScrolledMenu* menu = box ? box->m_pMenu : nullptr) {
        const QimPtr<FrontEndCallback> changed = Action::Make(this, &SoundScreen::OnVolumeChanged);
        // The row is given the address of the level field, so the levels are filled in first, and
        // the field must stay in place as long as the row uses it.
        menu->AddVolumeItem("Music", "FEText.MusicVolume", &m_uMusicLevel, nullptr, changed, 265.0f, 15.0f);
        menu->AddVolumeItem("Sounds", "FEText.EffectsVolume", &m_uSfxLevel, nullptr, changed, 265.0f, 15.0f);
        menu->AddTextItem("Accept", "FEText.Accept", Action::Make(this, &SoundScreen::OnAccept), 15.0f);
    }
    SetDefaultSelection(m_pVolumeList);
    SetBackCallback(Action::Make(this, &SoundScreen::OnBack));
    PauseScreen::PauseGame(true);
}

void SoundScreen::Shutdown()
{
    PauseScreen::PauseGame(false);
    BaseScreen::Shutdown();
}

uint32_t SoundScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    const SaveGameData* profile = Profile();
    // Stepping a row does not trigger this, since OnVolumeChanged leaves the profile alone. When
    // it does trigger, levels that were stepped but not accepted are replaced by the profile's.
    if (profile && m_pSavedProfile &&
        (profile->GetMusicVolume() != m_pSavedProfile->GetMusicVolume() ||
         profile->GetSfxVolume() != m_pSavedProfile->GetSfxVolume())) {
        XContainer::CopyFrom(m_pSavedProfile.get(), const_cast<SaveGameData*>(profile));
        TakeLevelsFrom(*m_pSavedProfile);
    }
    return 20;
}

void SoundScreen::OnVolumeChanged() { AppLink::SetVolumes(VolumeOf(m_uMusicLevel), VolumeOf(m_uSfxLevel)); }

void SoundScreen::OnAccept()
{
    // Level 3 is stored as 0.75. Accepting untouched rows can still change the profile: 0.6 shows
    // as level 2 and is stored as 0.5.
    const float music = VolumeOf(m_uMusicLevel), sfx = VolumeOf(m_uSfxLevel);
    if (SaveGameData* profile = Profile()) {
        profile->SetMusicVolume(music);
        profile->SetSfxVolume(sfx);
    }
    AppLink::SetVolumes(music, sfx);
    if (g_pFlowLink && g_pFlowLink->m_eState == kGameFlowMatch) {
        // During a match the new volumes stay in the profile in memory, and no save screen is
        // pushed.
        Back();
        return;
    }
    // The pop and the save's push replace this screen: the hold keeps it to the end of the call.
    QimPtr<SoundScreen> hold(this);
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void SoundScreen::OnBack()
{
    const SaveGameData* profile = Profile();
    // A volume between two steps shows as the lower one: unchanged levels ask nothing.
    if (!profile || (m_uMusicLevel == LevelOf(profile->GetMusicVolume()) &&
                     m_uSfxLevel == LevelOf(profile->GetSfxVolume()))) {
        Back();
        return;
    }
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DiscardChanges") : XString("Prompt.DiscardChanges");
    PopupConfirmWindow::ShowQuestion("Confirm", question.c_str(), 0, this, Action::Make(this, &SoundScreen::OnDiscard),
                                     nullptr, true);
}

void SoundScreen::OnDiscard()
{
    SaveGameData* profile = Profile();
    if (profile && m_pSavedProfile) {
        // The destination comes first. The whole copy goes back, not just the volumes, and the
        // audio has to be set again because OnVolumeChanged has already applied the steps being
        // discarded.
        XContainer::CopyFrom(profile, m_pSavedProfile.get());
        AppLink::SetVolumes(profile->GetMusicVolume(), profile->GetSfxVolume());
    }
    Back();
}
