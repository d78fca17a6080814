// What the HUD does on every tick and every drawn frame: the team bars follow the teams'
// healths, the damage numbers run their course while an activity holds the turn, and the
// creature labels, the damage numbers and the aiming cursor follow the creatures on the screen.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/framework/windows/LimitedSizeText.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/GameData.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TextMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/screens/match/ResultsScreen.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/data/SchemeData.h"
#include "game/world/audio/SoundBankMan.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "game/world/Camera.h"
#include "game/world/audio/SoundInstance.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

namespace {

// The number stays opaque for 2000 ms and then fades over 255 ms, so the alpha can drop by exactly
// one step per millisecond.
constexpr uint32_t kDamageRestMs = 2000, kDamageEndMs = 2255;
constexpr uint32_t kDamageActivityLevel = 3;
constexpr float kBarFullWidth = 39.0f;
constexpr float kDegreesToRadians = 0.017453292f;

// The damage number's alpha e milliseconds after it started.
uint8_t DamageAlpha(uint32_t e)
{
    // At e = 2100 the result is 2255 - 2100 = 155. Capping e at the end time keeps the unsigned
    // subtraction from wrapping round, so a late call gives 0.
    if (e <= kDamageRestMs) return 255;
    return static_cast<uint8_t>(kDamageEndMs - std::min(e, kDamageEndMs));
}

}  // namespace

// The share of the bar that a team's health should fill, measured against the largest team health
// at the start. With a largest health of 200, a team with 50 gets 0.25, and a team with 1 gets
// 0.005, which counts as empty. Health above the starting maximum still gives 1.
float HudMan::TeamTarget(uint32_t t) const
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    const uint32_t health = teams ? teams->GetTeamHealth(t) : 0;
    if (health == 0 || m_fLargestHealth <= 0.0f) return 0.0f;
    const float f = std::clamp(static_cast<float>(health) / m_fLargestHealth, 0.001f, 1.0f);
    return f <= 0.01f ? 0.0f : f;
}

// Finds the largest team health in a first pass, because TeamTarget divides by it, and only then
// sets the fractions. They start right at their targets, so the bars don't grow in from nothing,
// and the slots past the last team are zeroed.
void HudMan::StartTeamFractions()
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    m_fLargestHealth = 0.0f;
    const uint32_t count = teams ? std::min(teams->GetNumTeams(), 4u) : 0;
    for (uint32_t t = 0; t < count; ++t)
        m_fLargestHealth = std::max(m_fLargestHealth, static_cast<float>(teams->GetTeamHealth(t)));
    for (uint32_t t = 0; t < 4; ++t) m_afTeamFraction[t] = t < count ? TeamTarget(t) : 0.0f;
    m_bFractionsStarted = true;
}

