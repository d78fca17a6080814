// A creature standing idle while another has the turn: every tick it scores its ten idle modes
// and plays the winner's clip (breathing, fidgeting, watching the round or the creature in
// action, flinching, dismay, grief, looking about, the victory dance); and the think bubble
// that shows what the computer player plans. Only the clips and sounds are presentation: the
// draws from the logic generator are made alike on every device.
#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Round.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimFloatToInt.h"

// The index into this table is the kind passed to ShowThought, which finds the clip by the name
// stored there. Reordering the names therefore changes what a kind shows, and a new kind needs its
// name at the same position.
const char* const Pellum::s_apThoughtNames[kThoughtKinds] = {
    "QuestionMark", "BewareCliff", "BewareWater", "BewareMine",  "BewareBarrel", "SeeCrate",
    "DestroyLand",  "SeekCover",   "ShowOff",     "Revenge",     "HitBarrel",    "KnockOnMine",
    "KillEnemy",    "Drown",       "Multikill",   "Alert",
};

namespace {

// Clip table slots of the idle clips.
constexpr uint32_t kAnimIdleFirst = 43, kAnimIdleCount = 18, kAnimLookBackDown = 43, kAnimLookBackMid = 44,
                   kAnimLookBackUp = 45, kAnimLookFwdDown = 46, kAnimLookFwdUp = 47, kAnimWin = 28,
                   kAnimAttention = 61, kAnimSadShakeHead = 66, kAnimDoh = 67, kAnimBreathe = 68,
                   kAnimLowHealth = 69, kAnimCough = 70, kAnimLookAround = 71;
// The limit is exclusive: a creature with 24 health counts as weak, one with 25 does not.
constexpr int32_t kWeakHealth = 25;
// Times in milliseconds: how long a mode runs before a watch mode may interrupt it, the length
// given to a watch mode, how long after its last busy moment the current creature is still worth
// watching, and the least gap between two thoughts.
constexpr uint32_t kLookRecheck = 500, kLookDuration = 1000, kBusyWindow = 3000, kThoughtGap = 2000;
constexpr int32_t kMiscScream = 117;
constexpr int32_t kMiscCoughs[3] = {5, 6, 7};
constexpr int32_t kSpeechFlawless = 16;
constexpr int32_t kSpeechVictory = 50;
constexpr uint32_t kTurnResultsState = 15;

float Distance2(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}

// The share of a reaction s seconds after its time that fades over the span: 0 for a time
// never set (below 5 ms).
float Reaction(uint32_t now, uint32_t time, float span, uint32_t unset)
{
    // A cleared time is zero. Without this test it would read as an event at the very start of the
    // game and set off a reaction in the first seconds.
    if (time < unset) return 0;
    const float s = float(now - time) / 1000.0f;
    // The share stays at 0.9 until the last second of the span and only then falls to zero. With a
    // span of 5, an event 2 seconds old gives 0.9, one 4.5 seconds old gives 0.45, and from 5
    // seconds on it gives 0.
    return std::max(std::min(span - s, 1.0f), 0.0f) * 0.9f;
}

// Gives 1000 to 1099 ms. The number comes from the logic generator because the result ends up in
// the saved idle times.
uint32_t ShortRest() { return 1000 + LogicRandomU32("IdleRest") % 100; }

}  // namespace

// Writes the point to look at and returns true, or returns false and leaves pTarget as it was. The
// score, the angle and the pose all ask here, so they agree on whether there is something to see.
bool Pellum::GetLookTarget(int32_t mode, float* pTarget) const
{
    if (mode == kIdleWatchRound) {
        const WeaponMan* weapons = WeaponMan::GetInstance();
        const Round* round = weapons ? weapons->GetActiveRound() : nullptr;
        if (!round) return false;
        std::copy(round->GetPosition(), round->GetPosition() + 3, pTarget);
        return true;
    }
    const Pellum* current = PellumMan::GetCurrentPellum();
    // The difference is taken as signed, so a busy time slightly ahead of this creature's own
    // clock gives a negative age and still counts as recent instead of wrapping to a huge one.
    if (!current || int32_t(m_Rec.m_uNow.v - current->m_Rec.m_uLastBusyTime.v) >= int32_t(kBusyWindow)) return false;
    // While the phantom is the current creature the point is the world origin, so the watchers'
    // heads do not follow the moves it tries out.
    if (current->IsPhantom())
        std::fill(pTarget, pTarget + 3, 0.0f);
    else
        std::copy(current->GetPosition(), current->GetPosition() + 3, pTarget);
    return true;
}

