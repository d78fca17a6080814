#include "game/hud/HudMan.h"

#include "game/framework/TaskMan.h"
#include "game/hud/HudTransMan.h"
#include "game/hud/WeaponPanel.h"

QIM_DEFINE_GUID(CLSID_HudMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x24);

QIM_BEGIN_INTERFACE_MAP(HudMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HudMan, BaseManager, &CLSID_HudMan)

namespace {

constexpr float kWindBarAnchor[3] = {17.0f, 258.0f, 0.0f};
constexpr uint32_t kWindBarElement = 1, kWindBarAgainElement = 6;

}  // namespace

HudMan::HudMan() { s_pInstance = this; }

void HudMan::ShowWindBarOfElements()
{
    if (IsShown(kWindBarElement) || IsShown(kWindBarAgainElement))
        m_WindBar.Show();
    else
        m_WindBar.Hide();
}

HudMan::~HudMan() { s_pInstance = nullptr; }

void HudMan::Init()
{
    BaseManager::Init();
    m_pTransMan = static_cast<HudTransMan*>(CreateTaskObject(CLSID_HudTransMan));
    if (m_pTransMan) {
        m_pTransMan->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pTransMan.get());
    }
    m_Commentary.Init();
    m_WindBar.Init();
    m_bTicked = false;
    m_pWeaponPanel = static_cast<WeaponPanel*>(CreateTaskObject(CLSID_WeaponPanel));
    if (!m_pWeaponPanel) return;
    m_pWeaponPanel->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pWeaponPanel.get());
}

void HudMan::Shutdown()
{
    m_pWeaponPanel = nullptr;
    m_pTransMan = nullptr;
    BaseManager::Shutdown();
}

uint32_t HudMan::Update(uint32_t gameTime)
{
    if (m_pWeaponPanel) m_pWeaponPanel->UpdatePanel(gameTime);
    m_WindBar.Update(m_bTicked ? static_cast<float>(gameTime - m_uPreviousTick) : 0.0f);
    m_WindBar.SetPosition(kWindBarAnchor[0], kWindBarAnchor[1], kWindBarAnchor[2]);
    m_Commentary.Update(gameTime);
    m_uPreviousTick = gameTime;
    m_bTicked = true;
    return BaseManager::Update(gameTime);
}

void HudMan::ShowWeaponPanel(uint32_t team, int32_t lastWeapon, bool iPad)
{
    m_bWeaponPanel = true;
    m_uPanelTeam = team;
    m_nPanelLastWeapon = lastWeapon;
    m_bIPadPanel = iPad;
    ++m_nPanelsShown;
    if (m_pWeaponPanel) m_pWeaponPanel->Open(lastWeapon, iPad ? kWeaponLayoutTablet : kWeaponLayoutPhone);
}

void HudMan::DismissWeaponPanel()
{
    m_bWeaponPanel = false;
    ++m_nPanelsDismissed;
    if (m_pWeaponPanel) m_pWeaponPanel->Close();
}

int32_t HudMan::WeaponPanelTouch(const PadState* pPad, int32_t kind)
{
    if (m_nPanelTouch != -1 || !m_pWeaponPanel || !pPad) {
        const int32_t scripted = m_nPanelTouch;
        m_nPanelTouch = -1;
        return scripted;
    }
    return m_pWeaponPanel->HandleTouch(*pPad, kind);
}
