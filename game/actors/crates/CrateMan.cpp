/*
 * Keeps a fixed table of crate objects, one row per kind, and reuses them through flags instead of
 * making and deleting them. DropCrates settles a landing point and contents, takes a free object
 * through TakeCrate and activates it; Update hands crates that report themselves gone to Release.
 * TakeCrate and Release keep the counts in m_State in step with CF_IN_PLAY, and TakeCrate also
 * notes the row and slot whose parachute StepParachute plays. The random draws are shared logic,
 * so their number and order are part of the result and must not change on one device alone.
 */
#include "game/actors/crates/CrateMan.h"

#include <cmath>

#include "game/actors/crates/Barrel.h"
#include "game/actors/crates/CrateHealth.h"
#include "game/actors/crates/CrateUtility.h"
#include "game/actors/crates/CrateWeapon.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"

QIM_DEFINE_GUID(CLSID_CrateMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x23);

QIM_BEGIN_INTERFACE_MAP(CrateMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CrateMan, BaseManager, &CLSID_CrateMan)

CrateMan* g_pCrateMan = nullptr;

namespace {

// Kinds 0 to 36 are drawn as weapons and 37 to 48 as utilities, so the two ranges must meet
// without a gap.
constexpr int32_t kKinds = 49, kFirstUtility = 37, kLastWeapon = 36;
constexpr float kDropRadius = 3.5f, kBarrelClearance = 10.0f, kChuteCloseHeight = 100.0f, kSwingStart = 0.25f;
constexpr uint32_t kBarrelTries = 1000;

// Both tables are indexed by row, and the row is the crate kind, so their order has to follow the
// kind values. The barrel comes last, which lets the loops over real crates stop at kCrateBarrel.
const GUID* const kClasses[CrateMan::kRows] = {&CLSID_CrateWeapon, &CLSID_CrateUtility, &CLSID_CrateHealth, &CLSID_Barrel};
const char* const kNames[CrateMan::kRows] = {"Crate%d TypeWeapon", "Crate%d TypeUtility", "Crate%d TypeHealth",
                                             "Crate%d TypeBarrel"};

// Weapons a cavern leaves out of crates (the strikes from the sky, the donkey, the bunker
// busters, the totem); forts leave out the donkey and the totem; everywhere the totem.
constexpr int32_t kCavernExcluded[] = {6, 16, 17, 20, 21, 24, 34, 35};
constexpr int32_t kFortsExcluded[] = {16, 24};
constexpr int32_t kTotem = 24;
constexpr int32_t kForts = 1;

// The kinds a crate may hold, in kind order, with their weights and their sum.
struct Candidates {
    // Only the first n entries of the two arrays are filled; the rest are uninitialised.
    int32_t aKinds[kKinds];
    float aWeights[kKinds];
    uint32_t n = 0;
    float fTotal = 0;
};

// Kinds first..last of finite scheme ammunition (and, when asked, a weight other than 0).
Candidates Gather(int32_t first, int32_t last, bool needWeight)
{
    Candidates c;
    // An empty list is how a missing data manager reaches the callers: Draw turns it into -1.
    if (!g_pGameDataMan) return c;
    uint32_t ammo[kKinds];
    float weights[kKinds];
    g_pGameDataMan->GetSchemeAmmo(ammo);
    g_pGameDataMan->GetSchemeCrateWeights(weights);
    for (int32_t k = first; k <= last; ++k) {
        // A weapon of weight 0 stays in the list when needWeight is false. It adds nothing to the
        // total, but it can still be picked as the last candidate when all weights are 0.
        if (ammo[k] == 0xFFFFFFFFu || (needWeight && weights[k] == 0.0f)) continue;
        c.aKinds[c.n] = k;
        c.aWeights[c.n++] = weights[k];
        c.fTotal += weights[k];
    }
    return c;
}

// The first candidate whose running weight passes the draw; the last when none does.
int32_t Draw(const Candidates& c)
{
    // Leaves before the draw, so an empty list uses up no random number.
    if (c.n == 0) return -1;
    const float u = LogicRandomFloat("CrateContents");
    if (c.fTotal > 0.0f) {
        float sum = 0;
        for (uint32_t i = 0; i < c.n; ++i) {
            sum += c.aWeights[i];
            // With weights 1 and 3 the total is 4: a draw of 0.2 is below 1/4 and gives the first
            // kind, a draw of 0.3 passes on to 4/4 and gives the second.
            if (u < sum / c.fTotal) return c.aKinds[i];
        }
    }
    // Reached with a total of 0, where the shares above could not be divided out. The random
    // number has been used by then all the same.
    return c.aKinds[c.n - 1];
}

BaseLandscape* Landscape() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

bool IsChuteState(int32_t s)
{
    // The states are 0, 1, 2 and 4, so a plain range test would let 3 through.
    return s == CrateMan::kChuteNone || s == CrateMan::kChuteOpening || s == CrateMan::kChuteSwinging ||
           s == CrateMan::kChuteClosing;
}

}  // namespace

