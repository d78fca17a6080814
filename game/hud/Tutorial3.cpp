/*
 * Runs a weapon lesson as a chain of steps that repeats one pattern per weapon: drop two crates,
 * select the weapon in a Turn step, wait for the shot in an Aim step, then let an After step
 * choose between another turn and the next weapon. The flags m_bRescued, m_bDamageTaken and
 * m_bMissedLast carry the outcome of one turn into the text of the next. A creature in the water
 * leaves the chain through RescueFromWater, is teleported home, and comes back at the step stored
 * in m_pReturnStep.
 */
#include "game/hud/Tutorial3.h"

#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/actors/WeaponMan.h"
#include "game/framework/ActivityMan.h"
#include "game/hud/HudMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/iPhoneLandscape.h"

QIM_DEFINE_GUID(CLSID_Tutorial3, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x28);

QIM_BEGIN_INTERFACE_MAP(Tutorial3)
QIM_CHAIN_ENTRY(BaseTutorial)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Tutorial3, BaseTutorial, &CLSID_Tutorial3)

namespace {

constexpr int32_t kBazooka = 0, kDynamite = 5, kAirStrike = 6, kGrenade = 2, kShotgun = 7, kTeleport = 40;
// The miss text and the fuse base share 21 without a clash: a fuse setting shown is at least 1, so
// the fuse texts begin at 22.
constexpr int32_t kRescueText = 32, kMissedText = 21, kFuseTexts = 21;
constexpr uint32_t kCrossBit = kPadX;

bool CrossHeld(const PadState& pad) { return (pad.uHeld & kCrossBit) != 0; }

void ShowWindBar(bool shown)
{
    if (HudMan* hud = HudMan::GetInstance()) {
        if (shown)
            hud->ShowElement(kHudElementWindBarAgain);
        else
            hud->HideElement(kHudElementWindBarAgain);
    }
}

void PutAway()
{
    if (Pellum* p = PellumMan::GetCurrentPellum()) p->PutAwayWeapon();
}

}  // namespace

Tutorial3::Tutorial3()
{
    SetStep(&Tutorial3::Welcome);
    g_bTutorial3Active = true;
}

// The flag is set and cleared rather than counted, so it can follow only one lesson object at a
// time.
Tutorial3::~Tutorial3() { g_bTutorial3Active = false; }

uint32_t Tutorial3::Crates()
{
    const CrateMan* crates = CrateMan::GetInstance();
    return crates ? crates->m_State.m_anInPlay.v[kCrateBarrel].v : 0;
}

void Tutorial3::PixelToWorld(float column, float row, float* pX, float* pY)
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    // Columns and rows are given at scale 1 and multiplied up to the loaded picture. Rows count
    // down from the top while world heights count up, hence the flip. With scale 2, a height of
    // 1200 pixels and one unit per pixel, (493, 315) becomes x 986 and y 1199 - 630 = 569.
    const float s = static_cast<float>(iPhoneLandscape::GetPixelScale(false));
    if (!land) {
        *pX = column, *pY = row;
        return;
    }
    *pX = column * s * land->GetUnitsPerPixelX();
    *pY = (static_cast<float>(land->GetHeightPixels() - 1) - row * s) * land->GetUnitsPerPixelY();
}

bool Tutorial3::InWater()
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    // Exactly at the water level counts as in the water. With no current creature the answer is
    // false, so no rescue begins.
    return p && p->GetPosition()[1] <= WaterMan::GetLevel();
}

bool Tutorial3::WeaponDone()
{
    const WeaponMan* weapons = WeaponMan::GetInstance();
    const PellumMan* pellums = PellumMan::GetInstance();
    // Nothing held: no shot to wait for.
    if (!weapons || !weapons->m_pWeapon) return true;
    // The shotgun is done as soon as one of its two shots is gone, without waiting for the fire
    // state below, so the crates are checked and the aim text chosen anew between shots.
    if (pellums && pellums->GetCurrentWeaponKind() == kShotgun && weapons->m_pWeapon && weapons->m_pWeapon->m_nShotsLeft < 2)
        return true;
    return (weapons->GetFireState() & (kWeaponFireRetreat | kWeaponFireApplying)) != 0;
}

void Tutorial3::OpenInput()
{
    SetAllowedButtons(0xFFFF);
    SetAllowedAnalog(0xFFFF);
}

void Tutorial3::BlockInput()
{
    SetAllowedButtons(0);
    SetAllowedAnalog(0);
}

bool Tutorial3::DropAt(float column, float row)
{
    float x, y;
    PixelToWorld(column, row, &x, &y);
    return DropCrate(kCrateBarrel, x, y) != 0;
}

