#include "RandomLandscape.h"

#include <algorithm>

#include "AsyncMatchMan.h"
#include "GameDataMan.h"
#include "GameFlow.h"
#include "LandscapeMan.h"
#include "NetworkMan.h"
#include "QimDebug.h"

QIM_DEFINE_GUID(CLSID_RandomLandscape, 0x5B0E3A57, 0x1A2B, 0x4C57, 0x8D, 0x11, 0x6E, 0x57, 0x0C, 0x03, 0x01, 0x07);

QIM_BEGIN_INTERFACE_MAP(RandomLandscape)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(RandomLandscape, Service, &CLSID_RandomLandscape, nullptr)

namespace {

constexpr uint32_t kStepTime = 20;
constexpr uint32_t kCopyRows = 8;
constexpr uint32_t kTextureRows = 8;
constexpr uint32_t kEdgeRows = 18;
constexpr uint32_t kSmoothColumns = 8;

uint32_t StepsOf(uint32_t size, uint32_t per) { return (size + per - 1) / per; }

BaseLandscape* MatchLandscape() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

}  // namespace

RandomLandscape::RandomLandscape() { g_pRandomLandscape = this; }

RandomLandscape::~RandomLandscape()
{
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
    m_uLayout = 18;
    m_nMaskWidth = m_nMaskHeight = 0;
    m_uMaskType = 2;
    m_nStep = 0;
    for (uint32_t t = 0; t < 6; ++t) m_LayoutsPerType[t] = g_LayoutsPerType[t];
    m_bFillFlag = 0;
}

void RandomLandscape::ReleaseAll() { FreeBuffers(); }

void RandomLandscape::FreeBuffers()
{
    if (m_uFlags & RL_FLAG_BUFFERS_FREED) return;
    for (std::vector<uint8_t>& c : m_ColumnBuffers) std::vector<uint8_t>().swap(c);
    std::vector<uint8_t>().swap(m_WorkMask);
    std::vector<uint32_t>().swap(m_RecordedPoints);
    m_nRecordedCount = 0;
    std::vector<uint8_t>().swap(m_SecondMask);
    std::vector<uint8_t>().swap(m_GenMask);
    m_uFlags |= RL_FLAG_BUFFERS_FREED;
}

void RandomLandscape::Stop()
{
    FreeBuffers();
    m_State = kIdle;
}

void RandomLandscape::Regenerate(uint32_t seed, uint32_t force)
{
    const bool forts = g_pGameDataMan && g_pGameDataMan->GetSchemeGameType() == 1;
    m_uFlags = forts ? (m_uFlags | RL_FLAG_FORTS) : (m_uFlags & ~RL_FLAG_FORTS);
    if (!forts && force != 1 && seed == m_uSeed) return;
    m_LoadState = 0;
    m_uSeed = seed;
    m_Random.Seed(seed);
    ChangeState(kGeneratingMask, "m_State kGeneratingMask\n");
}

void RandomLandscape::ChangeState(uint32_t state, const char* pText)
{
    WriteDebugOutput(pText);
    m_State = state;
    m_nStep = 0;
}

uint32_t RandomLandscape::TimedUpdate(uint32_t)
{
    if (!g_pGameFlow || g_pGameFlow->m_eState != kGameFlowMatch) return 1;
    // A paused network match keeps generating, so that its peers do not wait for this one.
    if (m_nPauseCount != 0 && !NetworkMan::IsMatchOpen()) return kStepTime;

    const uint32_t height = m_nMaskHeight, width = m_nMaskWidth;
    switch (m_State) {
    case kGeneratingMask: CopyMask(); break;
    case kPaddingOutMask:
        m_bFillFlag = 1;
        ChangeState(kFillingInTexture, "m_State kFillingInTexture\n");
        break;
    case kFillingInTexture: TextureRows(); break;
    case kLeftRightEdges:
        if (++m_nStep >= StepsOf(height, kEdgeRows)) ChangeState(kBottomEdges, "m_State kBottomEdges\n");
        break;
    case kBottomEdges: ChangeState(kTopEdges, "m_State kTopEdges\n"); break;
    case kTopEdges:
        if (++m_nStep < StepsOf(width, kEdgeRows)) break;
        m_uObjectCounter = m_Random.Next();
        if (m_uFlags & RL_FLAG_FORTS)
            ChangeState(kPlaceForts, "m_State kPlaceForts");
        else
            ChangeState(kBridges, "m_State kBridges\n");
        break;
    case kBridges:
        m_nRecordedCount = 0;
        m_State = kPlaceObjects;
        m_nStep = 0;
        break;
    case kPlaceObjects: {
        const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
        const uint32_t objects = game ? game->GetNumLandscapeObjects() : 0;
        if (++m_nStep < (objects > 1 ? objects : 1)) break;
        FreeBuffers();
        ChangeState(kAliasEdges, "m_State kAliasEdges\n");
        break;
    }
    case kPlaceForts:
        FreeBuffers();
        ChangeState(kAliasEdges, "m_State kAliasEdges\n");
        break;
    case kAliasEdges: SmoothColumns(); break;
    default: break;
    }
    return kStepTime;
}