float Pellum::ScoreIdleMode(int32_t mode)
{
    const Record& r = m_Rec;
    const bool weak = GetHealth() < kWeakHealth;
    float target[3] = {};
    switch (mode) {
    case kIdleRest: return 0.5f;
    case kIdleWeak: return weak ? 1.0f : 0;
    // The draw is scaled to 0.6 at most, so it needs to be above about 0.83 to beat the 0.5 of
    // resting.
    case kIdleFidget: return LogicRandomFloat("IdleFidget") * 0.6f;
    case kIdleWatchRound:
    case kIdleAlarm: {
        if (!GetLookTarget(kIdleWatchRound, target)) return 0;
        const float d2 = Distance2(GetPosition(), target);
        // Distances are squared, so 400 is 20 units and 40000 is 200. A round 100 units away
        // scores 1 - 10000/40000 = 0.75 for watching. Within 20 units watching drops to 0 and the
        // alarm takes over, scoring 0.75 at 10 units.
        if (mode == kIdleWatchRound) return d2 > 400.0f ? 1.0f - std::min(d2 / 40000.0f, 1.0f) : 0;
        return d2 <= 400.0f ? 1.0f - std::min(d2 / 400.0f, 1.0f) : 0;
    }
    case kIdleWatchCreature:
        if (!GetLookTarget(kIdleWatchCreature, target)) return 0;
        // Interest ends at 50 units: at 25 units the score is 1 - 625/2500 = 0.75.
        return 1.0f - std::min(Distance2(GetPosition(), target) / 2500.0f, 1.0f);
    case kIdleDismay:
        // The two reactions add up. One alone reaches 0.9, but a creature that was both hurt and
        // missed recently reaches 1.8 and beats the modes that stop at 1.
        return Reaction(r.m_uNow.v, r.m_uHurtTime.v, 5.0f, 5) + Reaction(r.m_uNow.v, r.m_uMissTime.v, 5.0f, 5);
    case kIdleGrief:
        // The stored distance is taken off the reaction, so far-off deaths move a creature less. A
        // value of 500000 leaves 0.9 - 0.5 = 0.4, which is below resting, and the result can be
        // negative.
        return Reaction(r.m_uNow.v, r.m_uMateDiedTime.v, 50.0f, 50) -
               std::max(std::min(r.m_fMateDiedDist.v / 1000000.0f, 1.0f), 0.0f);
    case kIdleVictory: {
        const TurnLogic* turn = TurnLogic::GetInstance();
        const TeamLogic* teams = TeamLogic::GetInstance();
        if (!turn || turn->GetState() != kTurnResultsState || !teams || r.m_nTeam.v < 0) return 0;
        const int32_t winner = teams->GetWinner();
        // The comparison is between allied groups and not teams, so creatures allied with the
        // winner dance as well.
        const int32_t group = winner < 0 ? -1 : int32_t(teams->GetAlliedGroup(uint32_t(winner)));
        return group == int32_t(teams->GetAlliedGroup(uint32_t(r.m_nTeam.v))) ? 1.0f : 0;
    }
    default: return 0;
    }
}

