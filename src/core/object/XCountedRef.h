// Counted assignment of a reference field: the new object gains its reference before the old
// one loses its own, so that setting the object already held never frees it.
#pragma once
#include <type_traits>

template <class T>
void XAssignCounted(T*& slot, std::type_identity_t<T>* pObject)
{
    T* old = slot;
    slot = pObject;
    if (pObject) pObject->AddRef();
    if (old) old->Release();
}