CrateMan::CrateMan()
{
    State& s = m_State;
    // Generic because the guarded members have payloads of different types. The counts need it
    // twice, once for the whole array and once for each element.
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
    guard(s.m_aReserved), guard(s.m_nDropAnimState), guard(s.m_nDropAnimShown), guard(s.m_nDropRow);
    guard(s.m_nDropSlot), guard(s.m_anInPlay);
    for (Guarded<uint32_t>& n : s.m_anInPlay.v) {
        guard(n);
        n.v = 0;
    }
    // A block that a restore accepts from the start.
    for (uint8_t& b : s.m_aReserved.v) b = 0;
    s.m_nDropAnimState.v = s.m_nDropAnimShown.v = kChuteNone;
    s.m_nDropRow.v = 0;
    // GetCrate answers null for slot -1, which stands for no crate taken yet.
    s.m_nDropSlot.v = -1;
    g_pCrateMan = this;
}

CrateMan::~CrateMan()
{
    // Clears the global only while it still names this object, so a manager made later stays
    // registered when an older one goes.
    if (g_pCrateMan == this) g_pCrateMan = nullptr;
}

void CrateMan::Init()
{
    State& s = m_State;
    for (uint32_t row = 0; row < kRows; ++row) {
        s.m_anInPlay.v[row].v = 0;
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            QimPtr<Crate> crate(static_cast<Crate*>(CreateTaskObject(*kClasses[row])));
            // A failed creation leaves a null slot in the table, which is why the loops over the
            // pool test each pointer.
            m_apCrates[row][slot] = crate;
            if (!crate) continue;
            crate->m_Name.Format(kNames[row], int(slot));
            crate->Init();
            g_pTaskMan->AddTask(this, crate.get());
            g_pTaskMan->m_bTreeChanged = 1;
            crate->SetSlot(int32_t(slot));
        }
    }
    s.m_nDropAnimShown.v = kChuteNone;
    s.m_nDropAnimState.v = kChuteNone;
    s.m_nDropSlot.v = -1;
    s.m_nDropRow.v = 0;
    for (uint8_t& b : s.m_aReserved.v) b = 0;
    // Has to follow the resets above: it takes barrels from the pool, and clearing the counts
    // afterwards would lose them.
    PlaceStartBarrels();
}

void CrateMan::PlaceStartBarrels()
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const uint32_t barrels = data ? data->GetNumLandscapeBarrels() : 0;
    for (uint32_t i = 0; i < barrels; ++i) {
        // The value is dropped, but the call moves the shared generator on by one step for each
        // barrel. Without it the draws that follow would come out differently.
        LogicRandomFloat("BarrelPlace");
        QimPtr<Crate> barrel = TakeCrate(kCrateBarrel);
        if (!barrel) continue;
        barrel->Activate(0, 0);
        bool found = false;
        const XMath::XVector3f at = g_pLandscapeMan ? g_pLandscapeMan->FindRandomSurfacePoint(
                                                          true, kBarrelTries, &found, 0, 0, kBarrelClearance)
                                                    : XMath::XVector3f{-1, -1, 0};
        if (!found) {
            // Nowhere to stand: back to the pool rather than at (-1, -1).
            barrel->Vanish();
            // Undoes the flag and the count set by TakeCrate. With CF_IN_PLAY cleared, Update
            // cannot count the same barrel out a second time.
            Release(*barrel);
            continue;
        }
        barrel->PlaceAt(true, at.x, at.y);
    }
}

