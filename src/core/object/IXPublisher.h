// Publishers forward a publish call with two word-sized arguments to whoever listens.
#pragma once
#include <cstdint>

#include "src/core/object/QimObject.h"

QIM_DECLARE_GUID(IID_IXPublisher);
QIM_DECLARE_GUID(IID_IXCallbackPublisher);

using QimPublishCallback = HRESULT (*)(uintptr_t a, uintptr_t b);

struct IXPublisher : IUnknown {
    virtual HRESULT Publish(uintptr_t a, uintptr_t b) = 0;
    // A constant 16-byte record identifying the publisher, or null.
    virtual const GUID* GetPublisherId() = 0;

protected:
    ~IXPublisher() = default;
};

struct IXCallbackPublisher : IXPublisher {
    virtual HRESULT SetCallback(QimPublishCallback pfnCallback) = 0;

protected:
    ~IXCallbackPublisher() = default;
};