// Turns the phase left by UpdateLookAt into the clip for that direction. One unit is half a turn,
// with 0 straight ahead and 0.5 straight up: 0.4 is 72 degrees and gives the forward-up clip, 1
// gives the one for looking behind. Directions near straight ahead, and phases exactly on a
// boundary, get the breathing clip.
int32_t Pellum::LookClip() const
{
    const float p = m_Rec.m_fLookPhase.v;
    uint32_t slot;
    if (p > 0.25f && p < 0.5f)
        slot = kAnimLookFwdUp;
    else if (p > 0.5f && p < 0.66f)
        slot = kAnimLookBackUp;
    else if (p > 0.66f && p < 1.33f)
        slot = kAnimLookBackMid;
    else if (p > 1.33f && p < 1.5f)
        slot = kAnimLookBackDown;
    else if (p > 1.5f && p < 1.75f)
        slot = kAnimLookFwdDown;
    else
        slot = GetHealth() < kWeakHealth || (m_Rec.m_uFlags2.v & PF2_POISONED) ? kAnimLowHealth : kAnimBreathe;
    return m_aAnim[slot];
}

// Returns a clip number of the body mesh, or -1 for the two watch modes, whose pose comes from
// UpdateLookAt. Only an unpoisoned fidget draws from the generator, over slots 43 to 60, and that
// range includes the five look clips.
int32_t Pellum::ChooseIdleClip(int32_t mode)
{
    const bool poisoned = (m_Rec.m_uFlags2.v & PF2_POISONED) != 0;
    switch (mode) {
    case kIdleRest: return m_aAnim[GetHealth() < kWeakHealth || poisoned ? kAnimLowHealth : kAnimBreathe];
    case kIdleWeak: return m_aAnim[kAnimLowHealth];
    case kIdleFidget: return poisoned ? m_aAnim[kAnimCough] : m_aAnim[kAnimIdleFirst + LogicRandomBelow(kAnimIdleCount, "Fidget")];
    case kIdleDismay: return m_aAnim[kAnimDoh];
    case kIdleAlarm: return m_aAnim[kAnimAttention];
    case kIdleGrief: return m_aAnim[kAnimSadShakeHead];
    case kIdleLook: return LookClip();
    case kIdleVictory: {
        const TeamLogic* teams = TeamLogic::GetInstance();
        if (!teams || !g_pPellumMan || m_Rec.m_nTeam.v < 0) return m_aAnim[kAnimWin];
        return g_pPellumMan->GetVictoryAnim(int32_t(teams->GetVictoryDance(uint32_t(m_Rec.m_nTeam.v))));
    }
    default: return -1;
    }
}

uint32_t Pellum::ClipMs(int32_t clip) const
{
    // Without a loaded body the length is 0, so the mode ends at once and the choice is open again
    // on the next tick.
    if (!m_pBody || !m_pBody->IsLoaded() || clip < 0) return 0;
    return QimFloatToInt<uint32_t>(double(m_pBody->GetAnimLength(clip) * 1000.0f));
}

