// Objects that write themselves to an object output stream and read themselves back.
#pragma once
#include "src/core/serial/IXObjectStream.h"

QIM_DECLARE_GUID(IID_IXSerializable);

struct IXSerializable : IXTypedObject {
    virtual HRESULT Write(IXObjectOutputStream* pStream) = 0;
    virtual HRESULT Read(IXObjectInputStream* pStream) = 0;

protected:
    ~IXSerializable() = default;
};
