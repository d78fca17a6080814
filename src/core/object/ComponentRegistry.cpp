/*
 * Keeps static component records in one of two places: a pending list linked through the records
 * themselves, or arrays of filed records. Registering only sets links; filing moves each accepted
 * record into the overall array and one category array, then runs its callback. Look-ups read the
 * category arrays alone, so a pending record cannot be found yet. Shutting down links the filed
 * records back into the pending list, which lets the cycle run again.
 */
#include "src/core/object/ComponentRegistry.h"

#include "src/core/object/QimDebug.h"
#include "src/core/object/QimNoDestroy.h"
#include "src/core/text/FormatString.h"
#include "src/core/text/XDynArray.h"

namespace {

struct Registry {
    ComponentRegistration* pPending = nullptr;
    XDynArray<ComponentRegistration*> filed;  // every filed record, in filing order
    XDynArray<ComponentRegistration*> categories[ComponentRegistry::kCategoryCount];
};

Registry& GetRegistry()
{
    // Built on the first call, so a static initialiser elsewhere can register before this unit's
    // own statics are set up.
    static QimNoDestroy<Registry> s_registry;
    return *s_registry;
}

// The pointer test also settles two nulls; a single null never matches, and contents are compared
// only when both ids exist.
bool IdsEqual(const GUID* a, const GUID* b) { return a == b || (a && b && QimGuidEqual(*a, *b)); }

bool IsKnown(Registry& r, const ComponentRegistration* pRecord)
{
    for (const ComponentRegistration* p = r.pPending; p; p = p->pNext)
        if (p == pRecord) return true;
    for (const ComponentRegistration* p : r.filed)
        if (p == pRecord) return true;
    return false;
}

void RemoveFrom(XDynArray<ComponentRegistration*>& records, const ComponentRegistration* pRecord)
{
    for (uint32_t i = records.GetCount(); i > 0; --i)
        if (records[i - 1] == pRecord) records.Erase(i - 1);
}

}  // namespace

void ComponentRegistry::Register(ComponentRegistration* pRecord)
{
    Registry& r = GetRegistry();
    if (!pRecord || IsKnown(r, pRecord)) return;
    // The chain is cut before a record already known, which would otherwise be taken twice
    // or close a loop.
    ComponentRegistration* last = pRecord;
    while (last->pNext && !IsKnown(r, last->pNext)) last = last->pNext;
    // With X pending, registering the chain A, B leaves A, B, X.
    last->pNext = r.pPending;
    r.pPending = pRecord;
}

void ComponentRegistry::Unregister(ComponentRegistration* pRecord)
{
    Registry& r = GetRegistry();
    // pp addresses the link that leads to the current record, so the head and a middle record are
    // unlinked the same way.
    for (ComponentRegistration** pp = &r.pPending; *pp; pp = &(*pp)->pNext) {
        if (*pp == pRecord) {
            *pp = pRecord->pNext;
            pRecord->pNext = nullptr;
            return;
        }
    }
    RemoveFrom(r.filed, pRecord);
    for (auto& category : r.categories) RemoveFrom(category, pRecord);
}

void ComponentRegistry::RegisterPending()
{
    Registry& r = GetRegistry();
    // The head is read afresh on each pass: with A, B pending, a C registered by A's callback is
    // filed before B.
    while (ComponentRegistration* p = r.pPending) {
        r.pPending = p->pNext;
        p->pNext = nullptr;
        // The category test comes first because uCategory is used as an array index below. A
        // refused record is already unlinked and stays out until registered again.
        if (p->uCategory >= kCategoryCount || !r.filed.PushBack(p)) {
            char line[160];
            FormatString(line, sizeof line, "ComponentRegistry: record \"%s\" of category %u not filed\n",
                         p->pszName ? p->pszName : "", p->uCategory);
            WriteDebugOutput(line);
            continue;
        }
        if (!r.categories[p->uCategory].PushBack(p)) {
            // Undoes the push just made, so that the overall array and the categories hold the
            // same records.
            r.filed.Erase(r.filed.GetCount() - 1);
            WriteDebugOutput("ComponentRegistry: out of memory\n");
            continue;
        }
        // Called last, when Find already returns the record. A record filed again after a
        // shut-down gets the call again.
        if (p->pfnInit) p->pfnInit(p);
    }
}

HRESULT ComponentRegistry::ShutDown()
{
    Registry& r = GetRegistry();
    // The filed records wait again behind any still pending, so that the next start files
    // them in the same order.
    ComponentRegistration** ppEnd = &r.pPending;
    while (*ppEnd) ppEnd = &(*ppEnd)->pNext;
    // With C pending and A, B filed, the list becomes C, A, B.
    for (ComponentRegistration* p : r.filed) {
        *ppEnd = p;
        ppEnd = &p->pNext;
    }
    *ppEnd = nullptr;
    r.filed.Free();
    for (auto& category : r.categories) category.Free();
    return S_OK;
}

void ComponentRegistry::Iterator::Seek(uint32_t from)
{
    // Cleared first, so a bad category or a fruitless search reads as the end. The id is kept by
    // pointer and must outlive the iterator's use.
    m_pCurrent = nullptr;
    if (m_uCategory >= kCategoryCount) return;
    const XDynArray<ComponentRegistration*>& records = GetRegistry().categories[m_uCategory];
    for (m_uIndex = from; m_uIndex < records.GetCount(); ++m_uIndex) {
        if (IdsEqual(records[m_uIndex]->pId, m_pId)) {
            m_pCurrent = records[m_uIndex];
            return;
        }
    }
}

ComponentRegistry::Iterator& ComponentRegistry::Iterator::Next()
{
    if (m_pCurrent) Seek(m_uIndex + 1);
    return *this;
}

ComponentRegistry::Iterator ComponentRegistry::Find(uint32_t category, const GUID* pId)
{
    Iterator it(category, pId);
    it.Seek(0);
    return it;
}

uint32_t ComponentRegistry::GetCount(uint32_t category)
{
    return category < kCategoryCount ? GetRegistry().categories[category].GetCount() : 0;
}

ComponentRegistration* ComponentRegistry::GetAt(uint32_t category, uint32_t index)
{
    // GetCount gives 0 for a category out of range, so this one test guards both subscripts.
    if (index >= GetCount(category)) return nullptr;
    return GetRegistry().categories[category][index];
}
