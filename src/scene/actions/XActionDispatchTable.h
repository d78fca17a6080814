// Dispatch tables: the compiled handler array of an action class (a class table, owned by its
// XActionClass) or of one action (an instance table, owned by the action's XActionBase), one
// handler per container-class slot. A table compiles from its parent table's array plus its own
// rows (class tables: the registered handler tables of its action class) or overrides
// (instance tables), passing each entry on along the node-class tree. An instance table without
// overrides shares its class's array.
#pragma once
#include "src/core/text/XDynArray.h"
#include "src/scene/actions/XAction.h"

QIM_DECLARE_GUID(IID_IXActionDispatchTable);
QIM_DECLARE_GUID(CLSID_XActionDispatchTable);

class XActionClass;

struct IXActionDispatchTable : IXTypedObject {
    // Appends a per-instance handler for the node class (initialised first when it is not);
    // E_INVALIDARG for a null handler or a class that is not a container class.
    virtual HRESULT AddHandler(QimClass* pNodeClass, XActionHandler pfnHandler, uint32_t mode) = 0;
    // Removes the first override with both the class and the handler; E_FAIL when none.
    virtual HRESULT RemoveHandler(QimClass* pNodeClass, XActionHandler pfnHandler) = 0;
    virtual HRESULT SetParentTable(IXActionDispatchTable* pParent) = 0;
    virtual IXActionDispatchTable* GetParentTable() = 0;
    // The compiled array and its length, compiling first when stale; null (count 0) when the
    // memory for it cannot be had.
    virtual const XActionHandler* GetHandlers(uint32_t* pCount) = 0;

protected:
    ~IXActionDispatchTable() = default;
};

// Entry state bytes: bits 0-1 the entry code, and where the entry came from.
constexpr uint8_t kEntryCodeInherit = 0;
constexpr uint8_t kEntryCodeThisClass = 1;
constexpr uint8_t kEntryCodeSticky = 2;
constexpr uint8_t kEntryCodeStickyThisClass = 3;
constexpr uint8_t kEntryCopied = 0x40;      // copied from the parent table, not set here
constexpr uint8_t kEntryPassedOn = 0x80;    // a default, or passed on from a base node class here

class XActionDispatchTable : public QimObject<IXActionDispatchTable, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XActionDispatchTable)
public:
    XActionDispatchTable() = default;
    ~XActionDispatchTable();

    HRESULT AddHandler(QimClass* pNodeClass, XActionHandler pfnHandler, uint32_t mode) override;
    HRESULT RemoveHandler(QimClass* pNodeClass, XActionHandler pfnHandler) override;
    HRESULT SetParentTable(IXActionDispatchTable* pParent) override;
    IXActionDispatchTable* GetParentTable() override { return m_pParent; }
    const XActionHandler* GetHandlers(uint32_t* pCount) override;

    void SetClassOwner(XActionClass* pOwner);
    void SetInstanceOwner(XActionBase* pOwner) { m_pInstanceOwner = pOwner; }
    bool IsCompiled() const { return (m_uState & kCompiled) != 0; }
    // The state byte of an entry (0 past the end).
    uint8_t GetEntryState(uint32_t index) const { return index < m_states.GetCount() ? m_states[index] : 0; }

    // Clears the compiled state of every live table.
    static void MarkAllStale();

private:
    static constexpr uint32_t kCompiled = 1;
    static constexpr uint32_t kClassTable = 2;
    static constexpr uint32_t kNoOverrides = 4;

    struct Override {
        QimClass* pNodeClass;
        XActionHandler pfnHandler;
        uint16_t uMode;
    };

    bool Compile();
    // The table whose arrays GetHandlers returns.
    const XActionDispatchTable* CompiledSource() const;
    void ApplyRegisteredRows();
    void ApplyOverrides();
    // The initialised classes below each container class, found once per compile on the first
    // pass-on (a pass-on walks the node class's whole subtree).
    class ChildClasses;
    void SetEntry(uint32_t index, XActionHandler pfnHandler, uint8_t code, ChildClasses& children);

    XDynArray<XActionHandler> m_handlers;
    uint32_t m_uState = kNoOverrides;
    IXActionDispatchTable* m_pParent = nullptr;  // counted
    XDynArray<Override> m_overrides;
    XDynArray<uint8_t> m_states;
    XActionClass* m_pClassOwner = nullptr;   // class tables
    XActionBase* m_pInstanceOwner = nullptr;  // instance tables
};
