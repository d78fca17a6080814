// The computer player's weighted draw of the weapons it tries: filled with the kinds its
// creature may use now, each weighted by a fixed preference lowered for a weapon with 2 or
// fewer rounds left (by the creature's drowning risk and the health of its team and of the
// enemies), and drawn by chance in proportion to the weights from the logic generator; a drawn
// kind leaves the picker, the last pair taking its place.
#pragma once
#include <cstdint>

class WeaponPicker {
public:
    static constexpr uint32_t kMaxPairs = 47;
    // Kinds 0-45 have a base weight; the others none.
    static constexpr int32_t kWeightedKinds = 46;

    struct Pair {
        int32_t nKind;
        uint32_t uWeight;
    };

    WeaponPicker() = default;
    // The computer player's picker.
    static WeaponPicker* GetInstance();
    // The picker reset last, or null.
    static WeaponPicker* GetCurrent();
    static float GetBaseWeight(int32_t kind);

    // Empty; this becomes the current picker.
    void Reset();
    // Filled for the creature the computer player acts for; the share of the 47 pairs used.
    float Fill();
    // 0 and the kind drawn, taken out; 1 when nothing can be drawn (nothing written).
    int32_t PickWeapon(int32_t* pKind);
    // The first pair of the kind weighs nothing from now on (the pair stays).
    void RemoveWeapon(int32_t kind);
    // The reduction of a weapon's weight, 0 to 1: 0 with more than 2 rounds (infinite, -1,
    // counts as more), else (1 - risk) x (10 - ammo) / 10, scaled down by the own health per
    // creature below 100 and by enemy / own health when the own is greater.
    static float GetLowAmmoScale(int32_t ammo, float risk, float ownHealth, float enemyHealth);

    uint32_t GetCount() const { return m_uCount; }
    const Pair& GetPair(uint32_t n) const { return m_aPairs[n]; }
    float GetFillRatio() const { return m_fFillRatio; }

private:
    void Append(int32_t kind, uint32_t weight);

    Pair m_aPairs[kMaxPairs] = {};
    uint32_t m_uCount = 0;
    float m_fFillRatio = 1.0f;
};