// Runs once per tick in three passes: ease each bar towards its target, put the names beside the
// bars, then move the pulse to the team whose turn it is. Fractions and names are indexed by team,
// but the records by the team's colour, with the fill four records after its partner.
void HudMan::UpdateTeamBars(uint32_t now)
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams) return;
    // Done here on the first tick that finds the team logic, since the largest health can't be
    // known before.
    if (!m_bFractionsStarted) StartTeamFractions();
    // The pulse is a triangle wave of 512 ms that runs from 255 down to 128 and back up: now = 0
    // gives 255, now = 256 gives 128 and now = 510 gives 255. It never falls below half, so the
    // pulsing team stays readable.
    const uint32_t q = (now / 2) % 256;
    const uint8_t pulse = static_cast<uint8_t>(q >= 128 ? q : 255 - q);
    const uint32_t count = std::min(teams->GetNumTeams(), 4u);
    for (uint32_t t = 0; t < count; ++t) {
        const uint32_t c = std::min(teams->GetTeamColourIndex(t), 3u);
        HudSpriteRecord& fill = m_aRecords[c + 4];
        const float f = TeamTarget(t);
        float& d = m_afTeamFraction[t];
        m_auChanged[c + 4] = 1;
        if (d == f) continue;
        const float before = d;
        // Each tick covers a tenth of the remaining way: from 1.0 with a target of 0.5 the next
        // value is 0.95. The cut to zero ends a decay that would otherwise only creep towards an
        // empty bar.
        d = d + f < 0.01f ? 0.0f : std::clamp(0.9f * d + 0.1f * f, 0.001f, 1.0f);
        // The position moves by the same amount as the half width, which keeps the bar's left end
        // in place while its right end travels. A fraction of 0.5 gives 0.5 * 39 * 0.5 = 9.75.
        fill.width = before * kBarFullWidth * 0.5f;
        fill.baseX = fill.width + kFillLeftEdge - 21.0f;
        // The strip's texture is cut to the same share of its 56 pixels.
        if (m_pBarSprites) m_pBarSprites->GetFrameSizeArray()[c + 1].x = before * 0.4375f;
    }
    // The names stand beside their bars while the bars are shown.
    for (uint32_t t = 0; t < count; ++t) {
        LimitedSizeText* name = m_apTeamNames[t].get();
        if (!name) continue;
        const uint32_t c = std::min(teams->GetTeamColourIndex(t), 3u);
        const HudSpriteRecord& fill = m_aRecords[c + 4];
        name->SetVisible(fill.visible != 0 && m_bTeamBarsShown);
        // The height includes the fill's offset, so a name travels with its bar while that slides.
        const XMath::XVector3f at = {m_aRecords[c].baseX - 29.0f, fill.baseY + fill.offsetY, 0.0f};
        name->SetPosition(at);
    }
    // The team whose turn it is pulses, its name in its bar's colour.
    const Pellum* current = PellumMan::GetCurrentPellum();
    const int32_t turnTeam = current ? current->GetTeam() : -1;
    // The turn has passed on, so the former team gets its full alpha and plain name colour back;
    // otherwise it would stay at whatever pulse value it had last. The range test comes before the
    // index is used, as -1 stands for no team.
    if (m_nHighlightedTeam != turnTeam && m_nHighlightedTeam >= 0 && static_cast<uint32_t>(m_nHighlightedTeam) < count) {
        const uint32_t old = std::min(teams->GetTeamColourIndex(static_cast<uint32_t>(m_nHighlightedTeam)), 3u);
        m_aRecords[old + 4].colour[3] = 255;
        m_auChanged[old + 4] = 1;
        if (LimitedSizeText* name = m_apTeamNames[m_nHighlightedTeam].get()) name->SetColour({250, 250, 250, 255});
    }
    m_nHighlightedTeam = turnTeam;
    if (turnTeam >= 0 && static_cast<uint32_t>(turnTeam) < count) {
        const uint32_t c = std::min(teams->GetTeamColourIndex(static_cast<uint32_t>(turnTeam)), 3u);
        m_aRecords[c + 4].colour[3] = pulse;
        m_auChanged[c + 4] = 1;
        if (LimitedSizeText* name = m_apTeamNames[turnTeam].get()) {
            // Read after the pulse went into the fill's alpha, so that the name and the bar pulse
            // together.
            const uint8_t* colour = m_aRecords[c + 4].colour;
            name->SetColour({colour[0], colour[1], colour[2], colour[3]});
        }
    }
}

// Acts only once the results screen exists. The bars leave through Slide, while their names are
// hidden at once.
void HudMan::TakeDownTeamBarsForResults()
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams || !ResultsScreen::GetInstance()) return;
    const uint32_t count = std::min(teams->GetNumTeams(), 4u);
    for (uint32_t t = 0; t < count; ++t) {
        const uint32_t c = std::min(teams->GetTeamColourIndex(t), 3u);
        // A bar that is already out of sight gets no new slide.
        if (!m_aRecords[c].visible) continue;
        // Where they are, gone at the next transition tick.
        Slide(c, 0.0f, 0.0f, 0.1f, 0);
        Slide(c + 4, 0.0f, 0.0f, 0.1f, 0);
        if (LimitedSizeText* name = m_apTeamNames[t].get()) name->SetVisible(false);
    }
}

