/*
 * Gives container classes a numeric index and a flattened list of field descriptors, and keeps the
 * table that maps indices back to classes. A class's init hook calls BuildFields, which creates
 * the descriptors and goes on to Register; that builds the field list first and then takes an
 * index. Pins filed through AddIndexPins can move classes to other indices, after which listeners
 * and dispatch tables are told. The table, pins and signals are one shared state, used without a
 * lock, while a separate linked list reaches constructed classes whether or not they have an
 * index.
 */
#include "src/core/serial/XContainerClass.h"

#include "src/core/object/QimDebug.h"
#include "src/core/serial/XContainer.h"
#include "src/core/storage/XLog.h"
#include "src/core/text/FormatString.h"
#include "src/core/text/XPrefixStream.h"

void (*g_pfnRefreshDispatchTables)() = nullptr;

namespace {

constinit XContainerClass* s_pFirstContainerClass = nullptr;

struct IndexState {
    XDynArray<XContainerClass*> table;             // by index; null is a free index
    XDynArray<ComponentRegistration*> pins;         // in the order they were added
    XContainerClassSignals signals;
    XContainerClass::EventHelper helper;
    bool bHelperConnected = false;
};

IndexState& State()
{
    static QimNoDestroy<IndexState> s_state;
    return *s_state;
}

// Registration failures are the program's own faults: they go to the engine's error log and
// the error-report hook.
void ReportFailure(const char* pFormat, const char* pClassName)
{
    char line[160];
    FormatString(line, sizeof(line), pFormat, pClassName);
    if (XEventLogStream* log = GetLogContextStream(kLogGroupEngine, kLogError))
        *log << line;
    else
        WriteDebugOutput(line);
    QimReportError(line, E_FAIL);
}

// The pinned index of a class: the first pin with its class id, in the order the pin
// registrations were added; -1 when none.
int64_t PinOf(const QimClass* pClass)
{
    // The int64_t result holds any uint32_t pin index and still keeps -1 apart.
    const GUID* id = pClass->GetClassId();
    if (!id) return -1;
    for (ComponentRegistration* r : State().pins)
        for (auto* pin = static_cast<const XContainerIndexPin*>(r->pData); pin && pin->pClassId; ++pin)
            if (QimGuidEqual(*pin->pClassId, *id)) return pin->uIndex;
    return -1;
}

void RefreshDispatchTables()
{
    if (g_pfnRefreshDispatchTables) g_pfnRefreshDispatchTables();
}

}  // namespace

QimClass* XContainerClass::GetMetaClass()
{
    static const XTypeRecord s_record = QimClassTypeRecord("XContainerClass", sizeof(XContainerClass), nullptr, nullptr, 0);
    static QimNoDestroy<QimClass> s_class(&s_record, nullptr, nullptr, kClassKindClassObject, nullptr);
    return s_class.get();
}

XContainerClass::XContainerClass(const XTypeRecord* pRecord, QimClass* pParent, QimFactory pfnFactory, uint32_t kind,
                                 QimInitHook pfnInit)
    : QimClass(pRecord, pParent, pfnFactory, kind, pfnInit), m_pNextContainerClass(s_pFirstContainerClass)
{
    s_pFirstContainerClass = this;
}

XContainerClass::~XContainerClass()
{
    // Walking the address of each link lets the head and the inner nodes be unlinked alike.
    for (XContainerClass** link = &s_pFirstContainerClass; *link; link = &(*link)->m_pNextContainerClass) {
        if (*link != this) continue;
        *link = m_pNextContainerClass;
        break;
    }
    // The slot is set to null rather than removed, since removal would shift the index of the
    // classes after it; AssignIndex can fill the gap later.
    XDynArray<XContainerClass*>& table = State().table;
    for (XContainerClass*& entry : table)
        if (entry == this) entry = nullptr;
    FreeDescriptors();
}

// Destructor and QimFree are separate steps because Create uses placement new on QimNew memory.
// m_allFields only borrows its pointers, some from base classes, so it is just emptied.
void XContainerClass::FreeDescriptors()
{
    for (XFieldDescriptor* d : m_ownFields) {
        d->~XFieldDescriptor();
        QimFree(d);
    }
    m_ownFields.Free();
    m_allFields.Free();
}

HRESULT XContainerClass::BuildFields(const XFieldInfo* pTable)
{
    FreeDescriptors();  // a class whose initialisation failed before builds them anew
    for (const XFieldInfo* info = pTable; info->pName; ++info) {
        if (!info->pfnCreate(this, info)) {
            FreeDescriptors();
            return E_FAIL;
        }
    }
    HRESULT hr = Register();
    if (hr < 0) FreeDescriptors();
    return hr;
}

