// Class objects of container classes. Each holds the descriptors of the fields its class
// declares and the flattened list of all fields of the class and its bases (root first), and
// a container-class index in bits 0-9 of its flags word, by which actions and managers keep
// per-class tables. Indices are dense: the lowest free one is reused; pins (component
// registrations whose init callback is AddIndexPins) give chosen classes fixed indices.
#pragma once
#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/QimClass.h"
#include "src/core/serial/XFieldInfo.h"
#include "src/core/text/XDynArray.h"

constexpr uint32_t kMaxContainerClasses = 1024;  // the index has 10 bits
constexpr uint32_t kMaxFieldsPerHierarchy = 256;

// One entry of a pin table; a table ends with a null class id.
struct XContainerIndexPin {
    const GUID* pClassId;
    uint32_t uIndex;
};

struct XContainerClassSignals {
    sigslot::signal0<sigslot::single_threaded> indicesReassigned;
    sigslot::signal1<unsigned int, sigslot::single_threaded> newContainerClass;
};

// Installed by the action framework: rebuilds its dispatch tables after indices moved.
extern void (*g_pfnRefreshDispatchTables)();

class XContainerClass : public QimClass {
public:
    XContainerClass(const XTypeRecord* pRecord, QimClass* pParent, QimFactory pfnFactory, uint32_t kind,
                    QimInitHook pfnInit);
    ~XContainerClass() override;

    static QimClass* GetMetaClass();
    QimClass* GetClass() override { return GetMetaClass(); }
    uint32_t GetMemberCount() const override { return GetFieldCount(); }
    // Containers end inline without asking their class (see QIM::OnHeapWithID): no container
    // class may hear of an instance's end.
    void OnFinalRelease(QimObjectBase*) final {}

    uint32_t GetIndex() const { return GetFlags() & kClassIndexMask; }
    uint32_t GetFieldCount() const { return m_ownFields.GetCount(); }
    XFieldDescriptor* GetOwnField(uint32_t i) const { return m_ownFields[i]; }
    // The flattened list: every field of the hierarchy, root class first.
    uint32_t GetAllFieldCount() const { return m_allFields.GetCount(); }
    XFieldDescriptor* GetField(uint32_t index) const { return index < m_allFields.GetCount() ? m_allFields[index] : nullptr; }
    XContainerClass* GetContainerParent() const { return static_cast<XContainerClass*>(GetParent()); }
    bool IsRoot() const { return GetParent() == this; }

    // The init hook of every container class: one descriptor per record of the table, then
    // Register. A failure leaves the class without descriptors.
    HRESULT BuildFields(const XFieldInfo* pTable);
    HRESULT AddDescriptor(XFieldDescriptor* pDescriptor);
    // Gives the class its index and its flattened field list. Fails (and reports it) when all
    // 1024 indices are taken or the hierarchy has more than 256 fields.
    HRESULT Register();
    // The class in the parent chain that declares the field with that index, or null.
    XContainerClass* FindDeclaringClass(uint32_t fieldIndex);
    // Stores the index in the flags word and in every live instance.
    void SetIndex(uint32_t index);

    static bool IsContainerClass(const QimClass* pClass);
    QimBatchFactory GetBatchFactory() const override { return m_pfnBatchFactory; }
    // Set by the init hook of a class whose factory is the container macros' own.
    void SetBatchFactory(QimBatchFactory pfnBatch) { m_pfnBatchFactory = pfnBatch; }
    // Whether every object of the class is exactly of the class and reads itself as XContainer
    // does, so that a reader may decode it without the call through its table. Set by the
    // init hook with the batch factory.
    bool ReadsAsContainer() const { return m_bReadsAsContainer; }
    void SetReadsAsContainer() { m_bReadsAsContainer = true; }
    // Object files may hold every class derived from XContainer (data classes, nodes,
    // render-state attributes).
    bool IsFileClass() const override { return true; }
    // 0 and the index of the registered container class with the class id, else E_FAIL.
    static HRESULT FindIndexByGuid(const GUID& classId, uint32_t* pIndex);
    // The class at an index, or null.
    static XContainerClass* GetClassAt(uint32_t index);
    static uint32_t GetTableLength();
    // The init callback of pin registrations: files the pin table and applies it.
    static void AddIndexPins(ComponentRegistration* pRegistration);
    static XContainerClassSignals& GetClassSignals();
    // The shut-down of the "XContainer" hook: frees every class's descriptors, empties the
    // index table and disconnects every listener of the container-class signals.
    static HRESULT ShutDown();

    // Announces newly initialised container classes with their index.
    class EventHelper : public sigslot::has_slots<> {
    public:
        void OnNewClass(const QimClass* pClass);
    };

private:
    void FreeDescriptors();
    HRESULT AssignIndex();
    HRESULT BuildFieldList();
    static void ApplyIndexPins();

    XDynArray<XFieldDescriptor*> m_ownFields;  // owned
    XDynArray<XFieldDescriptor*> m_allFields;
    XContainerClass* m_pNextContainerClass = nullptr;
    QimBatchFactory m_pfnBatchFactory = nullptr;
    bool m_bReadsAsContainer = false;
};
