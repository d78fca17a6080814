// A stream whose writes become debug output (WriteDebugOutput), in pieces of at most 255
// bytes unless the text ends with its own NUL.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"

class XDebugOutStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XDebugOutStream)
public:
    static constexpr uint32_t kPieceSize = 255;

    HRESULT Read(void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetSize(uint32_t) override { return E_NOTIMPL; }
    HRESULT Stat(XStreamStat*) override { return E_NOTIMPL; }
};