// Drives each creature's damage number through its life: a change of health starts a waiting
// number, an activity is held while it runs, and the end of the fade clears the number and gives
// the activity back. PlaceCreatureLabels reads the same start time to move the digits on the drawn
// frames.
void HudMan::UpdateDamageLabels(uint32_t now)
{
    bool changed = false;
    const uint32_t count = CreatureCount();
    for (uint32_t n = 0; n < count; ++n) {
        const Pellum* p = CreatureOfSlot(n);
        if (!p) continue;
        CreatureLabel& l = m_aLabels[n];
        // The tick's own copy of the health decides, whatever the frames have drawn.
        const int32_t h = p->GetHealth();
        if (l.tickHealth != h) {
            l.tickHealth = h;
            changed = true;
            // A start of 0 means that the number is not running, so a start on tick 0 is stored as
            // 1. A number already under way keeps its start when the health changes again.
            if (l.damage >= 1 && l.start == 0) l.start = now == 0 ? 1 : now;
        }
        if (l.damage < 1 || l.start == 0) continue;
        uint32_t& activity = Word(kSlotActivities + n);
        // The word holds the activity's id, with -1 for none, so one number registers one activity
        // however many ticks it lasts. Without an activity manager it stays at -1 and the next
        // tick tries again.
        if (static_cast<int32_t>(activity) == -1 && g_pActivityMan) {
            const int32_t owner = p->GetTrackedId();
            activity = static_cast<uint32_t>(g_pActivityMan->AddActivity("Damage number", kDamageActivityLevel, &owner));
        }
        // Unsigned subtraction gives the right elapsed time even when the millisecond counter
        // wraps between the start and now.
        const uint32_t e = now - l.start;
        uint8_t alpha = DamageAlpha(e);
        // The test is strict, so the number still gets its tick at alpha 0 when e is exactly 2255,
        // and is taken down after that.
        if (e > kDamageEndMs) {
            l.damage = 0;
            l.start = 0;
            HideCreatureElement(kHudCreatureDamage, n);
            if (static_cast<int32_t>(activity) != -1 && g_pActivityMan)
                g_pActivityMan->RemoveActivity(static_cast<int32_t>(activity));
            // Back to -1 so that the creature's next number registers an activity of its own.
            activity = static_cast<uint32_t>(-1);
            changed = true;
            // The digits are hidden by now; full alpha makes the next number begin opaque.
            alpha = 255;
        }
        for (uint32_t i = 0; i < 3; ++i) {
            m_aRecords[DamageRecord(n, i)].colour[3] = alpha;
            m_auChanged[DamageRecord(n, i)] = 1;
        }
    }
    // Laid out once after the loop, however many creatures changed in this tick.
    if (changed) LayoutTeamBars();
}

// Projects two points one world unit apart in x and returns the distance between them in screen
// units. Other methods multiply world lengths by it to keep them in proportion to the zoom.
float HudMan::WorldToScreenScale()
{
    const float a[3] = {0.0f, 0.0f, 0.0f}, b[3] = {1.0f, 1.0f, 0.0f};
    float sa[3] = {}, sb[3] = {};
    AppLink::WorldToScreen(a, sa);
    AppLink::WorldToScreen(b, sb);
    return sb[0] - sa[0];
}

// True while the player pinches or holds a pan or zoom control; StepLabelAlphas fades the labels
// out meanwhile.
bool HudMan::IsViewSteered()
{
    const Camera* camera = Camera::GetInstance();
    return camera && (camera->m_bPinching || (camera->GetPad().uHeld & (kPadPan | kPadZoom)) != 0);
}

// The eye's z serves as the distance. Without a camera a fixed distance stands in, so that callers
// need no check of their own.
float HudMan::CameraDistance()
{
    const Camera* camera = Camera::GetInstance();
    return camera ? camera->GetEyePosition().z : kMidLabelDistance;
}

// Steps the two alphas that all labels share. PlaceCreatureLabels calls this once for each living
// creature, so the speed of a fade per frame grows with their number: 64 calls take an alpha from
// 0 to 255, which is 8 frames with eight living creatures.
void HudMan::StepLabelAlphas(uint32_t n, bool labelVisible)
{
    const auto rise = [](float& a, float by) { a = std::min(a + by, 255.0f); };
    const auto fall = [](float& a, float by) { a = std::max(a - by, 0.0f); };
    CreatureTexts& t = m_aTexts[n];
    // While the view is steered both alphas fall four times as fast as they rise, and the early
    // return leaves the texts' visibility alone.
    if (IsViewSteered()) {
        fall(m_fNameAlpha, 16.0f);
        fall(m_fHealthAlpha, 16.0f);
        return;
    }
    const float z = CameraDistance();
    // Names come up when the camera is near and fade when it is far. Between the two distances the
    // alpha holds its value, so a small zoom back and forth doesn't make the names flicker.
    if (z < kNearLabelDistance) {
        rise(m_fNameAlpha, 4.0f);
        if (t.pName) t.pName->SetVisible(labelVisible);
    } else if (z > kFarLabelDistance) {
        fall(m_fNameAlpha, 4.0f);
    }
    // Must be read before the rise, since the alpha is above zero afterwards. The health text is
    // switched on at this moment only, and only if the creature's bit is set in the label mask.
    const bool fromNothing = m_fHealthAlpha <= 0.0f;
    rise(m_fHealthAlpha, 4.0f);
    if (fromNothing && (GetLabelMask() & (1u << n)) && t.pHealth) t.pHealth->SetVisible(labelVisible);
}

