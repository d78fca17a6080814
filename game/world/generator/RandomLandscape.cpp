/*
 * Generates a landscape in small steps spread over timed updates, as a state machine. Regenerate
 * stores the seed, seeds the random generator and enters kGeneratingMask; each TimedUpdate then
 * does the work of the current state, and m_nStep counts within that state. Stop drops the buffers
 * and goes back to idle, while Reset restores the starting values. The live instance is reached
 * through a global pointer that the constructor sets.
 */
#include "game/world/generator/RandomLandscape.h"

#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_RandomLandscape, 0x5B0E3A57, 0x1A2B, 0x4C57, 0x8D, 0x11, 0x6E, 0x57, 0x0C, 0x03, 0x01, 0x07);

QIM_BEGIN_INTERFACE_MAP(RandomLandscape)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(RandomLandscape, Service, &CLSID_RandomLandscape, nullptr)

namespace {

constexpr uint32_t kStepTime = 20;

}  // namespace

RandomLandscape::RandomLandscape() { g_pRandomLandscape = this; }

RandomLandscape::~RandomLandscape()
{
    // Leaves the pointer alone if a later instance has replaced this one.
    if (g_pRandomLandscape == this) g_pRandomLandscape = nullptr;
}

RandomLandscape* RandomLandscape::GetInstance() { return g_pRandomLandscape; }

void RandomLandscape::Reset()
{
    m_GenMask.clear();
    m_SecondMask.clear();
    m_WorkMask.clear();
    m_uSeed = 0;
    m_State = kIdle;
    m_uMaskStage = kMaskLayout;
    m_uLayout = 18;
    m_nMaskWidth = m_nMaskHeight = 0;
    m_uMaskType = 2;
    m_nStep = 0;
    m_ThemeBaseSets.clear();
    m_ObjectSet.Clear();
    m_FortSetA.Clear();
    m_FortSetB.Clear();
    for (uint32_t t = 0; t < 6; ++t) m_LayoutsPerType[t] = g_LayoutsPerType[t];
    m_bFillFlag = 0;
    // Borrowed from the game data manager, which must outlive its use here; null without a
    // manager.
    m_pGirderSet = g_pGameDataMan ? &g_pGameDataMan->GetGirderShapes() : nullptr;
}

void RandomLandscape::ReleaseAll()
{
    FreeBuffers();
    for (ShapeSet& set : m_ThemeBaseSets) set.Clear();
}

void RandomLandscape::FreeBuffers()
{
    // Makes repeated calls harmless, as Stop and ReleaseAll both come here. While the flag stays
    // set, buffers filled again are not freed.
    if (m_uFlags & RL_FLAG_BUFFERS_FREED) return;
    // Swapping with an empty temporary gives the memory back; clear(), as used in Reset, may keep
    // the capacity.
    for (std::vector<uint8_t>& c : m_ColumnBuffers) std::vector<uint8_t>().swap(c);
    std::vector<uint8_t>().swap(m_WorkMask);
    std::vector<uint32_t>().swap(m_RecordedPoints);
    m_nRecordedCount = 0;
    std::vector<uint8_t>().swap(m_SecondMask);
    std::vector<uint8_t>().swap(m_GenMask);
    FreePictureSets();
    m_uFlags |= RL_FLAG_BUFFERS_FREED;
}

void RandomLandscape::Stop()
{
    FreeBuffers();
    // TimedUpdate has no case for kIdle, so nothing more is generated until Regenerate sets a
    // state.
    m_State = kIdle;
    m_uMaskStage = kMaskLayout;
}

void RandomLandscape::Regenerate(uint32_t seed, uint32_t force)
{
    const bool forts = g_pGameDataMan && g_pGameDataMan->GetSchemeGameType() == 1;
    m_uFlags = forts ? (m_uFlags | RL_FLAG_FORTS) : (m_uFlags & ~RL_FLAG_FORTS);
    // An unchanged seed keeps the current landscape, or lets a run in progress go on. Fort games
    // always start over, and force counts only when it is exactly 1.
    if (!forts && force != 1 && seed == m_uSeed) return;
    m_LoadState = 0;
    m_uSeed = seed;
    // Must come before the first mask step, so that the run's draws from m_Random follow from the
    // seed.
    m_Random.Seed(seed);
    m_uMaskStage = kMaskLayout;
    ChangeState(kGeneratingMask, "m_State kGeneratingMask\n");
}

// The step counter restarts with the state, so a new state never inherits the progress of the last
// one.
void RandomLandscape::ChangeState(uint32_t state, const char* pText)
{
    WriteDebugOutput(pText);
    m_State = state;
    m_nStep = 0;
}

uint32_t RandomLandscape::TimedUpdate(uint32_t)
{
    // Outside a match the state and step are left as they are, so generation can pick up where it
    // stood.
    if (!g_pFlowLink || g_pFlowLink->m_eState != kGameFlowMatch) return 1;
    // A paused network match keeps generating, so that its peers do not wait for this one.
    if (m_nPauseCount != 0 && !NetworkMan::IsMatchOpen()) return kStepTime;

    // One state is handled per call, so a state set here does its work on the next one:
    // kPaddingOutMask only sets the fill flag, and TextureRows first runs an update later. In
    // kBridges the girder shapes are loaded before BuildBridge, and the recorded points are
    // dropped after it even when the layout has no bridge.
    switch (m_State) {
    case kGeneratingMask: MaskStep(); break;
    case kPaddingOutMask:
        m_bFillFlag = 1;
        ChangeState(kFillingInTexture, "m_State kFillingInTexture\n");
        break;
    case kFillingInTexture: TextureRows(); break;
    case kLeftRightEdges: ShadeSideEdges(); break;
    case kBottomEdges: ChangeState(kTopEdges, "m_State kTopEdges\n"); break;
    case kTopEdges: DrawTopEdges(); break;
    case kBridges:
        if (g_pGameDataMan) g_pGameDataMan->LoadGirderShapes();
        if (m_uLayoutFlags & LAYOUT_RECORD_POINTS) BuildBridge();
        m_nRecordedCount = 0;
        m_State = kPlaceObjects;
        m_nStep = 0;
        break;
    case kPlaceObjects: PlaceObject(); break;
    case kPlaceForts: PlaceForts(); break;
    case kAliasEdges: SmoothColumns(); break;
    default: break;
    }
    return kStepTime;
}