// Starts the clip and sounds of a mode and returns how many milliseconds it should last. The
// callers turn that into the end time. The watch modes start nothing here, since UpdateLookAt sets
// the pose tick by tick.
uint32_t Pellum::StartIdleMode(int32_t mode)
{
    Record& r = m_Rec;
    if (mode == kIdleWatchRound || mode == kIdleWatchCreature) return kLookDuration;
    if (mode == kIdleAlarm) {
        const int32_t clip = ChooseIdleClip(mode);
        if (m_pBody) m_pBody->PlayAnim(clip, 0, false, 1.0f, 0);
        // Straight to the audio, without the speech gap; trials stay silent.
        const int32_t misc = SoundBankMan::FindBank("Misc");
        QimPtr<SoundInstance> scream;
        if (!IsPhantom() && misc >= 0) scream.Attach(AppLink::StartSample(misc, kMiscScream));
        return ClipMs(clip);
    }
    if (mode == kIdleLook) {
        const int32_t clip = ChooseIdleClip(mode);
        if (m_pBody) m_pBody->PlayAnim(clip, 0, false, 1.0f, 1.0f);
        // A clip shorter than its one-second lead-in gives no time, not a wrapped one.
        const uint32_t ms = ClipMs(clip);
        return ms > 1000 ? ms - 1000 : 0;
    }
    if (mode == kIdleVictory) {
        if (m_pBody) m_pBody->PlayAnim(ChooseIdleClip(mode), BaseMesh::kModeLoop, false, 1.0f, 0);
        // One line a match, said by the first winner to dance: "flawless" when none of the
        // winners died. The phantom marks it said without a word.
        if (TeamLogic* teams = TeamLogic::GetInstance(); teams && teams->GetWinner() >= 0 && !teams->IsVictorySaid()) {
            if (!IsPhantom() && m_nSpeechBank != -1)
                PlaySpeech(teams->GetNumDeadPellums(uint32_t(teams->GetWinner())) ? kSpeechVictory : kSpeechFlawless,
                           -1, 1);
            teams->SetVictorySaid();
        }
        return ShortRest();
    }
    // Playing either reaction uses up all the remembered events, otherwise the same death or hit
    // would win again as soon as the clip ended. The mode reads 0 from here on while the
    // reaction's clip is still running.
    if (mode == kIdleDismay || mode == kIdleGrief) {
        r.m_uIdleEnd.v = 0;
        r.m_nIdleMode.v = 0;
        r.m_uHurtTime.v = r.m_uKillTime.v = r.m_uMateDiedTime.v = r.m_uMissTime.v = 0;
        r.m_fMateDiedDist.v = 0;
    }
    const int32_t clip = ChooseIdleClip(mode);
    if (clip >= 0 && clip == m_aAnim[kAnimCough] && (r.m_uFlags2.v & PF2_POISONED)) {
        // The draw comes before the phantom test, so a trial and a real creature take the same
        // number of draws.
        const uint32_t n = LogicRandomBelow(3, "Cough");
        if (!IsPhantom()) PlayMiscSound(kMiscCoughs[n], 0);
    }
    if (m_pBody) m_pBody->PlayAnim(clip, BaseMesh::kModeLoop, false, 1.0f, 0);
    // Resting ignores the length of its clip and ends after about a second, so the other modes get
    // their chance often.
    return mode == kIdleRest ? ShortRest() : ClipMs(clip);
}

// Keeps the current mode or changes it, in two stages. Once the mode has run for more than 500 ms,
// a watch mode with a higher score may interrupt it. Otherwise nothing changes until its end time
// has passed, and then the ten modes compete. The comparisons are strict, so the current mode
// keeps its place on a tie.
void Pellum::UpdateIdleBehaviour()
{
    Record& r = m_Rec;
    const TeamLogic* teams = TeamLogic::GetInstance();
    // While the computer player's own creature has the turn, it takes no part in idling.
    if (teams && r.m_nTeam.v >= 0 && teams->IsTeamAI(uint32_t(r.m_nTeam.v)) && PellumMan::IsCurrentPellum(this))
        return;
    const int32_t current = r.m_nIdleMode.v;
    if (current == kIdleWatchRound || current == kIdleWatchCreature) UpdateLookAt(current);
    // The look may have fallen back to mode 8, which then counts as the current one.
    const int32_t base = r.m_nIdleMode.v;
    float best = ScoreIdleMode(base);
    int32_t chosen = base;
    bool start = false;
    if (r.m_uIdleStart.v + kLookRecheck < r.m_uNow.v) {
        for (int32_t mode : {int32_t(kIdleWatchRound), int32_t(kIdleWatchCreature)}) {
            if (mode == base) continue;
            const float score = ScoreIdleMode(mode);
            if (score > best) best = score, chosen = mode;
        }
        start = chosen != base;
    }
    if (!start) {
        if (r.m_uIdleEnd.v >= r.m_uNow.v) return;
        for (int32_t mode = 0; mode < kIdleModes; ++mode) {
            const float score = ScoreIdleMode(mode);
            if (score > best) best = score, chosen = mode;
        }
        // When the current mode wins again its clip is not restarted and the end time stays in the
        // past, so the next ticks go on scoring until another mode wins.
        if (chosen == base) return;
    }
    // The mode is stored before StartIdleMode, because a dismay or grief start resets it to 0 and
    // that reset must last. The end time is written afterwards and replaces the one cleared there.
    r.m_nIdleMode.v = chosen;
    r.m_uIdleDuration.v = StartIdleMode(chosen);
    r.m_uIdleEnd.v = r.m_uIdleDuration.v + r.m_uNow.v;
    r.m_uIdleStart.v = r.m_uNow.v;
}

