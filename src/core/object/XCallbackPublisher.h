// A registered class that forwards each publish call to one stored plain callback.
#pragma once
#include "src/core/object/IXPublisher.h"
#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(CLSID_XCallbackPublisher);

class XCallbackPublisher : public QimObject<IXCallbackPublisher, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XCallbackPublisher)
public:
    // callback(a, b); E_FAIL without a callback.
    HRESULT Publish(uintptr_t a, uintptr_t b) override;
    // A constant record whose first 32-bit word is 1 and whose other bytes are 0.
    const GUID* GetPublisherId() override;
    HRESULT SetCallback(QimPublishCallback pfnCallback) override;

private:
    QimPublishCallback m_pfnCallback = nullptr;
};
