/*
 * Keeps two sorted maps, one for cameras and one for proxies, and turns a stored path into a world
 * matrix on request. Add, Remove and WorldMatrix locate entries through the binary search in Find,
 * so every change must leave a map ordered by KeyBelow. The scene's methods hand the right map to
 * shared code, which treats both kinds alike. WorldMatrix also depends on the update action made
 * in the constructor.
 */
#include "src/scene/XScene.h"

#include <new>

#include "src/core/object/QimClass.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/actions/XUpdateAction.h"
#include "src/scene/nodes/XTransform.h"

QIM_DEFINE_GUID(IID_IXScene, 0x7C3A5E10, 0x2B61, 0x4F0D, 0x9E, 0x47, 0x15, 0xA2, 0x6C, 0x30, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_XScene, 0x7C3A5E10, 0x2B61, 0x4F0D, 0x9E, 0x47, 0x15, 0xA2, 0x6C, 0x30, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XScene)
QIM_INTERFACE_ENTRY(IID_IXScene, IXScene)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XScene, XScene, &CLSID_XScene, kClassKindPlain, nullptr, &QimCreateObject<XScene>,
                       &g_XSUnit, 0)

using XMath::XMatrix43f;

namespace {

// Compares addresses as integers because the built-in order of unrelated pointers is unspecified.
// The root decides first, which keeps the entries of one root side by side for Remove.
bool KeyBelow(XContainer* rootA, XNode* nodeA, XContainer* rootB, XNode* nodeB)
{
    auto a = reinterpret_cast<uintptr_t>(rootA), b = reinterpret_cast<uintptr_t>(rootB);
    if (a != b) return a < b;
    return reinterpret_cast<uintptr_t>(nodeA) < reinterpret_cast<uintptr_t>(nodeB);
}

// The Matrix of an XMatrix core or of a class derived from it; null for any other object.
const XMatrix43f* CoreMatrix(XContainer* pElement)
{
    const QimClass* matrixClass = XMatrix::GetClassObject();
    // A class that is its own parent ends the walk just as a null parent does; without that test
    // the loop would never finish there.
    for (const QimClass* c = pElement->GetClass(); c; c = c->GetParent() == c ? nullptr : c->GetParent())
        if (c == matrixClass) return &static_cast<XMatrix*>(pElement)->GetMatrix();
    return nullptr;
}

}  // namespace

XScene::XScene()
{
    // If the action cannot be made or lacks the interface, the pointer stays null: entries can
    // still be recorded, but WorldMatrix returns E_FAIL.
    if (IUnknown* object = QimCreateInstance(CLSID_XUpdateAction)) {
        void* p = nullptr;
        if (object->QueryInterface(IID_IXUpdateAction, &p) >= 0) m_pUpdateAction = static_cast<IXUpdateAction*>(p);
    }
}

XScene::~XScene()
{
    if (m_pUpdateAction) m_pUpdateAction->Release();
}

HRESULT XScene::Clear()
{
    m_cameras.Clear();
    m_proxies.Clear();
    return S_OK;
}

// Each element is brought up to date first; then A = e0, and A = ei x A for every later one,
// so that A maps the innermost core's space to the root's. Elements that are not matrix cores
// place nothing.
HRESULT XScene::WorldMatrix(EntryMap& map, XNode* pNode, XContainer* pRoot, const XMatrix43f** ppMatrix)
{
    if (!ppMatrix) return E_POINTER;
    *ppMatrix = nullptr;
    uint32_t position = 0;
    if (!m_pUpdateAction || !map.Find(pRoot, pNode, &position)) return E_FAIL;
    Entry* entry = map.entries[position];
    // Starting from identity lets the first matrix core go through the same multiply as the rest,
    // and gives identity for an empty path or one without matrix cores.
    XMatrix43f world = XMatrix43f::kIdentity;
    for (uint32_t i = 0; i < entry->path.GetCount(); ++i) {
        XContainer* element = entry->path[i];
        m_pUpdateAction->Apply(element);
        // The accumulated matrix is both the right operand and the destination, so Multiply has to
        // accept an output that is also an input. A path e0, e1, e2 gives e0, then e1 x e0, then
        // e2 x e1 x e0.
        if (const XMatrix43f* matrix = CoreMatrix(element)) XMatrix43f::Multiply(world, *matrix, world);
    }
    // A pointer returned by an earlier request for this entry addresses the same field, so its
    // contents change here too.
    entry->world = world;
    *ppMatrix = &entry->world;
    return S_OK;
}

