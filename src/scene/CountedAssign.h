// Counted assignment of a reference member: the new object gains its reference before the old
// one loses its own, so assigning the object already held keeps its count.
#pragma once

template <class T>
void AssignCounted(T*& member, T* pObject)
{
    T* old = member;
    member = pObject;
    if (pObject) pObject->AddRef();
    if (old) old->Release();
}
