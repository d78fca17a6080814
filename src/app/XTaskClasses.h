// Class objects of the three task kinds. The kind decides in which slot pool of the task
// manager a task lives: services, logic entities or entities. Each class object type has a
// meta-class object of its own, which its GetClass answers.
#pragma once
#include "src/core/object/QimClass.h"

template <uint32_t Kind>
class XTaskClass : public QimClass {
public:
    // The kind argument is the one the implementing macros below pass; the class object
    // always records its own.
    XTaskClass(const XTypeRecord* pRecord, QimClass* pParent, QimFactory pfnFactory, uint32_t, QimInitHook pfnInit)
        : QimClass(pRecord, pParent, pfnFactory, Kind, pfnInit)
    {
    }
};

class XEntityClass : public XTaskClass<kClassKindEntity> {
public:
    using XTaskClass::XTaskClass;
    static QimClass* GetMetaClass();
    QimClass* GetClass() override { return GetMetaClass(); }
};

class XLogicEntityClass : public XTaskClass<kClassKindLogicEntity> {
public:
    using XTaskClass::XTaskClass;
    static QimClass* GetMetaClass();
    QimClass* GetClass() override { return GetMetaClass(); }
};

class XServiceClass : public XTaskClass<kClassKindService> {
public:
    using XTaskClass::XTaskClass;
    static QimClass* GetMetaClass();
    QimClass* GetClass() override { return GetMetaClass(); }
};

// Class declarations of task classes, as QIM_IMPLEMENT_CLASS for plain ones.
#define QIM_IMPLEMENT_ENTITY_CLASS(Class, Parent, pClassId, pfnInit)                                  \
    QIM_IMPLEMENT_CLASS_EX(XEntityClass, Class, Parent, pClassId, kClassKindEntity, pfnInit,          \
                           &QimCreateObject<Class>, nullptr, 0)
#define QIM_IMPLEMENT_LOGIC_ENTITY_CLASS(Class, Parent, pClassId, pfnInit)                            \
    QIM_IMPLEMENT_CLASS_EX(XLogicEntityClass, Class, Parent, pClassId, kClassKindLogicEntity, pfnInit, \
                           &QimCreateObject<Class>, nullptr, 0)
#define QIM_IMPLEMENT_SERVICE_CLASS(Class, Parent, pClassId, pfnInit)                                 \
    QIM_IMPLEMENT_CLASS_EX(XServiceClass, Class, Parent, pClassId, kClassKindService, pfnInit,        \
                           &QimCreateObject<Class>, nullptr, 0)
