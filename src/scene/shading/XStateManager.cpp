/*
 * Gives render-state attribute classes a small slot number and remembers per slot what was last
 * sent, so unchanged state can be skipped. A module-wide singleton watches classes appear, assigns
 * their slots and owns one prototype attribute per slot as its default. The XStateManager objects
 * form a linked list through which the singleton updates them; they hold the prototypes without
 * references of their own. Start creates the singleton and assigns slots to classes that already
 * exist, and Stop destroys it and empties the managers' arrays.
 */
#include "src/scene/shading/XStateManager.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>

#include "src/core/object/QimDebug.h"
#include "src/core/text/FormatString.h"
#include "src/scene/resources/XResourceManager.h"

QIM_DEFINE_GUID(CLSID_XStateManager, 0x5B0E5A7E, 0x57A7, 0x4E00, 0x9A, 0x61, 0x3C, 0x8D, 0x10, 0x00, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XStateManagerSingleton, 0x5B0E5A7E, 0x57A7, 0x4E00, 0x9A, 0x61, 0x3C, 0x8D, 0x10, 0x00, 0x00, 0x02);

namespace {

// The module-wide state.
struct StateModule {
    XDynArray<uint8_t> slotMap;  // per container-class index: its slot, 0 for none
    uint32_t uSlotCount = 1;     // highest slot + 1; slot 0 is never an attribute's
    XStateManager* pManagers = nullptr;  // newest first
    XStateManagerSingleton* pSingleton = nullptr;
    QimPtr<IXResourceManager> pResources;  // holds the share list of the prototypes
};

StateModule& Module()
{
    // Built on first use, so it is ready even when called from another file's static initialiser.
    static QimNoDestroy<StateModule> s_module;
    return *s_module;
}

// Raw storage lets Start construct the singleton and Stop destroy it at chosen moments, and Start
// can then build it again in the same place.
alignas(XStateManagerSingleton) unsigned char s_singletonStorage[sizeof(XStateManagerSingleton)];

void ReportSlotLimit(const char* pClassName)
{
    char line[160];
    FormatString(line, sizeof(line), "XStateManager: no state slot left for %s\n", pClassName);
    WriteDebugOutput(line);
    QimReportError(line, E_FAIL);
}

}  // namespace

QIM_BEGIN_INTERFACE_MAP(XStateManager)
QIM_INTERFACE_ENTRY(IID_IUnknown, IUnknown)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XStateManager, XStateManager, &CLSID_XStateManager, kClassKindPlain, nullptr,
                       &QimCreateObject<XStateManager>, &g_XSUnit, 0)

QIM_BEGIN_INTERFACE_MAP(XStateManagerSingleton)
QIM_INTERFACE_ENTRY(IID_IXQimClassObserver, IXQimClassObserver)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(XStateManagerSingleton, XStateManagerSingleton, &CLSID_XStateManagerSingleton,
                             kClassKindPlain, nullptr)

// Module level

uint8_t XStateManager::GetStateSlot(uint32_t classIndex)
{
    const XDynArray<uint8_t>& map = Module().slotMap;
    // An index past the map's end has no slot, which is also the answer for every index once Stop
    // has freed the map.
    return classIndex < map.GetCount() ? map[classIndex] : 0;
}

uint32_t XStateManager::GetSlotCount() { return Module().uSlotCount; }

uint8_t QimAttributeSlotOf(uint32_t classIndex) { return XStateManager::GetStateSlot(classIndex); }

HRESULT QimCheckAttributeSlot(QimClass* pClass)
{
    XStateManagerSingleton* s = XStateManagerSingleton::Get();
    // Before Start there is nothing to check, the base class gets no slot, and a class that
    // already has one needs no other.
    if (!s || pClass == XAttribute::GetClassObject() || s->HasSlot(pClass)) return S_OK;
    // The same bound as in AssignSlot, where the next slot is normally uSlotCount. With a limit of
    // 32, slot 30 would be the last one given out.
    if (Module().uSlotCount + 1 < kStateSlotCountLimit) return S_OK;
    ReportSlotLimit(pClass->GetName());
    return E_FAIL;
}

// XStateManager

XStateManager::XStateManager()
{
    StateModule& m = Module();
    m_pNext = m.pManagers;
    m.pManagers = this;
}