// Hands out the lowest free slot of the row and counts it at once. The caller must activate the
// crate or give it back through Release, or the slot stays occupied.
QimPtr<Crate> CrateMan::TakeCrate(int32_t kind)
{
    if (kind < 0 || kind >= int32_t(kRows)) return nullptr;
    QimPtr<Crate>* row = m_apCrates[kind];
    uint32_t& count = m_State.m_anInPlay.v[kind].v;
    // With six in play the seventh request starts the removal. The shrinking crate keeps its slot
    // and its place in the count until Update releases it, so the slots above six bridge that
    // time.
    if (count >= kCrowded) {
        Crate* oldest = nullptr;
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            Crate* c = row[slot].get();
            // The strict comparison keeps the lower slot when two crates have the same first
            // update.
            if (c && (c->GetCrateFlags() & CF_IN_PLAY) && (!oldest || c->GetFirstUpdate() < oldest->GetFirstUpdate()))
                oldest = c;
        }
        if (oldest) oldest->StartRemoval();
    }
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        Crate* c = row[slot].get();
        if (!c || (c->GetCrateFlags() & CF_IN_PLAY)) continue;
        ++count;
        c->SetCrateFlags(CF_IN_PLAY);
        // The crate taken last becomes the one StepParachute looks at, whatever its kind and
        // whether or not it gets a parachute.
        m_State.m_nDropRow.v = kind;
        m_State.m_nDropSlot.v = int32_t(slot);
        return row[slot];
    }
    return nullptr;
}

void CrateMan::Release(Crate& crate)
{
    crate.ClearCrateFlags(CF_IN_PLAY);
    uint32_t& count = m_State.m_anInPlay.v[crate.GetKind()].v;
    // The test for 0 keeps the unsigned count from wrapping round to a huge number, which
    // CheckState would refuse in a saved block.
    if (count > 0) --count;
}

bool CrateMan::FindDropPoint(float* pX, float* pGroundY, float* pHeight)
{
    if (!g_pLandscapeMan) return false;
    const XMath::XVector3f p = g_pLandscapeMan->FindDropPosition(true, true, true, kDropRadius, -1.0f);
    // A negative x means that no position was found; the three outputs are then left as the caller
    // set them.
    if (p.x < 0) return false;
    *pX = p.x, *pGroundY = p.y, *pHeight = p.z;
    return true;
}

bool CrateMan::IsExcluded(int32_t weapon) const
{
    const BaseLandscape* land = Landscape();
    auto in = [weapon](const auto& list) {
        for (int32_t k : list)
            if (k == weapon) return true;
        return false;
    };
    // One list alone decides, and the cavern comes first. Its list also holds 16 and 24, so a
    // forts match in a cavern still leaves those out.
    if (land && (land->GetFlags() & LANDSCAPE_CAVERN)) return in(kCavernExcluded);
    if (g_pGameDataMan && g_pGameDataMan->GetSchemeGameType() == kForts) return in(kFortsExcluded);
    return weapon == kTotem;
}

int32_t CrateMan::ChooseWeapon() const { return Draw(Gather(0, kLastWeapon, false)); }
// Asks for a weight, unlike the weapons: when all utilities weigh 0 the list is empty and the
// answer is -1 instead of the last utility.
int32_t CrateMan::ChooseUtility() const { return Draw(Gather(kFirstUtility, kKinds - 1, true)); }

// Draws from the full list and rejects afterwards, so excluded weapons keep their share of the
// weights and cost extra random numbers when they come up.
int32_t CrateMan::ChooseCrateWeapon() const
{
    const Candidates all = Gather(0, kLastWeapon, false);
    int32_t c = Draw(all);
    if (c == -1 || !IsExcluded(c)) return c;
    // Redraws only while an allowed weapon can come out at all: with weights, one of weight
    // above 0; without, the last candidate, the only one a draw then gives.
    bool drawable = false;
    // With kind 5 at weight 0 and kind 24 at weight 2, each draw gives 24, which is excluded; kind
    // 5 does not count as drawable and the redraws are skipped.
    for (uint32_t i = 0; i < all.n && !drawable; ++i)
        drawable = !IsExcluded(all.aKinds[i]) && (all.fTotal > 0.0f ? all.aWeights[i] > 0.0f : i + 1 == all.n);
    for (uint32_t n = 0; drawable && n < kMaxRedraws; ++n) {
        c = Draw(all);
        if (!IsExcluded(c)) return c;
    }
    // Also the answer when 100 redraws in a row hit excluded weapons.
    return -1;
}

