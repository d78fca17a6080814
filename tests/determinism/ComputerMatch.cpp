/*
 * Plays a match of four teams of two on a generated landscape, one tick at a time, and records
 * enough to compare two runs. Plan settles the pad for a tick, from the AI or from the caller, and
 * adds it to a log kept per turn, while Step advances the tasks. TickWithChecksum surrounds a tick
 * with a snapshot and returns the checksum of the task state.
 */
#include "tests/determinism/ComputerMatch.h"

#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "tests/determinism/GeneratedLandscape.h"

namespace {

// The device landscape's pixels, size and scale in the test landscape, its cells to be brought
// up to date.
void CopyLandscape(iPhoneLandscape& device, TestLandscape& land)
{
    // The horizontal scale serves for both axes, here and in the view the constructor sets up.
    land.SetUnitsPerPixel(device.GetUnitsPerPixelX());
    const int32_t width = device.GetWidthPixels(), height = device.GetHeightPixels();
    // The loops below write width by height pixels and need a landscape of exactly that size.
    if (!land.NewLandscape(uint32_t(width), uint32_t(height), false)) return;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) land.Pixel(c, r) = device.GetPixelColour(c, r);
    // The corners are inclusive, hence the - 1.
    land.MarkCellsDirty(0, 0, width - 1, height - 1);
}

}  // namespace

// Returns early when no landscape could be made, leaving m_pWorld empty. LogPad and Survivors use
// it without a test, so a match in that state must not be ticked.
ComputerMatch::ComputerMatch(const char* pContentFolder, bool bPlanned)
{
    // The pixels are copied inside the callback, where the device landscape is at hand, into
    // m_Land, which lives as long as the match.
    const bool built = GenerateLandscapes(
        pContentFolder, {{kLandscapeSeed, 0}},
        [this](iPhoneLandscape& device, const RandomLandscape&, const LandscapeRecipe&) { CopyLandscape(device, m_Land); });
    if (!built || m_Land.GetWidthPixels() == 0) return;
    ActorWorldConfig config;
    config.teams = {2, 2, 2, 2};
    config.bWater = true;
    config.uSeed = kMatchSeed;
    config.bRealPellums = true;
    config.bWeapons = true;
    config.bComputer = true;
    config.bDefaultScheme = true;
    // The generator's own store is gone: the match's is the one store now.
    m_pStore = std::make_unique<GameDataMan>();
    // The world is built on the landscape and the store, so both must exist first. The destructor
    // takes them down in the opposite order.
    m_pWorld = std::make_unique<ActorWorld>(config, m_Land, *m_pStore);
    // The whole landscape is in view.
    const float width = float(m_Land.GetWidthPixels()) * m_Land.GetUnitsPerPixelX();
    const float height = float(m_Land.GetHeightPixels()) * m_Land.GetUnitsPerPixelX();
    // The half extents are the full size, so the view reaches beyond each edge: a width of 1000 is
    // seen from -500 to 1500.
    AppLink::s_fCx = width * 0.5f, AppLink::s_fCy = height * 0.5f;
    AppLink::s_fHalfWidth = width, AppLink::s_fHalfHeight = height;
    // Whether m_pAI is set is what Plan later goes by to choose the source of the pad.
    if (bPlanned) m_pAI = static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan));
    // Room for hours of turns, so that logging them allocates nothing.
    m_PadLog.reserve(4096);
}

ComputerMatch::~ComputerMatch()
{
    m_Snapshot.Free();
    m_pAI = nullptr;
    m_pWorld.reset();
    m_pStore.reset();
    m_Land.ReleaseLandscape();
    // These are static and outlive the match, so they are put back for whatever runs next in the
    // process.
    AppLink::s_fCx = AppLink::s_fCy = 0.0f;
    AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
}

bool ComputerMatch::IsOver() const { return Turn().GetState() == kTurnResults; }

// With an AI the caller's pad is ignored. Without one, a null pPad stands for a pad with
// everything at zero, and that is injected and logged like any other.
void ComputerMatch::Plan(const RawPadState* pPad)
{
    if (m_pAI) {
        m_pAI->Update(0);
        m_LastPad = m_pAI->GetPad();
    } else {
        m_LastPad = pPad ? *pPad : RawPadState{};
        if (g_pPlayerMan) g_pPlayerMan->InjectPadState(PlayerMan::kBroadcast, m_LastPad);
    }
    LogPad(m_LastPad);
}

bool ComputerMatch::Step()
{
    g_pTaskMan->TimedUpdate(0);
    ++m_uTicks;
    return !IsOver();
}

// The snapshot is asked for before the tick and read after it. A result of 0 means there is no
// checksum, as while the turn is being handed over.
uint32_t ComputerMatch::TickWithChecksum(const RawPadState* pPad)
{
    const bool capturing =
        Turn().GetState() != kTurnHandingOver && m_Snapshot.Capture(kSnapshotChecksums | kSnapshotGroup2, 0) == S_OK;
    Tick(pPad);
    return capturing && m_Snapshot.IsComplete() ? m_Snapshot.m_uTaskStateCrc : 0;
}

// Opens a new entry when the turn count changes, with the selected pellum's team, or -1 if none is
// selected. The hash is FNV-1a over the bytes of each pad in order, so the same pads in another
// sequence give another value.
void ComputerMatch::LogPad(const RawPadState& pad)
{
    const uint32_t turn = Turn().GetTurnCount();
    if (m_PadLog.empty() || m_PadLog.back().uTurn != turn) {
        const Pellum* p = m_pWorld->Pellums().GetSelectedPellum();
        m_PadLog.push_back({turn, p ? p->GetTeam() : -1, m_uTicks, 0, 2166136261u});
    }
    TurnPads& log = m_PadLog.back();
    uint8_t bytes[sizeof(RawPadState)];
    std::memcpy(bytes, &pad, sizeof bytes);
    for (uint8_t b : bytes) log.uHash = (log.uHash ^ b) * 16777619u;
    ++log.uTicks;
}

std::vector<uint32_t> ComputerMatch::Survivors() const
{
    std::vector<uint32_t> alive(4, 0);
    const PellumMan& man = m_pWorld->Pellums();
    for (uint32_t i = 0; i < man.GetNumPellums(); ++i) {
        const Pellum* p = man.GetPellum(i);
        const int32_t team = p->GetTeam();
        // The sign is tested before the cast, since -1 as unsigned would be a huge index. Teams
        // outside the four counted here are left out.
        if (p->GetHealth() > 0 && team >= 0 && uint32_t(team) < alive.size()) ++alive[uint32_t(team)];
    }
    return alive;
}
