/*
 * Implements the data resources: creation by type, reference counting, the hook chain and value
 * changes. Create pairs a descriptor with a fresh details object, which holds the name, flags and
 * value. The SetValue methods compare first, store the new value and then run NotifyHooks, so
 * callbacks already read the new value. Hooks are linked through their own pNext, so the chain
 * needs no allocation.
 */
#include "src/app/data/XDataResourceDescriptor.h"

#include <bit>
#include <cstring>
#include <new>

#include "src/scene/shading/XStringTable.h"

namespace {

template <class Kind, class Details>
XDataResourceDescriptor* Make()
{
    Details* details = QimNewContainer<Details>();
    if (!details) return nullptr;
    // Keeps the details referenced until the descriptor holds its own reference; if the next
    // allocation fails, leaving the function releases them.
    QimPtr<Details> hold(details);
    void* mem = QimNew(static_cast<int32_t>(sizeof(Kind)));
    if (!mem) return nullptr;
    return new (mem) Kind(details);
}

// Int32, Uint32 and Color compare as words, vectors word by word, floats as floats (so 0
// equals -0 and a NaN equals nothing), strings byte by byte.
bool Same(int32_t a, int32_t b) { return a == b; }
bool Same(uint32_t a, uint32_t b) { return a == b; }
bool Same(float a, float b) { return a == b; }
bool Same(const XString& a, const XString& b) { return a == b; }
// Bytes are compared, so unlike single floats a vector component of 0 differs from -0, and
// identical NaN bits are equal.
bool Same(const XMath::XVector3f* a, const XMath::XVector3f* b) { return std::memcmp(a, b, sizeof *a) == 0; }
bool Same(const XMath::XColor4ub* a, const XMath::XColor4ub* b)
{
    return std::bit_cast<uint32_t>(*a) == std::bit_cast<uint32_t>(*b);
}

}  // namespace

const char* GetDataResourceTypeName(uint32_t type)
{
    static const char* const kNames[] = {"Int32",  "Uint32",    "Float32",     "Vector",   "String",
                                         "Container", "StringTable", "Color", "Undefined"};
    // Any type from 8 upwards uses the last entry, so 12 gives "Undefined".
    return kNames[type < kDataUndefined ? type : kDataUndefined];
}

XDataResourceDescriptor* XDataResourceDescriptor::Create(uint32_t type)
{
    switch (type) {
    case kDataInt32: return Make<XIntResource, XIntResourceDetails>();
    case kDataUint32: return Make<XUintResource, XUintResourceDetails>();
    case kDataFloat32: return Make<XFloatResource, XFloatResourceDetails>();
    case kDataVector: return Make<XVectorResource, XVectorResourceDetails>();
    case kDataString: return Make<XStringResource, XStringResourceDetails>();
    case kDataContainer: return Make<XContainerResource, XContainerResourceDetails>();
    // String tables share the details class of containers; only the descriptor kind sets them
    // apart.
    case kDataStringTable: return Make<XStringTableResource, XContainerResourceDetails>();
    case kDataColor: return Make<XColorResource, XColorResourceDetails>();
    default: return nullptr;
    }
}

HRESULT XDataResourceDescriptor::QueryInterface(const GUID&, void** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_FAIL;
}

// The zero test uses the full 32-bit count, while the return value keeps only the low 16 bits:
// with 65536 references left it returns 0 and nothing is destroyed.
uint16_t XDataResourceDescriptor::Release()
{
    uint32_t n = --m_uRefs;
    if (n == 0) Destroy();
    return static_cast<uint16_t>(n);
}

// The object was built by placement new in a QimNew block, so it is destroyed by an explicit
// destructor call and QimFree, not by delete.
void XDataResourceDescriptor::Destroy()
{
    m_pDetails = nullptr;
    m_uGroup = kNoDataGroup;
    this->~XDataResourceDescriptor();
    QimFree(this);
}