bool CrateMan::DropCrates(int32_t kind, int32_t count, bool parachute, float x, float y, float height)
{
    if (kind < 0 || kind >= int32_t(kRows)) return false;
    const BaseLandscape* land = Landscape();
    const float top = land ? land->GetWorldHeight() : 0.0f;
    bool dropped = false;
    for (int32_t i = 0; i < count; ++i) {
        // Exactly -1 is the marker for a height to be drawn. With a world height of 600 and a draw
        // of 0.25 the crate starts at 625. A given height uses no random number.
        float h = height == -1.0f ? LogicRandomFloat("CrateHeight") * 100.0f + top : height;
        float at = x, ground = y;
        if (x == -1.0f && y == -1.0f) {
            // FindDropPoint overwrites the height too, so a height passed together with x and y of
            // -1 has no effect. A failed search skips this crate only and the loop goes on.
            if (!FindDropPoint(&at, &ground, &h)) continue;
        } else if (y == -1.0f) {
            ground = land ? land->FindGroundBelow(x, top, top) : -1.0f;
        }
        // Drawn for each kind, though only health crates and barrels use it, so the generator
        // moves on equally here whatever is dropped.
        const uint32_t r = LogicRandomU32("CrateDrop");
        int32_t contents = -1, amount = 1;
        if (kind == kCrateWeapon) {
            contents = ChooseCrateWeapon();
        } else if (kind == kCrateUtility) {
            contents = ChooseUtility();
        } else {
            // The remainder lies between 0 and 48, so these kinds cannot fail the test for -1
            // below.
            contents = int32_t(r % uint32_t(kKinds));
            amount = 25;
        }
        // Crates dropped earlier in the same call stay in play, so false does not mean that
        // nothing came down.
        if (contents == -1) return false;
        QimPtr<Crate> crate = TakeCrate(kind);
        if (!crate) return false;
        crate->Activate(contents, amount);
        if (parachute) {
            crate->StartParachute(at, ground, h);
            // Only asks for the opening; the clip itself is started by StepParachute in a later
            // Update.
            m_State.m_nDropAnimState.v = kChuteOpening;
        } else {
            crate->PlaceAt(false, at, ground);
        }
        dropped = true;
    }
    return dropped;
}

QimPtr<Crate> CrateMan::GetCrate(int32_t row, int32_t slot) const
{
    if (row < 0 || row >= int32_t(kRows) || slot < 0 || slot >= int32_t(kSlots)) return nullptr;
    return m_apCrates[row][slot];
}

void CrateMan::CollectCrate(int32_t row, int32_t slot)
{
    // Starts the removal and no more: slot and count are freed by Update once the crate is gone.
    // An unknown slot is ignored.
    if (QimPtr<Crate> crate = GetCrate(row, slot)) crate->StartRemoval();
}

void CrateMan::CloseParachute()
{
    // A touch after the parachute has ended must not bring a closing clip back.
    if (m_State.m_nDropAnimState.v != kChuteNone) m_State.m_nDropAnimState.v = kChuteClosing;
}

void CrateMan::WakeCratesNear(const float* p, float radius)
{
    for (uint32_t row = 0; row < kCrateBarrel; ++row) {
        for (const QimPtr<Crate>& c : m_apCrates[row]) {
            // Comparing the masked flags with CF_IN_PLAY alone asks two things at once: in play,
            // and not being removed.
            if (!c || (c->GetCrateFlags() & (CF_IN_PLAY | CF_REMOVING)) != CF_IN_PLAY || !c->IsResting()) continue;
            const CollisionRecord* r = c->GetCollisionRecord();
            if (!r) continue;
            const float dx = r->vCentre[0] - p[0], dy = r->vCentre[1] - p[1], dz = r->vCentre[2] - p[2];
            const float reach = r->fRadius + radius;
            // Compares squares to save the root, and touching counts. With radii 2 and 5 the reach
            // is 7; an offset of (3, 6, 0) gives 45, not above 49, and wakes the crate.
            if (dx * dx + dy * dy + dz * dz <= reach * reach) c->SetResting(false);
        }
    }
}

bool CrateMan::IsCrateFalling() const
{
    // Any vertical speed other than 0 counts as falling, upward movement included, as long as the
    // crate is not suspended.
    for (uint32_t row = 0; row < kCrateBarrel; ++row)
        for (const QimPtr<Crate>& c : m_apCrates[row])
            if (c && (c->GetCrateFlags() & (CF_IN_PLAY | CF_REMOVING)) == CF_IN_PLAY && c->m_bSuspended == 0 &&
                c->GetVelocity()[1] != 0.0f)
                return true;
    return false;
}