// White stands in when there is no game data manager or no creature.
XMath::XColor4ub HudMan::TeamColour(const Pellum* p)
{
    return g_pGameDataMan && p ? g_pGameDataMan->GetTeamColour(static_cast<uint32_t>(p->GetTeam()))
                               : XMath::XColor4ub{255, 255, 255, 255};
}

// Runs on every drawn frame: projects each creature, moves its texts and digits there, notes where
// the turn arrow belongs and finally places the cursor. It writes only positions, colours,
// visibility and text; starting and ending damage numbers is left to UpdateDamageLabels.
void HudMan::PlaceCreatureLabels(uint32_t now)
{
    // Set before anything else because the label lift below and PlaceCursor both use it.
    m_fScale = WorldToScreenScale();
    const uint32_t count = CreatureCount();
    for (uint32_t n = 0; n < count; ++n) {
        const Pellum* p = CreatureOfSlot(n);
        if (!p) continue;
        CreatureLabel& l = m_aLabels[n];
        float screen[3] = {};
        AppLink::WorldToScreen(p->GetPosition(), screen);
        l.x = screen[0];
        l.y = screen[1];
        const float h = static_cast<float>(p->GetHealth());
        // A loss is eased by 7 percent a frame: from 100 down to 50 the first step gives 3.5 + 93
        // = 96.5. Within one point of the real health, or on a gain, the value snaps to it.
        l.displayedHealth = l.displayedHealth - h > 1.0f ? 0.07f * h + 0.93f * l.displayedHealth : h;
        const float y = screen[1] + kLabelLift * m_fScale;
        // The offset of the label's record is added to the texts as well, so that they slide along
        // with it.
        const float slide = m_aRecords[LabelRecord(n, 0)].offsetY;
        const XMath::XColor4ub team = TeamColour(p);
        CreatureTexts& t = m_aTexts[n];
        if (t.pHealth) {
            // The text prints the real health, while the eased value decides when it disappears.
            // After a fatal hit it therefore stays until the eased value has run down.
            if (static_cast<int32_t>(l.displayedHealth) == 0) {
                t.pHealth->SetVisible(false);
            } else {
                // The text is set again only when the number differs from the one shown; position
                // and colour are cheap enough to renew on every frame.
                if (p->GetHealth() != l.healthShown) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%d", static_cast<int>(p->GetHealth()));
                    t.pHealth->SetTextUTF8(text);
                    l.healthShown = p->GetHealth();
                    ++m_uTextRebuilds;
                }
                const XMath::XVector3f at = {screen[0], y + slide, 0.0f};
                t.pHealth->SetPosition(&at, 0);
                t.pHealth->SetColour(team);
            }
        }
        // Dead creatures don't step the shared alphas, and their names are hidden.
        if (p->GetHealth() != 0) {
            StepLabelAlphas(n, p->m_bShownHere != 0);
            // Taken after the step, so that the name and its shadow use this frame's alpha.
            const uint8_t nameAlpha = static_cast<uint8_t>(m_fNameAlpha);
            if (t.pName) {
                const XMath::XVector3f at = {screen[0], y + kNameAboveHealth + slide, 0.0f};
                t.pName->SetPosition(&at, 0);
                t.pName->SetColour({team.r, team.g, team.b, nameAlpha});
                t.pName->SetShadowColour({0, 0, 0, m_bShadows ? nameAlpha : uint8_t(0)});
            }
            if (t.pHealth) t.pHealth->SetShadowColour({0, 0, 0, m_bShadows ? static_cast<uint8_t>(m_fHealthAlpha) : uint8_t(0)});
        } else if (t.pName) {
            t.pName->SetVisible(false);
        }
        m_auChanged[LabelRecord(n, 0)] = 1;
        if (p == PellumMan::GetCurrentPellum()) {
            const float* at = p->GetPosition();
            // UpdateArrows drops its arrow onto this point, 30 world units above the current
            // creature. The colour is stored as fractions of 1, and the loop reads r, g and b as
            // three consecutive bytes.
            m_afArrowAnchor[0] = at[0];
            m_afArrowAnchor[1] = at[1] + 30.0f;
            m_afArrowAnchor[2] = at[2];
            for (uint32_t i = 0; i < 3; ++i) m_afArrowColour[i] = (&team.r)[i] / 255.0f;
        }
        // A number still waiting for its start is placed too, without any rise. Once started, the
        // cubed time keeps it near the creature at first: after 1000 ms it has risen 0.125 * 272 =
        // 34, and after 2000 ms the full 272.
        if (l.damage < 1 && l.start == 0) continue;
        // The number rises and its digits stand centred on the creature.
        const float rise = l.start ? std::pow(std::min(static_cast<float>(now - l.start) / 2000.0f, 1.0f), 3.0f) * 272.0f : 0.0f;
        for (uint32_t i = 0; i < 3; ++i) {
            HudSpriteRecord& r = m_aRecords[DamageRecord(n, i)];
            r.baseX = DamageDigitX(screen[0], l.damage, i);
            r.baseY = rise + screen[1] + 15.0f;
            m_auChanged[DamageRecord(n, i)] = 1;
        }
        // The text takes its height from the first digit's record, which was set just above, so
        // both forms of the number rise together.
        if (t.pDamage && t.pDamage->IsVisible()) {
            const XMath::XVector3f at = {screen[0], m_aRecords[DamageRecord(n, 0)].baseY, 0.0f};
            t.pDamage->SetPosition(&at, 0);
        }
    }
    // Comes after the loop and relies on the scale set at the top.
    PlaceCursor();
}

