// Harm and healing of a creature in two stages: added to the pending damage during play, with
// the speech, statistics and trophies that react at once, then applied when the turn logic
// shows it, with the kills it books. A creature left without health dies: its clip, then its
// explosion and its gravestone. The computer player's phantom takes damage in its trials but
// leaves no trace in the match's totals, logs or presentation.
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/UziRound.h"
#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/Vibration.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimFloatToInt.h"

namespace {

// The speech lists, by sample index of the speech bank.
constexpr int32_t kTaunt[5] = {17, 22, 26, 29, 56};  // "goaway", "illgetyou", "justyouwait", "leavemealone", "youllregretthat"
constexpr int32_t kPraise[3] = {0, 2, 11};           // "amazing", "brilliant", "excellent"
constexpr int32_t kFarewell[2] = {5, 32};            // "byebye", "ohdear"
constexpr int32_t kBlame[3] = {46, 48, 33};          // "stupid", "traitor", "oinutter"
constexpr int32_t kPain[6] = {34, 35, 36, 40, 41, 42};
constexpr int32_t kSelfHurt[2] = {39, 3};  // "ouch", "bummer"
constexpr int32_t kRevenge = 44, kStupid = 46, kFatality = 12, kPerfect = 43;
constexpr int32_t kMaxHealth = 250;
constexpr uint32_t kStatFall = 17;
constexpr uint32_t kTurnDamage = 0, kTurnKills = 1, kTurnSelfDamage = 7, kTurnOwnDeaths = 12, kTurnKillCount = 18;
constexpr int32_t kKillCommentary = 5, kLastKillCommentary = 13;

// The death explosion: damage 22/4/25/1, push 20/10/60/1, a hole of 12.
constexpr ExplosionParams kDeathBlast = {22, 4, 25, 1, 20, 10, 60, 1, 0, 0, 12, 0, 0, 0};

// Without game data this is false, so the creature is treated like any other: its mates are told
// of the death and it leaves a gravestone.
bool IsSurvivalComputer(const Pellum& p)
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    return data && data->GetLogicType() == kLogicTypeSurvival && p.IsAIControlled();
}

}  // namespace

