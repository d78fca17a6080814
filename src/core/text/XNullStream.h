// Streams that discard what is written: XNullStream, a registered class that counts what it
// swallows, and StaticNullStream, one static uncounted instance that does nothing at all.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"

QIM_DECLARE_GUID(CLSID_XNullStream);
QIM_DECLARE_GUID(CLSID_StaticNullStream);

class XNullStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XNullStream)
public:
    HRESULT Read(void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t) override { return S_OK; }
    HRESULT Stat(XStreamStat* pStat) override;
};

class StaticNullStream : public QimObject<IXStream, QIM::OnStackNoRefCnt> {
    QIM_DECLARE_CLASS(StaticNullStream)
public:
    // The one instance, built on first use (thread-safe) and never freed.
    static StaticNullStream* GetInstance();

    HRESULT Read(void*, uint32_t, uint32_t*) override { return S_OK; }
    HRESULT Write(const void*, uint32_t, uint32_t*) override { return S_OK; }
    HRESULT Seek(int32_t, uint32_t, uint32_t*) override { return S_OK; }
    HRESULT SetSize(uint32_t) override { return S_OK; }
    HRESULT Stat(XStreamStat*) override { return S_OK; }
};
