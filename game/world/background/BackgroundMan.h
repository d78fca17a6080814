// Dresses a match in its theme: whenever the set-up's theme differs from the one built, the
// old scenery and water go at once and, one tick later, the theme's bundle is loaded, its
// scenery (first child) and water (second child) are made and its music starts. Sudden death
// switches the music to its own track. It keeps running while a match is suspended.
#pragma once
#include <string>

#include "game/framework/BaseManager.h"

class BaseBackground;
class MusicTrackStudio;

QIM_DECLARE_GUID(CLSID_BackgroundMan);

class BackgroundMan;
extern BackgroundMan* g_pBackgroundMan;
// Set whenever a rebuild is scheduled; the landscape generator's picture loading waits for it
// to be clear and clears it.
extern bool g_bBackgroundRebuildPending;

class BackgroundMan : public BaseManager {
    QIM_DECLARE_CLASS(BackgroundMan)
public:
    BackgroundMan();
    ~BackgroundMan();

    static BackgroundMan* GetInstance() { return g_pBackgroundMan; }

    // Schedules a rebuild for the next tick unless the set-up's theme is the one built.
    void RefreshTheme();
    void PlaySuddenDeathMusic();

    void Init() override { RefreshTheme(); }
    uint32_t Update(uint32_t time) override;
    void Shutdown() override {}
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }

    BaseBackground* GetBackground() const { return m_pBackground; }
    bool IsRebuildPending() const { return m_bRebuildPending; }
    const std::string& GetBuiltTheme() const { return m_BuiltTheme; }
    MusicTrackStudio* GetMusicTrack() const { return m_pMusicTrack; }

private:
    void Build();

    BaseBackground* m_pBackground = nullptr;  // a child task: the tree holds it
    std::string m_BuiltTheme;
    bool m_bBuilt = false;
    bool m_bRebuildPending = false;
    MusicTrackStudio* m_pMusicTrack = nullptr;
};