// Positive amounts harm and negative ones heal. Only the pending damage changes here; health stays
// as it was until ApplyPendingDamage runs, so the health tests below still see the value from
// before the hit.
void Pellum::AddDamage(int32_t amount, int32_t flags)
{
    Record& r = m_Rec;
    PellumMan* man = g_pPellumMan;
    TeamLogic* teams = TeamLogic::GetInstance();
    Pellum* cur = PellumMan::GetCurrentPellum();
    // A real creature hit during a phantom's move counts as a trial too, not just the phantom
    // itself.
    const bool trial = IsPhantom() || (cur && cur->IsPhantom());
    // A percentage. It stays at 100 for healing, so only harm is ever doubled.
    int64_t multiplier = 100;
    if (amount >= 1) {
        if (GetHealth() > 0 && teams && cur == this && !trial)
            if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
        if (cur == this && !trial)
            if (WeaponMan* weapons = WeaponMan::GetInstance(); weapons && weapons->m_pWeapon) weapons->m_pWeapon->ResetState();
        // Bit 0 of the flags lets harm land without ending the invisibility.
        if (!(flags & 1)) EndInvisibility();
        // Harm to a creature at stage 2 or 3 is doubled, and the first such hit moves stage 2 to
        // 3. A hit of 30 gives scaled = 30 * 200 = 6000 and applied = 60.
        if (r.m_nMarkedStage.v == 3) {
            multiplier = 200;
        } else if (r.m_nMarkedStage.v == 2) {
            SetMarkedStage(3);
            multiplier = 200;
        }
    } else if (amount < 0) {
        // Healing is cut so that health less pending damage ends at 250 at most. With health 240,
        // nothing pending and an amount of -30, 240 + 30 exceeds 250, so the amount becomes 240 -
        // 250 = -10. At 250 or more the call ends here, before speech, attacker or turn records
        // are touched.
        const int64_t room = int64_t{GetHealth()} - GetPendingDamage();
        if (room - amount > kMaxHealth) {
            if (room - kMaxHealth >= 0) return;
            amount = int32_t(room - kMaxHealth);
        }
    }
    // The product is formed in 64 bits so that doubling a large amount cannot overflow. The tests
    // below compare this scaled value, where 100 stands for one point of damage.
    const int64_t scaled = amount * multiplier;
    const int32_t applied = int32_t(scaled / 100);
    // A trial's damage is counted as no hit of the turn.
    if (trial)
        GetState().pendingDamage.v = int32_t(uint32_t(GetPendingDamage()) + uint32_t(applied));
    else
        CollidableEntity::AddDamage(applied);
    if (scaled >= 100 && GetHealth() > 0 && teams && !trial) teams->ReportDamage(this, cur, uint32_t(applied));
    // Everything from here on concerns creatures and phantoms; other collision types have taken
    // their damage and are finished.
    const uint32_t type = GetCollisionType();
    if (type != kCollideCreature && type != kCollidePhantom) return;
    const int32_t index = man ? man->GetPellumIndex(this) : -1;
    // The current creature's last attacker is this one, so the hit pays it back, and the one being
    // hit speaks.
    if (cur && index >= 0 && cur->m_Rec.m_nLastAttacker.v == index) PlaySpeech(kRevenge, -1, 0);
    if (cur != this) {
        r.m_nLastAttacker.v = man ? man->GetSelectedIndex() : -1;
    } else if (scaled >= 100 && !IsPhantom()) {
        // Harm by its own hand marks the turn as spoiled and cuts short a running burst. The last
        // attacker stays unchanged, so an earlier enemy is still remembered.
        r.m_uFlags.v |= PF_TURN_SPOILED;
        if (WeaponMan* weapons = WeaponMan::GetInstance())
            if (Round* uzi = weapons->GetPoolRound(WeaponMan::kUzi); uzi && uzi->IsInPlay()) static_cast<UziRound*>(uzi)->StopBurst();
    }
    // Null in a trial, which skips both turn health entries further down.
    TurnLogic* turn = trial ? nullptr : TurnLogic::GetInstance();
    if (teams && teams->AreEnemies(this, cur)) {
        const WeaponMan* weapons = WeaponMan::GetInstance();
        const Round* round = weapons ? weapons->GetActiveRound() : nullptr;
        const WeaponInfo* info = round ? round->GetWeaponInfo() : nullptr;
        if (info && info->m_Round.m_fMaxDamage == float(applied) && !trial) NetiPhoneTrophies::MaxDamageInflicted(uint32_t(applied));
        // The four draws come on every hit between enemies, heard or not.
        const uint32_t r1 = LogicRandomBelow(2, "Hit"), r2 = LogicRandomBelow(2, "Hit");
        const uint32_t r3 = LogicRandomBelow(3, "Hit"), r4 = LogicRandomBelow(5, "Hit");
        if (!(man && man->IsSpeechPlaying())) {
            // The pending damage already includes this hit, so the comparison tells whether the
            // creature will survive once it is applied. Health 40 with 25 pending and a new hit of
            // 20 gives 40 against 45, and one of the fatal lines is chosen.
            if (GetHealth() > GetPendingDamage()) {
                if (scaled >= 100) {
                    if (r1 == 0)
                        PlaySpeech(kTaunt[r4], -1, 0);
                    else
                        cur->PlaySpeech(kPraise[r3], -1, 0);
                } else if (scaled <= -100) {
                    cur->PlaySpeech(kStupid, -1, 0);
                }
            } else if (r1 == 0) {
                cur->PlaySpeech(kFatality, -1, 0);
            } else {
                PlaySpeech(kFarewell[r2], -1, 0);
            }
        }
        // The second argument separates the two cases: false for a change between enemies, true
        // for one within the same side.
        if (turn) turn->AddTurnHealthChange(applied, false);
    } else if (teams) {
        if (scaled >= 100 && cur) {
            // Six points or more from another creature on the same side draw blame; smaller hits,
            // and any the creature deals itself, draw a cry of pain.
            if (scaled >= 600 && cur != this)
                PlaySpeech(kBlame[LogicRandomBelow(3, "Hit")], -1, 1);
            else
                PlaySpeech(kPain[LogicRandomBelow(6, "Hit")], -1, 0);
        } else if (scaled <= -100 && cur != this) {
            PlaySpeech(kPraise[LogicRandomBelow(3, "Hit")], -1, 1);
        }
        if (turn) turn->AddTurnHealthChange(applied, true);
    }
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) {
        if (cur != this) PlaySpeech(kBlame[LogicRandomBelow(3, "Hit")], -1, 1);
        if (!trial) tutorial->RecordDamage(applied);
    }
    // A hurt swinger lets go of the rope.
    if (scaled >= 100 && PellumMan::IsCurrentPellum(this))
        if (NinjaRope* rope = man ? man->GetNinjaRope() : nullptr; rope && rope->GetRopeState() != NINJAROPE_IDLE) rope->Detach();
}

