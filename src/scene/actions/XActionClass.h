// The class object of every action class (kind 1): its compiled class table, and its slot in
// the list of action classes (bits 0-9 of its flags word).
#pragma once
#include "src/core/object/QimClass.h"
#include "src/scene/SceneClassIds.h"

class XActionDispatchTable;

class XActionClass : public QimClass {
public:
    using QimClass::QimClass;

    // The init hook of every action class: takes a slot, then rebuilds the class's subtree
    // unless rebuilding is held back.
    static HRESULT OnInitialise(QimClass* pClass);
    // Creates the class table when the class has none, refreshes the handler arrays of the
    // class's live actions, rebuilds the derived action classes, then compiles the class table.
    static void RebuildDispatch(XActionClass* pClass);
    // The shut-down of the "XAction" hook: releases every class table and empties the list of
    // action classes.
    static HRESULT ReleaseClassTables();
    // The class table, made (with the tables of the parent classes) when the class has none;
    // nothing is compiled. Null without memory.
    static XActionDispatchTable* MakeClassTable(XActionClass* pClass);

    XActionDispatchTable* GetClassTable() const { return m_pClassTable; }
    uint32_t GetActionIndex() const { return GetFlags() & kClassIndexMask; }

private:
    // Puts the class in the list of action classes (the first free slot, or a new one) unless
    // it is there; false when no slot can be had.
    static bool TakeSlot(XActionClass* pClass);

    XActionDispatchTable* m_pClassTable = nullptr;  // counted
};

// The class object of an action class: parent action class, factory, kind 1, the action init
// hook, in the scene unit.
#define QIM_IMPLEMENT_ACTION_CLASS(Class, Parent, pClassId)                                                     \
    QIM_IMPLEMENT_CLASS_EX(XActionClass, Class, Parent, pClassId, kClassKindAction, &XActionClass::OnInitialise, \
                           &QimCreateObject<Class>, &g_XSUnit, 0)
