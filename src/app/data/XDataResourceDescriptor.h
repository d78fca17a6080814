// The data resources: one small descriptor per value of the data resource manager. It owns
// the details object (name, flags, typed value), remembers its group and keeps the chain of
// update hooks told when the value changes. Only the manager makes them.
#pragma once
#include "src/app/data/XResourceDetails.h"

class XStringTable;
class XDataResourceManager;
struct IXDataResourceDescriptor;

enum XDataResourceType : uint32_t {
    kDataInt32 = 0,
    kDataUint32 = 1,
    kDataFloat32 = 2,
    kDataVector = 3,
    kDataString = 4,
    kDataContainer = 5,
    kDataStringTable = 6,
    kDataColor = 7,
    kDataUndefined = 8,
};

constexpr uint8_t kNoDataGroup = 255;
constexpr uint16_t kNoDataSlot = 0xFFFF;

// "Int32" ... "Color" by type; "Undefined" for any other.
const char* GetDataResourceTypeName(uint32_t type);

using XDataResourceCallback = HRESULT (*)(IXDataResourceDescriptor* pResource, uint64_t userValue);

// One entry of the manager's hook pool. Its last reference takes it off its resource's chain
// and gives it back to the pool.
struct UpdateHookInfo final : IUnknown {
    static constexpr uint32_t kEnabled = 0x80000000u;
    static constexpr uint32_t kCountMask = 0x7FFFFFFFu;

    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override;
    uint16_t Release() override;
    uint32_t GetRefCount() const { return uCountAndEnabled & kCountMask; }
    bool IsEnabled() const { return (uCountAndEnabled & kEnabled) != 0; }
    // Back to the state of a free hook.
    void Reset();

    XDataResourceCallback pfnCallback = nullptr;
    uint16_t uSlot = kNoDataSlot;
    UpdateHookInfo* pNext = nullptr;
    uint64_t uUserValue = 0;
    uint32_t uCountAndEnabled = kEnabled;
    uint16_t uIndex = 0;                      // position in the pool
    XDataResourceManager* pOwner = nullptr;  // the manager whose pool holds it
};

struct IXDataResourceDescriptor : IUnknown {
    virtual uint32_t GetType() = 0;
    virtual const char* GetTypeName() = 0;
    virtual const char* GetName() = 0;
    virtual uint8_t GetGroup() = 0;
    virtual uint32_t GetFlags() = 0;
    virtual HRESULT SetName(const XString& name) = 0;
    virtual HRESULT SetGroup(uint8_t group) = 0;
    virtual HRESULT SetFlags(uint32_t flags) = 0;
    // Appends at the end of the chain.
    virtual HRESULT AddHook(UpdateHookInfo* pHook) = 0;
    // E_FAIL when the hook is not in this resource's chain.
    virtual HRESULT RemoveHook(UpdateHookInfo* pHook) = 0;
    // Calls every enabled hook in chain order; the last negative result, else 0.
    virtual HRESULT NotifyHooks() = 0;
    // No reference added.
    virtual XResourceDetails* GetDetails() = 0;

protected:
    ~IXDataResourceDescriptor() = default;
};

class XDataResourceDescriptor : public IXDataResourceDescriptor {
public:
    // A new resource of the type with a fresh details object, count 0; null for a type above
    // 7 or without memory.
    static XDataResourceDescriptor* Create(uint32_t type);

    // Descriptors answer no interface.
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return static_cast<uint16_t>(m_uRefs++); }
    uint16_t Release() override;
    uint32_t GetRefCount() const { return m_uRefs; }

    const char* GetTypeName() override { return GetDataResourceTypeName(GetType()); }
    const char* GetName() override { return m_pDetails->GetName().c_str(); }
    uint8_t GetGroup() override { return m_uGroup; }
    uint32_t GetFlags() override { return m_pDetails->GetFlags(); }
    HRESULT SetName(const XString& name) override;
    HRESULT SetGroup(uint8_t group) override
    {
        m_uGroup = group;
        return S_OK;
    }
    HRESULT SetFlags(uint32_t flags) override
    {
        m_pDetails->SetFlags(flags);
        return S_OK;
    }
    HRESULT AddHook(UpdateHookInfo* pHook) override;
    HRESULT RemoveHook(UpdateHookInfo* pHook) override;
    HRESULT NotifyHooks() override;
    XResourceDetails* GetDetails() override { return m_pDetails; }

    UpdateHookInfo* GetFirstHook() const { return m_pHooks; }

protected:
    explicit XDataResourceDescriptor(XResourceDetails* pDetails) : m_pDetails(pDetails) {}
    virtual ~XDataResourceDescriptor() = default;

private:
    // Releases the details and frees the descriptor.
    void Destroy();

    QimPtr<XResourceDetails> m_pDetails;
    uint8_t m_uGroup = kNoDataGroup;
    UpdateHookInfo* m_pHooks = nullptr;
    uint32_t m_uRefs = 0;
};

// The single-value kinds. SetValue answers 1 when the value was already equal (nothing
// happens) and 0 after a change, which the hooks are told of.
template <class Details, uint32_t Type, class Value>
class XValueResource final : public XDataResourceDescriptor {
public:
    explicit XValueResource(Details* pDetails) : XDataResourceDescriptor(pDetails) {}
    uint32_t GetType() override { return Type; }
    Details* GetTypedDetails() { return static_cast<Details*>(GetDetails()); }
    Value GetValue() { return GetTypedDetails()->GetValue(); }
    HRESULT SetValue(Value value);
};

using XIntResource = XValueResource<XIntResourceDetails, kDataInt32, int32_t>;
using XUintResource = XValueResource<XUintResourceDetails, kDataUint32, uint32_t>;
using XFloatResource = XValueResource<XFloatResourceDetails, kDataFloat32, float>;
using XVectorResource = XValueResource<XVectorResourceDetails, kDataVector, const XMath::XVector3f*>;
using XStringResource = XValueResource<XStringResourceDetails, kDataString, const XString&>;
using XColorResource = XValueResource<XColorResourceDetails, kDataColor, const XMath::XColor4ub*>;

// Containers and string tables: the value is a counted reference held by the details.
class XContainerResource : public XDataResourceDescriptor {
public:
    explicit XContainerResource(XContainerResourceDetails* pDetails) : XDataResourceDescriptor(pDetails) {}
    uint32_t GetType() override { return kDataContainer; }
    XContainerResourceDetails* GetTypedDetails() { return static_cast<XContainerResourceDetails*>(GetDetails()); }
    XContainer* GetValue() { return GetTypedDetails()->GetValue(); }
    // Holds the object itself (null: none); nobody is told.
    void KeepValue(XContainer* pObject) { GetTypedDetails()->SetValue(pObject); }
    // The change scope: the value object to modify; closing it tells the hooks.
    XContainer* BeginChange() { return GetValue(); }
    HRESULT EndChange() { return NotifyHooks(); }
};

class XStringTableResource final : public XContainerResource {
public:
    using XContainerResource::XContainerResource;
    uint32_t GetType() override { return kDataStringTable; }
    // The same table or an equal one: 1. Otherwise a copy of the table is held (null: none)
    // and the hooks are told: 0. E_FAIL when no copy can be made.
    HRESULT SetValue(XStringTable* pTable);
};

// Whether both containers are of one class and every field compares equal.
bool XContainerFieldsEqual(XContainer* pA, XContainer* pB);
