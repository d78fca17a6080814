// The data resource manager: the engine's registry of named data values (numbers, vectors,
// strings, colours, containers and string tables), each with a group and flag bits, read back
// by name and type, loaded and saved in bulk as data banks, with hooks told of changes. A
// singleton service (CLSID_XDataResourceManager).
//
// The table is open-addressed and never grows: a slot that ever lost its resource stays
// marked, so probing passes over it and no later registration reuses it.
#pragma once
#include "src/app/data/XDataBank.h"
#include "src/app/data/XDataResourceDescriptor.h"
#include "src/core/object/ErrorHookClassResolver.h"
#include "src/core/object/ErrorHookFieldResolver.h"

class XStringTable;

QIM_DECLARE_GUID(CLSID_XDataResourceManager);
QIM_DECLARE_GUID(IID_IXDataResourceManager);

// Registration flags.
constexpr uint32_t kDataUpdate = 0x1;        // an existing resource of the name takes the value
constexpr uint32_t kDataKeepGroup = 0x4;     // take the existing resource's group
constexpr uint32_t kDataMoveGroup = 0x8;     // move the existing resource to the given group
constexpr uint32_t kDataKeepObject = 0x10;   // containers: the object itself becomes the value
constexpr uint32_t kDataBankFlag = 0x20;     // passed on by bank loads; SaveBank requires it

// Static registration records; vectors hold three floats, containers a class id (none:
// null), string tables nothing that is read.
template <class T>
struct XDataResourceRecord {
    XString name;
    uint8_t group;
    uint32_t flags;
    T value;
};

