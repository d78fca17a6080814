/*
 * Turns registered rows and per-action overrides into flat handler arrays indexed by container
 * class. Changes only clear the compiled bit; the next GetHandlers call compiles the parent chain
 * from the root down, copies the parent's result and lays the table's own entries over it. A state
 * byte beside each handler records its code and origin, and SetEntry uses it to decide what may be
 * replaced and how far an entry spreads to derived node classes.
 */
#include "src/scene/actions/XActionDispatchTable.h"

#include <cstring>
#include <utility>
#include <vector>

#include "src/core/object/ComponentRegistry.h"
#include "src/core/serial/XContainerClass.h"
#include "src/scene/actions/XActionClass.h"

QIM_DEFINE_GUID(IID_IXActionDispatchTable, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x02);
QIM_DEFINE_GUID(CLSID_XActionDispatchTable, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x02);

QIM_BEGIN_INTERFACE_MAP(XActionDispatchTable)
QIM_INTERFACE_ENTRY(IID_IXActionDispatchTable, IXActionDispatchTable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXActionDispatchTable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XActionDispatchTable, XActionDispatchTable, &CLSID_XActionDispatchTable,
                       kClassKindPlain, nullptr, &QimCreateObject<XActionDispatchTable>, &g_XSUnit, 0)

namespace {

// The entry code of a row's registration mode; false for a mode outside 0-4.
bool CodeOfMode(uint32_t mode, uint8_t* pCode)
{
    // Modes and entry codes are numbered differently: mode 1 gives code 0 (inherit), mode 4 gives
    // code 1 (this class only).
    static constexpr uint8_t kCodes[] = {kEntryCodeInherit, kEntryCodeInherit, kEntryCodeSticky,
                                         kEntryCodeStickyThisClass, kEntryCodeThisClass};
    if (mode >= sizeof(kCodes)) return false;
    *pCode = kCodes[mode];
    return true;
}

}  // namespace

class XActionDispatchTable::ChildClasses {
public:
    // The indices of the initialised classes whose parent is the container class at the index,
    // in the order of the class list.
    std::pair<const uint32_t*, const uint32_t*> Of(uint32_t index)
    {
        // Empty means not searched yet. Find runs at most once per object, so the ranges handed
        // out stay valid while SetEntry recurses.
        if (m_start.empty()) Find();
        if (index >= kMaxContainerClasses) return {nullptr, nullptr};
        const uint32_t* first = m_children.data();
        return {first + m_start[index], first + m_start[index + 1]};
    }

private:
    // The container index of the class's parent, or kMaxContainerClasses when it has none.
    static uint32_t ParentIndex(const QimClass* c)
    {
        const QimClass* parent = c->GetParent();
        // A root class that is its own parent must not be listed as its own child, or the walk in
        // SetEntry could recurse without end.
        if (!parent || parent == c) return kMaxContainerClasses;
        const uint32_t index = parent->GetFlags() & kClassIndexMask;
        // Action classes keep their own slot in the same flag bits, so the index counts only when
        // the container list holds this very parent there.
        const QimClass* atIndex = XContainerClass::GetClassAt(index);
        return atIndex == parent ? index : kMaxContainerClasses;
    }

    // Counted into m_start one place on, summed, then filled, each count moving on to where
    // the next parent's children begin.
    void Find()
    {
        // Example: parent 0 has two children and parent 1 has one. The counts put 2 at [2] and 1
        // at [3], the sums make them 2 and 3, and filling moves [1] from 0 to 2 and [2] from 2 to
        // 3. Parent 0 then owns children 0 to 1 and parent 1 owns child 2. Both passes must test
        // the same condition, or the counts would not match the fill.
        m_start.assign(kMaxContainerClasses + 2, 0);
        for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
            if (const uint32_t parent = ParentIndex(c); c->IsInitialised() && parent < kMaxContainerClasses)
                ++m_start[parent + 2];
        for (uint32_t i = 2; i < m_start.size(); ++i) m_start[i] += m_start[i - 1];
        m_children.resize(m_start.back());
        for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
            if (const uint32_t parent = ParentIndex(c); c->IsInitialised() && parent < kMaxContainerClasses)
                m_children[m_start[parent + 1]++] = c->GetFlags() & kClassIndexMask;
    }

    std::vector<uint32_t> m_start;  // where each parent's children begin, then one past the last
    std::vector<uint32_t> m_children;
};

XActionDispatchTable::~XActionDispatchTable()
{
    if (m_pParent) m_pParent->Release();
}