// Turns the pending damage into health and books the consequences. Health and pending damage are
// read first because the base call changes them, and a kill or a revival shows only in the health
// before compared with the health after.
void Pellum::ApplyPendingDamage()
{
    Record& r = m_Rec;
    PellumMan* man = g_pPellumMan;
    Pellum* cur = PellumMan::GetCurrentPellum();
    const TeamLogic* teams = TeamLogic::GetInstance();
    const int32_t before = GetHealth(), d = GetPendingDamage();
    // A trial's damage is the computer player's own: it counts in no statistic.
    const bool trial = IsPhantom() || (cur && cur->IsPhantom());
    // Null in a trial or without a statistics manager, so one test guards every count below.
    uint32_t* stats = g_pStatsMan && !trial ? g_pStatsMan->TurnStats() : nullptr;
    if (d >= 1 && stats) {
        // The whole pending amount counts, even beyond the health that was left: 50 pending on a
        // creature with 20 health adds 50.
        stats[kTurnDamage] += uint32_t(d);
        if (cur == this) stats[kTurnSelfDamage] += uint32_t(d);
        if (teams && cur && !teams->IsTeamAI(uint32_t(cur->GetTeam())) && NetiPhoneTrophies::GetCachedTrophyData())
            NetiPhoneTrophies::OnBigHit(teams->AreEnemies(cur, this), uint32_t(d));
    }
    if (d == 0) {
        CollidableEntity::ApplyPendingDamage();
    } else {
        const int32_t slot = man ? man->GetSlotIndex(this) : -1;
        // An invisible creature that this device does not show must not be given away by a damage
        // number.
        const bool hidden = (r.m_uFlags2.v & PF2_INVISIBLE) && !m_bShownHere;
        HudMan* hud = HudMan::GetInstance();
        if (hud && !trial && !(m_pGravestone && m_pGravestone->IsPlaced()) && !hidden) hud->ShowDamageAmount(slot, d);
        CollidableEntity::ApplyPendingDamage();
        // Harm in its own turn ends here, so a creature that kills itself is counted among the own
        // deaths and never reaches the kill booking below.
        if (d >= 1 && cur == this) {
            PlaySpeech(kSelfHurt[LogicRandomBelow(2, "Hurt")], -1, 0);
            r.m_uHurtTime.v = r.m_uNow.v;
            if (before > 0 && GetHealth() == 0 && stats) ++stats[kTurnOwnDeaths];
            return;
        }
    }
    const int32_t after = GetHealth();
    HudMan* hud = HudMan::GetInstance();
    // Health rose from zero, so the label is refreshed; a slot of -1 means there is none to
    // refresh.
    if (before == 0 && after != 0) {
        const int32_t slot = man ? man->GetSlotIndex(this) : -1;
        if (hud && slot != -1) hud->RefreshCreatureLabel(slot);
    } else if (before != 0 && after == 0 && cur && cur->GetTeam() != GetTeam()) {
        static const int32_t kKillLines[1] = {kPerfect};
        cur->PlaySpeech(kKillLines[LogicRandomBelow(1, "Kill")], -1, 0);
        cur->m_Rec.m_uKillTime.v = r.m_uNow.v;
        if (trial) return;
        // Read before the count goes up, so the first kill of the turn shows commentary 5, the
        // second 6, and the ninth and later ones stay at 13.
        const uint32_t kills = stats ? stats[kTurnKills] : 0;
        if (hud) hud->ShowCommentary(int32_t(std::min<uint32_t>(kills + kKillCommentary, kLastKillCommentary)), 0);
        if (stats) ++stats[kTurnKills], ++stats[kTurnKillCount];
        if (teams) teams->ReportKill(this, cur);
    }
}

void Pellum::Integrate(uint32_t time)
{
    CollidableEntity::Integrate(time);
    // Jumps, time on the ground and phantoms do not count as falling.
    if (IsPhantom() || m_Rec.m_uState.v == PELLUM_STATE_JUMPING || (m_Rec.m_uFlags.v & PF_ON_GROUND)) return;
    const float vy = GetVelocity()[1];
    // This sums the downward speed of each call, not a distance, so the total depends on how often
    // Integrate runs.
    if (vy < 0) m_Rec.m_Stats.v[kStatFall] += QimFloatToInt<uint32_t>(double(-vy));
}