float Pellum::GetLookAngle(int32_t mode)
{
    float target[3] = {};
    if (!GetLookTarget(mode, target)) return 0;
    const float* p = GetPosition();
    return XMath::Atan2(target[1] - p[1], target[0] - p[0]) * 180.0f / PellumGround::kPi;
}

// Uses one clip as a dial: it is started again and then set to the time that matches the
// direction. If the target is gone, the look falls back to kIdleLook.
void Pellum::UpdateLookAt(int32_t mode)
{
    Record& r = m_Rec;
    float target[3] = {};
    if (!GetLookTarget(mode, target)) {
        StartLookFallback();
        return;
    }
    const float a = GetLookAngle(mode);
    // Degrees become half turns: 90 gives 0.5, and -90 gives -0.5, which is moved to 1.5. For the
    // other facing the phase is mirrored as 1 - p, so a target at 180 degrees gives 0, straight
    // ahead. The result stays between 0 and 2, as LookClip expects.
    float p = std::fmod(2.0f * a / 360.0f, 2.0f);
    if (r.m_nFacing.v != 1) p = 1.0f - p;
    if (p < 0) p += 2.0f;
    r.m_fLookPhase.v = p;
    if (!m_pBody) return;
    m_pBody->PlayAnim(m_aAnim[kAnimLookAround], 0, false, 1.0f, 0);
    m_pBody->SetAnimTime(true, p);
}

// Enters kIdleLook outside the scoring. The clip depends on the phase kept from the last
// successful look, so the head returns from where it was pointing.
void Pellum::StartLookFallback()
{
    Record& r = m_Rec;
    r.m_nIdleMode.v = kIdleLook;
    r.m_uIdleDuration.v = StartIdleMode(kIdleLook);
    r.m_uIdleEnd.v = r.m_uNow.v + r.m_uIdleDuration.v;
    r.m_uIdleStart.v = r.m_uNow.v;
}

// Returns 0 when the last thought is less than two seconds old, otherwise a number from the logic
// generator. That draw and the flags do not depend on the meshes being there.
uint32_t Pellum::ShowThought(uint32_t kind)
{
    Record& r = m_Rec;
    // The time of the last shown thought lives in the think time.
    const uint32_t clock = g_pTaskMan ? g_pTaskMan->m_uGameTime : 0;
    if (clock < uint32_t(r.m_nThinkTime.v) + kThoughtGap) return 0;
    r.m_nThinkTime.v = int32_t(clock);
    PellumMan* man = g_pPellumMan;
    BaseMesh* bubble = man ? man->GetThinkBubble() : nullptr;
    BaseMesh* thoughts = man ? man->GetThoughts() : nullptr;
    const float* p = GetPosition();
    const float size = r.m_fSize.v;
    // The offset grows with the creature: at size 2 the bubble sits 5 units to the side and 14
    // above.
    const XMath::XVector3f at{p[0] + 2.5f * size, p[1] + 7.0f * size, p[2]};
    for (BaseMesh* mesh : {bubble, thoughts}) {
        if (!mesh) continue;
        mesh->LoadMesh();
        // A kind past the table shows the bubble alone.
        const char* clip = mesh == bubble ? "Think" : kind < kThoughtKinds ? s_apThoughtNames[kind] : nullptr;
        if (clip) mesh->PlayAnim(mesh->FindAnim(clip), 0, false, 1.0f, 0);
        if (XMeshInstance* instance = mesh->GetInstance()) instance->SetPosition(&at, 0);
    }
    r.m_uFlags.v |= PF_THINKING | PF_KEEP_THINKING;
    return LogicRandomU32("Thought");
}