// Digit 0 is the rightmost one, and neighbours stand 8 apart. For 100 and more the digits lie at x
// + 8, x and x - 8, for two digits at x + 4 and x - 4, and a single digit at x itself.
float HudMan::DamageDigitX(float x, int32_t amount, uint32_t i)
{
    const float g = amount >= 100 ? 2.0f : amount >= 10 ? 1.5f : 1.0f;
    return x - (static_cast<float>(i + 1) - g) * 8.0f;
}

// Puts the cursor on a circle around the current creature, in the direction of its aim, and sets
// the origin of the power dots along the same line. Without a current creature everything stays
// where it was.
void HudMan::PlaceCursor()
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    if (!p) return;
    float origin[3] = {p->GetPosition()[0], p->GetPosition()[1] + 2.5f, p->GetPosition()[2]};
    float screen[3] = {};
    AppLink::WorldToScreen(origin, screen);
    const float angle = p->GetAimShown() * kDegreesToRadians;
    const bool left = p->GetFacing() == 0;
    const float distance = CameraDistance();
    // The radius is 50 world units on the screen. When the camera is nearer than the near
    // distance, half of the shortfall is taken off, which holds the cursor back as the scale
    // grows.
    const float r = 50.0f * m_fScale - (distance < kNearLabelDistance ? (kNearLabelDistance - distance) / 2.0f : 0.0f);
    // Only x is mirrored for a creature facing left, so a positive angle aims upwards on both
    // sides.
    const float cx = std::cos(angle) * (left ? -1.0f : 1.0f), cy = std::sin(angle);
    HudSpriteRecord& cursor = m_aRecords[kCursorRecord];
    cursor.baseX = screen[0] + r * cx;
    cursor.baseY = screen[1] + r * cy;
    // The cursor is white while the creature is aimed by touch and in its team's colour otherwise.
    const XMath::XColor4ub team = p->m_Rec.m_bTouchAim.v.v ? XMath::XColor4ub{255, 255, 255, 255} : TeamColour(p);
    cursor.colour[0] = team.r;
    cursor.colour[1] = team.g;
    cursor.colour[2] = team.b;
    cursor.colour[3] = team.a;
    if (m_pPowerDots) {
        const float step = kPowerDotReach * m_fScale;
        const XMath::XVector3f at = {screen[0] + step * cx, screen[1] + step * cy, 0.0f};
        m_pPowerDots->SetPosition(&at, 0);
    }
    m_auChanged[kCursorRecord] = 1;
    m_fCursorX = cursor.baseX;
    m_fCursorY = cursor.baseY;
}

// Works out the size and colour of the turn clock. From six seconds up it is plain white; below
// that every second starts large and red, then shrinks and pales to white until the next one
// begins. The eased factor scales both size and alpha, so it brings the clock in and out.
float HudMan::ClockLook(float secondsLeft, float eased, XMath::XColor4ub* pColour)
{
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    // Truncation puts the change right below 6.0: at 5.99 the clock already pulses.
    if (static_cast<int32_t>(secondsLeft) >= 6) {
        *pColour = {255, 255, 255, byte(255.0f * eased)};
        return 20.0f * eased;
    }
    // The fraction of the running second, in (0, 1].
    float r = secondsLeft;
    while (r > 1.0f) r -= 1.0f;
    *pColour = {255, byte(255.0f * (1.0f - r)), byte(255.0f * (1.0f - r)), byte(255.0f * eased)};
    // With 3.25 seconds left and eased at 1, r is 0.25: green and blue are 191 and the size is 20
    // * 0.8125 = 16.25.
    return 20.0f * (0.75f + 0.25f * r) * eased;
}