void XActionDispatchTable::SetClassOwner(XActionClass* pOwner)
{
    m_pClassOwner = pOwner;
    m_uState |= kClassTable;
}

HRESULT XActionDispatchTable::AddHandler(QimClass* pNodeClass, XActionHandler pfnHandler, uint32_t mode)
{
    if (!pNodeClass || !pfnHandler || !XContainerClass::IsContainerClass(pNodeClass)) return E_INVALIDARG;
    if (!pNodeClass->IsInitialised()) {
        HRESULT hr = QimClass::Initialise(pNodeClass);
        if (hr < 0) return hr;
    }
    // Duplicates are kept, in order. For one node class the earlier of two inherit overrides wins,
    // but the later of two sticky ones does.
    if (!m_overrides.PushBack(Override{pNodeClass, pfnHandler, static_cast<uint16_t>(mode)})) return E_FAIL;
    m_uState &= ~(kCompiled | kNoOverrides);
    return S_OK;
}

HRESULT XActionDispatchTable::RemoveHandler(QimClass* pNodeClass, XActionHandler pfnHandler)
{
    for (uint32_t i = 0; i < m_overrides.GetCount(); ++i) {
        if (m_overrides[i].pNodeClass != pNodeClass || m_overrides[i].pfnHandler != pfnHandler) continue;
        m_overrides.Erase(i);
        // With the last override gone, the table goes back to sharing its parent's array at the
        // next GetHandlers call.
        if (m_overrides.IsEmpty()) m_uState |= kNoOverrides;
        m_uState &= ~kCompiled;
        return S_OK;
    }
    return E_FAIL;
}

HRESULT XActionDispatchTable::SetParentTable(IXActionDispatchTable* pParent)
{
    // Only tables of this class chain, and never into a loop.
    if (pParent && pParent->GetClass() != GetClassObject()) return E_INVALIDARG;
    // GetHandlers and CompiledSource recurse along the parents and would never return from a loop.
    for (IXActionDispatchTable* p = pParent; p; p = p->GetParentTable())
        if (p == this) return E_INVALIDARG;
    // Referenced before the old parent is released, so setting the same parent again cannot
    // destroy it.
    if (pParent) pParent->AddRef();
    IXActionDispatchTable* old = m_pParent;
    m_pParent = pParent;
    if (old) old->Release();
    m_uState &= ~kCompiled;
    return S_OK;
}

const XActionHandler* XActionDispatchTable::GetHandlers(uint32_t* pCount)
{
    uint32_t count = 0;
    if (!pCount) pCount = &count;
    *pCount = 0;
    if (!(m_uState & kCompiled)) {
        if (!Compile()) return nullptr;
        // Set only after success, so a failed compile is tried again at the next call.
        m_uState |= kCompiled;
    }
    // A sharing table asks its parent at every call, so a parent that has gone stale is compiled
    // then.
    if (!(m_uState & kClassTable) && (m_uState & kNoOverrides) && m_pParent) return m_pParent->GetHandlers(pCount);
    *pCount = m_handlers.GetCount();
    return m_handlers.begin();
}

// A compiled table with its own array holds copies of its parent's entries and does not look at
// the parent again, so a change higher up reaches it only when its own bit is cleared too. Nothing
// is compiled here.
void XActionDispatchTable::MarkAllStale()
{
    for (QimObjectBase* p = QimClass::GetFirstInstance(GetClassObject()); p; p = p->m_pNextInstance)
        static_cast<XActionDispatchTable*>(p)->m_uState &= ~kCompiled;
}