// The message appears only when the poison is new and the creature is no phantom; the flag and the
// skin are set on every call.
void Pellum::Poison()
{
    Record& r = m_Rec;
    if (!(r.m_uFlags2.v & PF2_POISONED) && !IsPhantom())
        if (HudMan* hud = HudMan::GetInstance()) {
            constexpr const char* kKey = "Com.Pellum.Poisoned";
            // Without a text manager the key itself serves as the text.
            const XString text = g_pTextMan ? g_pTextMan->GetText(kKey) : XString(kKey);
            hud->ShowMessage(TextMan::ReplaceParam(text.c_str(), "PellumName", m_sName.c_str()).c_str(), 0);
        }
    r.m_uFlags2.v |= PF2_POISONED;
    RebuildSkin();
}

// Sets up the dying state: the clip plays while the creature hangs still, and UpdateDying brings
// the explosion once the deadline passes.
void Pellum::StartDying()
{
    Record& r = m_Rec;
    PellumMan* man = g_pPellumMan;
    PutAwayHeldWeapon();
    StopBodyClip();
    PlayBodyClip(kAnimDie, false, 1.0f);
    if (man) {
        // The previous death mesh must be let go before this creature takes it over.
        man->ReleaseDeathMesh();
        man->ShowDeathMesh(this);
    }
    if ((r.m_uFlags.v & PF_SURRENDER_COMMITTED) && m_pHeld && m_pHeld->IsLoaded())
        m_pHeld->PlayAnim(m_pHeld->FindAnim("Base"), 0, false, 1.0f, 0);
    if (!IsSurvivalComputer(*this) && man) {
        const float* p = GetPosition();
        for (uint32_t i = 0; i < man->GetNumPellums(); ++i) {
            Pellum* mate = man->GetPellum(i);
            // The dying creature belongs to its own team, so it is stamped as well, with distance
            // 0.
            if (!mate || mate->GetTeam() != GetTeam()) continue;
            const float dx = mate->GetPosition()[0] - p[0], dy = mate->GetPosition()[1] - p[1];
            mate->m_Rec.m_uMateDiedTime.v = r.m_uNow.v;
            mate->m_Rec.m_fMateDiedDist.v = std::sqrt(dx * dx + dy * dy);
        }
    }
    // An activity already held is kept rather than doubled; UpdateDying removes it.
    if (r.m_nActivity.v == -1) AddActivity("dying pellum");
    r.m_uStateTime.v = r.m_uNow.v + 2000;
    // Without gravity or speed the body stays in place until it explodes.
    GetState().gravityScale.v = 0;
    SetVelocityXY(0, 0);
    SetState(PELLUM_STATE_DYING);
    SetMarkedStage(0);
    r.m_nStateStep.v = 0;
}

void Pellum::UpdateDying()
{
    Record& r = m_Rec;
    // Repeated on each call, also while the clip is still running, so flags set in the meantime do
    // not last.
    ClearCollisionFlags(0xFFFF);
    if (r.m_uNow.v < r.m_uStateTime.v) return;
    const float* p = GetPosition();
    // A copy, because the shared constant has no position and each death fills in its own.
    ExplosionParams blast = kDeathBlast;
    blast.fX = p[0];
    blast.fY = p[1];
    if (g_pExplosionMan) {
        g_pExplosionMan->Explode(blast, this);
        g_pExplosionMan->PlayExplosionSound();
    }
    PellumMan* man = g_pPellumMan;
    if (man) man->ReleaseDeathMesh();
    SetState(PELLUM_STATE_IDLE);
    SetActive(false);
    RemoveActivity();
    if (IsSurvivalComputer(*this) || !m_pGravestone) return;
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const int32_t team = GetTeam();
    // A team outside the data's range gets gravestone 0 instead of an access past the end.
    const bool known = data && team >= 0 && uint32_t(team) < data->m_Team.GetCount();
    m_pGravestone->Place(known ? data->m_Team[uint32_t(team)]->GetGraveStone() : 0);
    const int32_t index = man ? man->GetPellumIndex(this) : -1;
    if (index >= 0) m_pGravestone->SetOwnerIndex(uint32_t(index));
    m_pGravestone->SetPosition(GetPosition(), true);
}
