/*
 * Keeps the running slides in a dense table, slots 0 to m_uCount - 1, with at most one for a
 * record. Start fills a slot, Update moves the records towards their ends, and Finish empties a
 * slot by moving the last one into it, so slot order means nothing. The table holds plain pointers
 * to records and changed flags, which must stay valid until their slide ends.
 */
#include "game/hud/HudTransMan.h"

#include <cmath>

#include "game/hud/HudSpriteRecord.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_HudTransMan, 0x3C5E8A17, 0x92D4, 0x4F0B, 0xA6, 0x3E, 0x71, 0x2B, 0xC8, 0x05, 0x9D, 0x44);

QIM_BEGIN_INTERFACE_MAP(HudTransMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HudTransMan, BaseManager, &CLSID_HudTransMan)

HudTransMan* g_pHudTransMan = nullptr;

HudTransMan::HudTransMan() { g_pHudTransMan = this; }

HudTransMan::~HudTransMan()
{
    if (g_pHudTransMan == this) g_pHudTransMan = nullptr;
}

void HudTransMan::Init()
{
    BaseManager::Init();
    m_uCount = 0;
}

uint32_t HudTransMan::Find(const HudSpriteRecord* pTarget) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_aTransitions[i].pTarget == pTarget) return i;
    return m_uCount;
}

void HudTransMan::Finish(uint32_t i)
{
    Transition& t = m_aTransitions[i];
    t.pTarget->offsetX = t.endX;
    t.pTarget->offsetY = t.endY;
    m_aTransitions[i] = m_aTransitions[--m_uCount];
}

void HudTransMan::Start(HudSpriteRecord* pTarget, uint8_t endVisible, uint8_t* pChanged, float startX, float startY,
                        float endX, float endY, float rate)
{
    if (!pTarget) return;
    const uint32_t running = Find(pTarget);
    // Ending the old slide first keeps one slide per record and frees its slot, so restarting a
    // sliding record never meets a full table.
    if (running < m_uCount) Finish(running);
    if (m_uCount == kMaxTransitions) {
        WriteDebugOutputF("HudTransMan: all %u slides run; the record goes straight to its end\n",
                          kMaxTransitions);
        pTarget->offsetX = endX;
        pTarget->offsetY = endY;
        pTarget->visible = endVisible;
        if (pChanged) *pChanged = 1;
        return;
    }
    m_aTransitions[m_uCount++] = {startX, startY, endX, endY, pTarget, pChanged, endVisible, rate};
    pTarget->offsetX = startX;
    pTarget->offsetY = startY;
}

void HudTransMan::Stop(HudSpriteRecord* pTarget)
{
    const uint32_t running = Find(pTarget);
    if (running < m_uCount) Finish(running);
}

uint32_t HudTransMan::Update(uint32_t)
{
    for (uint32_t i = 0; i < m_uCount;) {
        const Transition& t = m_aTransitions[i];
        HudSpriteRecord& r = *t.pTarget;
        if (t.pChanged) *t.pChanged = 1;
        const float a = t.rate;
        // Going from 10 to 0 at rate 0.5 gives 5, 2.5, 1.25 and 0.625; the fourth tick is within 1
        // unit, and Finish snaps the offset to 0.
        r.offsetX = r.offsetX * (1.0f - a) + t.endX * a;
        r.offsetY = r.offsetY * (1.0f - a) + t.endY * a;
        if (t.endVisible) r.visible = t.endVisible;
        if (std::fabs(r.offsetX - t.endX) < 1.0f && std::fabs(r.offsetY - t.endY) < 1.0f) {
            // In a running slide an end visibility of 0 takes effect only here. It is read before
            // Finish, which may overwrite the slot t refers to.
            r.visible = t.endVisible;
            Finish(i);  // the last slide now sits in slot i and runs in this same pass
        } else {
            ++i;
        }
    }
    return 20;
}

void HudTransMan::PreRestore()
{
    while (m_uCount) Finish(m_uCount - 1);
}
