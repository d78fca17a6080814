/*
 * Holds the weapon kinds still to be tried as a stack without duplicates, behind one shared
 * instance.
 */
#include "game/ai/WeaponPicker.h"

WeaponPicker* WeaponPicker::GetInstance()
{
    static WeaponPicker* s_pPicker = new WeaponPicker;  // kept for the whole run
    return s_pPicker;
}

void WeaponPicker::Add(int32_t kind)
{
    if (kind < 0 || kind >= kMaxKinds || m_nCount >= kMaxKinds) return;
    // Taking the kind out first moves it to the top: adding 3, 5, 3 leaves 5, 3, and 3 is drawn
    // first.
    RemoveWeapon(kind);
    m_aKinds[m_nCount++] = kind;
}

bool WeaponPicker::PickWeapon(int32_t* pKind)
{
    if (m_nCount == 0) return true;
    *pKind = m_aKinds[--m_nCount];
    return false;
}

void WeaponPicker::RemoveWeapon(int32_t kind)
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_nCount; ++i)
        if (m_aKinds[i] != kind) m_aKinds[n++] = m_aKinds[i];
    m_nCount = n;
}
