/*
 * Creates one meta-class object for each task class type on the first request and returns that
 * same object afterwards.
 */
#include "src/app/XTaskClasses.h"

namespace {

// The meta-class objects: kind 4, no factory, each its own parent.
template <class C>
QimClass* MakeMetaClass(const char* pName)
{
    // Each C gets its own pair of statics. The record comes first because the class object keeps
    // its address.
    static const XTypeRecord s_record = QimClassTypeRecord(pName, sizeof(C), nullptr, nullptr, 0);
    static QimNoDestroy<QimClass> s_class(&s_record, nullptr, nullptr, kClassKindClassObject, nullptr);
    return s_class.get();
}

}  // namespace

QimClass* XEntityClass::GetMetaClass() { return MakeMetaClass<XEntityClass>("XEntityClass"); }
QimClass* XLogicEntityClass::GetMetaClass() { return MakeMetaClass<XLogicEntityClass>("XLogicEntityClass"); }
QimClass* XServiceClass::GetMetaClass() { return MakeMetaClass<XServiceClass>("XServiceClass"); }