XStateManager::~XStateManager()
{
    // Walking the links rather than the objects lets the head and a middle entry be unlinked by
    // the same assignment.
    for (XStateManager** p = &Module().pManagers; *p; p = &(*p)->m_pNext)
        if (*p == this) {
            *p = m_pNext;
            break;
        }
    // Nothing is released here, because the arrays hold plain pointers without references.
    m_defaults.Free();
    m_defaultStages.Free();
    m_lastApplied.Free();
    m_lastStages.Free();
}

void XStateManager::Attach(XActionBase* pActionBase, IXAction* pAction)
{
    m_pActionBase = pActionBase;
    m_pAction = pAction;
    // Emptying both arrays makes GrowSlots start from 0 and fetch every default afresh, and
    // forgets what was sent to an earlier action.
    m_defaults.Clear();
    m_lastApplied.Clear();
    GrowSlots(Module().uSlotCount);
    NoteDefaults();
    SetTextureUnitCount(1);
}

bool XStateManager::GrowSlots(uint32_t count)
{
    const uint32_t known = m_defaults.GetCount();
    // ApplyDefaults indexes both arrays with one slot number, so they must stay the same length;
    // if either cannot grow, both are emptied and the masks follow.
    if (!m_lastApplied.Resize(count, nullptr) || !m_defaults.Resize(count, nullptr)) {
        m_lastApplied.Clear();
        m_defaults.Clear();
        NoteDefaults();
        return false;
    }
    XStateManagerSingleton* s = XStateManagerSingleton::Get();
    // Only added slots get the prototype. Earlier entries may hold defaults chosen through
    // SetDefaultAttributes and are kept.
    for (uint32_t slot = known; slot < count; ++slot) m_defaults[slot] = s ? s->GetDefault(slot) : nullptr;
    NoteDefaults();
    return true;
}

void XStateManager::NoteDefaults()
{
    // Forgetting the settled slots makes each default be compared again before it is relied on.
    m_uSettledSlots = 0;
    m_uDefaultSlots = 0;
    // Defaults in slots 1 and 3 give the mask 0b1010. Slot 0 stands for no slot and is left out.
    for (uint32_t slot = 1; slot < m_defaults.GetCount() && slot < kStateSlotCountLimit; ++slot)
        if (m_defaults[slot]) m_uDefaultSlots |= 1u << slot;
}

HRESULT XStateManager::SetTextureUnitCount(uint32_t n)
{
    XStateManagerSingleton* s = XStateManagerSingleton::Get();
    XTextureStage* stage = s ? s->GetDefaultStage() : nullptr;
    // Cleared first so that Resize fills every unit with the current default stage instead of
    // keeping old entries.
    m_defaultStages.Clear();
    m_lastStages.Clear();
    if (!m_defaultStages.Resize(n, stage) || !m_lastStages.Resize(n, nullptr)) {
        m_defaultStages.Clear();
        m_lastStages.Clear();
        return E_FAIL;
    }
    return S_OK;
}

void XStateManager::ApplyDefaults(uint32_t pending)
{
    // Each round handles the lowest set bit and then removes it: 0b1010 yields slot 1, then slot
    // 3.
    for (; pending; pending &= pending - 1) {
        const uint32_t s = static_cast<uint32_t>(std::countr_zero(pending));
        // Dereferenced unchecked, so pending may only contain slots that have a default (bits of
        // m_uDefaultSlots).
        XAttribute* d = m_defaults[s];
        if (d != m_lastApplied[s] || d->IsChanged()) {
            d->ClearChanged();
            Send(d);
            m_lastApplied[s] = d;
        }
        // Settled even when nothing was sent, because the comparison showed that the default is
        // already in force.
        m_uSettledSlots |= 1u << s;
    }
}

// Asserts what a settled bit promises: the default was the last attribute applied and is not
// marked changed. Slots in mask are exempt. With NDEBUG the assert vanishes, hence the
// maybe_unused marks.
void XStateManager::CheckSettledDefaults([[maybe_unused]] uint32_t mask) const
{
    for (uint32_t settled = m_uSettledSlots & m_uDefaultSlots & ~mask; settled; settled &= settled - 1) {
        [[maybe_unused]] const uint32_t s = static_cast<uint32_t>(std::countr_zero(settled));
        assert(m_defaults[s] == m_lastApplied[s] && !m_defaults[s]->IsChanged());
    }
}

HRESULT XStateManager::InvalidateState(uint32_t unit)
{
    if (unit >= m_lastStages.GetCount()) return E_INVALIDARG;
    m_lastStages[unit] = nullptr;
    return S_OK;
}