// Takes the times from the turn logic, or from the tutorial when there is none, and falls back to
// zero. The turn time is in seconds, but the round time is in milliseconds.
void HudMan::UpdateClocks(uint32_t now)
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    const BaseTutorial* tutorial = BaseTutorial::GetInstance();
    const float turnLeft = turn ? turn->GetTurnTimeSeconds() : tutorial ? tutorial->GetTurnTimeLeft() : 0.0f;
    const float roundLeft = turn ? turn->GetRoundTime() : tutorial ? tutorial->GetRoundTimeLeft() : 0.0f;
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const bool endless = data && data->GetLogicType() == kLogicTypeFireingRange;
    const XString infinity = g_pTextMan ? g_pTextMan->GetText("FEText.Infinity") : XString("FEText.Infinity");
    // Moves a twentieth of the remaining way per call, so the clock's speed of appearing depends
    // on how often this runs.
    m_fTimerEased = 0.95f * m_fTimerEased + 0.05f * m_fTimerTarget;
    if (m_pTurnClock) {
        const int32_t seconds = static_cast<int32_t>(turnLeft);
        if (endless) {
            m_pTurnClock->SetTextUTF8(infinity.c_str());
        } else if (seconds != m_nTurnSecondsShown) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(seconds));
            m_pTurnClock->SetTextUTF8(text);
        }
        m_nTurnSecondsShown = seconds;
        XMath::XColor4ub colour;
        const float scale = ClockLook(turnLeft, m_fTimerEased, &colour);
        const XMath::XVector3f size = {scale, scale, 1.0f};
        m_pTurnClock->SetColour(colour);
        m_pTurnClock->SetScale(&size, 0);
        m_pTurnClock->SetShadowColour({0, 0, 0, m_bShadows ? colour.a : uint8_t(0)});
    }
    SoundCountdown(static_cast<int32_t>(turnLeft));
    // Blinks with half a second on and half a second off, and only in a demo match.
    if (m_pPressStart)
        m_pPressStart->SetVisible(g_pGameDataMan && g_pGameDataMan->m_bDemoMatch && (now / 500) % 2 == 0);
    if (m_pRoundClock) {
        if (endless || IsSuddenDeathScheme()) {
            m_pRoundClock->SetTextUTF8(infinity.c_str());
        } else {
            // Whole seconds, never below zero: 125900 ms gives 125 and is shown as 2:05.
            const int32_t total = std::max(static_cast<int32_t>(roundLeft / 1000.0f), 0);
            char text[16];
            std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
            m_pRoundClock->SetTextUTF8(text);
        }
        m_pRoundClock->SetVisible(true);
    }
}

// Recognises the scheme by its name, which is compared as a text key. A missing manager, scheme or
// name counts as no.
bool HudMan::IsSuddenDeathScheme()
{
    const SchemeData* scheme = g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr;
    const StringName* name = scheme ? scheme->GetSchemeName() : nullptr;
    return name && name->GetName() == XString("FEText.SuddenDeath");
}

// Called far more often than once a second, so it remembers the last second it sounded and stays
// silent until that changes. Reaching the countdown limit again, as with a new turn, clears the
// memory.
void HudMan::SoundCountdown(int32_t seconds)
{
    if (seconds >= kCountdownSeconds) {
        m_nCountdownSecond = 0;
        return;
    }
    const TurnLogic* turn = TurnLogic::GetInstance();
    const uint32_t state = turn ? turn->GetState() : 0;
    // Outside this range of turn states the second is not recorded either, so it can still sound
    // if the state changes in time. The test relies on the order of the state values.
    if (state < kTurnHotSeat || state > kTurnTargeting || seconds == m_nCountdownSecond) return;
    m_nCountdownSecond = seconds;
    ++m_nCountdownSounds;
    if (state == kTurnHotSeat) {
        AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleHotSeatTick);
    } else if (m_pTickSound) {
        // The pitch starts at 1.0 on the first counted second and climbs by 0.1 with each one
        // after it.
        m_pTickSound->SetPitch(static_cast<float>(kCountdownSeconds - 1 - seconds) * 0.1f + 1.0f);
        m_pTickSound->Play();
    }
}

