// Objects that write and read themselves through the object streams.
#pragma once
#include "QimObject.h"

struct IXObjectOutputStream;
struct IXObjectInputStream;

QIM_DECLARE_GUID(IID_IXSerializable);

struct IXSerializable : IXTypedObject {
    virtual HRESULT Write(IXObjectOutputStream* pStream) = 0;
    virtual HRESULT Read(IXObjectInputStream* pStream) = 0;

protected:
    ~IXSerializable() = default;
};
