/*
 * Runs actions over node graphs and keeps their handler arrays current. RunApply takes the
 * compiled array from the action's own table, then calls BeginApply, Traverse and EndApply, with
 * the depth count shared by nested calls on the same action. Once StartDispatch has connected the
 * signal, a new container class leads to RefreshDispatchTables, which marks the tables stale and
 * rebuilds from the root action class unless rebuilding is held back.
 */
#include "src/scene/actions/XAction.h"

#include <array>

#include "src/core/object/QimEngine.h"
#include "src/core/serial/XContainerClass.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XActionDispatchTable.h"

QIM_DEFINE_GUID(IID_IXAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x01, 0x01);

namespace {

// While set, tables are still marked stale but not rebuilt, so several new classes can share one
// rebuild when the hold ends.
bool s_bRefreshHeld = false;

// Listens to the container classes' new-class signal while the engine runs.
class EventHelper : public sigslot::has_slots<> {
public:
    void OnNewNodeClass(unsigned int index) { XAction::OnNewNodeClass(index); }
};

EventHelper& GetEventHelper()
{
    static QimNoDestroy<EventHelper> s_helper;
    return *s_helper;
}

XActionClass* RootActionClass()
{
    QimClass* root = XAction::GetClassObject();
    // Null before the root class is initialised, which turns RebuildAll into a no-op.
    return root->IsInitialised() ? static_cast<XActionClass*>(root) : nullptr;
}

void RebuildAll()
{
    if (XActionClass* root = RootActionClass()) XActionClass::RebuildDispatch(root);
}

}  // namespace

// XActionBase

namespace {

// Evaluated at compile time, so even an action constructed during static initialisation finds the
// array filled.
constexpr std::array<XActionHandler, kMaxContainerClasses> NullHandlers()
{
    std::array<XActionHandler, kMaxContainerClasses> handlers{};
    for (XActionHandler& h : handlers) h = &XAction::NullHandler;
    return handlers;
}

// The handlers of an action before its first Apply, or whose table cannot be compiled.
constinit const std::array<XActionHandler, kMaxContainerClasses> s_nullHandlers = NullHandlers();

}  // namespace

XActionBase::XActionBase() : m_pHandlers(s_nullHandlers.data())
{
    m_pTable = QimNewObject<XActionDispatchTable>();
    // Without a table the action still exists, but RefreshHandlers fails and so does every Apply.
    if (!m_pTable) return;
    m_pTable->AddRef();
    m_pTable->SetInstanceOwner(this);
}

XActionBase::~XActionBase()
{
    if (m_pTable) m_pTable->Release();
}

bool XActionBase::RefreshHandlers(QimClass* pActionClass)
{
    m_pClass = pActionClass;
    uint32_t count = 0;
    const XActionHandler* handlers = m_pTable ? m_pTable->GetHandlers(&count) : nullptr;
    // Every compiled array covers all class indices; one that did not would be read past.
    const bool usable = handlers && count >= kMaxContainerClasses;
    m_pHandlers = usable ? handlers : s_nullHandlers.data();
    return usable;
}

HRESULT XActionBase::RunApply(IXAction* pAction, XContainer* pNode)
{
    if (!RefreshHandlers(pAction->GetClass())) return E_FAIL;
    HRESULT hr = pAction->BeginApply(pNode);
    // EndApply is not called after a failed BeginApply, so BeginApply has to undo its own partial
    // work.
    if (hr < 0) return hr;
    // A traversal that went too deep unwinds to 0x80000000; masking the mark gives 0, so the next
    // Apply counts as outermost and resets it. An Apply made from inside a handler sees a count of
    // at least 1 and keeps the depth, mark and group.
    const bool outermost = (m_uDepth & ~kTooDeepMark) == 0;
    if (outermost) {
        m_uDepth = 0;
        m_pCurrentGroup = nullptr;  // a group of an earlier traversal may be gone
    }
    HRESULT result = Traverse(pNode);
    pAction->EndApply(pNode);
    return result;
}

HRESULT XActionBase::DispatchAtLimit(uint32_t index)
{
    if (m_uDepth & kTooDeepMark) return E_ACTION_TOO_DEEP;
    if (index >= XContainerClass::GetTableLength()) return S_OK;  // no class there: the null handler
    // At depth 1000 the value becomes 0x800003E8. Unwinding lowers only the count, so later
    // dispatches still compare above the limit and fail.
    m_uDepth |= kTooDeepMark;
    return E_ACTION_TOO_DEEP;
}

HRESULT XActionBase::SetTraversalFlag(uint32_t bit, uint32_t on)
{
    // Shifting a 32-bit value by 32 or more is undefined, so larger bit numbers are refused here
    // and read as 0 in GetTraversalFlag.
    if (bit > 31) return E_INVALIDARG;
    if (on)
        m_uTraversalFlags |= 1u << bit;
    else
        m_uTraversalFlags &= ~(1u << bit);
    return S_OK;
}

uint32_t XActionBase::GetTraversalFlag(uint32_t bit) const { return bit <= 31 ? (m_uTraversalFlags >> bit) & 1 : 0; }

IXActionDispatchTable* XActionBase::GetTableInterface(QimClass* pActionClass)
{
    // Recorded here as well as in RefreshHandlers, since the table may be requested before the
    // first Apply.
    m_pClass = pActionClass;
    return m_pTable;
}

// XAction

QIM_BEGIN_INTERFACE_MAP(XAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XAction, XAction, &CLSID_XAction)

HRESULT XAction::NullHandler(XActionBase*, XContainer*) { return S_OK; }

void XAction::RefreshDispatchTables()
{
    XActionDispatchTable::MarkAllStale();
    if (!s_bRefreshHeld) RebuildAll();
}

HRESULT XAction::SetDispatchRefreshEnabled(uint32_t enable)
{
    // Only bit 0 counts: 2 starts a hold, while 3 ends it.
    if (!(enable & 1)) {
        s_bRefreshHeld = true;
        return S_OK;
    }
    s_bRefreshHeld = false;
    XActionDispatchTable::MarkAllStale();
    RebuildAll();
    return S_OK;
}

bool XAction::IsDispatchRefreshEnabled() { return !s_bRefreshHeld; }

void XAction::OnNewNodeClass(unsigned int) { RefreshDispatchTables(); }

HRESULT XAction::StartDispatch()
{
    g_pfnRefreshDispatchTables = &XAction::RefreshDispatchTables;
    XContainerClass::GetClassSignals().newContainerClass.connect(&GetEventHelper(), &EventHelper::OnNewNodeClass);
    return S_OK;
}

HRESULT XAction::StopDispatch()
{
    // Disconnected before the class tables are released, so that a new class no longer triggers a
    // rebuild through this signal.
    GetEventHelper().disconnect_all();
    // Cleared only while it still points here, so a hook installed by other code survives.
    if (g_pfnRefreshDispatchTables == &XAction::RefreshDispatchTables) g_pfnRefreshDispatchTables = nullptr;
    s_bRefreshHeld = false;
    return XActionClass::ReleaseClassTables();
}
