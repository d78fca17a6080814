// The object as a container of class T (or of a class derived from it), or null.
#pragma once
#include "src/core/serial/XContainer.h"

template <class T>
T* As(XContainer* pObject)
{
    return pObject && ClassDerivesFrom(pObject->GetClass(), T::GetClassObject()) ? static_cast<T*>(pObject) : nullptr;
}