HRESULT XDataResourceDescriptor::SetName(const XString& name)
{
    m_pDetails->SetName(name);
    return S_OK;
}

// Walks the links rather than the hooks, so an empty chain and a longer one are handled alike. The
// chain takes no reference on the hook.
HRESULT XDataResourceDescriptor::AddHook(UpdateHookInfo* pHook)
{
    if (!pHook) return E_POINTER;
    UpdateHookInfo** link = &m_pHooks;
    while (*link) link = &(*link)->pNext;
    *link = pHook;
    pHook->pNext = nullptr;
    return S_OK;
}

HRESULT XDataResourceDescriptor::RemoveHook(UpdateHookInfo* pHook)
{
    // Holding the address of the link lets the first hook be unlinked in the same way as a later
    // one. A null pHook matches nothing and ends in E_FAIL.
    for (UpdateHookInfo** link = &m_pHooks; *link; link = &(*link)->pNext) {
        if (*link != pHook) continue;
        *link = pHook->pNext;
        pHook->pNext = nullptr;
        return S_OK;
    }
    return E_FAIL;
}

HRESULT XDataResourceDescriptor::NotifyHooks()
{
    HRESULT result = S_OK;
    for (UpdateHookInfo* hook = m_pHooks; hook; hook = hook->pNext) {
        if (!hook->IsEnabled() || !hook->pfnCallback) continue;
        // A failure does not stop the round. Results of E_FAIL then S_OK give E_FAIL, and positive
        // codes such as S_FALSE are dropped.
        HRESULT hr = hook->pfnCallback(this, hook->uUserValue);
        if (hr < 0) result = hr;
    }
    return result;
}

template <class Details, uint32_t Type, class Value>
HRESULT XValueResource<Details, Type, Value>::SetValue(Value value)
{
    // For floats, storing -0 over 0 changes nothing and returns S_FALSE, while storing NaN over
    // NaN counts as a change each time.
    if (Same(GetValue(), value)) return S_FALSE;
    GetTypedDetails()->SetValue(value);
    // The hooks' result is ignored: the value is already stored, so the caller gets S_OK even if a
    // callback fails.
    NotifyHooks();
    return S_OK;
}

// The body of SetValue is visible only here, so each value kind used elsewhere needs its
// instantiation in this list.
template class XValueResource<XIntResourceDetails, kDataInt32, int32_t>;
template class XValueResource<XUintResourceDetails, kDataUint32, uint32_t>;
template class XValueResource<XFloatResourceDetails, kDataFloat32, float>;
template class XValueResource<XVectorResourceDetails, kDataVector, const XMath::XVector3f*>;
template class XValueResource<XStringResourceDetails, kDataString, const XString&>;
template class XValueResource<XColorResourceDetails, kDataColor, const XMath::XColor4ub*>;

bool XContainerFieldsEqual(XContainer* pA, XContainer* pB)
{
    // Also covers two null pointers; one null against an object is unequal.
    if (pA == pB) return true;
    if (!pA || !pB || pA->GetClass() != pB->GetClass()) return false;
    // One class object serves both sides, since the classes were just found identical.
    XContainerClass* cls = pA->GetContainerClass();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i)
        if (!cls->GetField(i)->ValuesEqual(pA, pB)) return false;
    return true;
}

HRESULT XStringTableResource::SetValue(XStringTable* pTable)
{
    XContainer* held = GetValue();
    if (held == pTable) return S_FALSE;
    // A separate table with equal contents is not copied, and the held object stays in place.
    if (held && pTable && XContainerFieldsEqual(held, pTable)) return S_FALSE;
    if (pTable) {
        QimPtr<XContainer> copy = XContainer::Clone(pTable);
        // Returns before the held table is touched, so a failed copy leaves the old value and
        // tells no hook.
        if (!copy) return E_FAIL;
        KeepValue(copy);
    } else {
        KeepValue(nullptr);
    }
    // KeepValue tells nobody, so both the new copy and the cleared value are announced here.
    NotifyHooks();
    return S_OK;
}
