/*
 * Puts a team's settings screen on the front end's stack: the record keeps the team and hands it
 * to the screen that it creates, so the screen need not look it up. GetProfileTeam fetches a team
 * from the saved profile.
 */
#include "game/screens/EditTeam.h"

#include "game/data/setup/GameDataMan.h"

QIM_DEFINE_GUID(CLSID_EditTeam, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1B);

QIM_BEGIN_INTERFACE_MAP(EditTeam)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(EditTeam, BaseScreen, &CLSID_EditTeam)

namespace {

class EditTeamRecord : public FrontendMan::ScreenStack {
public:
    explicit EditTeamRecord(const QimPtr<TeamData>& pTeam) : ScreenStack("EditTeam"), m_pTeam(pTeam) {}
    void Create() override
    {
        // The team arrives after CreateScreen has returned; code that runs inside that call does
        // not see it yet.
        if (auto* screen = static_cast<EditTeam*>(BaseScreen::CreateScreen(CLSID_EditTeam, name))) screen->m_pTeam = m_pTeam;
    }

private:
    QimPtr<TeamData> m_pTeam;
};

}  // namespace

void EditTeam::ScreenStackPush(const QimPtr<TeamData>& pTeam)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (frontend && frontend->PushScreen(std::make_unique<EditTeamRecord>(pTeam))) frontend->ShowTopScreen();
}

QimPtr<TeamData> EditTeam::GetProfileTeam(uint32_t n)
{
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    // A negative index turned unsigned is huge, so it fails this bound too.
    return profile && n < profile->m_Team.GetCount() ? QimPtr<TeamData>(profile->m_Team[n]) : QimPtr<TeamData>();
}
