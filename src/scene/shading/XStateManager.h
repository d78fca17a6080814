// The render-state manager: while a draw action walks a display list, every piece of render
// state is sent only when it changes, and every piece a shape does not set falls back to its
// default. Each attribute class (kind 3) has a state slot, 1, 2, ... in the order the classes
// are initialised; the module keeps a prototype default attribute per slot and a default
// texture stage. Each draw action has one XStateManager, which remembers per slot the attribute
// it last sent and per texture unit the stage it last sent; sending is a dispatch of the
// attribute or stage to the draw action's handler for its class.
#pragma once
#include "src/core/object/sigslot.h"
#include "src/core/text/XDynArray.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/shading/XAttribute.h"
#include "src/scene/shading/XTextureStage.h"

QIM_DECLARE_GUID(CLSID_XStateManager);

// The slots of one list are gathered in a 32-bit mask, so the slot count (the highest slot
// + 1) stays below 32; an attribute class that would need slot 31 is refused.
constexpr uint32_t kStateSlotCountLimit = 32;

class XStateManager : public QimObject<IUnknown, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XStateManager)
public:
    XStateManager();  // links itself at the head of the module's list
    ~XStateManager();

    // Serves the draw action: per-slot arrays sized to the slot count with the module's
    // defaults and nothing sent, then one texture unit.
    void Attach(XActionBase* pActionBase, IXAction* pAction);
    // n units, each with the module's default stage and nothing sent. E_FAIL without memory.
    HRESULT SetTextureUnitCount(uint32_t n);
    uint32_t GetTextureUnitCount() const { return m_lastStages.GetCount(); }
    // The draw action served (not counted).
    IXAction* GetDrawAction() const { return m_pAction; }

    // Sends each attribute of the list that changed or is not the last one sent for its slot
    // (attributes flagged kAttributeIgnoredFlag count as absent), then the default of every
    // slot the list does not mention, when it is not the last one sent or it changed. 0.
    // Inline: every shape's shader runs it, nearly always over a short list and with the
    // defaults settled.
    HRESULT ApplyAttributes(XAttribute* const* ppList, uint32_t count)
    {
        // A default found sent and unmarked stays so until an attribute is marked changed
        // (which counts) or the slot's last sent or default attribute is replaced (which clears
        // its bit): the slots a list leaves out are then looked at only when one of those
        // happened.
        const uint64_t changes = XAttribute::GetChangeCount();
        if (changes != m_uSeenChanges) {
            m_uSettledSlots = 0;
            m_uSeenChanges = changes;
        }
        // Few values live across a send, so that none waits for it on the stack: the slot
        // count is read afresh for each attribute (a send may add a slot) and the slot's bit
        // taken before the send.
        uint32_t mask = 0;
        for (XAttribute* const* p = ppList; p != ppList + count; ++p) {
            XAttribute* a = *p;
            if (!a || (a->m_uFlags & kAttributeIgnoredFlag)) continue;
            const uint32_t s = a->GetStateSlot();
            if (s == 0 || s >= m_lastApplied.GetCount()) continue;  // not an attribute with a slot: nothing to send it for
            mask |= 1u << (s % 32);
            if (a->IsChanged() || m_lastApplied[s] != a) {
                a->ClearChanged();
                Send(a);
                m_lastApplied[s] = a;
            }
        }
        m_uSettledSlots &= ~mask;
#ifndef NDEBUG
        CheckSettledDefaults(mask);
#endif
        if (const uint32_t pending = m_uDefaultSlots & ~mask & ~m_uSettledSlots) ApplyDefaults(pending);
        return S_OK;
    }
    // Sends the unit's default stage unless it was the last one sent there: the handler's
    // result, else 0. E_INVALIDARG for a unit past the unit count.
    // Inline: every shape asks, and the stage it asks for is nearly always the one sent last.
    HRESULT ApplyState(uint32_t unit)
    {
        return unit < m_lastStages.GetCount() ? ApplyTextureStage(unit, m_defaultStages[unit]) : E_INVALIDARG;
    }
    // The same with the given stage.
    HRESULT ApplyTextureStage(uint32_t unit, XTextureStage* pStage)
    {
        if (unit >= m_lastStages.GetCount()) return E_INVALIDARG;
        if (pStage == m_lastStages[unit]) return S_OK;
        m_lastStages[unit] = pStage;
        return Send(pStage);
    }
    // Forgets what was sent on the unit, so that the next ApplyState sends again. 0, or
    // E_INVALIDARG for a unit past the unit count.
    HRESULT InvalidateState(uint32_t unit);
    // Forgets what was sent for the slot of the attribute class. 0, or E_INVALIDARG for a class
    // without a slot.
    HRESULT InvalidateSlotOfClass(QimClass* pAttributeClass);
    // The module's defaults, then each given attribute (not counted) becomes the default of its
    // slot. 0.
    HRESULT SetDefaultAttributes(XAttribute* const* ppList, uint32_t count);
    XAttribute* const* GetDefaultAttributes(uint32_t* pCount) const;

    // Module level: the state slot of a container class (0 for none or an unknown index), and
    // the slot count.
    static uint8_t GetStateSlot(uint32_t classIndex);
    static uint32_t GetSlotCount();

