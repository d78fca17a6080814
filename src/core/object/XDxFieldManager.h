// Dynamic extra fields: named values that any engine object can carry without its class
// declaring them. A module adds a named field once to the field manager and then sets and gets
// the field's value on whichever objects it likes. An object's values live in one record owned
// by the manager; the low 16 bits of the object's flags word hold the record's index (0: none),
// so an object without dynamic values costs nothing. Records grow exactly as far as the
// highest field set on them. Dynamic fields are not written to object files.
#pragma once
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/text/XString.h"

class XDxFieldManager;

QIM_DECLARE_GUID(IID_IXDxBoolDescriptor);
QIM_DECLARE_GUID(IID_IXDxInt32Descriptor);
QIM_DECLARE_GUID(IID_IXDxUint32Descriptor);
QIM_DECLARE_GUID(IID_IXDxRefDescriptor);
QIM_DECLARE_GUID(IID_IXDxFieldManager);
QIM_DECLARE_GUID(CLSID_XDxFieldManager);

struct IXFieldDescriptor : IUnknown {
    virtual const char* GetName() = 0;
    virtual uint16_t GetIndex() = 0;
    virtual const XBase::TypeInfo* GetTypeInfo() = 0;
    // Sets the destination's value to the source's.
    virtual HRESULT CopyValue(QimObjectBase* pDestination, QimObjectBase* pSource) = 0;
    virtual bool ValuesEqual(QimObjectBase* pA, QimObjectBase* pB) = 0;

protected:
    ~IXFieldDescriptor() = default;
};

struct IXDxFieldDescriptor : IXFieldDescriptor {
    virtual uint32_t GetValueSize() = 0;
    // True when the object's record does not reach this field.
    virtual bool IsUnset(QimObjectBase* pObject) = 0;

protected:
    ~IXDxFieldDescriptor() = default;
};

// Setters fail (and the object keeps no new record) when no record can be had. Getters give
// the default (false, 0, null) for an unset field; references come without a new reference.
template <class T>
struct IXDxValueDescriptor : IXDxFieldDescriptor {
    virtual HRESULT SetValue(QimObjectBase* pObject, T value) = 0;
    virtual T GetValue(QimObjectBase* pObject) = 0;

protected:
    ~IXDxValueDescriptor() = default;
};
struct IXDxBoolDescriptor : IXDxValueDescriptor<bool> {};
struct IXDxInt32Descriptor : IXDxValueDescriptor<int32_t> {};
struct IXDxUint32Descriptor : IXDxValueDescriptor<uint32_t> {};
// Values are counted references: setting one adds a reference to the new object, then
// releases the old one.
struct IXDxRefDescriptor : IXDxValueDescriptor<IUnknown*> {};

// What every field descriptor knows: name, index, offset of its value in a record, type and
// manager (not counted). The manager's destruction leaves its descriptors without one: every
// field is then unset and setting fails.
struct XDxFieldState {
    XString name;
    uint16_t uIndex = 0;
    uint16_t uOffset = 0;
    const XBase::TypeInfo* pType = nullptr;
    XDxFieldManager* pManager = nullptr;
};

template <class I>
class XDxDescriptorImpl : public I, public XDxFieldState {
public:
    const char* GetName() override { return name.c_str(); }
    uint16_t GetIndex() override { return uIndex; }
    const XBase::TypeInfo* GetTypeInfo() override { return pType; }
    uint32_t GetValueSize() override { return pType->GetSize(); }
    bool IsUnset(QimObjectBase* pObject) override;

protected:
    ~XDxDescriptorImpl() = default;
};

// Getting and setting values of type T.
template <class I, class T>
class XDxSetGetDescriptorImpl : public XDxDescriptorImpl<I> {
public:
    HRESULT SetValue(QimObjectBase* pObject, T value) override;
    T GetValue(QimObjectBase* pObject) override;
    HRESULT CopyValue(QimObjectBase* pDestination, QimObjectBase* pSource) override
    {
        return SetValue(pDestination, GetValue(pSource));
    }
    bool ValuesEqual(QimObjectBase* pA, QimObjectBase* pB) override { return GetValue(pA) == GetValue(pB); }

protected:
    ~XDxSetGetDescriptorImpl() = default;
};

