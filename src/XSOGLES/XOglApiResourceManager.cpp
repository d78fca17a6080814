/*
 * Ties GL names to the objects that own them, through records kept in a reference field on each
 * owner's carrier object, and pools texture names by size. Attach links a record into the
 * manager's list and hands its only reference to the field. Clearing the field ends the record:
 * FinalRelease calls OnRecordReleased, which frees the pool slot and lets Remove unlink and
 * destroy it. Records hold references to the manager, so it can outlive its other users until the
 * last record goes.
 */
#include "src/XSOGLES/XOglApiResourceManager.h"

#include <cstring>

#include "src/XSOGLES/XglApi.h"
#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(IID_IXOglApiResourceManager, 0x2AA3E4AB, 0x2FEC, 0x4058, 0x92, 0xE4, 0x57, 0xA2, 0xDB, 0x45, 0x14, 0x55);
QIM_DEFINE_GUID(IID_IXOglApiHandleOwner, 0x5B0E1A02, 0x0517, 0x4C3E, 0x8D, 0x21, 0x60, 0x4F, 0x1A, 0x02, 0x00, 0x10);
QIM_DEFINE_GUID(CLSID_XOglApiResourceManager, 0xA8D2C872, 0x3DA9, 0x4BCB, 0xAC, 0xA2, 0x81, 0x06, 0xFE, 0xDD, 0xF2, 0x98);

QIM_BEGIN_INTERFACE_MAP(XOglApiResource)
QIM_INTERFACE_ENTRY(IID_IUnknown, IUnknown)
QIM_END_INTERFACE_MAP()
QIM_BEGIN_INTERFACE_MAP(XOglApiResourceManager)
QIM_INTERFACE_ENTRY(IID_IXOglApiResourceManager, IXOglApiResourceManager)
QIM_END_INTERFACE_MAP()

// Records are made by the manager only.
QIM_IMPLEMENT_ABSTRACT_CLASS(XOglApiResource, XOglApiResource, nullptr, kClassKindPlain, nullptr)
QIM_IMPLEMENT_SINGLETON_CLASS(XOglApiResourceManager, XOglApiResourceManager, &CLSID_XOglApiResourceManager, nullptr)

// Records

XOglApiResource::XOglApiResource(XOglApiResourceKind kind, uint32_t name, IXOglApiHandleOwner* pOwner,
                                 XOglApiResourceManager* pManager)
    : m_eKind(kind), m_uName(name), m_pOwner(pOwner), m_pManager(pManager)
{
    if (pOwner->IsHeldByRecord()) m_pStandIn = pOwner;
}

void XOglApiResource::FinalRelease()
{
    m_pManager->OnRecordReleased(this);  // the record is gone afterwards
}

// Manager

XOglApiResourceManager::XOglApiResourceManager()
    : m_pPool(static_cast<PoolSlot*>(QimNew(QimArrayBytes(kPoolSize, sizeof(PoolSlot)))))
{
    // A zero uName marks a slot never filled. Without the pool, records still work but
    // AcquireTextureName answers 0.
    if (m_pPool) std::memset(m_pPool, 0, kPoolSize * sizeof(PoolSlot));
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XDxFieldManager);
    // Without the field manager m_pHandleField stays null, so Attach fails and GetHandle answers
    // 0.
    if (!service ||
        service->QueryInterface(IID_IXDxFieldManager, reinterpret_cast<void**>(m_pFieldManager.Receive())) < 0)
        return;
    if (IXDxFieldDescriptor* field = m_pFieldManager->FindField(kHandleFieldName))
        field->QueryInterface(IID_IXDxRefDescriptor, reinterpret_cast<void**>(m_pHandleField.Receive()));
    else
        m_pHandleField = m_pFieldManager->AddRefField(kHandleFieldName);
}

XOglApiResourceManager::~XOglApiResourceManager() { QimFree(m_pPool); }

HRESULT XOglApiResourceManager::Attach(XOglApiResourceKind kind, IXOglApiHandleOwner* pOwner, uint32_t name)
{
    if (!pOwner) return E_POINTER;
    QimObjectBase* carrier = pOwner->GetHandleCarrier();
    if (!m_pHandleField || !carrier) return E_FAIL;
    void* memory = QimNew(static_cast<int32_t>(sizeof(XOglApiResource)));
    if (!memory) return E_FAIL;
    auto* record = new (memory) XOglApiResource(kind, name, pOwner, this);
    // Linked before SetValue, which may release an older record on the same carrier and so run
    // Remove on this list.
    record->m_pPrev = m_pLast;
    (m_pLast ? m_pLast->m_pNext : m_pFirst) = record;
    m_pLast = record;
    // The field adds the record's only reference and releases a record already there.
    HRESULT hr = m_pHandleField->SetValue(carrier, record);
    // The field did not take the record, so no release will ever end it; it is removed by hand.
    if (hr < 0) Remove(record);
    return hr < 0 ? hr : S_OK;
}