HRESULT XStateManager::InvalidateSlotOfClass(QimClass* pAttributeClass)
{
    if (!pAttributeClass || !XContainerClass::IsContainerClass(pAttributeClass)) return E_INVALIDARG;
    const uint32_t s = GetStateSlot(static_cast<XContainerClass*>(pAttributeClass)->GetIndex());
    if (s == 0 || s >= m_lastApplied.GetCount()) return E_INVALIDARG;
    // Null differs from any default, and clearing the settled bit stops the slot from being taken
    // as already in force; both are needed for the state to be sent again.
    m_lastApplied[s] = nullptr;
    m_uSettledSlots &= ~(1u << (s % 32));
    return S_OK;
}

HRESULT XStateManager::SetDefaultAttributes(XAttribute* const* ppList, uint32_t count)
{
    XStateManagerSingleton* s = XStateManagerSingleton::Get();
    // Going back to the prototypes first means the list replaces an earlier one instead of adding
    // to it.
    for (uint32_t slot = 0; slot < m_defaults.GetCount(); ++slot) m_defaults[slot] = s ? s->GetDefault(slot) : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        XAttribute* a = ppList[i];
        // Of two attributes with the same slot the later one wins. No reference is taken, so the
        // caller keeps them alive while they are defaults.
        if (a && a->GetStateSlot() != 0 && a->GetStateSlot() < m_defaults.GetCount()) m_defaults[a->GetStateSlot()] = a;
    }
    NoteDefaults();
    return S_OK;
}

XAttribute* const* XStateManager::GetDefaultAttributes(uint32_t* pCount) const
{
    *pCount = m_defaults.GetCount();
    return m_defaults.begin();
}

// XStateManagerSingleton

XStateManagerSingleton::XStateManagerSingleton()
{
    // The slot map is keyed by class index, so it must follow both new classes and a renumbering
    // of existing ones.
    XContainerClassSignals& signals = XContainerClass::GetClassSignals();
    signals.indicesReassigned.connect(this, &XStateManagerSingleton::RebuildSlotMap);
    signals.newContainerClass.connect(this, &XStateManagerSingleton::AssignSlot);
}

XStateManagerSingleton::~XStateManagerSingleton()
{
    // Gives back the reference AssignSlot took on each prototype.
    for (XAttribute* d : m_defaults)
        if (d) d->Release();
    m_defaults.Free();
    if (m_pDefaultStage) m_pDefaultStage->Release();
}

XStateManagerSingleton* XStateManagerSingleton::Get() { return Module().pSingleton; }

HRESULT XStateManagerSingleton::Start()
{
    StateModule& m = Module();
    if (m.pSingleton) return S_OK;
    m.pSingleton = new (s_singletonStorage) XStateManagerSingleton();
    QimClass::AddClassObserver(m.pSingleton);
    // Classes initialised before the unit started get their slots now, in index order.
    for (uint32_t i = 0; i < XContainerClass::GetTableLength(); ++i) {
        XContainerClass* c = XContainerClass::GetClassAt(i);
        if (!c || !c->IsInitialised()) continue;
        m.pSingleton->AssignSlot(i);
        // The texture stage class was initialised before the observer was added, so its default
        // stage is made by a direct call.
        if (c == XTextureStage::GetClassObject()) m.pSingleton->OnNewClass(c);
    }
    return S_OK;
}

HRESULT XStateManagerSingleton::Stop()
{
    StateModule& m = Module();
    if (!m.pSingleton) return S_OK;
    // Unregistered before destruction, so no class notification can reach the destroyed object.
    QimClass::RemoveClassObserver(m.pSingleton);
    m.pResources = nullptr;
    m.pSingleton->~XStateManagerSingleton();
    m.pSingleton = nullptr;
    m.slotMap.Free();
    m.uSlotCount = 1;
    // Managers may outlive the singleton, and their arrays still point at its prototypes. Emptied
    // arrays are filled again by GrowSlots after a new Start.
    for (XStateManager* p = m.pManagers; p; p = p->m_pNext) {
        p->m_defaults.Clear();
        p->m_lastApplied.Clear();
        p->m_defaultStages.Clear();
        p->m_lastStages.Clear();
        p->NoteDefaults();
    }
    return S_OK;
}

bool XStateManagerSingleton::HasSlot(const QimClass* pClass) const
{
    // Compares the class itself instead of asking the map, whose index entry may have been reset.
    for (XAttribute* d : m_defaults)
        if (d && d->GetClass() == pClass) return true;
    return false;
}

