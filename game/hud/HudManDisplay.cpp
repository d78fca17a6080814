// What the HUD does on every tick and every drawn frame: the team bars follow the teams'
// healths, the damage numbers run their course while an activity holds the turn, and the
// creature labels, the damage numbers and the aiming cursor follow the creatures on the screen.
#include <algorithm>
#include <cmath>
#include <cstdio>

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
#include "src/app/resources/XSpriteSetDescriptor.h"

namespace {

constexpr uint32_t kDamageRestMs = 2000, kDamageEndMs = 2255;
constexpr uint32_t kDamageActivityLevel = 3;
constexpr float kBarFullWidth = 39.0f;
constexpr float kDegreesToRadians = 0.017453292f;

// The damage number's alpha e milliseconds after it started.
uint8_t DamageAlpha(uint32_t e)
{
    if (e <= kDamageRestMs) return 255;
    return static_cast<uint8_t>(kDamageEndMs - std::min(e, kDamageEndMs));
}

}  // namespace

float HudMan::TeamTarget(uint32_t t) const
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    const uint32_t health = teams ? teams->GetTeamHealth(t) : 0;
    if (health == 0 || m_fLargestHealth <= 0.0f) return 0.0f;
    const float f = std::clamp(static_cast<float>(health) / m_fLargestHealth, 0.001f, 1.0f);
    return f <= 0.01f ? 0.0f : f;
}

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

void HudMan::UpdateTeamBars(uint32_t now)
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams) return;
    if (!m_bFractionsStarted) StartTeamFractions();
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
        d = d + f < 0.01f ? 0.0f : std::clamp(0.9f * d + 0.1f * f, 0.001f, 1.0f);
        fill.width = before * kBarFullWidth * 0.5f;
        fill.baseX = fill.width + kFillLeftEdge - 21.0f;
        // The strip's texture is cut to the same share of its 56 pixels.
        if (m_pBarSprites) m_pBarSprites->GetFrameSizeArray()[c + 1].x = before * 0.4375f;
    }
    // The team whose turn it is pulses.
    const Pellum* current = PellumMan::GetCurrentPellum();
    const int32_t turnTeam = current ? current->GetTeam() : -1;
    if (m_nHighlightedTeam != turnTeam && m_nHighlightedTeam >= 0 && static_cast<uint32_t>(m_nHighlightedTeam) < count) {
        const uint32_t old = std::min(teams->GetTeamColourIndex(static_cast<uint32_t>(m_nHighlightedTeam)), 3u);
        m_aRecords[old + 4].colour[3] = 255;
        m_auChanged[old + 4] = 1;
    }
    m_nHighlightedTeam = turnTeam;
    if (turnTeam >= 0 && static_cast<uint32_t>(turnTeam) < count) {
        const uint32_t c = std::min(teams->GetTeamColourIndex(static_cast<uint32_t>(turnTeam)), 3u);
        m_aRecords[c + 4].colour[3] = pulse;
    }
}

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
            if (l.damage >= 1 && l.start == 0) l.start = now == 0 ? 1 : now;
        }
        if (l.damage < 1 || l.start == 0) continue;
        uint32_t& activity = Word(kSlotActivities + n);
        if (static_cast<int32_t>(activity) == -1 && g_pActivityMan) {
            const int32_t owner = p->GetTrackedId();
            activity = static_cast<uint32_t>(g_pActivityMan->AddActivity("Damage number", kDamageActivityLevel, &owner));
        }
        const uint32_t e = now - l.start;
        uint8_t alpha = DamageAlpha(e);
        if (e > kDamageEndMs) {
            l.damage = 0;
            l.start = 0;
            HideCreatureElement(kHudCreatureDamage, n);
            if (static_cast<int32_t>(activity) != -1 && g_pActivityMan)
                g_pActivityMan->RemoveActivity(static_cast<int32_t>(activity));
            activity = static_cast<uint32_t>(-1);
            changed = true;
            alpha = 255;
        }
        for (uint32_t i = 0; i < 3; ++i) {
            m_aRecords[DamageRecord(n, i)].colour[3] = alpha;
            m_auChanged[DamageRecord(n, i)] = 1;
        }
    }
    if (changed) LayoutTeamBars();
}

float HudMan::WorldToScreenScale()
{
    const float a[3] = {0.0f, 0.0f, 0.0f}, b[3] = {1.0f, 1.0f, 0.0f};
    float sa[3] = {}, sb[3] = {};
    AppLink::WorldToScreen(a, sa);
    AppLink::WorldToScreen(b, sb);
    return sb[0] - sa[0];
}

