/*
 * Puts the graph set in front of the classes of the general object-load check and runs that check
 * on one input. The same null-terminated list serves registration and the run, and the callback
 * handed over with it empties the graph sets still alive.
 */
#include "GraphSetFuzzInput.h"

#include <vector>

#include "ObjectLoadFuzzInput.h"
#include "QimClass.h"
#include "XGraphSet.h"

namespace {

QimClass* const* GraphSetFuzzClasses()
{
    // Built once and static, so the returned pointer stays valid for later calls.
    static const std::vector<QimClass*> s_classes = [] {
        std::vector<QimClass*> classes = {XGraphSet::GetClassObject()};
        for (QimClass* const* c = ObjectLoadFuzzClasses(); *c; ++c) classes.push_back(*c);
        classes.push_back(nullptr);
        return classes;
    }();
    return s_classes.data();
}

void EmptyLiveGraphSets()
{
    // References are collected before anything is removed, because emptying one set may destroy
    // another and break the instance walk.
    std::vector<QimPtr<XGraphSet>> sets;
    QimClass* cls = XGraphSet::GetClassObject();
    for (QimObjectBase* p = QimClass::GetFirstInstance(cls); p; p = QimClass::GetNextInstance(cls, p))
        sets.emplace_back(static_cast<XGraphSet*>(static_cast<QIM::OnHeap*>(p)));
    for (XGraphSet* set : sets)
        while (set->GetGraphCount()) set->RemoveGraphAt(0);
}

}  // namespace

void QueueGraphSetFuzzClasses()
{
    for (QimClass* const* c = GraphSetFuzzClasses(); *c; ++c) QimClass::QueueRegistration(*c);
}

void RunGraphSetFuzzInput(const uint8_t* pData, size_t size)
{
    RunObjectLoadFuzzInput(pData, size, GraphSetFuzzClasses(), &EmptyLiveGraphSets);
}