void Tutorial3::AimText(int32_t r, int32_t a, int32_t b)
{
    // The order decides: a rescue or damage outranks the crate count. For the bazooka (27, 2, 3),
    // the first turn shows 2; a hit leaves one crate and shows 3; a miss at that last crate then
    // shows 21.
    if (m_bRescued || m_bDamageTaken)
        ShowText(r);
    else if (Crates() == 2)
        ShowText(a);
    else if (m_bMissedLast)
        ShowText(kMissedText);
    else
        ShowText(b);
}

void Tutorial3::FireReset(int32_t text)
{
    m_bRescued = false;
    m_bDamageTaken = false;
    ApplyTarget();
    ShowText(text);
    // Set at the moment of firing, before the result is known: with one crate left the shot is
    // taken as a miss. If it hits, no crate is left, the lesson moves on, and the next pair's drop
    // clears the flag.
    m_bMissedLast = Crates() == 1;
}

bool Tutorial3::RescueFromWater(void (Tutorial3::*resume)())
{
    // Callers must return at once on true, or a later SetStep would replace the rescue. They pass
    // a step after the shot to resume at, not the turn, so that the crate count is looked at again
    // there: if the last crate went as the creature fell in, the lesson still ends through its
    // After step.
    if (!InWater()) return false;
    m_pReturnStep = static_cast<Step>(resume);
    m_bShotDone = false;
    SetStep(&Tutorial3::Rescue);
    return true;
}

bool Tutorial3::ShotSettled(bool forceFocus)
{
    // The end of the shot is latched, so a later change in the weapon's state cannot undo it while
    // the world settles. The latch is cleared on success, ready for the next shot.
    if (!m_bShotDone && !WeaponDone()) return false;
    m_bShotDone = true;
    FocusPellum(0, forceFocus);
    if (!IsSettled()) return false;
    m_bShotDone = false;
    return true;
}

void Tutorial3::EndLesson(bool hideWind, void (Tutorial3::*next)())
{
    // Only the bazooka and the grenade show the wind bar in their drop steps, so only they ask for
    // it to be hidden.
    if (hideWind) ShowWindBar(false);
    PutAway();
    BlockInput();
    SetStep(next);
}

void Tutorial3::Welcome()
{
    FocusPellum(0, true);
    LoadTexts(3);
    ShowMessage("TUTText.3.Head");
    if (g_pLandscapeMan)
        if (BaseLandscape* land = g_pLandscapeMan->GetLandscape()) land->SetFlags(land->GetFlags() | 1u);
    SetStep(&Tutorial3::WaitWelcome);
}

void Tutorial3::WaitWelcome()
{
    FocusPellum(0, true);
    if (TakeMessageResult() != 1) return;
    PlaySound("Misc", kSampleSelect);
    RemoveMessage();
    SetStep(&Tutorial3::DropBazookaCrates);
}

// The bazooka.
void Tutorial3::DropBazookaCrates()
{
    if (DropAt(493, 315)) SetStep(&Tutorial3::DropBazookaCrates2);
}

void Tutorial3::DropBazookaCrates2()
{
    // Input opens only after the second crate is down, so the first turn starts with both crates
    // in play.
    if (!DropAt(1118, 315)) return;
    OpenInput();
    ShowWindBar(true);
    m_bMissedLast = false;
    SetStep(&Tutorial3::BazookaTurn);
}

void Tutorial3::BazookaTurn()
{
    FocusPellum(0, true);
    if (RescueFromWater(&Tutorial3::BazookaFire)) return;
    if (Crates() == 0) {
        SetStep(&Tutorial3::DropGrenadeCrates);
        return;
    }
    SelectWeapon(kBazooka);
    SetStep(&Tutorial3::BazookaAim);
}

void Tutorial3::BazookaAim()
{
    AimText(27, 2, 3);
    if (RescueFromWater(&Tutorial3::BazookaFire)) return;
    FocusPellum(0, false);
    if (!CrossHeld(GetPad())) return;
    FireReset(-1);
    SetStep(&Tutorial3::BazookaFire);
}

void Tutorial3::BazookaFire()
{
    // The press was seen in BazookaAim; this step holds until the button is let go, then applies
    // the target once more.
    if (CrossHeld(GetPad())) return;
    ApplyTarget();
    SetStep(&Tutorial3::BazookaAfter);
}

void Tutorial3::BazookaAfter()
{
    if (!ShotSettled(true)) return;
    if (RescueFromWater(&Tutorial3::BazookaFire)) return;
    if (Crates() != 0)
        SetStep(&Tutorial3::BazookaTurn);
    else
        EndLesson(true, &Tutorial3::DropGrenadeCrates);
}

// The grenade and its fuse.
void Tutorial3::DropGrenadeCrates()
{
    if (DropAt(446, 222)) SetStep(&Tutorial3::DropGrenadeCrates2);
}