struct IXDataResourceManager : IXTypedObject {
    virtual HRESULT Initialise() = 0;
    virtual HRESULT QueryInitialised() = 0;
    virtual HRESULT Shutdown() = 0;
    virtual HRESULT RegisterInt32(const char* pName, int32_t value, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT RegisterUint32(const char* pName, uint32_t value, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT RegisterFloat32(const char* pName, float value, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT RegisterVector(const char* pName, const XMath::XVector3f* pValue, uint8_t group,
                                   uint32_t flags) = 0;
    virtual HRESULT RegisterString(const char* pName, const char* pValue, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT RegisterContainer(const char* pName, XContainer* pValue, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT RegisterStringTable(const char* pName, XStringTable* pValue, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT RegisterColor(const char* pName, const XMath::XColor4ub* pValue, uint8_t group,
                                  uint32_t flags) = 0;
    virtual HRESULT RegisterInt32Table(const XDataResourceRecord<int32_t>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterUint32Table(const XDataResourceRecord<uint32_t>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterFloat32Table(const XDataResourceRecord<float>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterVectorTable(const XDataResourceRecord<XMath::XVector3f>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterStringTable(const XDataResourceRecord<const char*>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterContainerTable(const XDataResourceRecord<const GUID*>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterStringTableTable(const XDataResourceRecord<const GUID*>* pRecords, uint32_t count) = 0;
    virtual HRESULT RegisterColorTable(const XDataResourceRecord<XMath::XColor4ub>* pRecords, uint32_t count) = 0;
    virtual HRESULT Remove(const char* pName) = 0;
    virtual HRESULT Rename(const char* pOldName, const char* pNewName) = 0;
    // Reads every resource's name and value; E_FAIL when a type is not 0 to 5.
    virtual HRESULT CheckResources() = 0;
    virtual uint32_t GetCount() = 0;
    // From the position on, the next occupied slot: 1 with the resource (counted) and the
    // position after it, or 0 at the end.
    virtual uint32_t GetNext(uint32_t* pPosition, IXDataResourceDescriptor** ppResource) = 0;
    virtual HRESULT Reserved() = 0;
    virtual HRESULT Find(const char* pName, IXDataResourceDescriptor** ppResource) = 0;
    virtual HRESULT AddUpdateHook(const char* pName, XDataResourceCallback pfnCallback, uint64_t userValue,
                                  UpdateHookInfo** ppHook) = 0;
    virtual HRESULT GetInt32(const char* pName, int32_t* pValue) = 0;
    virtual HRESULT GetUint32(const char* pName, uint32_t* pValue) = 0;
    virtual HRESULT GetFloat32(const char* pName, float* pValue) = 0;
    virtual HRESULT GetVector(const char* pName, XMath::XVector3f* pValue) = 0;
    virtual HRESULT GetString(const char* pName, const char** ppValue) = 0;
    virtual HRESULT GetContainer(const char* pName, XContainer** ppValue) = 0;
    virtual HRESULT GetStringTable(const char* pName, XStringTable** ppValue) = 0;
    virtual HRESULT GetColor(const char* pName, XMath::XColor4ub* pValue) = 0;
    virtual HRESULT GetType(const char* pName, uint32_t* pType) = 0;
    virtual HRESULT SaveBank(const char* pPath, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT ExportGroup(IXObjectOutputStream* pWriter, uint8_t group) = 0;
    virtual HRESULT LoadBank(const char* pPath, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT LoadBankFromMemory(const void* pData, uint32_t size, uint8_t group, uint32_t flags) = 0;
    virtual HRESULT ExportFlags(IXObjectOutputStream* pWriter, uint32_t mask) = 0;
    virtual HRESULT LoadBankFrom(IXObjectInputStream* pReader) = 0;
    virtual HRESULT ResetGroup(uint8_t group) = 0;
    virtual uint32_t GetErrorLevel() = 0;
    virtual const XString& GetErrorText() = 0;

protected:
    ~IXDataResourceManager() = default;
};

class XDataResourceManager : public QimObject<IXDataResourceManager, QIM::OnHeap>, public IXErrorReport {
    QIM_DECLARE_CLASS(XDataResourceManager)
public:
    static constexpr uint32_t kDefaultCapacity = 3000;
    static constexpr uint32_t kDefaultHooks = 256;
    static constexpr uint32_t kCacheSize = 256;
    static constexpr uint32_t kMaxErrorText = 10239;
    static constexpr uint32_t kRegistrationFailureLevel = 2;

    // Sizes from "DRM.MaxInstances" and "DRM.MaxHooks".
    XDataResourceManager();
    // A manager of its own with the given sizes (count 1, not the service): for tools and
    // tests that need other limits than the settings give.
    static XDataResourceManager* CreateWithLimits(uint32_t capacity, uint32_t hooks);
    ~XDataResourceManager();

    HRESULT Initialise() override;
    HRESULT QueryInitialised() override;
    HRESULT Shutdown() override;
    HRESULT RegisterInt32(const char* pName, int32_t value, uint8_t group, uint32_t flags) override;
    HRESULT RegisterUint32(const char* pName, uint32_t value, uint8_t group, uint32_t flags) override;
    HRESULT RegisterFloat32(const char* pName, float value, uint8_t group, uint32_t flags) override;
    HRESULT RegisterVector(const char* pName, const XMath::XVector3f* pValue, uint8_t group, uint32_t flags) override;
    HRESULT RegisterString(const char* pName, const char* pValue, uint8_t group, uint32_t flags) override;
    HRESULT RegisterContainer(const char* pName, XContainer* pValue, uint8_t group, uint32_t flags) override;
    HRESULT RegisterStringTable(const char* pName, XStringTable* pValue, uint8_t group, uint32_t flags) override;
    HRESULT RegisterColor(const char* pName, const XMath::XColor4ub* pValue, uint8_t group, uint32_t flags) override;
    HRESULT RegisterInt32Table(const XDataResourceRecord<int32_t>* pRecords, uint32_t count) override;
    HRESULT RegisterUint32Table(const XDataResourceRecord<uint32_t>* pRecords, uint32_t count) override;
    HRESULT RegisterFloat32Table(const XDataResourceRecord<float>* pRecords, uint32_t count) override;
    HRESULT RegisterVectorTable(const XDataResourceRecord<XMath::XVector3f>* pRecords, uint32_t count) override;
    HRESULT RegisterStringTable(const XDataResourceRecord<const char*>* pRecords, uint32_t count) override;
    HRESULT RegisterContainerTable(const XDataResourceRecord<const GUID*>* pRecords, uint32_t count) override;
    HRESULT RegisterStringTableTable(const XDataResourceRecord<const GUID*>* pRecords, uint32_t count) override;
    HRESULT RegisterColorTable(const XDataResourceRecord<XMath::XColor4ub>* pRecords, uint32_t count) override;
    HRESULT Remove(const char* pName) override;
    HRESULT Rename(const char* pOldName, const char* pNewName) override;
    HRESULT CheckResources() override;
    uint32_t GetCount() override { return m_uCapacity - m_uFreeCount; }
    uint32_t GetNext(uint32_t* pPosition, IXDataResourceDescriptor** ppResource) override;
    HRESULT Reserved() override { return S_OK; }
    HRESULT Find(const char* pName, IXDataResourceDescriptor** ppResource) override;
    HRESULT AddUpdateHook(const char* pName, XDataResourceCallback pfnCallback, uint64_t userValue,
                          UpdateHookInfo** ppHook) override;
    HRESULT GetInt32(const char* pName, int32_t* pValue) override;
    HRESULT GetUint32(const char* pName, uint32_t* pValue) override;
    HRESULT GetFloat32(const char* pName, float* pValue) override;
    HRESULT GetVector(const char* pName, XMath::XVector3f* pValue) override;
    HRESULT GetString(const char* pName, const char** ppValue) override;
    HRESULT GetContainer(const char* pName, XContainer** ppValue) override;
    HRESULT GetStringTable(const char* pName, XStringTable** ppValue) override;
    HRESULT GetColor(const char* pName, XMath::XColor4ub* pValue) override;
    HRESULT GetType(const char* pName, uint32_t* pType) override;
    // Writes the group's resources (by name in byte order) as one bank into a new file beside
    // the path, then puts it in the path's place: a failure leaves the old file as it was.
    // E_FAIL without kDataBankFlag, before anything is opened.
    HRESULT SaveBank(const char* pPath, uint8_t group, uint32_t flags) override;
    HRESULT ExportGroup(IXObjectOutputStream* pWriter, uint8_t group) override;
    // Clears the error report, loads the bank and registers its details with the group and
    // the flags (plus each details' own). A file that cannot be read or holds no bank: error
    // level 1 and a failure. Registrations that fail do not fail the load: each adds an error
    // (level 2, naming the resource) and is counted (GetLoadFailureCount).
    HRESULT LoadBank(const char* pPath, uint8_t group, uint32_t flags) override;
    HRESULT LoadBankFromMemory(const void* pData, uint32_t size, uint8_t group, uint32_t flags) override;
    HRESULT ExportFlags(IXObjectOutputStream* pWriter, uint32_t mask) override;
    HRESULT LoadBankFrom(IXObjectInputStream* pReader) override;
    HRESULT ResetGroup(uint8_t group) override;
    uint32_t GetErrorLevel() override { return m_uErrorLevel; }
    const XString& GetErrorText() override { return m_errorText; }

    // IXErrorReport: the level becomes the larger one; the text is appended after a separator
    // line, until it passes the limit, where it ends once with a truncation mark.
    void AddError(uint32_t level, const char* pMessage) override;
    // Also forgets the count of refused registrations.
    void ClearErrors();
    // Registrations refused during the last bank load.
    uint32_t GetLoadFailureCount() const { return m_uLoadFailures; }

    uint32_t GetCapacity() const { return m_uCapacity; }
    uint32_t GetFreeHookCount() const { return m_uFreeHooks; }
    ErrorHookClassResolver* GetClassResolver() { return &m_classResolver; }
    ErrorHookFieldResolver* GetFieldResolver() { return &m_fieldResolver; }

    // The manager's own hook pool hands a hook back here when its last reference goes.
    void ReleaseHook(UpdateHookInfo* pHook);

    // The manager's hash of a name, before the modulo.
    static uint32_t HashName(const char* pName);

private:
    struct CacheEntry {
        const char* pName;
        uint16_t uSlot;
    };
    struct LookUp {
        uint16_t uFound = kNoDataSlot;   // slot of the resource with the name
        uint16_t uInsert = kNoDataSlot;  // where a new resource would go (none: the table is full)
    };

    XDataResourceManager(uint32_t capacity, uint32_t hooks);
    LookUp Find(const char* pName);
    XDataResourceDescriptor* At(uint16_t slot) const { return m_ppTable[slot]; }
    XDataResourceDescriptor* Resource(const char* pName, uint32_t type);
    bool IsDeleted(uint32_t slot) const { return (m_pDeleted[slot >> 5] >> (slot & 31)) & 1; }
    void MarkDeleted(uint32_t slot) { m_pDeleted[slot >> 5] |= 1u << (slot & 31); }
    void ClearCache();
    // Lets go of a slot's resource and marks the slot deleted.
    void Vacate(uint16_t slot);
    // Whether anything besides the table holds the resource.
    static bool IsReferencedElsewhere(XDataResourceDescriptor* pResource);

    // Step 1 and 2 of every registration: a new resource of the type in the insertion slot,
    // or the existing one after the flag and group rules. *ppResource is null when a new one
    // is to be given its value.
    HRESULT Admit(const char* pName, uint32_t type, uint8_t group, uint32_t flags, XDataResourceDescriptor** ppResource,
                  bool* pCreated);
    // RegisterString with a text the resource may share.
    HRESULT RegisterText(const char* pName, const XString& text, uint8_t group, uint32_t flags);
    template <class Kind, class Value>
    HRESULT RegisterValue(const char* pName, uint32_t type, Value value, uint8_t group, uint32_t flags,
                          uint32_t newFlagsMask);
    // A bank of the resources that the predicate wants, in table order or by name.
    template <class Wanted>
    HRESULT BuildBank(Wanted&& wanted, bool byName, XDataBank** ppBank);
    HRESULT RegisterBank(IXSerializable* pObject, uint8_t group, uint32_t flags);
    HRESULT FailLoad(HRESULT hr);

    uint8_t m_bInitialised = 0;
    uint32_t m_uCapacity;
    XDataResourceDescriptor** m_ppTable = nullptr;
    uint32_t* m_pDeleted = nullptr;
    CacheEntry m_cache[kCacheSize];
    uint32_t m_uFreeCount;
    uint32_t m_uHookCount;
    UpdateHookInfo* m_pHooks = nullptr;
    uint16_t* m_pFreeHooks = nullptr;
    uint32_t m_uFreeHooks = 0;
    uint32_t m_uErrorLevel = 0;
    XString m_errorText;
    uint32_t m_uLoadFailures = 0;
    ErrorHookClassResolver m_classResolver;
    ErrorHookFieldResolver m_fieldResolver;
};

// The service; null when it cannot be made. No reference added.
XDataResourceManager* GetDataResourceManager();
