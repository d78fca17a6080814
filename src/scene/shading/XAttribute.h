// XAttribute: the base of the render-state attributes, small data objects that each describe
// one piece of fixed-function render state. Every attribute class (class kind 3) gets its own
// state slot from the render-state manager; its instances carry that slot, and the manager
// sends an attribute to the draw action only when it differs from the last one sent for the
// slot or its changed bit (kQimChangedFlag) is set.
#pragma once
#include <atomic>

#include "src/core/math/XMathVectors.h"
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

// Bit 0 of the internal flags (bit 24 of the flags word): set on the manager's prototype
// defaults and by the attribute optimiser; two disabled tests that both carry it are equal.
constexpr uint32_t kAttributeInternalFlag0 = 0x01000000u;
// Bit 26 of the flags word: the attribute counts as absent from the list it is in.
constexpr uint32_t kAttributeIgnoredFlag = 0x04000000u;

class XAttribute : public XContainer {
    QIM_DECLARE_CONTAINER(XAttribute)
public:
    XAttribute() = default;

    // True when the other attribute would put the same state: the same class and every
    // persistent field equal.
    virtual bool IsEqual(XAttribute* pOther);

    // The state slot of the attribute's class (0: none); set by the factory.
    uint16_t GetStateSlot() const { return m_uStateSlot; }
    bool IsChanged() const { return (m_uFlags & kQimChangedFlag) != 0; }
    void ClearChanged() { m_uFlags &= ~kQimChangedFlag; }
    // The changed bit of an attribute that exists is set here and nowhere else: every mark is
    // counted, so that the render-state manager knows an attribute it found unmarked is still
    // unmarked while the count stands (see XStateManager::ApplyAttributes).
    void MarkChanged()
    {
        m_uFlags |= kQimChangedFlag;
        s_changeCount.fetch_add(1, std::memory_order_relaxed);
    }
    static uint64_t GetChangeCount() { return s_changeCount.load(std::memory_order_relaxed); }

    template <class C>
    friend C* QimNewAttribute();

private:
    uint16_t m_uStateSlot = 0;
    static inline std::atomic<uint64_t> s_changeCount{0};
};

// The slot of a container class in the render-state manager's slot map (0: none).
uint8_t QimAttributeSlotOf(uint32_t classIndex);
// The render-state manager's refusal of an attribute class that would get a slot past the
// last one the manager can hold (reported as an error); S_OK otherwise.
HRESULT QimCheckAttributeSlot(QimClass* pClass);

// Makes an attribute of class C (count 0) with its class's state slot; null without memory.
template <class C>
C* QimNewAttribute()
{
    C* p = QimNewContainer<C>();
    if (p) p->m_uStateSlot = QimAttributeSlotOf(p->GetClassIndex());
    return p;
}
template <class C>
IUnknown* QimCreateAttribute()
{
    return QimIdentity(QimNewAttribute<C>());
}
// The init hook of every attribute class: refused when no state slot is left, else the
// container's.
template <class C>
HRESULT QimAttributeInit(QimClass* pClass)
{
    HRESULT hr = QimCheckAttributeSlot(pClass);
    return hr < 0 ? hr : QimContainerInit<C>(pClass);
}