// Ownership passes to the class only on success; after a failure the caller must destroy and free
// the descriptor itself, as both Create functions do.
HRESULT XContainerClass::AddDescriptor(XFieldDescriptor* pDescriptor)
{
    if (!m_ownFields.PushBack(pDescriptor)) return E_FAIL;
    pDescriptor->SetDeclaringClass(this);
    return S_OK;
}

HRESULT XContainerClass::Register()
{
    IndexState& s = State();
    if (!s.bHelperConnected) {
        QimClass::GetInitialisedSignal().connect(&s.helper, &EventHelper::OnNewClass);
        s.bHelperConnected = true;
    }
    // BuildFieldList casts each parent to XContainerClass and walks on to a class that is its own
    // parent, so the derivation has to be established first.
    if (!IsContainerClass(this)) {
        ReportFailure("XContainerClass: %s does not derive from XContainer\n", GetName());
        return E_FAIL;
    }
    // Done before AssignIndex so that a class whose field list fails does not take up an index.
    HRESULT hr = BuildFieldList();
    if (hr < 0) return hr;
    return AssignIndex();
}

HRESULT XContainerClass::AssignIndex()
{
    XDynArray<XContainerClass*>& table = State().table;
    for (uint32_t i = 0; i < table.GetCount(); ++i)
        if (table[i] == this) return S_OK;  // registered already
    // Takes the lowest gap, or the end of the table when there is none: with slots 0 and 2 used
    // and 1 null, the class gets 1.
    uint32_t index = 0;
    while (index < table.GetCount() && table[index]) ++index;
    if (index == table.GetCount()) {
        if (index >= kMaxContainerClasses) {
            ReportFailure("XContainerClass: no free container-class index for %s (1024 classes registered)\n",
                          GetName());
            return E_FAIL;
        }
        if (!table.PushBack(this)) return E_FAIL;
    } else {
        table[index] = this;
    }
    SetClassIndex(index);
    ApplyIndexPins();
    return S_OK;
}

// Collects the chain up to the root, then walks it backwards so that base fields come first. With
// 3 base fields, a class declaring 2 gets indices 3 and 4 for them. The bases need their
// descriptors by then, or their fields are left out.
HRESULT XContainerClass::BuildFieldList()
{
    XContainerClass* chain[64];
    uint32_t depth = 0;
    for (XContainerClass* c = this;; c = c->GetContainerParent()) {
        if (depth == 64) {
            ReportFailure("XContainerClass: %s has more than 64 ancestors\n", GetName());
            return E_FAIL;
        }
        chain[depth++] = c;
        if (c->IsRoot()) break;
    }
    m_allFields.Clear();
    for (uint32_t k = depth; k > 0; --k) {
        for (XFieldDescriptor* d : chain[k - 1]->m_ownFields) {
            if (m_allFields.GetCount() >= kMaxFieldsPerHierarchy) {
                ReportFailure("XContainerClass: %s has more than 256 fields\n", GetName());
                m_allFields.Clear();
                return E_FAIL;
            }
            // Only this class's own descriptors are numbered; those of the bases are shared with
            // other classes and keep the number from their own registration. The limit of 256
            // keeps the position within uint8_t.
            if (k == 1) d->SetIndex(static_cast<uint8_t>(m_allFields.GetCount()));
            if (!m_allFields.PushBack(d)) return E_FAIL;
        }
    }
    return S_OK;
}