bool XScene::EntryMap::Find(XContainer* pRoot, XNode* pNode, uint32_t* pPosition) const
{
    // Ends at the first entry not below the key, which is also where a missing key belongs. With
    // three entries and a key above only the first, mid is 1, then 0, and low ends at 1.
    uint32_t low = 0, high = entries.GetCount();
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        const Entry* e = entries[mid];
        if (KeyBelow(e->pRoot, e->node.get(), pRoot, pNode))
            low = mid + 1;
        else
            high = mid;
    }
    *pPosition = low;
    return low < entries.GetCount() && entries[low]->pRoot == pRoot && entries[low]->node.get() == pNode;
}

HRESULT XScene::EntryMap::Add(XNode* pNode, XContainer* pRoot, XContainer* const* pPath, uint32_t count)
{
    if (!pNode || (count && !pPath) || count > QimPtrArray<XContainer>::kMaxCapacity) return E_INVALIDARG;
    // The path is copied before the map is touched, so a failure here leaves an existing entry
    // with its old path.
    QimPtrArray<XContainer> path;
    if (!path.SetSize(count)) return E_FAIL;
    for (uint32_t i = 0; i < count; ++i) path.At(i) = pPath[i];

    uint32_t position = 0;
    const bool found = Find(pRoot, pNode, &position);
    Entry* entry = found ? entries[position] : NewEntry(pRoot, pNode);
    if (!entry) return E_FAIL;
    entry->path = path;
    if (entry->path.GetCount() != count) {  // no memory for the copy: no entry rather than a wrong path
        if (found)
            Erase(position);
        else
            DestroyEntry(entry);
        return E_FAIL;
    }
    if (found) return S_OK;
    if (!entries.PushBack(entry)) {
        DestroyEntry(entry);
        return E_FAIL;
    }
    // The append only made room at the end; the tail now moves up by one, last entry first so that
    // none is overwritten. Inserting at 1 among three entries fills slot 3 from 2 and slot 2 from
    // 1, then stores the new entry in slot 1.
    for (uint32_t i = entries.GetCount() - 1; i > position; --i) entries[i] = entries[i - 1];
    entries[position] = entry;
    return S_OK;
}

HRESULT XScene::EntryMap::Remove(XNode* pNode, XContainer* pRoot)
{
    uint32_t position = 0;
    if (pNode) {
        if (!Find(pRoot, pNode, &position)) return E_FAIL;
        Erase(position);
        return S_OK;
    }
    // The root's entries are consecutive in key order and start where (root, null) would go.
    Find(pRoot, nullptr, &position);
    while (position < entries.GetCount() && entries[position]->pRoot == pRoot) Erase(position);
    // Reached even when the root had no entries, which counts as success.
    return S_OK;
}

HRESULT XScene::EntryMap::Get(uint32_t index, XNode** ppNode, XContainer** ppRoot) const
{
    if (!ppNode || !ppRoot) return E_POINTER;
    if (index >= entries.GetCount()) {
        *ppNode = nullptr;
        *ppRoot = nullptr;
        return E_INVALIDARG;
    }
    *ppNode = entries[index]->node.get();
    *ppRoot = entries[index]->pRoot;
    return S_OK;
}

void XScene::EntryMap::Erase(uint32_t position)
{
    Entry* entry = entries[position];
    // The pointer leaves the array before the entry is destroyed, so the map no longer lists it
    // while its references are being released.
    entries.Erase(position);
    DestroyEntry(entry);
}

void XScene::EntryMap::Clear()
{
    while (entries.GetCount()) Erase(entries.GetCount() - 1);
    entries.Free();
}

XScene::Entry* XScene::EntryMap::NewEntry(XContainer* pRoot, XNode* pNode)
{
    // The block is raw memory and the entry is built in it by placement new, so DestroyEntry has
    // to run the destructor itself before QimFree.
    void* memory = QimNew(static_cast<int32_t>(sizeof(Entry)));
    return memory ? new (memory) Entry{pRoot, QimPtr<XNode>(pNode), {}, XMatrix43f::kIdentity} : nullptr;
}

void XScene::EntryMap::DestroyEntry(Entry* pEntry)
{
    pEntry->~Entry();
    QimFree(pEntry);
}
