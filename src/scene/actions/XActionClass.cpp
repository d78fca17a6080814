/*
 * Gives action classes a slot and a dispatch table, and carries a rebuild down the class tree.
 * Initialisation runs TakeSlot and then, unless refreshing is off, RebuildDispatch, which makes
 * missing tables parents first. The function-local list ties the steps together: a class is in it
 * before it gets a table, and ReleaseClassTables walks it to drop the reference each class holds.
 */
#include "src/scene/actions/XActionClass.h"

#include "src/core/object/QimEngine.h"
#include "src/scene/actions/XActionDispatchTable.h"

namespace {

// The action classes by slot; a null entry is a free slot.
XDynArray<XActionClass*>& ActionClasses()
{
    static QimNoDestroy<XDynArray<XActionClass*>> s_classes;
    return *s_classes;
}

}  // namespace

HRESULT XActionClass::OnInitialise(QimClass* pClass)
{
    auto* actionClass = static_cast<XActionClass*>(pClass);
    if (!TakeSlot(actionClass)) return E_FAIL;
    if (XAction::IsDispatchRefreshEnabled()) RebuildDispatch(actionClass);
    return S_OK;
}

bool XActionClass::TakeSlot(XActionClass* pClass)
{
    XDynArray<XActionClass*>& classes = ActionClasses();
    uint32_t slot = 0;
    while (slot < classes.GetCount() && classes[slot] && classes[slot] != pClass) ++slot;
    if (slot == classes.GetCount()) {
        // The slot has to fit the index bits of the flags word: 0 to 1023 pass, and a class that
        // would need slot 1024 is refused.
        if (slot > kClassIndexMask || !classes.PushBack(pClass)) return false;
    } else {
        classes[slot] = pClass;
    }
    pClass->SetClassIndex(slot);
    return true;
}

XActionDispatchTable* XActionClass::MakeClassTable(XActionClass* pClass)
{
    if (pClass->m_pClassTable) return pClass->m_pClassTable;
    XActionDispatchTable* parentTable = nullptr;
    QimClass* parent = pClass->GetParent();
    // A class that is its own parent is the root. Its table gets no parent, which makes Compile
    // fill it with the null handler.
    if (parent != pClass) {
        if (parent->GetKind() != kClassKindAction) return nullptr;
        parentTable = MakeClassTable(static_cast<XActionClass*>(parent));
        if (!parentTable) return nullptr;
    }
    // An action made without its class's initialisation still gets a slot: every class
    // holding a table is in the list, so that the shut-down finds it.
    if (!TakeSlot(pClass)) return nullptr;
    XActionDispatchTable* table = QimNewObject<XActionDispatchTable>();
    if (!table) return nullptr;
    table->AddRef();
    table->SetClassOwner(pClass);
    table->SetParentTable(parentTable);
    pClass->m_pClassTable = table;
    return table;
}

void XActionClass::RebuildDispatch(XActionClass* pClass)
{
    const bool locked = QimLock(10000) >= 0;
    if (MakeClassTable(pClass)) {
        for (QimObjectBase* p = GetFirstInstance(pClass); p; p = p->m_pNextInstance)
            static_cast<XActionBase*>(p)->RefreshHandlers(pClass);
        for (QimClass* c = GetFirstInitialised(); c; c = c->GetNextRegistered())
            if (c != pClass && c->GetParent() == pClass && c->GetKind() == kClassKindAction)
                RebuildDispatch(static_cast<XActionClass*>(c));
        // Compiles only a stale table; a derived class's compile above may already have done it
        // through its parent pointer.
        pClass->m_pClassTable->GetHandlers(nullptr);
    }
    if (locked) QimUnlock();
}

HRESULT XActionClass::ReleaseClassTables()
{
    XDynArray<XActionClass*>& classes = ActionClasses();
    for (XActionClass* c : classes) {
        if (!c || !c->m_pClassTable) continue;
        XActionDispatchTable* table = c->m_pClassTable;
        // Cleared first, so the class never points at a released table. Derived tables hold their
        // own references to parent tables, so list order does not matter.
        c->m_pClassTable = nullptr;
        table->Release();
    }
    classes.Free();
    return S_OK;
}