// Works out the new positions before touching the table. Example: with A, B, C at 0, 1, 2 and C
// pinned to 0, C goes to 0, B stays at 1 and the displaced A takes 2. With C pinned to 5 instead,
// the table grows to 6 entries and 2 to 4 are free.
void XContainerClass::ApplyIndexPins()
{
    XDynArray<XContainerClass*>& table = State().table;
    uint32_t n = table.GetCount();
    uint32_t m = n;
    // New positions: pinned classes first, each pin index taken once.
    XDynArray<int32_t> moved;   // new position by old position, -1 while undecided
    XDynArray<uint8_t> taken;  // by position
    if (!moved.Resize(n, -1) || !taken.Resize(kMaxContainerClasses, 0)) return;
    for (uint32_t i = 0; i < n; ++i) {
        if (!table[i]) continue;
        int64_t pin = PinOf(table[i]);
        // A class whose pin is out of range or already claimed counts as unpinned; of two classes
        // pinned to one index, the one with the lower current index wins.
        if (pin < 0 || pin >= kMaxContainerClasses || taken[static_cast<uint32_t>(pin)]) continue;
        moved[i] = static_cast<int32_t>(pin);
        taken[static_cast<uint32_t>(pin)] = 1;
        if (static_cast<uint32_t>(pin) + 1 > m) m = static_cast<uint32_t>(pin) + 1;
    }
    // Every other class stays where it is unless a pin took its place; those displaced take
    // the lowest positions left free.
    for (uint32_t i = 0; i < n; ++i) {
        if (!table[i] || moved[i] >= 0 || taken[i]) continue;
        moved[i] = static_cast<int32_t>(i);
        taken[i] = 1;
    }
    bool changed = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (!table[i] || moved[i] >= 0) continue;
        uint32_t p = 0;
        while (taken[p]) ++p;  // fewer than n positions below n are taken
        moved[i] = static_cast<int32_t>(p);
        taken[p] = 1;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (table[i] && moved[i] != static_cast<int32_t>(i)) changed = true;
    if (!changed) return;
    XDynArray<XContainerClass*> fresh;
    if (!fresh.Resize(m, nullptr)) return;
    for (uint32_t i = 0; i < n; ++i)
        if (table[i]) fresh[static_cast<uint32_t>(moved[i])] = table[i];
    table.Clear();
    if (!table.Resize(m, nullptr)) return;
    for (uint32_t i = 0; i < m; ++i) table[i] = fresh[i];
    for (uint32_t i = 0; i < m; ++i)
        if (table[i] && table[i]->GetIndex() != i) table[i]->SetIndex(i);
    // Sent only after the table, the flags words and the live instances agree, so that listeners
    // can look classes up by their new index.
    State().signals.indicesReassigned.emit();
    RefreshDispatchTables();
}

void XContainerClass::SetIndex(uint32_t index)
{
    SetClassIndex(index);
    // Instances carry a copy of the index in m_uId, which would otherwise still name the old slot;
    // the highest index, 1023, fits its 16 bits.
    for (QimObjectBase* p = GetFirstInstance(this); p; p = p->m_pNextInstance) p->m_uId = static_cast<uint16_t>(index);
}

XContainerClass* XContainerClass::FindDeclaringClass(uint32_t fieldIndex)
{
    for (XContainerClass* c = this;; c = c->GetContainerParent()) {
        for (XFieldDescriptor* d : c->m_ownFields)
            if (d->GetIndex() == fieldIndex) return c;
        if (c->IsRoot()) return nullptr;
    }
}

bool XContainerClass::IsContainerClass(const QimClass* pClass)
{
    return ClassDerivesFrom(pClass, XContainer::GetClassObject());
}

HRESULT XContainerClass::FindIndexByGuid(const GUID& classId, uint32_t* pIndex)
{
    XDynArray<XContainerClass*>& table = State().table;
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        if (!table[i] || !table[i]->GetClassId() || !QimGuidEqual(*table[i]->GetClassId(), classId)) continue;
        *pIndex = i;
        return S_OK;
    }
    return E_FAIL;
}

XContainerClass* XContainerClass::GetClassAt(uint32_t index)
{
    XDynArray<XContainerClass*>& table = State().table;
    return index < table.GetCount() ? table[index] : nullptr;
}

uint32_t XContainerClass::GetTableLength() { return State().table.GetCount(); }

void XContainerClass::AddIndexPins(ComponentRegistration* pRegistration)
{
    IndexState& s = State();
    for (ComponentRegistration* r : s.pins)
        if (r == pRegistration) return;
    const char* name = pRegistration->pszName ? pRegistration->pszName : "?";
    // Pins out of range are reported but still filed; ApplyIndexPins passes over them.
    for (auto* pin = static_cast<const XContainerIndexPin*>(pRegistration->pData); pin && pin->pClassId; ++pin)
        if (pin->uIndex >= kMaxContainerClasses) ReportFailure("XContainerClass: a pin of %s lies beyond index 1023\n", name);
    if (!s.pins.PushBack(pRegistration)) return;
    ApplyIndexPins();
    RefreshDispatchTables();
}

XContainerClassSignals& XContainerClass::GetClassSignals() { return State().signals; }

HRESULT XContainerClass::ShutDown()
{
    IndexState& s = State();
    // Goes through the linked list, not the table, and covers all classes in one pass, since
    // flattened lists of derived classes point at descriptors their bases own.
    for (XContainerClass* c = s_pFirstContainerClass; c; c = c->m_pNextContainerClass) c->FreeDescriptors();
    s.table.Free();
    s.pins.Free();
    s.signals.indicesReassigned.disconnect_all();
    s.signals.newContainerClass.disconnect_all();
    s.helper.disconnect_all();
    s.bHelperConnected = false;
    return S_OK;
}

void XContainerClass::EventHelper::OnNewClass(const QimClass* pClass)
{
    // The signal comes from QimClass, so classes of other kinds are filtered out before the index
    // bits are read.
    if (!IsContainerClass(pClass)) return;
    State().signals.newContainerClass.emit(pClass->GetFlags() & kClassIndexMask);
}
