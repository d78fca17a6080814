/*
 * Plays a computer-controlled creature's turn by working through a stack of step codes, one step
 * per unpaused update. UpdatePlan sends the top code to the handler of its family, which waits on
 * it, pops it or pushes the smaller steps that carry it out, and then injects the resulting pad
 * buttons as if a player held them. Since the plan is a stack, what must run first is pushed last,
 * and an operand lies beneath its code. SaveState and LoadState carry the plan along with the
 * state of the shot search, node table, rope and path singletons.
 */
#include "game/ai/AIMan.h"

#include <cmath>
#include <cstdio>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/ai/AIDebugPrintf.h"
#include "game/ai/AIRopeMan.h"
#include "game/ai/AIShotSearch.h"
#include "game/ai/AStarMan.h"
#include "game/actors/weapon/WeaponPicker.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"

QIM_DEFINE_GUID(CLSID_AIMan, 0x5E1A7C02, 0x3B9D, 0x4F61, 0x9A, 0x2C, 0x71, 0x0E, 0x4D, 0x88, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(AIMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AIMan, BaseManager, &CLSID_AIMan)

AIMan* g_pAIMan = nullptr;

namespace {

constexpr int32_t kSkipGo = 42;
constexpr int32_t kMaxKind = 48;
// Longest wait for a creature to become idle before the plan goes on regardless.
constexpr int32_t kIdleWaitMs = 10000;
// The tests ask for more than this, so a move is given up after 21 unmoving ticks in a row, about
// 0.4 seconds at 20 ms.
constexpr int32_t kStuckTicks = 20;
// How far past its node a walking creature may get before the walk counts as missed.
constexpr float kOvershoot = 6.0f;

// The PAD codes' buttons: (code - PAD_PRESS_LEFT) / 2 indexes it, even codes press.
constexpr uint32_t kPadCodeButtons[] = {kPadLeft, kPadRight, 0, 0, kPadJump, kPadFire, kPadTriangle};

float Bits(uint32_t w)
{
    float f;
    // Copies the bit pattern; a pointer cast between the two types would break the aliasing rules.
    std::memcpy(&f, &w, sizeof f);
    return f;
}

}  // namespace

AIMan::AIMan()
{
    m_State.m_Plan.Reset();
    m_State.m_Pad = RawPadState{};
    m_State.m_Pad.uSource = kPadSourceComputer;
    m_State.m_nCurrent = m_State.m_nPrevious = -1;
    m_State.m_nWaitTimer = m_State.m_nStuck = 0;
    // A fixed start pattern; UpdateMove replaces both on its first tick.
    m_State.m_fLastX = m_State.m_fLastY = Bits(kStateGuardWord);
    std::memset(m_State.m_aRandom, 0, sizeof m_State.m_aRandom);
    m_State.m_Best = AIShot{};
    m_State.m_Nodes = {};
    m_State.m_Rope = {};
    m_State.m_Path = {};
    m_Random.SetFixedOutput(false);
    m_Random.Seed(0);
    g_pAIMan = this;
}

AIMan::~AIMan()
{
    // Another AIMan built later may have taken the global pointer, and it must not lose it when
    // this one goes.
    if (g_pAIMan == this) g_pAIMan = nullptr;
}

AIMan* AIMan::GetInstance() { return g_pAIMan; }

uint32_t AIMan::Update(uint32_t)
{
    // A pause stops both the plan and the pad injection. Without a flow link nothing can pause,
    // and the plan runs.
    if (!g_pFlowLink || g_pFlowLink->m_nPauseCount == 0) UpdatePlan();
    return 20;
}

Pellum* AIMan::GetControlledPellum() const
{
    const PellumMan* man = PellumMan::GetInstance();
    return man ? man->GetSelectedPellum() : nullptr;
}

// Turns the team's Control value 1 to 5 into an index 0 to 4, so 3 gives 2. No selected creature,
// no game data or a team out of range gives 0 quietly; a bad Control value also gives 0 but is
// reported.
int32_t AIMan::GetPersonalityIndex() const
{
    const Pellum* p = GetControlledPellum();
    GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const int32_t t = p ? p->GetTeam() : -1;
    if (!data || t < 0 || uint32_t(t) >= data->m_Team.GetCount()) return 0;
    const uint32_t control = data->m_Team[uint32_t(t)]->GetControl();
    if (control < 1 || control > 5) {
        std::fprintf(stderr, "AIMan: team %d has Control %u, outside 1-5; personality 0\n", t, control);
        return 0;
    }
    return int32_t(control) - 1;
}

bool AIMan::Push(int32_t entry, const char* pName)
{
    // On failure the whole plan is gone, not just this entry. A caller with more to push should
    // stop, or the rest would become a plan without its beginning.
    if (m_State.m_Plan.Push(entry, pName)) return true;
    // A plan this deep has gone wrong: give it up rather than run a cut-off one.
    std::fprintf(stderr, "AIMan: plan full at %s; plan abandoned\n", pName ? pName : "?");
    m_State.m_Plan.Reset();
    return false;
}

void AIMan::StartTurn()
{
    AIShotSearch::GetInstance()->ResetBestShot();
    // Pushed in reverse: the crate search runs first, then the search for a shot, then the shot
    // itself. Whatever the plan still held stays underneath.
    Push(SHOT_TAKE_SHOT, "SHOT_TAKE_SHOT");
    Push(SHOT_FIND_BEST, "SHOT_FIND_BEST");
    Push(CRATE_SEARCH, "CRATE_SEARCH");
}

void AIMan::ResetPlan()
{
    m_State.m_Plan.Reset();
    m_State.m_Pad.uButtons = 0;
    std::memset(m_State.m_Pad.aAnalogue, 0, sizeof m_State.m_Pad.aAnalogue);
    // The released pad has to be sent from here: once the plan is empty, UpdatePlan returns before
    // its own Inject and a held button would not be let go by it.
    Inject();
    // The creature has its own pad record, cleared besides the one sent to the players.
    if (Pellum* p = GetControlledPellum()) PadState::Clear(&p->m_Rec.m_Pad.v);
    AStarMan::GetInstance()->Reset();
    AIRopeMan::GetInstance()->Reset();
}

void AIMan::Inject()
{
    // Marks the input as a replay's while one is playing; otherwise it is the computer's.
    m_State.m_Pad.uSource = g_pReplayMan && g_pReplayMan->IsPlaying() ? kPadSourceReplay : kPadSourceComputer;
    if (g_pPlayerMan) g_pPlayerMan->InjectPadState(PlayerMan::kBroadcast, m_State.m_Pad);
}

void AIMan::UpdatePlan()
{
    if (m_State.m_Plan.IsEmpty()) return;
    // Read once, before any handler changes the stack. Handlers can therefore pop the step and
    // still ask m_nCurrent which one they are running.
    m_State.m_nCurrent = m_State.m_Plan.Peek(0).value_or(-1);
    Pellum* p = GetControlledPellum();
    if (p) {
        // The bits above the low twelve name the family: 0x5003 >> 12 is 5 and goes to UpdateShot.
        // Without a controlled creature the step stays where it is.
        switch (m_State.m_nCurrent >> 12) {
        case 1: UpdateWait(p); break;
        case 2: UpdateMove(p); break;
        case 3: UpdatePad(); break;
        case 4: UpdateTest(p); break;
        case 5: UpdateShot(p); break;
        case 6: UpdateRetreat(p); break;
        case 7: UpdateCrate(p); break;
        default: break;
        }
    }
    // Copied after the handler has run, so during a step m_nPrevious still holds the code of the
    // tick before.
    m_State.m_nPrevious = m_State.m_nCurrent;
    // Keeps this pad from being sent over the rope manager's while a rope plan is under way.
    if (!AIRopeMan::GetInstance()->IsPlanUnderWay()) Inject();
}

void AIMan::UpdateWait(Pellum* p)
{
    State& s = m_State;
    // The timer is shared by all waits, so each one starts it anew.
    if (IsFirstTick()) s.m_nWaitTimer = 0;
    const int32_t activities = g_pActivityMan ? g_pActivityMan->GetActivityCount() : 0;
    switch (s.m_nCurrent) {
    case WAIT_PELLUM_IDLE:
        // Either of the two state bits ends the wait. Otherwise the timer climbs by 20 a tick
        // through 10000 to 10020 and the step is dropped, so a creature that never settles cannot
        // hold up the turn.
        if (p->GetStateWord() & (0x1u | 0x8u)) s.m_Plan.Pop(1);
        else if (s.m_nWaitTimer < kIdleWaitMs + 1) s.m_nWaitTimer += 20;
        else s.m_Plan.Pop(1);
        break;
    case WAIT_WEAPON_FIRED:
        if (!g_pWeaponMan || !g_pWeaponMan->IsWeaponActive()) s.m_Plan.Pop(1);
        break;
    case WAIT_DETONATION_TIME:
        // Ends two ticks early, leaving time for the button step that follows: for a wait of 3000
        // the step goes when the timer reads 2960. The test comes before the addition, so the
        // first tick counts as 0.
        if (s.m_nWaitTimer >= AIShotSearch::GetInstance()->GetBestShot().m_nDetonationWait - 40) s.m_Plan.Pop(1);
        s.m_nWaitTimer += 20;
        break;
    case WAIT_NO_ACTIVITY:
        if (activities == 0) s.m_Plan.Pop(1);
        break;
    case WAIT_1_SEC:
        // The first tick already counts 20, so the step is popped on the 51st tick, one second
        // after the first.
        if (IsFirstTick()) s.m_nWaitTimer = 20;
        else {
            if (s.m_nWaitTimer >= 1000) s.m_Plan.Pop(1);
            s.m_nWaitTimer += 20;
        }
        break;
    case WAIT_SAFE:
        // Any activity sets the clock back, so this asks for a full second of unbroken quiet,
        // where WAIT_NO_ACTIVITY is content with a single quiet tick.
        if (activities > 0) s.m_nWaitTimer = 0;
        else {
            if (s.m_nWaitTimer >= 1000) s.m_Plan.Pop(1);
            s.m_nWaitTimer += 20;
        }
        break;
    default: break;
    }
}

// Gives up the present plan, held buttons included. While the turn still runs, a fresh search and
// shot are queued without another crate search; in other turn states the plan stays empty.
void AIMan::Abandon()
{
    ResetPlan();
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (turn && turn->GetState() == kTurnInTurn) {
        Push(SHOT_TAKE_SHOT, "SHOT_TAKE_SHOT");
        Push(SHOT_FIND_BEST, "SHOT_FIND_BEST");
    }
}

void AIMan::PushTurn(int32_t facing)
{
    // Runs in the opposite order: press, release, then wait until the creature stands idle again.
    // A facing of 1 turns right, anything else left.
    Push(WAIT_PELLUM_IDLE, "WAIT_PELLUM_IDLE");
    if (facing == 1) {
        Push(PAD_RELEASE_RIGHT, "PAD_RELEASE_RIGHT");
        Push(PAD_PRESS_RIGHT, "PAD_PRESS_RIGHT");
    } else {
        Push(PAD_RELEASE_LEFT, "PAD_RELEASE_LEFT");
        Push(PAD_PRESS_LEFT, "PAD_PRESS_LEFT");
    }
}

void AIMan::UpdateMove(Pellum* p)
{
    State& s = m_State;
    const float* at = p->GetPosition();
    // Counts ticks in a row with exactly the same position; the slightest movement sets it back to
    // 0.
    s.m_nStuck = at[0] == s.m_fLastX && at[1] == s.m_fLastY ? s.m_nStuck + 1 : 0;
    s.m_fLastX = at[0], s.m_fLastY = at[1];
    const int32_t code = s.m_nCurrent;
    if (code == MOVE_JETPACK || code == MOVE_ROPE) {
        if (code == MOVE_JETPACK) {
            // Drops a count left from an earlier move, which could otherwise end the flight before
            // it starts.
            if (IsFirstTick()) s.m_nStuck = 0;
            // The flight is over when the path manager has no path left.
            if (AStarMan::GetInstance()->m_Path.IsEmpty()) s.m_Plan.Pop(1);
            else if (s.m_nStuck > kStuckTicks) {
                Abandon();
                // Pushed after Abandon so that it lies on top: the creature settles first and the
                // new search starts from where it came to rest.
                Push(WAIT_PELLUM_IDLE, "WAIT_PELLUM_IDLE");
            }
        } else {
            AIRopeMan* rope = AIRopeMan::GetInstance();
            // The rope plan is restored once, on the first tick; after that UpdatePlan is stepped
            // each tick until it returns true.
            if (IsFirstTick()) rope->RestorePlan();
            if (rope->UpdatePlan()) s.m_Plan.Pop(1);
        }
        return;
    }
    // Every other move stands on a position node; one outside the table is a move that
    // cannot be made.
    const int32_t node = s.m_Plan.Peek(-1).value_or(-1);
    float nx, ny;
    if (!AIPositionEvaluator::GetInstance()->GetNodePosition(node, &nx, &ny)) {
        Abandon();
        return;
    }
    if (code == MOVE_WALK_LEFT || code == MOVE_WALK_RIGHT) {
        const bool left = code == MOVE_WALK_LEFT;
        const uint32_t button = left ? kPadLeft : kPadRight;
        // Pressed again on each tick of the walk, so the button is held right up to the node.
        Press(button);
        // Walking left to a node at 100, the move is given up below 94; walking right, above 106.
        // A walker that is blocked is caught by the stuck count.
        if (s.m_nStuck > kStuckTicks || (left ? at[0] < nx - kOvershoot : at[0] > nx + kOvershoot)) {
            Abandon();
            return;
        }
        // Arrival needs both axes within one unit, so passing above or below the node does not
        // count.
        if (std::fabs(nx - at[0]) < 1.0f && std::fabs(ny - at[1]) < 1.0f) {
            // Two entries go: the move code and the node beneath it.
            s.m_Plan.Pop(2);
            if (s.m_Plan.Peek(0) == code) return;  // the walk goes on to the next node
            Release(button);
            // Puts the creature exactly on the node once the walk ends, so the next step does not
            // start from the tolerance's error.
            p->SetPositionXY(true, nx, ny);
        }
        return;
    }
    const bool faceLeft = code == MOVE_JUMP_LEFT || code == MOVE_BACKFLIP_FACING_LEFT;
    const bool backflip = code == MOVE_BACKFLIP_FACING_LEFT || code == MOVE_BACKFLIP_FACING_RIGHT;
    if (!backflip && code != MOVE_JUMP_LEFT && code != MOVE_JUMP_RIGHT) return;
    // The jump becomes button steps, so the code and its node are taken off before those are
    // pushed.
    s.m_Plan.Pop(2);
    Push(WAIT_PELLUM_IDLE, "WAIT_PELLUM_IDLE");
    // A backflip is two taps of the button, a jump one.
    for (int32_t i = backflip ? 2 : 1; i > 0; --i) {
        Push(PAD_RELEASE_SQUARE, "PAD_RELEASE_SQUARE");
        Push(PAD_PRESS_SQUARE, "PAD_PRESS_SQUARE");
    }
    const int32_t facing = faceLeft ? 0 : 1;
    // Pushed last and so carried out first: the creature turns before it jumps. The turn is left
    // out when it already faces the right way.
    if (p->GetFacing() != facing) PushTurn(facing);
}

void AIMan::UpdatePad()
{
    const int32_t code = m_State.m_nCurrent;
    // A code below the first wraps to a huge unsigned number and fails the range test. An offset
    // of 3 gives entry 1, the right button, and being odd releases it.
    const uint32_t i = uint32_t(code - PAD_PRESS_LEFT);
    if (i < 2 * std::size(kPadCodeButtons)) {
        const uint32_t button = kPadCodeButtons[i / 2];
        if (i % 2 == 0) Press(button);
        else Release(button);
    }
    // Each pad step lasts one tick, so a press and its release go out in separate injections.
    m_State.m_Plan.Pop(1);
}

// Spreads a position search over many ticks and returns true once, on the tick it finishes. Its
// own step is popped by then, so what the caller pushes next lands directly above the rest of the
// plan. The search starts on the step's first tick from the creature's place, with the caller's
// budget.
bool AIMan::RunPositionSearch(Pellum* p, int32_t budget)
{
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    if (IsFirstTick()) eval->BeginSearch(budget, p->GetPosition()[0], p->GetPosition()[1]);
    for (int32_t i = 0; i < 10 * kAISearchSpeed; ++i) {
        if (eval->StepSearch()) {
            m_State.m_Plan.Pop(1);
            return true;
        }
    }
    return false;
}

// Runs the shot trials for one weapon, a slice each tick. At the end both TEST_WEAPON and the kind
// beneath it are popped, which brings the step below them back to the top.
void AIMan::RunWeaponTrials(int32_t kind)
{
    AIShotSearch* search = AIShotSearch::GetInstance();
    // A true from BeginWeapon ends the test of this kind on the spot.
    if (IsFirstTick() && search->BeginWeapon(kind)) {
        m_State.m_Plan.Pop(2);
        return;
    }
    // Trial steps per tick by kind, 10, 20 or 50, before the search speed multiplies them: kind 14
    // at a speed of 2 gets 40.
    const int32_t n = kind > 40 ? 50 : (kind == 0 || kind == 8 || kind == 14 || kind == 40) ? 20
                                      : (kind == 37 || kind == 39)                         ? 10
                                                                                           : 50;
    for (int32_t i = 0; i < n * kAISearchSpeed; ++i) {
        if (search->StepWeapon(kind)) {
            m_State.m_Plan.Pop(2);
            return;
        }
    }
}

void AIMan::UpdateTest(Pellum* p)
{
    State& s = m_State;
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    WeaponPicker* picker = WeaponPicker::GetInstance();
    switch (s.m_nCurrent) {
    case TEST_RESET:
        s.m_Plan.Pop(1);
        if (AIShotSearch::GetInstance()->BuildTargetList(p) == 0) {
            // With nobody to aim at, the whole plan goes, including the shot that was waiting
            // below.
            s.m_Plan.Reset();
            return;
        }
        AIShotSearch::GetInstance()->ResetBestShot();
        // Refilled on every reset, which is why TEST_FORBID_UTILTIES has to come after it in a
        // plan.
        picker->Fill();
        break;
    case TEST_SEARCH:
        if (p->IsArtilleryMode()) {
            // In artillery mode the search is swapped for a step that scores only the place the
            // creature stands on.
            s.m_Plan.Pop(1);
            Push(TEST_NO_SEARCH, "TEST_NO_SEARCH");
        } else if (RunPositionSearch(p, 2000)) {
            eval->ScoreForShooting();
        }
        break;
    case TEST_NO_SEARCH:
        s.m_Plan.Pop(1);
        eval->ResetToPosition(p->GetPosition()[0], p->GetPosition()[1]);
        eval->ScoreForShooting();
        break;
    case TEST_PICK_WEAPON: {
        int32_t kind = 0;
        // True means that no weapon is left. Otherwise the step stays in the plan under the kind
        // and TEST_WEAPON, so the next weapon is picked when the trials are done.
        if (picker->PickWeapon(&kind)) {
            s.m_Plan.Pop(1);
        } else if (Push(kind, "uWeaponId")) {
            Push(TEST_WEAPON, "TEST_WEAPON");
        }
        break;
    }
    case TEST_SKIP_GO:
        s.m_Plan.Pop(1);
        // The kind goes in first to lie beneath TEST_WEAPON. The second push is made only if the
        // first succeeded, since a failed one has emptied the plan.
        if (Push(kSkipGo, "kSkipGo")) Push(TEST_WEAPON, "TEST_WEAPON");
        break;
    case TEST_WEAPON: RunWeaponTrials(s.m_Plan.Peek(-1).value_or(-1)); break;
    case TEST_FORBID_UTILTIES:
        s.m_Plan.Pop(1);
        // Kinds 37 and 39 lead to plans that search again after the move; without this step that
        // second search could choose one of them once more.
        for (int32_t kind : {39, 40, 37}) picker->RemoveWeapon(kind);
        break;
    default: break;
    }
}

// Takes steps in the order they should run and pushes them from the last to the first. It stops at
// the first failure, when Push has already cleared the plan.
void AIMan::PushSequence(std::initializer_list<int32_t> executionOrder)
{
    for (auto it = std::rbegin(executionOrder); it != std::rend(executionOrder); ++it)
        if (!Push(*it, "plan")) return;
}

// Turns the best shot found into button, aim and wait steps according to its weapon kind. A kind
// without a case, such as -1, adds nothing. Only kind 7 looks at the second argument.
void AIMan::PlanShot(Pellum*, bool second)
{
    const AIShot& shot = AIShotSearch::GetInstance()->GetBestShot();
    constexpr int32_t WALK = SHOT_WALK, SELECT = SHOT_SELECT_WEAPON, FACE = SHOT_FACE_SHOT_DIRECTION, AIM = SHOT_AIM,
                      POWER = SHOT_POWERUP, TARGET = SHOT_TARGET, PRESS = PAD_PRESS_CROSS, RELEASE = PAD_RELEASE_CROSS,
                      FIRED = WAIT_WEAPON_FIRED, FULL = RETREAT_FULL;
    // Pushed before the moving steps, so it lies beneath them and runs on arrival: a new target
    // list, a search from the new place alone, and then the shot.
    const std::initializer_list<int32_t> replanTail = {WAIT_PELLUM_IDLE, TEST_RESET, TEST_NO_SEARCH, TEST_FORBID_UTILTIES, TEST_PICK_WEAPON,
                             TEST_SKIP_GO, SHOT_TAKE_SHOT};
    switch (shot.m_nKind) {
    case 0: case 2: case 3: case 4: case 18: case 28: case 31:
        // The fuse is set on the weapon manager straight away, before any step of the plan has
        // run.
        if (g_pWeaponMan) g_pWeaponMan->m_State.m_nFuseSetting = shot.m_nFuse;
        PushSequence({WALK, SELECT, FACE, AIM, POWER, FIRED, FULL});
        break;
    case 1: PushSequence({WALK, SELECT, FACE, TARGET, AIM, POWER, FIRED, FULL}); break;
    case 5: case 13: PushSequence({WALK, SELECT, FACE, PRESS, RELEASE, FIRED, RETREAT_QUICK}); break;
    case 6: case 16: case 17: case 20: case 21: case 35:
        PushSequence({WALK, SELECT, TARGET, PRESS, RELEASE, FIRED, FULL});
        break;
    case 7:
        // Two shots from one weapon. The first plan waits for quiet, searches again and ends in
        // SHOT_TAKE_2ND_SHOT, which comes back here; the second one leaves out the selection.
        if (second) PushSequence({WALK, FACE, AIM, PRESS, RELEASE, FIRED, FULL});
        else PushSequence({WALK, SELECT, FACE, AIM, PRESS, RELEASE, FIRED, WAIT_SAFE, SHOT_FIND_BEST, SHOT_TAKE_2ND_SHOT});
        break;
    // After the shot the aim keeps being corrected while the weapon is active, and only then comes
    // the retreat.
    case 8: PushSequence({WALK, SELECT, FACE, AIM, PRESS, RELEASE, SHOT_ADJUST_AIM, FULL}); break;
    case 9: case 10: case 11: case 23: case 33: PushSequence({WALK, SELECT, FACE, PRESS, RELEASE, FIRED, FULL}); break;
    case 12: case 15: PushSequence({WALK, SELECT, FACE, AIM, PRESS, RELEASE}); break;
    case 14:
        // The second press comes after the wait stored with the shot, while the first round is
        // out.
        PushSequence({WALK, SELECT, FACE, PRESS, RELEASE, WAIT_DETONATION_TIME, PRESS, RELEASE, FULL});
        break;
    case 29: PushSequence({WALK, SELECT, FACE, AIM, PRESS, RELEASE, FIRED, WAIT_NO_ACTIVITY, FULL}); break;
    case 30: case 41: PushSequence({WALK, SELECT, FACE, TARGET, PRESS, RELEASE}); break;
    case 34: case 42: PushSequence({WALK, SELECT, WAIT_1_SEC, PRESS, RELEASE}); break;
    case 36: PushSequence({WALK, SELECT, FACE, SHOT_SET_ELECTROMAGNET_MODE, PRESS, RELEASE, FIRED, FULL}); break;
    case 37:
        PushSequence(replanTail);
        PushSequence({FACE, MOVE_ROPE});
        break;
    case 39:
        PushSequence(replanTail);
        PushSequence({SELECT, PRESS, RELEASE, MOVE_JETPACK, PRESS, RELEASE});
        break;
    case 38: case 44: PushSequence({WALK, SELECT, PRESS, RELEASE}); break;
    case 40: PushSequence({SELECT, TARGET, PRESS, RELEASE}); break;
    case 45: PushSequence({WALK, SELECT, TARGET, PRESS, RELEASE}); break;
    default: break;
    }
}

void AIMan::UpdateShot(Pellum* p)
{
    State& s = m_State;
    AIShotSearch* search = AIShotSearch::GetInstance();
    // A reference into the search, not a copy: the aim error and the corrected target written
    // below are seen by the later steps too.
    AIShot& shot = search->GetBestShot();
    switch (s.m_nCurrent) {
    case SHOT_FIND_BEST:
        s.m_Plan.Pop(1);
        // Lies above whatever waited below, usually the step that takes the shot, so the search is
        // done before the best shot is read.
        PushSequence({TEST_RESET, TEST_SEARCH, TEST_PICK_WEAPON, TEST_SKIP_GO});
        break;
    case SHOT_WALK:
        s.m_Plan.Pop(1);
        PushWalkPath(shot.m_nNode);
        break;
    case SHOT_SELECT_WEAPON:
        s.m_Plan.Pop(1);
        if (PellumMan* man = PellumMan::GetInstance()) {
            man->SetSelectedWeapon(shot.m_nKind);
            man->SelectWeapon();
        }
        break;
    case SHOT_TAKE_SHOT:
    case SHOT_TAKE_2ND_SHOT:
        // Popped before planning, so the new steps take the place of this one.
        s.m_Plan.Pop(1);
        PlanShot(p, s.m_nCurrent == SHOT_TAKE_2ND_SHOT);
        break;
    case SHOT_AIM: {
        const float current = g_pWeaponMan ? g_pWeaponMan->GetAimAngle() : p->GetAimAngle();
        if (IsFirstTick()) {
            // Applied on the first tick only; repeating it would shift the aim further on every
            // tick.
            search->ApplyAimError(&shot);
            Press(current < shot.m_fAngle ? kPadAimUp : kPadAimDown);
        }
        const uint32_t held = s.m_Pad.uButtons;
        // The held button tells which way the aim is moving, so the test catches it passing the
        // angle as well as meeting it. If the two are equal from the start, down is pressed and
        // released within the same tick, before anything is injected.
        if (((held & kPadAimUp) && current >= shot.m_fAngle) || ((held & kPadAimDown) && current <= shot.m_fAngle)) {
            Release(kPadAimUp | kPadAimDown);
            // Takes away what the last tick went too far.
            p->m_Rec.m_fAimAngle.v = shot.m_fAngle;
            s.m_Plan.Pop(1);
        }
        break;
    }
    case SHOT_ADJUST_AIM:
        if (g_pWeaponMan && g_pWeaponMan->IsWeaponActive()) {
            const float* at = p->GetPosition();
            // Aims from a little above the creature's position and, below, at a point 3 above the
            // target's.
            const float from[2] = {at[0], at[1] + 2.5f};
            const PellumMan* man = PellumMan::GetInstance();
            // A negative index means no target; the aim step is then pushed with the angle as it
            // stands.
            const Pellum* target = man && shot.m_nTargetPellum >= 0 ? man->GetPellum(uint32_t(shot.m_nTargetPellum)) : nullptr;
            if (target) {
                shot.m_fShooterX = from[0], shot.m_fShooterY = from[1];
                shot.m_fTargetX = target->GetPosition()[0], shot.m_fTargetY = target->GetPosition()[1] + 3.0f;
                AIShotSearch::AimStraight(&shot);
            }
            // This step stays beneath SHOT_AIM and comes up again after it, so target and angle
            // are worked out afresh until the weapon stops being active.
            Push(SHOT_AIM, "SHOT_AIM");
        } else {
            s.m_Plan.Pop(1);
        }
        break;
    case SHOT_POWERUP:
        if (IsFirstTick()) Press(kPadFire);
        // Power grows in steps and can pass the wanted value: wanted 0.53, reached 0.55, and the
        // weapon is set back to 0.53.
        if (g_pWeaponMan && g_pWeaponMan->GetPower() >= shot.m_fPower) {
            Release(kPadFire);
            if (Weapon* w = g_pWeaponMan->m_pWeapon.get()) w->m_fPower = shot.m_fPower;
            s.m_Plan.Pop(1);
        }
        break;
    case SHOT_FACE_SHOT_DIRECTION:
        s.m_Plan.Pop(1);
        if (p->GetFacing() != shot.m_nFacing) PushTurn(shot.m_nFacing == 1 ? 1 : 0);
        break;
    case SHOT_TARGET:
        if (g_pWeaponMan) {
            const float point[3] = {shot.m_fTargetX, shot.m_fTargetY, 0.0f};
            g_pWeaponMan->SetTarget(point);
        }
        s.m_Plan.Pop(1);
        break;
    case SHOT_SET_ELECTROMAGNET_MODE:
        s.m_Plan.Pop(1);
        // One tap of the button is planned, and only if the weapon's mode differs from the shot's.
        if (g_pWeaponMan && g_pWeaponMan->m_State.m_nMagnetMode != shot.m_nMagnetMode)
            PushSequence({PAD_PRESS_TRIANGLE, PAD_RELEASE_TRIANGLE});
        break;
    default: break;
    }
}

void AIMan::UpdateRetreat(Pellum* p)
{
    State& s = m_State;
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    switch (s.m_nCurrent) {
    case RETREAT_FULL: {
        if (p->IsArtilleryMode()) {
            s.m_Plan.Pop(1);
            break;
        }
        const SchemeData* scheme = TurnScheme();
        // The search gets 50 steps for each second of retreat time: 5 seconds give 250. Zero,
        // negative, huge and not-a-number values all fail the range test and give 0.
        const float seconds = scheme ? scheme->GetRetreatTime() : 0.0f;
        // A scheme value that is no count of steps searches nothing.
        const int32_t budget = seconds > 0.0f && seconds < 1.0e6f ? int32_t(seconds * 50.0f) : 0;
        if (RunPositionSearch(p, budget)) {
            eval->ScoreForRetreat();
            // The search step has already been popped, so the walk runs next and the rest of the
            // plan follows.
            Push(RETREAT_WALK, "RETREAT_WALK");
        }
        break;
    }
    case RETREAT_QUICK:
        if (p->IsArtilleryMode()) {
            s.m_Plan.Pop(1);
        } else if (RunPositionSearch(p, 150)) {
            // Pushed first so that it runs second: a short search and perhaps a quick walk, then
            // the full retreat from the new place.
            Push(RETREAT_FULL, "RETREAT_FULL");
            eval->ScoreForQuickRetreat();
            // The quick walk is made only when the starting place scores below zero; otherwise the
            // full retreat follows at once.
            if (eval->GetStartRisk() < 0.0f) Push(RETREAT_WALK, "RETREAT_WALK");
        }
        break;
    case RETREAT_WALK:
        s.m_Plan.Pop(1);
        PushWalkPath(eval->GetBestPosition());
        break;
    default: break;
    }
}

void AIMan::UpdateCrate(Pellum* p)
{
    State& s = m_State;
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    if (s.m_nCurrent == CRATE_SEARCH) {
        if (p->IsArtilleryMode()) s.m_Plan.Pop(1);
        else if (RunPositionSearch(p, 200)) {
            eval->ScoreForCrates();
            Push(CRATE_WALK, "CRATE_WALK");
        }
    } else if (s.m_nCurrent == CRATE_WALK) {
        s.m_Plan.Pop(1);
        const int32_t node = eval->GetBestPosition();
        // Node 0 starts no walk, so the plan simply goes on to the shot.
        if (node != 0) PushWalkPath(node);
    }
}

// Follows the parents from the goal back to the start and pushes each move on the way, so the
// earliest move ends on top and runs first.
void AIMan::PushWalkPath(int32_t node)
{
    // Indexed by the evaluator's move number, so the order has to match it: move 4 is the backflip
    // facing right, move 5 the one facing left.
    static constexpr int32_t kMoveCodes[] = {MOVE_WALK_LEFT,  MOVE_WALK_RIGHT,           MOVE_JUMP_LEFT,
                                             MOVE_JUMP_RIGHT, MOVE_BACKFLIP_FACING_RIGHT, MOVE_BACKFLIP_FACING_LEFT};
    const AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    // Parents come before their children, so the chain ends within the table.
    for (int32_t steps = 0; node != -1 && steps < AIPositionEvaluator::kMaxNodes; ++steps) {
        const int32_t move = eval->GetNodeMove(node);
        // A node whose move number is out of range adds no step, but its parents are still
        // followed.
        if (move >= 0 && move <= AIPositionEvaluator::kMaxMove) {
            // The node goes under its move code, where UpdateMove looks for it.
            if (!Push(node, "uNodeId") || !Push(kMoveCodes[move], "move")) return;
        }
        node = eval->GetNodeParent(node);
    }
    // A count left from an earlier walk could otherwise end this one on its first ticks.
    m_State.m_nStuck = 0;
}

// Lists every code that a saved plan may hold. A new step has to be added here, or CheckState
// refuses any state that contains it.
bool AIMan::IsPlanCode(int32_t code)
{
    switch (code) {
    case WAIT_PELLUM_IDLE: case WAIT_WEAPON_FIRED: case WAIT_DETONATION_TIME: case WAIT_NO_ACTIVITY: case WAIT_1_SEC:
    case WAIT_SAFE: case MOVE_WALK_LEFT: case MOVE_WALK_RIGHT: case MOVE_JUMP_LEFT: case MOVE_JUMP_RIGHT:
    case MOVE_BACKFLIP_FACING_LEFT: case MOVE_BACKFLIP_FACING_RIGHT: case MOVE_JETPACK: case MOVE_ROPE:
    case PAD_PRESS_LEFT: case PAD_RELEASE_LEFT: case PAD_PRESS_RIGHT: case PAD_RELEASE_RIGHT: case PAD_PRESS_SQUARE:
    case PAD_RELEASE_SQUARE: case PAD_PRESS_CROSS: case PAD_RELEASE_CROSS: case PAD_PRESS_TRIANGLE:
    case PAD_RELEASE_TRIANGLE: case TEST_RESET: case TEST_SEARCH: case TEST_NO_SEARCH: case TEST_PICK_WEAPON:
    case TEST_SKIP_GO: case TEST_WEAPON: case TEST_FORBID_UTILTIES: case SHOT_FIND_BEST: case SHOT_WALK:
    case SHOT_SELECT_WEAPON: case SHOT_TAKE_SHOT: case SHOT_TAKE_2ND_SHOT: case SHOT_AIM: case SHOT_ADJUST_AIM:
    case SHOT_POWERUP: case SHOT_FACE_SHOT_DIRECTION: case SHOT_TARGET: case SHOT_SET_ELECTROMAGNET_MODE:
    case RETREAT_FULL: case RETREAT_QUICK: case RETREAT_WALK: case CRATE_SEARCH: case CRATE_WALK: return true;
    default: return false;
    }
}

bool AIMan::TakesOperand(int32_t code)
{
    // Relies on the moves that need a node lying between these two codes; IsPlanCode rules out
    // unused numbers in the range.
    return code == TEST_WEAPON || (code >= MOVE_WALK_LEFT && code <= MOVE_BACKFLIP_FACING_RIGHT && IsPlanCode(code));
}

uint32_t AIMan::SaveState(uint8_t* pBuffer)
{
    // m_State holds only copies of what the generator and the other singletons own. They are
    // refreshed here, just before the block is written; skipping one would save an old value.
    m_Random.SaveState(m_State.m_aRandom);
    m_State.m_Best = AIShotSearch::GetInstance()->GetBestShot();
    m_State.m_Nodes = AIPositionEvaluator::GetInstance()->m_Table;
    m_State.m_Rope = AIRopeMan::GetInstance()->Save();
    m_State.m_Path = AStarMan::GetInstance()->Save();
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t AIMan::LoadState(const uint8_t* pBuffer)
{
    // The reverse of SaveState: the block is read first, then each owner gets its part back.
    m_State = ReadStateBlock<State>(pBuffer);
    m_Random.RestoreState(m_State.m_aRandom);
    AIShotSearch::GetInstance()->GetBestShot() = m_State.m_Best;
    AIPositionEvaluator::GetInstance()->m_Table = m_State.m_Nodes;
    AIRopeMan::GetInstance()->Restore(m_State.m_Rope);
    AStarMan::GetInstance()->Restore(m_State.m_Path);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// The plan is walked from its top: every code one of the table, every operand in its range.
bool AIMan::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    const int32_t count = s.m_Plan.GetCount();
    // Tested before anything is peeked, since the loop below reads entries without asking whether
    // they exist.
    if (count < 0 || count > AIStateStack::kCapacity) return false;
    for (int32_t at = 0; at > -count;) {
        const int32_t code = *s.m_Plan.Peek(at);
        if (!IsPlanCode(code)) return false;
        if (TakesOperand(code)) {
            // The operand must be inside the plan: a plan of one entry holding only TEST_WEAPON is
            // refused.
            if (at - 1 <= -count) return false;
            const int32_t operand = *s.m_Plan.Peek(at - 1);
            const int32_t last = code == TEST_WEAPON ? kMaxKind : AIPositionEvaluator::kMaxNodes - 1;
            if (operand < 0 || operand > last) return false;
            // Steps over the operand as well, which would otherwise be judged as a code.
            at -= 2;
        } else {
            at -= 1;
        }
    }
    // Here -1 stands for no step yet, as the constructor sets it.
    for (int32_t code : {s.m_nCurrent, s.m_nPrevious})
        if (code != -1 && !IsPlanCode(code)) return false;
    const RawPadState& pad = s.m_Pad;
    if (pad.uButtons & ~kPlanButtons) return false;
    if (pad.uSource != kPadSourceComputer && pad.uSource != kPadSourceReplay) return false;
    // Plans work with buttons alone, so the analogue values have to be zero.
    for (int8_t a : pad.aAnalogue)
        if (a != 0) return false;
    if (pad.uPadding != 0 || s.m_nWaitTimer < 0 || s.m_nStuck < 0) return false;
    XRandom probe;
    // Tried on a throwaway generator, so the check leaves m_Random as it is.
    if (probe.RestoreState(s.m_aRandom) != S_OK) return false;
    if (!AIPositionEvaluator::IsValidTable(s.m_Nodes)) return false;
    if (!AIRopeMan::IsValid(s.m_Rope) || !AStarMan::IsValid(s.m_Path)) return false;
    // A kind of -1 is accepted, but the node must lie inside the table even then.
    if (s.m_Best.m_nKind < -1 || s.m_Best.m_nKind > kMaxKind || s.m_Best.m_nNode < 0 ||
        s.m_Best.m_nNode >= AIPositionEvaluator::kMaxNodes)
        return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}
