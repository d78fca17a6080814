// A file opened by name through the default storage, kept as a stack or member object by
// its users; every stream operation goes to the open stream.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/storage/IXStorage.h"

class XFile : public QimObject<IXExtendedStream, QIM::OnStack> {
    QIM_DECLARE_CLASS(XFile)
public:
    XFile() = default;
    ~XFile() { Close(); }
    // Counted, but never freed: it lives as long as its owner keeps it.
    void FinalRelease() {}

    // Closes what is open, then opens the name through the default storage (flags:
    // kStorageRead ...). The storage's failure code, else 0.
    HRESULT Open(const char* pName, uint32_t flags);
    // E_FAIL when nothing is open, or when the file could not be closed cleanly (its last
    // bytes are lost); 0 otherwise. The stream is let go in both cases.
    HRESULT Close();
    bool IsOpen() const { return m_pStream; }

    // Without an open stream these give E_FAIL and move nothing.
    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t size) override;
    HRESULT Stat(XStreamStat* pStat) override;
    // E_NOTIMPL unless the open stream has a buffer of its own.
    HRESULT GetBuffer(XStreamBuffer* pBuffer) override;

private:
    QimPtr<IXStream> m_pStream;
};