void Tutorial3::DropGrenadeCrates2()
{
    if (!DropAt(1151, 222)) return;
    OpenInput();
    ShowWindBar(true);
    m_bMissedLast = false;
    SetStep(&Tutorial3::GrenadeTurn);
}

void Tutorial3::GrenadeTurn()
{
    FocusPellum(0, true);
    if (RescueFromWater(&Tutorial3::GrenadeFire)) return;
    if (Crates() == 0) {
        SetStep(&Tutorial3::DropShotgunCrates);
        return;
    }
    SelectWeapon(kGrenade);
    // The choice gives the creature's own fuse, which the lesson's key cycle leaves alone:
    // each turn starts from the round's own fuse, so the first press shows fuse 1.
    if (WeaponMan* weapons = WeaponMan::GetInstance()) weapons->m_State.m_nFuseSetting = 0;
    // A zero deadline lets the aim text show at once: at clock 5000 the difference is -5000, below
    // 0. A fuse press at 5000 sets 8000, so the fuse text stays until the clock has passed 8000.
    m_uDeadline = 0;
    SetStep(&Tutorial3::GrenadeAim);
}

void Tutorial3::GrenadeAim()
{
    if (static_cast<int32_t>(m_uDeadline - GetClock()) < 0) AimText(28, 6, 7);
    if (RescueFromWater(&Tutorial3::GrenadeFire)) return;
    FocusPellum(0, false);
    if (GetPad().uReleased & kPadTriangle) {
        if (WeaponMan* weapons = WeaponMan::GetInstance()) {
            int32_t& fuse = weapons->m_State.m_nFuseSetting;
            // Setting 0 becomes 1 and shows text 22, 1 becomes 2 and shows 23, and the highest
            // setting or one out of range goes back to 1.
            fuse = (fuse >= 1 && fuse < WeaponMan::kMaxFuseSetting) ? fuse + 1 : 1;
            ShowText(kFuseTexts + fuse);
        }
        m_uDeadline = GetClock() + 3000;
    }
    if (!CrossHeld(GetPad())) return;
    FireReset(-1);
    SetStep(&Tutorial3::GrenadeFire);
}

void Tutorial3::GrenadeFire()
{
    if (CrossHeld(GetPad())) return;
    ApplyTarget();
    SetStep(&Tutorial3::GrenadeAfter);
}

void Tutorial3::GrenadeAfter()
{
    if (!ShotSettled(false)) return;
    if (RescueFromWater(&Tutorial3::GrenadeFire)) return;
    if (Crates() != 0)
        SetStep(&Tutorial3::GrenadeTurn);
    else
        EndLesson(true, &Tutorial3::DropShotgunCrates);
}

// The shotgun's two shots.
void Tutorial3::DropShotgunCrates()
{
    if (DropAt(561, 375)) SetStep(&Tutorial3::DropShotgunCrates2);
}

void Tutorial3::DropShotgunCrates2()
{
    if (!DropAt(1037, 375)) return;
    OpenInput();
    m_bMissedLast = false;
    SetStep(&Tutorial3::ShotgunTurn);
}

void Tutorial3::ShotgunTurn()
{
    FocusPellum(0, true);
    if (RescueFromWater(&Tutorial3::ShotgunAfter)) return;
    if (Crates() == 0) {
        SetStep(&Tutorial3::DropDynamiteCrates);
        return;
    }
    SelectWeapon(kShotgun);
    SetStep(&Tutorial3::ShotgunAim);
}

void Tutorial3::ShotgunAim()
{
    AimText(29, 10, 11);
    if (RescueFromWater(&Tutorial3::ShotgunAfter)) return;
    FocusPellum(0, false);
    if (!(GetPad().uReleased & kCrossBit)) return;
    FireReset(-1);
    SetStep(&Tutorial3::ShotgunAfter);
}

void Tutorial3::ShotgunAfter()
{
    // Runs on each pass while the shot is waited for, unlike the bazooka and grenade, which apply
    // the target once on release.
    ApplyTarget();
    if (!ShotSettled(false)) return;
    if (RescueFromWater(&Tutorial3::ShotgunAfter)) return;
    if (Crates() != 0)
        SetStep(&Tutorial3::ShotgunTurn);
    else
        EndLesson(false, &Tutorial3::DropDynamiteCrates);
}

// The dynamite.
void Tutorial3::DropDynamiteCrates()
{
    if (DropAt(723, 365)) SetStep(&Tutorial3::DropDynamiteCrates2);
}

void Tutorial3::DropDynamiteCrates2()
{
    if (!DropAt(858, 365)) return;
    OpenInput();
    m_bMissedLast = false;
    SetStep(&Tutorial3::DynamiteTurn);
}

void Tutorial3::DynamiteTurn()
{
    FocusPellum(0, true);
    if (RescueFromWater(&Tutorial3::DynamiteAfter)) return;
    if (Crates() == 0) {
        SetStep(&Tutorial3::DropStrikeCrates);
        return;
    }
    SelectWeapon(kDynamite);
    SetStep(&Tutorial3::DynamiteAim);
}

