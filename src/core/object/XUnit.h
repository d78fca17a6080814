// Units of the engine and the game: each unit is a static record with a name, a GUID, an
// optional log context and a list of named start-up and shut-down hooks. Engine start-up runs
// the hooks of every unit in list order; shut-down runs them in exact reverse.
//
// Records are constant-initialised statics; each module's queue function registers its unit
// and the unit's hooks explicitly (RegisterUnit, RegisterUnitHook), so the order never depends
// on static initialisers. Registering a record that is already registered does nothing.
#pragma once
#include "src/core/object/QimTypes.h"

struct XUnitInfo;

// Told when its unit starts and stops; a unit's log context is one.
struct IXUnitHook {
    virtual void Start(XUnitInfo* pUnit) = 0;
    virtual void Stop(XUnitInfo* pUnit) = 0;

protected:
    ~IXUnitHook() = default;
};

using XUnitCallback = HRESULT (*)();

struct XUnitHook {
    XUnitHook* pNext;
    const char* pName;
    XUnitCallback pfnStart;     // may be null
    XUnitCallback pfnShutdown;  // may be null
    int32_t iPriority;          // higher runs earlier at start-up and later at shut-down
    XUnitInfo* pUnit;
};

struct XUnitInfo {
    const char* pName;
    XUnitHook* pHooks;  // by descending priority; equal priorities in registration order
    XUnitInfo* pNext;
    const GUID* pGuid;
    int8_t iPriority;
    IXUnitHook* pContext;  // the unit's log context, or null
    uint8_t bStarted;
    uint8_t bEngineLog;  // 1: the unit logs to the engine group; 0: to the game group
};

// Inserts the unit after every unit whose priority is greater than or equal to its own.
void RegisterUnit(XUnitInfo* pUnit);
// Takes the unit out of the global list (its hooks stay on it).
void UnregisterUnit(XUnitInfo* pUnit);
// Inserts the hook into its unit's list after every hook whose priority is >= its own.
void RegisterUnitHook(XUnitHook* pHook);
void UnregisterUnitHook(XUnitHook* pHook);
XUnitInfo* GetFirstUnit();

// Starts every unit not started yet, in list order: its log context, then its hooks' start
// callbacks. A negative callback result is returned at once; that unit stays not started and
// the units after it are not visited. 0 when every unit started.
HRESULT StartUnits();
// Shuts down every unit from the last in the list back to pFirst (null: the head): each
// unit's shut-down callbacks from its last hook to its first, then its log context's stop.
void ShutdownUnits(XUnitInfo* pFirst);

// The records of the engine units of this library, each with its log context; each module's
// registration function registers its unit with RegisterUnit and its hooks with
// RegisterUnitHook.
extern XUnitInfo g_XBaseUnit;
extern XUnitInfo g_XCtrUnit;
extern XUnitInfo g_XMathUnit;

// Unit GUIDs of the engine and the game.
QIM_DECLARE_GUID(GUID_PellumsPSP);
QIM_DECLARE_GUID(GUID_XLandscape);
QIM_DECLARE_GUID(GUID_XApp);
QIM_DECLARE_GUID(GUID_XBase);
QIM_DECLARE_GUID(GUID_XCtr);
QIM_DECLARE_GUID(GUID_XMath);
QIM_DECLARE_GUID(GUID_QimHelp);
QIM_DECLARE_GUID(GUID_XRender);
QIM_DECLARE_GUID(GUID_Xrm);
QIM_DECLARE_GUID(GUID_XS);
QIM_DECLARE_GUID(GUID_XSAnim);
QIM_DECLARE_GUID(GUID_XSOgl);
QIM_DECLARE_GUID(GUID_XSound);
QIM_DECLARE_GUID(GUID_XSPx);
QIM_DECLARE_GUID(GUID_XXml);
QIM_DECLARE_GUID(GUID_XZip);
QIM_DECLARE_GUID(GUID_XInput);