uint32_t CrateMan::Update(uint32_t now)
{
    BaseManager::Update(now);
    for (auto& row : m_apCrates)
        for (QimPtr<Crate>& c : row)
            if (c && (c->GetCrateFlags() & (CF_IN_PLAY | CF_GONE)) == (CF_IN_PLAY | CF_GONE)) Release(*c);
    StepParachute();
    return 20;
}

void CrateMan::StepParachute()
{
    // m_nDropAnimState is the state wanted and m_nDropAnimShown the one whose clip was last
    // started. A difference between them means that a clip, or the end of the parachute, is still
    // due.
    State& s = m_State;
    int32_t& state = s.m_nDropAnimState.v;
    int32_t& shown = s.m_nDropAnimShown.v;
    const QimPtr<Crate> crate = GetCrate(s.m_nDropRow.v, s.m_nDropSlot.v);
    if (state == kChuteNone) {
        if (shown != kChuteNone) {
            shown = kChuteNone;
            // Runs once per parachute, on the step after the state went back to none, because
            // shown is levelled first.
            if (crate) crate->EndParachute();
        }
        return;
    }
    // A parachute without a crate under it (a restored block's) ends at once.
    if (!crate) {
        state = kChuteNone;
        return;
    }
    const BaseMesh* mesh = crate->GetMesh();
    // Without a mesh each clip counts as ended, so the states still move on and the parachute
    // cannot hang.
    const bool clipEnded = !mesh || mesh->GetCurrentAnim() == BaseMesh::kNoAnim;
    const bool removed = (crate->GetCrateFlags() & (CF_GONE | CF_REMOVING)) != 0;
    // A state's clip starts when the state is entered.
    auto enter = [&](const char* pClip, bool loop, float start) {
        if (shown == state) return false;
        shown = state;
        crate->PlayClip(pClip, loop, start);
        return true;
    };
    if (state == kChuteOpening) {
        // clipEnded was read before enter started the new clip, so on the entry step it speaks of
        // the previous one. The result of enter keeps that stale answer from ending the state at
        // once.
        if (!enter("ChuteOpen", false, 0.0f) && clipEnded) state = kChuteSwinging;
    } else if (state == kChuteSwinging) {
        if (removed) {
            state = kChuteNone;
            return;
        }
        enter("ChuteSwing", true, kSwingStart);
        // Closes within 100 units of the landing height or as soon as the crate no longer sinks.
        // At height 180 above a landing at 90, the remaining 90 start the closing.
        if (crate->GetPosition()[1] - crate->GetLandingY() < kChuteCloseHeight || crate->GetVelocity()[1] >= 0.0f)
            state = kChuteClosing;
    } else if (state == kChuteClosing) {
        if (removed) {
            state = kChuteNone;
            return;
        }
        if (!enter("ChuteClose", false, 0.0f) && clipEnded) state = kChuteNone;
    }
}

uint32_t CrateMan::SaveState(uint8_t* pBuffer)
{
    // This class's block comes first and the base manager's follows; LoadState, CheckState and
    // ReportStateDiff rely on the same offset.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t CrateMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// A block from a peer or a file: its guards, a parachute state, a slot of the pool and counts
// that a row of eight can hold.
bool CrateMan::CheckState(const uint8_t* pBuffer)
{
    // Works on a copy, so a refused block leaves the running manager as it was.
    const State s = ReadStateBlock<State>(pBuffer);
    bool guards = true;
    auto check = [&guards](const auto& m) { guards = guards && m.uGuard == kStateGuardWord && m.uGuardEnd == kStateGuardWord; };
    check(s.m_aReserved), check(s.m_nDropAnimState), check(s.m_nDropAnimShown), check(s.m_nDropRow);
    check(s.m_nDropSlot), check(s.m_anInPlay);
    for (const Guarded<uint32_t>& n : s.m_anInPlay.v) {
        check(n);
        if (n.v > kSlots) return false;
    }
    // Slot -1 is accepted, since a manager that has dropped nothing saves it.
    if (!guards || !IsChuteState(s.m_nDropAnimState.v) || !IsChuteState(s.m_nDropAnimShown.v) || s.m_nDropRow.v < 0 ||
        s.m_nDropRow.v >= int32_t(kRows) || s.m_nDropSlot.v < -1 || s.m_nDropSlot.v >= int32_t(kSlots))
        return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

void CrateMan::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    BaseManager::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