void Tutorial3::DynamiteAim()
{
    FocusPellum(0, false);
    AimText(30, 14, 15);
    if (RescueFromWater(&Tutorial3::DynamiteAfter)) return;
    if (!(GetPad().uReleased & kCrossBit)) return;
    // The creature walks away from its dynamite: the weapon goes, and with both crates still
    // standing the text says to run.
    FireReset(Crates() == 2 ? 20 : -1);
    PutAway();
    SetStep(&Tutorial3::DynamiteAfter);
}

void Tutorial3::DynamiteAfter()
{
    ApplyTarget();
    if (!ShotSettled(false)) return;
    if (RescueFromWater(&Tutorial3::DynamiteAfter)) return;
    if (Crates() != 0)
        SetStep(&Tutorial3::DynamiteTurn);
    else
        EndLesson(false, &Tutorial3::DropStrikeCrates);
}

// The air strike and its target cursor.
void Tutorial3::DropStrikeCrates()
{
    if (DropAt(180, 285)) SetStep(&Tutorial3::DropStrikeCrates2);
}

void Tutorial3::DropStrikeCrates2()
{
    if (!DropAt(1165, 222)) return;
    m_bMissedLast = false;
    SetStep(&Tutorial3::StrikeTurn);
}

void Tutorial3::StrikeTurn()
{
    FocusPellum(0, true);
    if (RescueFromWater(&Tutorial3::StrikeAfter)) return;
    if (Crates() == 0) {
        SetStep(&Tutorial3::StartGoodbye);
        return;
    }
    // The old target is cleared before the weapon is selected, so a repeated turn does not start
    // from the last strike's target. Input is opened in the turn because StrikeAim blocks it once
    // a target is chosen.
    if (WeaponMan* weapons = WeaponMan::GetInstance()) weapons->ClearTarget();
    SelectWeapon(kAirStrike);
    OpenInput();
    SetTargeting(true);
    SetBombsMarker(true);
    SetStep(&Tutorial3::StrikeAim);
}

void Tutorial3::StrikeAim()
{
    FocusPellum(0, false);
    AimText(31, 18, 19);
    if (RescueFromWater(&Tutorial3::StrikeAfter)) return;
    if (UpdateTargetCursor(false) == 1) {
        BlockInput();
        ApplyTarget();
        PutAway();
        ShowText(-1);
        m_bMissedLast = Crates() == 1;
        m_uDeadline = GetClock() + 5000;
        SetStep(&Tutorial3::StrikeWait);
        return;
    }
    UpdateBombsMarker();
    // Targeting that ended without a chosen target starts the turn again, which sets up cursor and
    // marker afresh.
    if (!IsTargeting()) SetStep(&Tutorial3::StrikeTurn);
}

void Tutorial3::StrikeWait()
{
    // StrikeAfter takes a zero activity count for the end of the strike, so this 5000 wait keeps
    // it from looking before the strike is under way.
    if (Due()) SetStep(&Tutorial3::StrikeAfter);
}

void Tutorial3::StrikeAfter()
{
    if (g_pActivityMan && g_pActivityMan->GetActivityCount() != 0) return;
    if (RescueFromWater(&Tutorial3::StrikeAfter)) return;
    if (Crates() != 0) {
        SetStep(&Tutorial3::StrikeTurn);
        return;
    }
    PutAway();
    SetStep(&Tutorial3::StartGoodbye);
}

void Tutorial3::StartGoodbye()
{
    ShowText(-1);
    m_uDeadline = GetClock() + 1000;
    SetStep(&Tutorial3::WaitGoodbye);
}

void Tutorial3::WaitGoodbye()
{
    FocusPellum(0, true);
    if (!Due()) return;
    ShowMessage("TUTText.3.End");
    SetStep(&Tutorial3::Goodbye);
}

void Tutorial3::Goodbye()
{
    if (TakeMessageResult() == 1) RemoveMessage();
}

// The rescue: a teleport to the home point, then full health.
void Tutorial3::Rescue()
{
    FocusPellum(0, true);
    ShowText(kRescueText);
    SelectWeapon(kTeleport);
    if (WeaponMan* weapons = WeaponMan::GetInstance()) weapons->SetTarget(m_vHome);
    m_bRescued = true;
    m_bDamageTaken = false;
    SetStep(&Tutorial3::WaitRescue);
}

void Tutorial3::WaitRescue()
{
    FocusPellum(0, true);
    if (!IsSettled()) return;
    // Health is restored after the world rests, so harm taken on the way is made good too.
    if (Pellum* p = PellumMan::GetCurrentPellum()) p->SetHealth(100);
    SetStep(m_pReturnStep);
}
