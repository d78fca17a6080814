#include "game/match/input/ReplayMan.h"

#include "game/actors/pellum/PellumMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/BaseMesh.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/QimAppBase.h"

QIM_DEFINE_GUID(CLSID_ReplayMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x44, 0x03);

QIM_BEGIN_INTERFACE_MAP(ReplayMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ReplayMan, BaseManager, &CLSID_ReplayMan)

ReplayMan* g_pReplayMan = nullptr;

namespace {

// Computer players are not recorded: during playback their own virtual pad plays again.
const RawPadState s_ZeroPad{};

constexpr const char* kOverlayName = "Replay";
// Screen units of the overlay's layer: the upper left corner.
constexpr XMath::XVector3f kOverlayPosition = {40.0f, 230.0f, 0.0f};

}  // namespace

ReplayMan::ReplayMan() { g_pReplayMan = this; }

ReplayMan::~ReplayMan()
{
    QimFree(m_pEntries);
    if (g_pReplayMan == this) g_pReplayMan = nullptr;
}

void ReplayMan::Init()
{
    QimFree(m_pEntries);
    m_pEntries = static_cast<Entry*>(QimMalloc(static_cast<int32_t>(sizeof(Entry) * kMaxEntries)));
    m_uCount = 0;
    m_uState = kStopped;
    MakeOverlay();
}

void ReplayMan::MakeOverlay()
{
    if (m_pOverlay) return;
    m_pOverlay = QimPtr<BaseMesh>(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    if (!m_pOverlay) return;
    m_pOverlay->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pOverlay.get());
    m_pOverlay->SetMesh(kOverlayName);
    m_pOverlay->LoadMesh();
    m_bOverlayFound = m_pOverlay->IsLoaded();
    m_nOverlayAnim = m_pOverlay->FindAnim(kOverlayName);
    if (m_bOverlayFound && m_nOverlayAnim < 0) WriteDebugOutputF("ReplayMan: the overlay has no clip \"%s\"\n", kOverlayName);
    m_pOverlay->SetScale(kOverlayScale);
    m_pOverlay->ReleaseInstance();
    // Presentation: the replay snapshots may hold it, the turn snapshots do not.
    m_pOverlay->m_uGroups &= static_cast<uint8_t>(~kTaskGroupTurn);
}

void ReplayMan::ShowOverlay()
{
    if (!m_pOverlay || !m_bOverlayFound || m_pOverlay->IsLoaded()) return;
    m_pOverlay->LoadMesh();
    XMeshInstance* instance = m_pOverlay->GetInstance();
    if (!instance) return;
    const XMath::XVector3f noRotation = {0.0f, 0.0f, 0.0f};
    instance->SetPosition(&kOverlayPosition, 0);
    instance->SetRotation(&noRotation, 0);
    m_pOverlay->PlayAnim(m_nOverlayAnim, BaseMesh::kModeLoop, false, kOverlaySpeed, 0.0f);
}

void ReplayMan::HideOverlay()
{
    if (m_pOverlay) m_pOverlay->ReleaseInstance();
}

void ReplayMan::Shutdown()
{
    QimFree(m_pEntries);
    m_pEntries = nullptr;
    m_uCount = 0;
    m_uState = kStopped;
    m_pOverlay = nullptr;
}

uint32_t ReplayMan::Update(uint32_t)
{
    if (m_uState == kPlaying) PlayStep();
    return 20;
}

void ReplayMan::StartRecording()
{
    m_uCount = 0;
    m_pTickFirst = m_pEntries;
    m_uState = kRecording;
    m_nLastTick = -1;
}

void ReplayMan::RecordPad(uint32_t tick, const RawPadState& pad)
{
    if (m_uState != kRecording || !m_pEntries) return;
    if (m_uCount >= kMaxEntries) {
        m_uState = kStopped;
        return;
    }
    Entry& e = m_pEntries[m_uCount];
    if (static_cast<int32_t>(tick) == m_nLastTick && m_pTickFirst) {
        ++m_pTickFirst->uGroupCount;
    } else {
        m_pTickFirst = &e;
        e.uGroupCount = 1;
    }
    e.pad = pad.uSource == kPadSourceComputer ? s_ZeroPad : pad;
    e.pad.uSerial = pad.uSerial;  // whose pad it is, for the playback
    e.pad.uSource = kPadSourceReplay;
    ++m_uCount;
    m_nLastTick = static_cast<int32_t>(tick);
}

Pellum* ReplayMan::StartReplay()
{
    m_uState = kPlaying;
    m_uRead = 0;
    m_nLastTick = -1;
    if (g_pPlayerMan) g_pPlayerMan->SetReplayFlags(true);
    return PellumMan::GetCurrentPellum();
}

void ReplayMan::StopReplay()
{
    m_uState = kStopped;
    if (g_pPlayerMan) g_pPlayerMan->SetReplayFlags(false);
    HideOverlay();
}

void ReplayMan::PlayStep()
{
    ShowOverlay();
    if (m_pEntries && m_uRead < m_uCount) {
        // A group count of 0 cannot come from the recorder; taken as 1 so playback always
        // moves on.
        const uint32_t group = m_pEntries[m_uRead].uGroupCount ? m_pEntries[m_uRead].uGroupCount : 1;
        for (uint32_t i = 0; i < group && m_uRead < m_uCount; ++i, ++m_uRead) {
            // Each pad goes back to the player it was recorded from, not to every replaying
            // player: with two recorded players both would end on the second one's pad, and the
            // other players would end the replay with pads they never had in the turn.
            const RawPadState& pad = m_pEntries[m_uRead].pad;
            if (Player* p = g_pPlayerMan ? g_pPlayerMan->GetPlayer(pad.uSerial) : nullptr) p->SetRawPad(pad);
        }
    }
    if (m_uRead >= m_uCount) StopReplay();
}

HRESULT ReplayMan::CaptureSnapshot(uint32_t n)
{
    if (n > 1) return E_INVALIDARG;
    return m_Snapshots[n].Capture(kSnapshotGroup1, n == 0 ? 1 : 0);
}

HRESULT ReplayMan::RestoreSnapshot(uint32_t n)
{
    if (n > 1) return E_INVALIDARG;
    const HRESULT hr = m_Snapshots[n].Restore(kSnapshotGroup1, n == 0 ? 1 : 0);
    if (n == 0 || m_uState == kPlaying)
        if (QimHelp::QimAppBase* app = QimHelp::QimAppBase::GetInstance()) app->SetTimeScale(1.0f);
    return hr;
}