void HudMan::UpdateFuseDigit()
{
    const XMeshInstance* fuse = GetMesh(kMeshFuse);
    // The cast is needed because IsVisible can't be called through a const pointer.
    if (!m_pFuseDigit || !fuse || !const_cast<XMeshInstance*>(fuse)->IsVisible()) return;
    m_pFuseDigit->SetTextUTF8(FuseDigitText().c_str());
}

// Gives the fuse setting for the three weapons that have one here, and 0 for any other weapon, for
// no creature, or for a setting above the maximum.
std::string HudMan::FuseDigitText()
{
    const Pellum* current = PellumMan::GetCurrentPellum();
    const int32_t kind = current ? current->GetWeaponKind() : -1;
    const WeaponMan* weapons = WeaponMan::GetInstance();
    int32_t fuse = 0;
    if (weapons && (kind == WeaponKind::Grenade || kind == WeaponKind::ClusterBomb || kind == WeaponKind::BananaBomb))
        fuse = weapons->m_State.m_nFuseSetting > WeaponMan::kMaxFuseSetting ? 0 : weapons->m_State.m_nFuseSetting;
    return std::to_string(fuse);
}

// Each button's click clock runs from where it was set up to one second and stops there; dt is in
// milliseconds, so 16 adds 0.016.
void HudMan::UpdateClickClocks(float dt)
{
    struct Click {
        float* pClock;
        Mesh mesh;
        int32_t clip;
    };
    const Click clicks[] = {{&m_fFireClickTime, kMeshFire, m_aClickClips[kMeshFire]},
                            {&m_fFuseClickTime, kMeshFuse, m_aClickClips[kMeshFuse]},
                            {&m_fTimerClickTime, kMeshTimer, m_aClickClips[kMeshTimer]},
                            {&m_fWeaponClickTime, kMeshWeapon, m_aClickClips[kMeshWeapon]},
                            {&m_fDropClickTime, kMeshDrop, m_aClickClips[kMeshDrop]}};
    for (const Click& c : clicks) {
        if (*c.pClock < 1.0f) *c.pClock = std::min(*c.pClock + dt / 1000.0f, 1.0f);
        // Set even when the clock has stopped, which holds the button in the clip's pose at one
        // second. A negative clip means that the button has none.
        if (XMeshInstance* mesh = GetMesh(c.mesh); mesh && c.clip >= 0)
            mesh->SetAnimClipState(static_cast<uint32_t>(c.clip), *c.pClock, 1.0f);
    }
}

// Shows the row of dots only while the current weapon is powering up, and rebuilds every dot from
// the present power and aim. PlaceCursor sets the position of the whole set.
void HudMan::UpdatePowerBar()
{
    const WeaponMan* weapons = WeaponMan::GetInstance();
    const Pellum* current = PellumMan::GetCurrentPellum();
    const bool charging = weapons && weapons->m_pWeapon && weapons->m_pWeapon->m_nFireState == kWeaponPoweringUp && current;
    if (!m_pPowerDots) return;
    if (!charging) {
        m_pPowerDots->SetVisible(false);
        return;
    }
    const Camera* camera = Camera::GetInstance();
    // Falls in a straight line with the distance: 3.3 at 160 and 1.6 at 336, so the dots draw
    // together as the camera moves away.
    float spread = ((CameraDistance() - 160.0f) / -176.0f) * 1.7f + 3.3f;
    if (camera && camera->m_uZoomLevel == 1) spread *= 0.95f;
    if (camera && camera->m_uZoomLevel == 0) spread *= 1.05f;
    const uint32_t count = std::min(m_pPowerDots->GetSpriteCount(), kPowerDots);
    // Testing before the decrement lets the unsigned counter run down to 0 and stop without
    // wrapping.
    for (uint32_t k = count; k-- > 0;) {
        const PowerDot dot = PowerDotOf(weapons->GetPower(), current->GetAimShown(), current->GetFacing() != 0, spread, k);
        m_pPowerDots->GetEnableArray()[k] = 1;
        m_pPowerDots->GetSizeArray()[k] = dot.size;
        m_pPowerDots->GetPositionArray()[k] = dot.at;
        m_pPowerDots->GetColorArray()[k] = dot.colour;
    }
    m_pPowerDots->SetVisible(true);
}