#define QIM_DX_DESCRIPTOR(Class, Interface, T)                                           \
    class Class : public QimObject<XDxSetGetDescriptorImpl<Interface, T>, QIM::OnHeap> { \
        QIM_DECLARE_CLASS(Class)                                                         \
    };
QIM_DX_DESCRIPTOR(XDxBoolDescriptor, IXDxBoolDescriptor, bool)
QIM_DX_DESCRIPTOR(XDxInt32Descriptor, IXDxInt32Descriptor, int32_t)
QIM_DX_DESCRIPTOR(XDxUint32Descriptor, IXDxUint32Descriptor, uint32_t)
QIM_DX_DESCRIPTOR(XDxRefDescriptor, IXDxRefDescriptor, IUnknown*)
#undef QIM_DX_DESCRIPTOR

struct IXDxFieldManager : IUnknown {
    // The field whose name equals the given one ignoring case, or null; no reference added.
    virtual IXDxFieldDescriptor* FindField(const char* pName) = 0;
    virtual uint32_t GetFieldCount() = 0;
    // Null for an index not below the count; no reference added.
    virtual IXDxFieldDescriptor* GetField(uint32_t index) = 0;
    // The new field, or null when a field of that name (ignoring case) exists or no room is
    // left; the manager holds the only reference.
    virtual IXDxBoolDescriptor* AddBoolField(const char* pName) = 0;
    virtual IXDxInt32Descriptor* AddInt32Field(const char* pName) = 0;
    virtual IXDxUint32Descriptor* AddUint32Field(const char* pName) = 0;
    virtual IXDxRefDescriptor* AddRefField(const char* pName) = 0;
    virtual QimClass* GetClass() = 0;

protected:
    ~IXDxFieldManager() = default;
};

// The single field manager: a singleton service; it lives while anyone holds it.
class XDxFieldManager : public QimObject<IXDxFieldManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XDxFieldManager)
public:
    // At most this many objects hold records at the same time.
    static constexpr uint32_t kMaxRecords = 65535;

    XDxFieldManager();
    ~XDxFieldManager();

    IXDxFieldDescriptor* FindField(const char* pName) override;
    uint32_t GetFieldCount() override { return m_fields.GetCount(); }
    IXDxFieldDescriptor* GetField(uint32_t index) override;
    IXDxBoolDescriptor* AddBoolField(const char* pName) override;
    IXDxInt32Descriptor* AddInt32Field(const char* pName) override;
    IXDxUint32Descriptor* AddUint32Field(const char* pName) override;
    IXDxRefDescriptor* AddRefField(const char* pName) override;

    uint32_t GetRecordSize() const { return m_uRecordSize; }

    // The object's value bytes and their count (none: null and 0).
    const uint8_t* GetRecordData(const QimObjectBase* pObject, uint32_t* pSize) const;
    // The object's record, grown to at least `needed` bytes; null when no record can be had.
    uint8_t* EnsureRecord(QimObjectBase* pObject, uint32_t needed);
    // Releases the object's referenced values and gives its record back.
    void ReleaseObjectFields(QimObjectBase* pObject);

private:
    struct Record {
        uint8_t* pData;  // from QimMalloc
        uint32_t uSize;
        QimObjectBase* pOwner;
    };
    // An occupied slot holds a record; a free one the index of the next free slot (0: none).
    struct Slot {
        Record* pRecord;
        uint32_t uNextFree;
    };

    template <class C>
    C* AddField(const char* pName, const XBase::TypeInfo* pType);
    Record* FindRecord(const QimObjectBase* pObject) const;
    Record* AllocateRecord(QimObjectBase* pObject);
    static bool GrowRecord(Record* pRecord, uint32_t needed);

    QimPtrArray<IXDxFieldDescriptor> m_fields;
    std::vector<XDxFieldState*> m_states;  // of m_fields, index for index
    uint32_t m_uRecordSize = 0;
    std::vector<Slot> m_slots;  // slot 0 is never handed out
    uint32_t m_uFreeHead = 0;
};
