/*
 * Takes a reference on each non-null object a read reports; the destructor breaks their mutual
 * links while those references still keep them alive, then releases them.
 */
#include "src/core/serial/XObjectGraphKeeper.h"

#include "src/core/serial/XBinaryObjectIn.h"

XObjectGraphKeeper::~XObjectGraphKeeper()
{
    XBinaryObjectIn::ReleaseReferences(m_objects.data(), static_cast<uint32_t>(m_objects.size()));
    for (IXSerializable* object : m_objects) object->Release();
}

HRESULT XObjectGraphKeeper::HandleObjectReadEvent(uint32_t, IXSerializable* pObject)
{
    if (pObject) {
        pObject->AddRef();
        m_objects.push_back(pObject);
    }
    return S_OK;
}