private:
    friend class XStateManagerSingleton;
    HRESULT Send(XContainer* pState) { return m_pActionBase ? m_pActionBase->Traverse(pState) : S_OK; }
    bool GrowSlots(uint32_t count);
    // The defaults of the slots of the mask that are not the last sent or changed, in slot
    // order (as the list-less loop over every slot sent them); each slot is settled after.
    void ApplyDefaults(uint32_t pending);
    // The changed bit set by a plain write to the flags word instead of MarkChanged would be
    // missed by a settled slot: debug builds look at every settled default the list left out.
    void CheckSettledDefaults(uint32_t mask) const;
    // After any change to the defaults: which slots have one.
    void NoteDefaults();

    XActionBase* m_pActionBase = nullptr;  // not counted
    IXAction* m_pAction = nullptr;         // not counted
    XStateManager* m_pNext = nullptr;
    XDynArray<XAttribute*> m_defaults;      // per slot, not counted
    XDynArray<XTextureStage*> m_defaultStages;  // per unit
    XDynArray<XAttribute*> m_lastApplied;   // per slot, null = none
    XDynArray<XTextureStage*> m_lastStages;  // per unit
    // Bit s: slot s has a default. A list then visits only the default slots it leaves out,
    // instead of testing every slot for one.
    uint32_t m_uDefaultSlots = 0;
    // Bit s: slot s's default was the last sent there and unmarked when the attribute change
    // count was m_uSeenChanges.
    uint32_t m_uSettledSlots = 0;
    uint64_t m_uSeenChanges = 0;
};

// The module-wide part: told of every initialised class, it gives attribute classes their
// slots and prototype defaults and makes the default texture stage. One object in static
// storage, made by the scene unit's "StateManager" start-up hook and taken down by its
// shut-down.
class XStateManagerSingleton : public QimObject<IXQimClassObserver, QIM::OnHeapNoDestroy>,
                               public sigslot::has_slots<> {
    QIM_DECLARE_CLASS(XStateManagerSingleton)
public:
    XStateManagerSingleton();
    ~XStateManagerSingleton();

    void OnNewClass(const QimClass* pClass) override;
    void OnClassReserved(const QimClass* pClass) override;
    // After container-class indices moved: the slot map from the defaults.
    void RebuildSlotMap();
    // A newly initialised container class with its index.
    void AssignSlot(unsigned int index);

    XAttribute* GetDefault(uint32_t slot) const { return slot < m_defaults.GetCount() ? m_defaults[slot] : nullptr; }
    XTextureStage* GetDefaultStage() const { return m_pDefaultStage; }
    // Whether the class holds a slot already.
    bool HasSlot(const QimClass* pClass) const;

    static XStateManagerSingleton* Get();  // null outside the unit's life
    static HRESULT Start();
    static HRESULT Stop();

private:
    XDynArray<XAttribute*> m_defaults;  // per slot, counted
    XTextureStage* m_pDefaultStage = nullptr;  // counted
};