void RandomLandscape::CopyMask()
{
    if (m_nStep == 0) {
        BeginMask();
        m_WorkMask.assign(m_GenMask.size(), 0);
    }
    // The working size equals the mask size, so the nearest-neighbour copy is a row copy.
    const uint32_t first = m_nStep, last = std::min(m_nStep + kCopyRows, m_nTargetHeight);
    for (uint32_t row = first; row < last; ++row)
        std::copy_n(&m_GenMask[size_t(row) * m_nMaskWidth], m_nMaskWidth, &m_WorkMask[size_t(row) * m_nMaskWidth]);
    m_nStep = last;
    if (last >= m_nTargetHeight) FinishMaskCopy();
}

void RandomLandscape::BeginMask()
{
    if (!(m_uFlags & RL_FLAG_BUFFERS_FREED)) FreeBuffers();
    if (m_Random.IsFixedOutput())
        m_uTextureChoice = 1;
    else
        m_uTextureChoice = static_cast<int32_t>(m_Random.NextFloat() * 100.0f) > 50 ? 0 : 1;
    m_uFlags &= ~RL_FLAG_BUFFERS_FREED;
    SetupMask();
}

void RandomLandscape::FinishMaskCopy()
{
    ChangeState(kPaddingOutMask, "m_State kPaddingOutMask\n");
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const ThemeRecord* theme = game ? g_pGameDataMan->GetMatchTheme("RandomLandscape") : nullptr;
    if (theme)
        for (uint32_t c = 0; c < 4; ++c) m_ThemeColour[c] = theme->LandscapeColour[c];
    m_LoadState = 1;
}

void RandomLandscape::TextureRows()
{
    // Without the theme's pictures, land is the theme colour with the mask byte as alpha.
    BaseLandscape* land = MatchLandscape();
    const uint32_t height = m_nMaskHeight;
    const uint32_t last = std::min(m_nStep + kTextureRows, height);
    if (land && uint32_t(land->GetWidthPixels()) == m_nMaskWidth && uint32_t(land->GetHeightPixels()) == height) {
        const uint32_t rgb = m_ThemeColour[0] | uint32_t(m_ThemeColour[1]) << 8 | uint32_t(m_ThemeColour[2]) << 16;
        for (uint32_t r = m_nStep; r < last; ++r)
            for (uint32_t x = 0; x < m_nMaskWidth; ++x) {
                const uint8_t b = m_WorkMask[size_t(height - 1 - r) * m_nMaskWidth + x];
                land->SetPixelColour(int32_t(x), int32_t(r), rgb | uint32_t(b) << 24);
            }
    }
    m_nStep = last;
    if (last >= height) ChangeState(kLeftRightEdges, "m_State kLeftRightEdges\n");
}

void RandomLandscape::SmoothColumns()
{
    BaseLandscape* land = MatchLandscape();
    if (land && !AsyncMatchMan::IsActive())
        land->SmoothEdges(int32_t(m_nStep), 0, int32_t(m_nStep + kSmoothColumns), int32_t(m_nMaskHeight));
    m_nStep += kSmoothColumns;
    if (m_nStep >= m_nMaskWidth) ChangeState(kFinished, "m_State kFinished\n");
}
