// A stream that writes everything to each of its outputs in order.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XDynArray.h"

QIM_DECLARE_GUID(CLSID_XMultiStream);

class XMultiStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XMultiStream)
public:
    XMultiStream() = default;
    ~XMultiStream() { RemoveAll(); }

    // Appends an output (counted); E_FAIL for null or the multi stream itself, or without memory.
    HRESULT AddStream(IXSequentialStream* pStream);
    // Releases every output.
    HRESULT RemoveAll();
    uint32_t GetStreamCount() const { return m_streams.GetCount(); }
    IXSequentialStream* GetStreamAt(uint32_t i) const { return i < m_streams.GetCount() ? m_streams[i] : nullptr; }

    HRESULT Read(void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    // Writes to every output with the caller's count pointer; the first failure is returned
    // at once and the outputs after it are skipped for this write.
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetSize(uint32_t) override { return E_NOTIMPL; }
    HRESULT Stat(XStreamStat*) override { return E_NOTIMPL; }

private:
    XDynArray<IXSequentialStream*> m_streams;
};