// All of a dot's look follows from t, the power times its place in the row: a larger t lies
// further out, is bigger and is redder. At power 0 all dots meet at the origin.
HudMan::PowerDot HudMan::PowerDotOf(float power, float aimDegrees, bool facingRight, float spread, uint32_t k)
{
    const float a = aimDegrees * kDegreesToRadians, d = facingRight ? 1.0f : -1.0f;
    const float t = power * static_cast<float>(k + 1);
    const float size = kPowerDotSize + spread * t * kPowerDotGrowth;
    // Red stays at 204, while green falls from 204 to 102 at t = 13 and to 0 at t = 26. The clamp
    // keeps a larger t from wrapping the byte.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(255.0f * v, 0.0f, 255.0f))); };
    return {{size, size},
            {spread * d * t * kPowerDotSpacing * std::cos(a), spread * t * kPowerDotSpacing * std::sin(a), 0.0f},
            {byte(0.8f), byte(0.8f - 0.030769231f * t), byte(0.2f - 0.0076923077f * t), 255}};
}

// False outside an asynchronous match, where there is no active manager.
bool HudMan::IsOtherAsyncTurn()
{
    const AsyncMatchMan* async = AsyncMatchMan::GetActive();
    return async && !async->IsCurrentPellumLocal();
}

void HudMan::HideForOtherPlayer()
{
    // Whose device this is decides only the drawing (the buttons of a remote turn are not drawn
    // there, and the wind bar not in another participant's turn-based turn); the hot seat is
    // the match's own state and takes the buttons away on every device.
    if (IsOtherAsyncTurn() && !m_bHiddenAll) m_WindBar.Hide();
    const TurnLogic* turn = TurnLogic::GetInstance();
    // Everything below applies to the hot seat alone; the wind bar above doesn't depend on it.
    if (!turn || turn->GetState() != kTurnHotSeat) return;
    static constexpr uint32_t kOrder[] = {kHudElementFireButton,    kHudElementWeaponButton, kHudElementCursor,
                                          kHudElementJetPackDisplay, kHudElementRopeDisplay,  kHudElementFuseButton,
                                          kHudElementDropButton,    kHudElementGirderButton, kHudElementMagnetButton,
                                          kHudElementGoldenDonkey};
    for (uint32_t id : kOrder) {
        if (!IsShown(id)) continue;
        if (id == kHudElementCursor) {
            // A cursor that isn't aiming forward is left as it is.
            if (!IsAimingForward()) continue;
            SetBit(kSlotElements, id, false);
            // The cursor has no button to undraw: its wish flag, its record and the dots mesh are
            // switched off one by one instead.
            m_bCursorWanted = false;
            ShowCursorRecord(false);
            SetMeshVisible(kMeshDots, false);
            continue;
        }
        SetBit(kSlotElements, id, false);
        UndrawButton(id);
    }
}

// Poses the donkey from the turn's state on every call. Its two clips are not played but set to a
// chosen time, and only the pulse runs by itself.
void HudMan::UpdateGoldenDonkey()
{
    XMeshInstance* donkey = GetMesh(kMeshDonkey);
    if (!donkey) return;
    const XMath::XVector3f at = {457.0f, 205.0f, 0.0f};
    donkey->SetPosition(&at, 0);
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!turn) return;
    uint32_t countDown = 0, blueGold = 0;
    // A negative result means that the mesh lacks the clip, and its index must then not be used.
    const bool haveCountDown = donkey->FindAnimClip("CountDown", &countDown) >= 0;
    const bool haveBlueGold = donkey->FindAnimClip("BlueGold", &blueGold) >= 0;
    float fraction = 0.0f;
    const bool charged = turn->IsGoldenDonkeyCharged(&fraction);
    // The charge picks the moment in the clip, so a fraction of 0.5 shows its middle.
    if (haveCountDown) donkey->SetAnimClipState(countDown, donkey->GetAnimLength(countDown) * fraction, 1.0f);
    // True only on the call in which the charge completes, so the pulse and the bray start once.
    // Losing the charge arms it again.
    if (charged && !m_bDonkeyCharged) {
        donkey->PlayAnimByName("Pulse", 0, 1.0f, nullptr);
        AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleDonkeyBray);
    }
    m_bDonkeyCharged = charged;
    // Holds the clip at its end once the donkey has been used and at its beginning before that.
    if (haveBlueGold) donkey->SetAnimClipState(blueGold, turn->HasUsedGoldenDonkey() ? donkey->GetAnimLength(blueGold) : 0.0f, 1.0f);
}
