/*
 * Keeps the units in one singly linked list, walked forwards to start them and recursively
 * backwards to stop them. Registration links the caller's own records through their next pointers,
 * so nothing is allocated and a record must outlive its stay on a list. The unit list and each
 * unit's hook list share the same insert and remove templates.
 */
#include "src/core/object/XUnit.h"

#include "src/core/object/XUnitContext.h"

#define QIM_UNIT_GUID(name, n) \
    QIM_DEFINE_GUID(name, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x01, n)
QIM_UNIT_GUID(GUID_PellumsPSP, 0x01);
QIM_DEFINE_GUID(GUID_XLandscape, 0x8B7C2206, 0xC504, 0x45EF, 0x92, 0x01, 0x25, 0x97, 0x42, 0x7E, 0xE4, 0x8D);
QIM_UNIT_GUID(GUID_XApp, 0x03);
QIM_UNIT_GUID(GUID_XBase, 0x04);
QIM_UNIT_GUID(GUID_XCtr, 0x05);
QIM_UNIT_GUID(GUID_XMath, 0x06);
QIM_UNIT_GUID(GUID_QimHelp, 0x07);
QIM_UNIT_GUID(GUID_XRender, 0x08);
QIM_UNIT_GUID(GUID_Xrm, 0x09);
QIM_DEFINE_GUID(GUID_XS, 0xEDE0E1A0, 0xBA5A, 0x4DE2, 0xAC, 0x80, 0x0A, 0x2D, 0x64, 0x1F, 0x7E, 0xBA);
QIM_UNIT_GUID(GUID_XSAnim, 0x0B);
QIM_DEFINE_GUID(GUID_XSOgl, 0x7FFF8BE9, 0xE272, 0x444E, 0xB1, 0xD6, 0x37, 0xC0, 0x27, 0x13, 0xDA, 0x38);
QIM_UNIT_GUID(GUID_XSound, 0x0D);
QIM_UNIT_GUID(GUID_XSPx, 0x0E);
QIM_UNIT_GUID(GUID_XXml, 0x0F);
QIM_UNIT_GUID(GUID_XZip, 0x10);
QIM_UNIT_GUID(GUID_XInput, 0x11);
#undef QIM_UNIT_GUID

namespace {
constinit XUnitContext s_baseContext, s_ctrContext, s_mathContext;
}

constinit XUnitInfo g_XBaseUnit = {"XBase", nullptr, nullptr, &GUID_XBase, 0, &s_baseContext, 0, 1};
constinit XUnitInfo g_XCtrUnit = {"XCtr", nullptr, nullptr, &GUID_XCtr, 0, &s_ctrContext, 0, 1};
constinit XUnitInfo g_XMathUnit = {"XMath", nullptr, nullptr, &GUID_XMath, 0, &s_mathContext, 0, 1};

namespace {

XUnitInfo* s_pUnits = nullptr;

// Inserts pItem into the list at *ppHead after every item whose priority is >= its own;
// an item already on the list stays where it is.
template <class T>
void InsertByPriority(T** ppHead, T* pItem)
{
    // The whole list is searched first, because linking an item in twice would overwrite its next
    // pointer and cut the list or close it into a loop.
    for (T* p = *ppHead; p; p = p->pNext)
        if (p == pItem) return;
    // Inserting priority 3 into 5, 3, 1 stops at the 1 and gives 5, 3, 3, 1, the new item second
    // of the equals.
    T** link = ppHead;
    while (*link && (*link)->iPriority >= pItem->iPriority) link = &(*link)->pNext;
    pItem->pNext = *link;
    *link = pItem;
}

template <class T>
void Remove(T** ppHead, T* pItem)
{
    for (T** link = ppHead; *link; link = &(*link)->pNext) {
        if (*link != pItem) continue;
        *link = pItem->pNext;
        pItem->pNext = nullptr;
        return;
    }
}

// Shut-down callbacks from the last hook to the first.
void ShutdownHooks(XUnitHook* pHook)
{
    if (!pHook) return;
    // Recursing before the call reaches the tail first, as the list has no back links.
    ShutdownHooks(pHook->pNext);
    if (pHook->pfnShutdown) pHook->pfnShutdown();
}

// Units from the last in the list back to pUnit.
void ShutdownFrom(XUnitInfo* pUnit)
{
    if (!pUnit) return;
    ShutdownFrom(pUnit->pNext);
    ShutdownHooks(pUnit->pHooks);
    // The context stops after the hooks, so shut-down callbacks still have its streams.
    if (pUnit->pContext) pUnit->pContext->Stop(pUnit);
    pUnit->bStarted = 0;
}

}  // namespace

void RegisterUnit(XUnitInfo* pUnit) { InsertByPriority(&s_pUnits, pUnit); }

void UnregisterUnit(XUnitInfo* pUnit) { Remove(&s_pUnits, pUnit); }

void RegisterUnitHook(XUnitHook* pHook) { InsertByPriority(&pHook->pUnit->pHooks, pHook); }

void UnregisterUnitHook(XUnitHook* pHook) { Remove(&pHook->pUnit->pHooks, pHook); }

XUnitInfo* GetFirstUnit() { return s_pUnits; }

HRESULT StartUnits()
{
    for (XUnitInfo* u = s_pUnits; u; u = u->pNext) {
        if (u->bStarted) continue;
        if (u->pContext) u->pContext->Start(u);
        for (XUnitHook* h = u->pHooks; h; h = h->pNext) {
            if (!h->pfnStart) continue;
            HRESULT hr = h->pfnStart();
            // bStarted is still 0 here, so the next StartUnits runs this unit's context and all
            // its hooks again, including those that succeeded.
            if (hr < 0) return hr;
        }
        u->bStarted = 1;
    }
    return S_OK;
}

// With units A, B, C and pFirst B, C stops, then B, and A keeps running.
void ShutdownUnits(XUnitInfo* pFirst) { ShutdownFrom(pFirst ? pFirst : s_pUnits); }
