#include "game/world/WaterMan.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/liquids/BaseLava.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/BubbleMan.h"
#include "game/world/liquids/CustomDraw.h"
#include "game/world/liquids/LaserLightFantastic.h"
#include "game/world/liquids/PCWater.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_WaterMan, 0x5E1A7C3B, 0x2D94, 0x4F0E, 0x9B, 0x61, 0x3A, 0xC8, 0x70, 0x14, 0xD2, 0x5F);

QIM_BEGIN_INTERFACE_MAP(WaterMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WaterMan, BaseManager, &CLSID_WaterMan)

namespace {

// The first comparison of the team walk is against a team no creature has.
constexpr uint32_t kNoTeam = 999;
// The farthest level a restored block may hold (2^23).
constexpr float kFarthestLevel = 8388608.0f;
// The sea floor's bubble sources emit every 2, 5, 1 or 5 seconds of countdown.
constexpr int32_t kSourceIntervals[4] = {2000, 5000, 1000, 5000};
constexpr float kSeaWidth = 840.0f;
constexpr float kSplashHeight = 3.0f;
constexpr float kMedievalSplashHeight = 5.5f;
constexpr float kSplashScale = 0.25f;

}  // namespace

WaterMan::WaterMan()
{
    // The task factory fills the object with 0xFA; a manager made otherwise must save the same
    // padding bytes.
    std::memset(&m_State, 0xFA, sizeof(m_State));
    const float guard = std::bit_cast<float>(kStateGuardWord);
    m_State.m_vLevel = {guard, kStartLevel, guard};
    m_State.m_vTargetLevel = m_State.m_vLevel;
    m_State.uReserved0 = m_State.uReserved3 = kStateGuardWord;
    m_State.auReserved1[0] = m_State.auReserved1[1] = kStateGuardWord;
    m_State.auReserved2[0] = m_State.auReserved2[1] = kStateGuardWord;
    m_State.m_nRaiseActivity = -1;
    m_State.m_bStarted = 0;
    s_pInstance = this;
}

WaterMan::~WaterMan()
{
    if (s_pInstance == this) s_pInstance = nullptr;
}

void WaterMan::Init()
{
    m_State.m_vLevel.y = kStartLevel;
    m_State.m_vTargetLevel = m_State.m_vLevel;
    m_State.m_bStarted = 1;
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetMatchTheme("WaterMan") : nullptr;
    m_Theme = theme ? theme->Name : "";
    if (theme) CreateSurfaces(theme->bLava != 0);
    m_nGoAnim = -1;
    m_State.m_bSplashActive = 0;
    CreateSplashes();
}

TaskObject* WaterMan::AddChild(const GUID& clsid)
{
    QimPtr<TaskObject> child(CreateTaskObject(clsid));
    if (!child) return nullptr;
    child->Init();
    if (!g_pTaskMan || QIM_FAILED(g_pTaskMan->AddTask(this, child))) return nullptr;
    return child.get();
}

void WaterMan::CreateSurfaces(bool lava)
{
    if (lava) {
        AddChild(CLSID_PCLava);
        return;
    }
    AddChild(CLSID_PCWater);
    auto* bubbles = static_cast<BubbleMan*>(AddChild(CLSID_BubbleMan));
    for (uint32_t i = 0; i < kBubbleSourceCount; ++i) {
        const uint32_t u = LocalRandomU32();
        const float f = LocalRandomFloat();
        const int32_t interval = kSourceIntervals[u & 3];
        if (bubbles) bubbles->AddSource(interval, interval + 1, f * kSeaWidth, 0.0f);
    }
    AddChild(CLSID_LaserLightFantastic);
}

void WaterMan::CreateSplashes()
{
    const std::string mesh = "Splash_" + m_Theme;
    for (QimPtr<BaseMesh>& splash : m_apSplash) {
        splash = QimPtr<BaseMesh>(static_cast<BaseMesh*>(AddChild(CLSID_BaseMesh)));
        if (splash) splash->SetMesh(mesh.c_str());
    }
}

void WaterMan::Splash(const XMath::XVector3f& position)
{
    if (GameDataMan::IsClassicTheme(m_Theme.c_str())) return;
    const float height = m_Theme == "Medieval" ? kMedievalSplashHeight : kSplashHeight;
    for (QimPtr<BaseMesh>& splash : m_apSplash) {
        if (!splash || splash->IsLoaded()) continue;
        splash->LoadMesh(kScenePellums);
        // A theme whose bundle lacks the splash model splashes invisibly.
        if (!splash->IsLoaded()) return;
        const XMath::XVector3f point = {position.x, m_State.m_vLevel.y + height, position.z};
        splash->GetInstance()->SetPosition(&point, 0);
        splash->SetScale(kSplashScale);
        if (m_nGoAnim == -1) m_nGoAnim = splash->FindAnim("Go");
        splash->PlayAnim(m_nGoAnim, 0, false, 1.0f, 0.0f);
        m_State.m_bSplashActive = 1;
        return;
    }
}