void XStateManagerSingleton::OnNewClass(const QimClass* pClass)
{
    if (pClass != XTextureStage::GetClassObject()) return;
    QimPtr<IUnknown> made(XTextureStage::GetClassObject()->CreateInstance());
    auto* stage = made ? static_cast<XTextureStage*>(static_cast<IXSerializable*>(made.get())) : nullptr;
    // A reference of our own, so the stage outlives the local pointer.
    if (stage) stage->AddRef();
    if (m_pDefaultStage) m_pDefaultStage->Release();
    m_pDefaultStage = stage;
    // The managers still hold the previous stage; this call replaces it and also sets each of them
    // back to one texture unit.
    for (XStateManager* p = Module().pManagers; p; p = p->m_pNext) p->SetTextureUnitCount(1);
}

void XStateManagerSingleton::OnClassReserved(const QimClass* pClass)
{
    if (pClass->GetKind() != kClassKindAttribute || !XContainerClass::IsContainerClass(pClass)) return;
    const uint32_t index = static_cast<const XContainerClass*>(pClass)->GetIndex();
    XDynArray<uint8_t>& map = Module().slotMap;
    // A class taking over this index must not inherit the slot recorded for it earlier.
    if (index < map.GetCount()) map[index] = 0;
}

// Slots stay fixed and only their keys move, so the slot numbers carried by existing attributes
// remain right. If the class of slot 3 moves from index 12 to 9, entry 12 becomes 0 and entry 9
// becomes 3.
void XStateManagerSingleton::RebuildSlotMap()
{
    XDynArray<uint8_t>& map = Module().slotMap;
    std::fill(map.begin(), map.end(), uint8_t{0});
    for (uint32_t slot = 0; slot < m_defaults.GetCount(); ++slot) {
        XAttribute* d = m_defaults[slot];
        if (!d) continue;
        const uint32_t index = d->GetContainerClass()->GetIndex();
        if (index < map.GetCount()) map[index] = static_cast<uint8_t>(slot);
    }
}

void XStateManagerSingleton::AssignSlot(unsigned int index)
{
    StateModule& m = Module();
    XContainerClass* c = XContainerClass::GetClassAt(index);
    if (!c) return;
    const uint32_t kind = c->GetKind();
    // A failed resize is caught by the index check that follows.
    if (kind == kClassKindContainer || kind == kClassKindAttribute) m.slotMap.Resize(XContainerClass::GetTableLength(), 0);
    if (kind != kClassKindAttribute || c == XAttribute::GetClassObject() || index >= m.slotMap.GetCount() ||
        m.slotMap[index] != 0 || HasSlot(c))
        return;
    // An all-zero map gives slot 1, and a map whose highest entry is 4 gives 5. The map is not
    // empty here, because index lies within it.
    const uint32_t slot = *std::max_element(m.slotMap.begin(), m.slotMap.end()) + 1u;
    if (slot + 1 >= kStateSlotCountLimit) {
        ReportSlotLimit(c->GetName());
        return;
    }
    // The prototype takes its slot from the map like every instance.
    m.slotMap[index] = static_cast<uint8_t>(slot);
    QimPtr<IUnknown> made(c->CreateInstance());
    auto* d = made ? static_cast<XAttribute*>(static_cast<IXSerializable*>(made.get())) : nullptr;
    if (!d || !m_defaults.Resize(slot + 1, nullptr)) {
        // Taking the entry back leaves the class without a slot, not with one that has no
        // prototype.
        m.slotMap[index] = 0;
        return;
    }
    d->AddRef();
    d->m_uFlags |= kAttributeInternalFlag0;
    m_defaults[slot] = d;
    m.uSlotCount = slot + 1;
    for (XStateManager* p = m.pManagers; p; p = p->m_pNext) {
        // GrowSlots fills only the entries it adds, so the default is written explicitly for a
        // manager that was already long enough. The null last-applied entry makes it count as
        // unsent. A manager that could not grow has empty arrays and is skipped.
        if (!p->GrowSlots(m.uSlotCount)) continue;
        p->m_defaults[slot] = d;
        p->m_lastApplied[slot] = nullptr;
        p->NoteDefaults();
    }
    // Fetched when first needed and then kept until Stop. Registering the prototype lets equal
    // attributes be shared with it.
    if (!m.pResources) m.pResources = GetResourceManager();
    if (m.pResources) m.pResources->ShareObject(d);
}