void HudMan::PlaceCreatureLabels(uint32_t now)
{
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
        l.displayedHealth = l.displayedHealth - h > 1.0f ? 0.07f * h + 0.93f * l.displayedHealth : h;
        const float y = screen[1] + 15.0f * m_fScale;
        CreatureTexts& t = m_aTexts[n];
        if (t.pHealth) {
            if (static_cast<int32_t>(l.displayedHealth) == 0) {
                t.pHealth->SetVisible(false);
            } else {
                char text[16];
                std::snprintf(text, sizeof text, "%d", static_cast<int>(p->GetHealth()));
                t.pHealth->SetTextUTF8(text);
                const XMath::XVector3f at = {screen[0], y + m_aRecords[LabelRecord(n, 0)].offsetY, 0.0f};
                t.pHealth->SetPosition(&at, 0);
            }
        }
        if (t.pName && p->GetHealth() != 0) {
            const XMath::XVector3f at = {screen[0], y + 20.0f + m_aRecords[LabelRecord(n, 0)].offsetY, 0.0f};
            t.pName->SetPosition(&at, 0);
        } else if (t.pName) {
            t.pName->SetVisible(false);
        }
        m_auChanged[LabelRecord(n, 0)] = 1;
        if (l.damage < 1 && l.start == 0) continue;
        // The number rises and its digits stand centred on the creature.
        const float rise = l.start ? std::pow(std::min(static_cast<float>(now - l.start) / 2000.0f, 1.0f), 3.0f) * 272.0f : 0.0f;
        for (uint32_t i = 0; i < 3; ++i) {
            HudSpriteRecord& r = m_aRecords[DamageRecord(n, i)];
            r.baseX = DamageDigitX(screen[0], l.damage, i);
            r.baseY = rise + screen[1] + 15.0f;
            m_auChanged[DamageRecord(n, i)] = 1;
        }
        if (t.pDamage) {
            const XMath::XVector3f at = {screen[0], y + 9.0f + rise, 0.0f};
            t.pDamage->SetPosition(&at, 0);
        }
    }
    PlaceCursor();
}

float HudMan::DamageDigitX(float x, int32_t amount, uint32_t i)
{
    const float g = amount >= 100 ? 2.0f : amount >= 10 ? 1.5f : 1.0f;
    return x - (static_cast<float>(i + 1) - g) * 8.0f;
}

void HudMan::PlaceCursor()
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    if (!p) return;
    float origin[3] = {p->GetPosition()[0], p->GetPosition()[1] + 2.5f, p->GetPosition()[2]};
    float screen[3] = {};
    AppLink::WorldToScreen(origin, screen);
    const float angle = p->GetAimShown() * kDegreesToRadians;
    const bool left = p->GetFacing() == 0;
    const float r = 50.0f * m_fScale;
    const float cx = std::cos(angle) * (left ? -1.0f : 1.0f), cy = std::sin(angle);
    HudSpriteRecord& cursor = m_aRecords[kCursorRecord];
    cursor.baseX = screen[0] + r * cx;
    cursor.baseY = screen[1] + r * cy;
    m_auChanged[kCursorRecord] = 1;
    m_fCursorX = cursor.baseX;
    m_fCursorY = cursor.baseY;
}

float HudMan::ClockLook(float secondsLeft, float eased, XMath::XColor4ub* pColour)
{
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    if (static_cast<int32_t>(secondsLeft) >= 6) {
        *pColour = {255, 255, 255, byte(255.0f * eased)};
        return 20.0f * eased;
    }
    // The fraction of the running second, in (0, 1].
    float r = secondsLeft;
    while (r > 1.0f) r -= 1.0f;
    *pColour = {255, byte(255.0f * (1.0f - r)), byte(255.0f * (1.0f - r)), byte(255.0f * eased)};
    return 20.0f * (0.75f + 0.25f * r) * eased;
}

void HudMan::UpdateClocks()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    const BaseTutorial* tutorial = BaseTutorial::GetInstance();
    const float turnLeft = turn ? turn->GetTurnTimeSeconds() : tutorial ? tutorial->GetTurnTimeLeft() : 0.0f;
    const float roundLeft = turn ? turn->GetRoundTime() : tutorial ? tutorial->GetRoundTimeLeft() : 0.0f;
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const bool endless = data && data->GetLogicType() == kLogicTypeFireingRange;
    const XString infinity = g_pTextMan ? g_pTextMan->GetText("FEText.Infinity") : XString("FEText.Infinity");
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
    }
    if (m_pRoundClock) {
        if (endless) {
            m_pRoundClock->SetTextUTF8(infinity.c_str());
        } else {
            const int32_t total = std::max(static_cast<int32_t>(roundLeft / 1000.0f), 0);
            char text[16];
            std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
            m_pRoundClock->SetTextUTF8(text);
        }
        m_pRoundClock->SetVisible(true);
    }
}
