/*
 * Implements two sinks that accept writes and keep nothing. One reports plausible results to its
 * caller, while the other is a single shared instance that leaves the caller's output arguments
 * untouched.
 */
#include "src/core/text/XNullStream.h"

#include "src/core/object/QimNoDestroy.h"

QIM_DEFINE_GUID(CLSID_XNullStream, 0x5B0E1A14, 0x3C2D, 0x4E11, 0x8A, 0x40, 0x51, 0x7E, 0x14, 0x00, 0x01, 0x02);
QIM_DEFINE_GUID(CLSID_StaticNullStream, 0x5B0E1A14, 0x3C2D, 0x4E11, 0x8A, 0x40, 0x51, 0x7E, 0x14, 0x00, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XNullStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XNullStream, XNullStream, &CLSID_XNullStream, kClassKindPlain, nullptr)

HRESULT XNullStream::Write(const void*, uint32_t length, uint32_t* pCount)
{
    // Claims the full length, so a caller that checks for short writes sees success.
    if (pCount) *pCount = length;
    return S_OK;
}

HRESULT XNullStream::Seek(int32_t, uint32_t, uint32_t* pOld)
{
    // There is no position to track, so the old one is reported as 0 for any offset or origin.
    if (pOld) *pOld = 0;
    return S_OK;
}

HRESULT XNullStream::Stat(XStreamStat* pStat)
{
    if (!pStat) return E_POINTER;
    *pStat = {0, "null", 2};
    return S_OK;
}

QIM_BEGIN_INTERFACE_MAP(StaticNullStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(StaticNullStream, XNullStream, &CLSID_StaticNullStream, kClassKindPlain, nullptr)

StaticNullStream* StaticNullStream::GetInstance()
{
    // The wrapper keeps the instance from being destroyed at exit, so late writers can still use
    // it.
    static QimNoDestroy<StaticNullStream> s_instance;  // function-local static: built once, thread-safe
    return s_instance.get();
}
