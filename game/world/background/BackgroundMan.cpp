/*
 * Swaps a match's scenery, water and music in two steps. RefreshTheme drops the old child tasks
 * and raises the pending flags, and the next Update sees m_bRebuildPending and runs Build. Build
 * loads the new bundle before it makes anything and asks for the previous one to be unloaded last.
 * The task tree owns the scenery, so m_pBackground is only a borrowed pointer and is cleared
 * whenever the children go.
 */
#include "game/world/background/BackgroundMan.h"

#include <cstring>

#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/TrackMan.h"
#include "game/world/audio/XAudioMan.h"
#include "game/world/background/BaseBackground.h"

QIM_DEFINE_GUID(CLSID_BackgroundMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x29);

QIM_BEGIN_INTERFACE_MAP(BackgroundMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BackgroundMan, BaseManager, &CLSID_BackgroundMan)

BackgroundMan* g_pBackgroundMan = nullptr;
bool g_bBackgroundRebuildPending = false;

namespace {

const char* SetupThemeName()
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    return data ? data->m_ThemeName.c_str() : "";
}

MusicTrackStudio* TakeMusicTrack()
{
    XAudioMan* audio = XAudioMan::GetInstance();
    return audio ? audio->GetMusicTrack() : nullptr;
}

}  // namespace

BackgroundMan::BackgroundMan() { g_pBackgroundMan = this; }

BackgroundMan::~BackgroundMan()
{
    if (g_pBackgroundMan == this) g_pBackgroundMan = nullptr;
}

void BackgroundMan::RefreshTheme()
{
    // While m_bBuilt is false the names are not compared, so the first call schedules a build
    // whatever the set-up says.
    if (m_bBuilt && m_BuiltTheme == SetupThemeName()) return;
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
    m_pBackground = nullptr;
    m_bRebuildPending = true;
    g_bBackgroundRebuildPending = true;
}

void BackgroundMan::PlaySuddenDeathMusic()
{
    m_pMusicTrack = TakeMusicTrack();
    if (!m_pMusicTrack) return;
    m_pMusicTrack->SetName("suddendeath", nullptr);
    XAudioMan::GetInstance()->PlayMusicTrack(m_pMusicTrack);
}

uint32_t BackgroundMan::Update(uint32_t time)
{
    BaseManager::Update(time);
    if (m_bRebuildPending) Build();
    return kGameTickMs;
}

void BackgroundMan::Build()
{
    // This keeps the set-up's own name, not that of the record found below. RefreshTheme compares
    // against the same source, so a set-up that fell back to the first theme is not rebuilt on
    // each call.
    m_BuiltTheme = SetupThemeName();
    m_bBuilt = true;
    // Only names of the theme table make paths: a set-up naming no theme gets the first.
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetMatchTheme("BackgroundMan") : nullptr;
    const char* name = theme ? theme->Name : "";
    if (g_pFlowLink) g_pFlowLink->LoadThemeBundle(name);

    QimPtr<TaskObject> background(CreateTaskObject(CLSID_BaseBackground));
    if (background) {
        background->Init();
        if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(this, background))) {
            m_pBackground = static_cast<BaseBackground*>(background.get());
            m_pBackground->Build(theme);
        }
    }
    QimPtr<TaskObject> water(CreateTaskObject(CLSID_WaterMan));
    if (water) {
        water->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, water);
    }
    // Only the member is cleared; g_bBackgroundRebuildPending stays set for the landscape's
    // picture loading to clear.
    m_bRebuildPending = false;

    m_pMusicTrack = TakeMusicTrack();
    if (m_pMusicTrack) {
        m_pMusicTrack->SetName(name, std::strcmp(name, "England") == 0 ? "m4a" : nullptr);
        // A track can only have come from an existing audio manager, so GetInstance is not tested
        // again.
        XAudioMan::GetInstance()->PlayMusicTrack(m_pMusicTrack);
    }
    if (g_pFlowLink) g_pFlowLink->UnloadPreviousThemeBundle();
}