XOglApiResource* XOglApiResourceManager::FindRecord(XOglApiResourceKind kind, IXOglApiHandleOwner* pOwner) const
{
    for (XOglApiResource* r = m_pFirst; r; r = r->m_pNext)
        if (r->m_pOwner == pOwner && r->m_eKind == kind) return r;
    return nullptr;
}

// SetValue drops the record's only reference, so pRecord must not be used afterwards. The owner is
// read out first for that reason.
void XOglApiResourceManager::Release(XOglApiResource* pRecord)
{
    IXOglApiHandleOwner* owner = pRecord->m_pOwner;
    owner->ClearApiHandle(pRecord->m_eKind);
    m_pHandleField->SetValue(owner->GetHandleCarrier(), nullptr);
}

HRESULT XOglApiResourceManager::Detach(XOglApiResourceKind kind, IXOglApiHandleOwner* pOwner)
{
    XOglApiResource* record = pOwner ? FindRecord(kind, pOwner) : nullptr;
    if (!record) return E_FAIL;
    QimPtr<XOglApiResourceManager> keep(this);  // the last record may hold the last reference
    Release(record);
    return S_OK;
}

HRESULT XOglApiResourceManager::DetachAll()
{
    QimPtr<XOglApiResourceManager> keep(this);
    for (XOglApiResource* r = m_pFirst; r;) {
        XOglApiResource* next = r->m_pNext;  // releasing a record ends only that record
        Release(r);
        r = next;
    }
    return S_OK;
}

uint32_t XOglApiResourceManager::GetHandle(IXOglApiHandleOwner* pOwner)
{
    QimObjectBase* carrier = pOwner ? pOwner->GetHandleCarrier() : nullptr;
    if (!carrier || !m_pHandleField) return 0;
    IUnknown* value = m_pHandleField->GetValue(carrier);
    // The cast relies on this field holding nothing but the records Attach puts there.
    return value ? static_cast<XOglApiResource*>(value)->m_uName : 0;
}

// First looks for an idle name of exactly this size, then fills an empty slot. A released 256 by
// 256 name serves the next 256 by 256 request, but a 128 by 128 one needs an empty slot. When none
// is left the answer is 0.
uint32_t XOglApiResourceManager::AcquireTextureName(uint32_t width, uint32_t height)
{
    if (!m_pPool) return 0;
    for (uint32_t i = 0; i < kPoolSize; ++i) {
        PoolSlot& slot = m_pPool[i];
        if (slot.uName != 0 && !slot.bInUse && slot.uWidth == width && slot.uHeight == height) {
            slot.bInUse = 1;
            return slot.uName;
        }
    }
    for (uint32_t i = 0; i < kPoolSize; ++i) {
        PoolSlot& slot = m_pPool[i];
        if (slot.uName != 0) continue;
        uint32_t name = 0;
        g_gl.GenTextures(1, &name);
        if (name == 0) return 0;  // no current GL context
        slot = PoolSlot{name, 1, width, height};
        return name;
    }
    return 0;
}

uint32_t XOglApiResourceManager::GetRecordCount() const
{
    uint32_t n = 0;
    for (XOglApiResource* r = m_pFirst; r; r = r->m_pNext) ++n;
    return n;
}

// The texture name is not deleted but stays in its slot with its size, ready for reuse. The slot
// is handled before Remove, which frees the record being read.
void XOglApiResourceManager::OnRecordReleased(XOglApiResource* pRecord)
{
    if (pRecord->m_eKind == kOglApiTexture && m_pPool) {
        for (uint32_t i = 0; i < kPoolSize; ++i) {
            if (m_pPool[i].uName != pRecord->m_uName) continue;
            m_pPool[i].bInUse = 0;
            break;
        }
    }
    Remove(pRecord);
}

void XOglApiResourceManager::Remove(XOglApiResource* pRecord)
{
    (pRecord->m_pPrev ? pRecord->m_pPrev->m_pNext : m_pFirst) = pRecord->m_pNext;
    (pRecord->m_pNext ? pRecord->m_pNext->m_pPrev : m_pLast) = pRecord->m_pPrev;
    // The reference is moved out of the record so that the manager survives until the record is
    // destroyed and freed.
    QimPtr<XOglApiResourceManager> manager = static_cast<QimPtr<XOglApiResourceManager>&&>(pRecord->m_pManager);
    // The record was built by placement new in QimNew memory, so its destructor is called
    // explicitly before QimFree.
    pRecord->XOglApiResource::~XOglApiResource();
    QimFree(pRecord);
    // The manager may end here, when the record held its last reference.
}