bool XActionDispatchTable::Compile()
{
    const bool classTable = (m_uState & kClassTable) != 0;
    if (!m_pParent && !classTable) {
        // An instance table starts from its action's class table.
        QimClass* owner = m_pInstanceOwner ? m_pInstanceOwner->GetActionClass() : nullptr;
        if (!owner || owner->GetKind() != kClassKindAction) return false;
        XActionDispatchTable* classTableOfOwner = XActionClass::MakeClassTable(static_cast<XActionClass*>(owner));
        if (!classTableOfOwner || SetParentTable(classTableOfOwner) < 0) return false;
    }
    if (m_pParent) {
        uint32_t count = 0;
        const XActionHandler* handlers = m_pParent->GetHandlers(&count);
        if (!handlers) return false;
        if (!classTable && (m_uState & kNoOverrides)) return true;  // shares the parent's array
        // The parent may itself share an array and have no states of its own. Reading them from it
        // would give 0 for every entry and lose the sticky codes.
        const XActionDispatchTable* source = static_cast<XActionDispatchTable*>(m_pParent)->CompiledSource();
        if (!m_handlers.Resize(count, nullptr) || !m_states.Resize(count, 0)) return false;
        if (count) std::memcpy(m_handlers.begin(), handlers, count * sizeof(XActionHandler));
        // The code is kept and the origin replaced: a sticky entry 0x02 becomes 0x42, a passed-on
        // 0x80 becomes 0x40.
        for (uint32_t i = 0; i < count; ++i)
            m_states[i] = static_cast<uint8_t>((source->GetEntryState(i) & 3) | kEntryCopied);
    } else {
        // The root table: the null handler in every slot a container-class index can name, so
        // that every array compiled from it covers all of them and a dispatch needs no bound test.
        const uint32_t count = kMaxContainerClasses;
        // Emptied first so that a recompile refills every slot instead of keeping old entries.
        if (!m_handlers.Resize(0, nullptr) || !m_handlers.Resize(count, &XAction::NullHandler) ||
            !m_states.Resize(0, 0) || !m_states.Resize(count, kEntryPassedOn))
            return false;
    }
    if (classTable)
        ApplyRegisteredRows();
    else
        ApplyOverrides();
    return true;
}

const XActionDispatchTable* XActionDispatchTable::CompiledSource() const
{
    // This condition must match the sharing test in GetHandlers, or handlers and states would come
    // from different tables.
    if (!(m_uState & kClassTable) && (m_uState & kNoOverrides) && m_pParent)
        return static_cast<const XActionDispatchTable*>(m_pParent)->CompiledSource();
    return this;
}

void XActionDispatchTable::ApplyRegisteredRows()
{
    const GUID* id = m_pClassOwner ? m_pClassOwner->GetClassId() : nullptr;
    if (!id) return;
    ChildClasses children;
    for (auto it = ComponentRegistry::Find(ComponentRegistry::kCategoryActionMethods, id); !it.IsEnd(); it.Next()) {
        for (auto* row = static_cast<const XActionHandlerRow*>(it->pData); row && row->pNodeClassId; ++row) {
            uint8_t code;
            uint32_t index;
            if (row->uRequirement != 0 || !row->pfnHandler || !CodeOfMode(row->uMode, &code)) continue;
            if (XContainerClass::FindIndexByGuid(*row->pNodeClassId, &index) < 0) continue;  // not registered
            SetEntry(index, row->pfnHandler, code, children);
        }
    }
}

// An override's mode is used as the entry code directly, by its low two bits; CodeOfMode serves
// registered rows only.
void XActionDispatchTable::ApplyOverrides()
{
    ChildClasses children;
    for (const Override& o : m_overrides)
        SetEntry(o.pNodeClass->GetFlags() & kClassIndexMask, o.pfnHandler, static_cast<uint8_t>(o.uMode & 3), children);
}

// Inherit rows give the same result in either order. If a base class's row comes first, it marks
// the derived class 0x80 and the derived row then replaces that; if the derived row comes first,
// its state is 0 and the base's walk stops there.
void XActionDispatchTable::SetEntry(uint32_t index, XActionHandler pfnHandler, uint8_t code, ChildClasses& children)
{
    if (index >= m_handlers.GetCount()) return;
    const uint8_t mode = code & 3;
    const uint8_t state = m_states[index];
    const bool notSetHere = (state & (kEntryCopied | kEntryPassedOn)) != 0;
    bool replace;
    switch (state & 3) {
    case kEntryCodeInherit:
        if (!notSetHere) return;  // the most specific class's own entry wins, in its subtree too
        replace = true;
        break;
    case kEntryCodeThisClass:
        // An entry set here stays, but the walk may still go on below it, since it covers this
        // class alone.
        replace = notSetHere;
        break;
    default:  // sticky: only another sticky code replaces it
        replace = (mode & 2) != 0;
        break;
    }
    if (replace) {
        m_handlers[index] = pfnHandler;
        m_states[index] = code;
    }
    // Both this-class codes end here; the other two go on to the derived classes, even when the
    // entry above was kept.
    if (mode != kEntryCodeInherit && mode != kEntryCodeSticky) return;
    if (!XContainerClass::GetClassAt(index)) return;
    // Passed on with code 0, so a sticky handler reaches derived classes as a plain inherited one
    // and cannot displace their sticky entries.
    for (auto [c, end] = children.Of(index); c != end; ++c) SetEntry(*c, pfnHandler, kEntryPassedOn, children);
}
