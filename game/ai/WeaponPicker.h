// The computer player's draw of weapons to try, until the picker weighs the team's arsenal:
// filled with the kinds put in, drawn from the last one in, and emptied of forbidden kinds.
#pragma once
#include <cstdint>

class WeaponPicker {
public:
    static constexpr int32_t kMaxKinds = 49;

    static WeaponPicker* GetInstance();

    void Reset() { m_nCount = 0; }
    // Nothing is offered yet: skip go is tried by the plan itself.
    void Fill() { Reset(); }
    void Add(int32_t kind);
    // True when nothing is left; else the kind drawn, taken out.
    bool PickWeapon(int32_t* pKind);
    void RemoveWeapon(int32_t kind);
    int32_t GetCount() const { return m_nCount; }

private:
    WeaponPicker() = default;
    int32_t m_aKinds[kMaxKinds] = {};
    int32_t m_nCount = 0;
};
