/*
 * Keeps a small unordered array of kind and weight pairs that one Fill builds and repeated
 * PickWeapon calls use up. Fill reads the controlled creature, its team's ammunition and both
 * sides' health at that moment, so later changes show only after another Fill. RemoveWeapon
 * strikes a kind without a draw, and a return of 1 from PickWeapon tells the caller that nothing
 * is left to draw.
 */
#include "game/actors/weapon/WeaponPicker.h"

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/data/logic/TeamLogic.h"
#include "src/app/AppRandom.h"

namespace {

// By kind, 0 to 45.
constexpr float kBaseWeights[WeaponPicker::kWeightedKinds] = {
    15, 10, 15, 10, 15, 15, 15, 15, 10, 10, 10, 5, 5, 10, 10, 5,   // 0-15
    10, 10, 10, 0, 10, 10, 0, 10, 0, 0, 0, 0, 0, 10, 10, 10,       // 16-31
    0, 10, 10, 0, 0, 5, 1, 15, 15, 10, 0, 0, 0, 10,                // 32-45
};
constexpr int32_t kLastKind = 46;
constexpr uint32_t kPlentyOfAmmo = 2;

WeaponPicker* s_pCurrent = nullptr;

// The team of the creature the computer player acts for, -1 without one.
int32_t ControlledTeam(const Pellum** ppPellum = nullptr)
{
    const AIMan* ai = AIMan::GetInstance();
    const Pellum* p = ai ? ai->GetControlledPellum() : nullptr;
    if (ppPellum) *ppPellum = p;
    return p ? p->GetTeam() : -1;
}

}  // namespace

WeaponPicker* WeaponPicker::GetInstance()
{
    static WeaponPicker s_Picker;
    return &s_Picker;
}

WeaponPicker* WeaponPicker::GetCurrent() { return s_pCurrent; }

float WeaponPicker::GetBaseWeight(int32_t kind) { return kind >= 0 && kind < kWeightedKinds ? kBaseWeights[kind] : 0.0f; }

void WeaponPicker::Reset()
{
    s_pCurrent = this;
    m_uCount = 0;
    m_fFillRatio = 1.0f;
}

float WeaponPicker::GetLowAmmoScale(int32_t ammo, float risk, float h, float e)
{
    // The cast turns the infinite count -1 into 4294967295, so a single comparison covers it too.
    if (uint32_t(ammo) > kPlentyOfAmmo) return 0.0f;
    float g = (1.0f - risk) * ((10.0f - float(ammo)) / 10.0f);
    const TeamLogic* teams = TeamLogic::GetInstance();
    const int32_t team = ControlledTeam();
    const uint32_t creatures = teams && team >= 0 ? teams->GetNumPellums(uint32_t(team)) : 0;
    if (creatures != 0) {
        const float m = h / (float(creatures) * 100.0f);
        if (m < 1.0f) g *= m;
    }
    if (h > e) g = (e / h) * g;
    return g;
}

void WeaponPicker::Append(int32_t kind, uint32_t weight)
{
    if (m_uCount < kMaxPairs) m_aPairs[m_uCount++] = {kind, weight};
}

float WeaponPicker::Fill()
{
    m_uCount = 0;
    const Pellum* p = nullptr;
    const int32_t team = ControlledTeam(&p);
    const TeamLogic* teams = TeamLogic::GetInstance();
    const WeaponMan* weapons = g_pWeaponMan;
    if (p && team >= 0 && teams && weapons) {
        const float h = float(teams->GetTeamHealth(uint32_t(team))), e = float(teams->GetEnemyHealth(uint32_t(team)));
        const float r = AIPositionEvaluator::GetDrowningRisk(p->GetPosition()[1]);
        for (int32_t k = 0; k <= kLastKind; ++k) {
            const int32_t a = teams->GetAmmo(uint32_t(team), uint32_t(k));
            if (a == 0 || !weapons->CanUseWeapon(k)) continue;
            float g = GetLowAmmoScale(a, r, h, e);
            // A risk or a health outside its range never makes a weight grow or wrap.
            if (!(g > 0.0f)) g = 0.0f;
            if (g > 1.0f) g = 1.0f;
            // The fraction is cut off: one round left, no risk and equal, full health give g =
            // 0.9, so base weight 15 yields 1.5 and is stored as 1, while base weight 5 yields
            // 0.5, becomes 0 and is left out.
            const uint32_t weight = uint32_t(GetBaseWeight(k) * (1.0f - g));
            if (weight != 0) Append(k, weight);
        }
    }
    m_fFillRatio = float(m_uCount) / float(kMaxPairs);
    return m_fFillRatio;
}

int32_t WeaponPicker::PickWeapon(int32_t* pKind)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < m_uCount; ++i) sum += m_aPairs[i].uWeight;
    // Returns before the draw, so an empty list takes no number from the logic generator.
    if (m_uCount == 0 || sum == 0) return 1;
    // x falls in 0 to sum - 1, so the walk below ends inside the list: with weights 15, 10 and 5,
    // x = 17 passes the first pair (total 15) and stops at the second (25). A pair of weight 0
    // cannot raise the total past x and is never drawn.
    const uint32_t x = LogicRandomU32("WeaponPicker") % sum;
    uint32_t total = 0, drawn = 0;
    for (; drawn < m_uCount; ++drawn) {
        total += m_aPairs[drawn].uWeight;
        if (total > x) break;
    }
    *pKind = m_aPairs[drawn].nKind;
    m_aPairs[drawn] = m_aPairs[--m_uCount];
    return 0;
}

void WeaponPicker::RemoveWeapon(int32_t kind)
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_aPairs[i].nKind == kind) {
            m_aPairs[i].uWeight = 0;
            return;
        }
}
