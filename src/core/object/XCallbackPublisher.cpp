/*
 * Passes both publish arguments unchanged to one stored callback and gives back its result.
 */
#include "src/core/object/XCallbackPublisher.h"

QIM_DEFINE_GUID(CLSID_XCallbackPublisher, 0x5B0E1A31, 0x6D2E, 0x4A57, 0x9C, 0x21, 0x70, 0x3B, 0x11, 0x29, 0x00, 0x01);

QIM_BEGIN_INTERFACE_MAP(XCallbackPublisher)
QIM_INTERFACE_ENTRY(IID_IXCallbackPublisher, IXCallbackPublisher)
QIM_INTERFACE_ENTRY(IID_IXPublisher, IXPublisher)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XCallbackPublisher, XCallbackPublisher, &CLSID_XCallbackPublisher, kClassKindPlain, nullptr)

HRESULT XCallbackPublisher::Publish(uintptr_t a, uintptr_t b) { return m_pfnCallback ? m_pfnCallback(a, b) : E_FAIL; }

const GUID* XCallbackPublisher::GetPublisherId()
{
    // Static storage keeps the returned pointer valid after the call, and every instance returns
    // the same record.
    static constexpr GUID kId = {1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    return &kId;
}

HRESULT XCallbackPublisher::SetCallback(QimPublishCallback pfnCallback)
{
    // Replaces the earlier callback; null is accepted and turns later publishes into E_FAIL.
    m_pfnCallback = pfnCallback;
    return S_OK;
}