void WaterMan::UpdateSplashes()
{
    if (!m_State.m_bSplashActive) return;
    bool playing = false;
    for (QimPtr<BaseMesh>& splash : m_apSplash) {
        if (!splash || !splash->IsLoaded()) continue;
        if (splash->GetCurrentAnim() == BaseMesh::kNoAnim)
            splash->ReleaseInstance();
        else
            playing = true;
    }
    m_State.m_bSplashActive = playing ? 1 : 0;
}

void WaterMan::RaiseWater()
{
    // Only one raise is waited for: an earlier one still open would hold the turn for ever.
    EndRaise();
    m_State.m_vTargetLevel.y = m_State.m_vLevel.y + kRaiseHeight;
    if (!g_pActivityMan) return;
    char label[300];
    std::snprintf(label, sizeof(label), "Raising water:%s:%d", __FILE__, __LINE__);
    m_State.m_nRaiseActivity = g_pActivityMan->AddActivity(label, 1, nullptr);
}

void WaterMan::EndRaise()
{
    if (m_State.m_nRaiseActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(m_State.m_nRaiseActivity);
    m_State.m_nRaiseActivity = -1;
}

bool WaterMan::MatchDecided()
{
    const PellumMan* pellums = PellumMan::GetInstance();
    if (!pellums || pellums->GetNumPellums() == 0) return true;
    uint32_t previous = kNoTeam;
    int32_t changes = 0;
    for (uint32_t i = 0; i < pellums->GetNumPellums(); ++i) {
        const Pellum* p = pellums->GetPellum(i);
        if (!p || p->GetHealth() == 0) continue;
        const uint32_t team = static_cast<uint32_t>(p->GetTeam());
        if (team != previous) ++changes;
        previous = team;
    }
    return changes < 2;
}

uint32_t WaterMan::Update(uint32_t time)
{
    BaseManager::Update(time);
    if (MatchDecided()) {
        m_State.m_vTargetLevel = m_State.m_vLevel;
        EndRaise();
    }
    const bool rising = m_State.m_vLevel.y < m_State.m_vTargetLevel.y;
    if (rising) m_State.m_vLevel.y += 1.0f;
    // Checked on every tick, not only after a step: a raise held open at or above its target
    // (a restored block can say so) would keep the turn waiting for ever.
    if (m_State.m_vLevel.y >= m_State.m_vTargetLevel.y) {
        m_State.m_vLevel = m_State.m_vTargetLevel;
        EndRaise();
    }
    if (rising && BaseWater::GetInstance()) BaseWater::GetInstance()->BuildBodyStrip();
    UpdateSplashes();
    return 20;
}

uint32_t WaterMan::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t WaterMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// A level that is not a number would put everything, or nothing, under water; one so far out
// that floats lie more than one unit apart on the way to a raised target would stall where a step
// no longer moves it. Either way a raise would hold the turn for ever. Below 2^23 every rise,
// the next raise's 10 units included, stays where steps of one unit are exact.
bool WaterMan::CheckState(const uint8_t* pBuffer)
{
    const State state = ReadStateBlock<State>(pBuffer);
    for (float y : {state.m_vLevel.y, state.m_vTargetLevel.y})
        if (!(std::fabs(y) <= kFarthestLevel)) return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

void WaterMan::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    const State a = ReadStateBlock<State>(pA), b = ReadStateBlock<State>(pB);
    if (std::memcmp(&a, &b, sizeof(State)) != 0)
        WriteDebugOutputF("WaterMan: level %g / %g, target %g / %g, activity %d / %d\n", a.m_vLevel.y, b.m_vLevel.y,
                          a.m_vTargetLevel.y, b.m_vTargetLevel.y, a.m_nRaiseActivity, b.m_nRaiseActivity);
    BaseManager::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

// An id that names no open activity would close someone else's when the raise ends.
void WaterMan::PostRestore()
{
    BaseManager::PostRestore();
    // The surfaces are in no snapshot: the restored level reaches the sea's body from here.
    if (BaseWater::GetInstance()) BaseWater::GetInstance()->BuildBodyStrip();
    if (m_State.m_nRaiseActivity != -1 && !(g_pActivityMan && g_pActivityMan->HasActivity(m_State.m_nRaiseActivity)))
        m_State.m_nRaiseActivity = -1;
}
