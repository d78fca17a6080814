// The file stream over the C library. It keeps its position in step with every transfer so
// that seeks to where it already is never reach the C library, and it puts the seek that the
// C library needs between a write and a read (and back).
#pragma once
#include <cstdio>

#include "src/core/object/QimClass.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(IID_IXCloseableStream);

// A stream whose closing can fail (a file whose last bytes cannot be flushed).
struct IXCloseableStream : IXStream {
    virtual HRESULT Close() = 0;

protected:
    ~IXCloseableStream() = default;
};

class XIPhoneStream : public QimObject<IXCloseableStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XIPhoneStream)
public:
    XIPhoneStream() = default;
    ~XIPhoneStream();

    // Writes "Opening <path>" to the debug output, closes any open file and opens the path
    // with the mode of the flags. Only a plain file is opened, and never by waiting: a named
    // pipe, socket, device or folder (and a symbolic link when links are refused) is refused
    // with a line saying what it is. kStreamOpenFailed when the file is refused or the C
    // library refuses it, E_INVALIDARG for flags that neither read nor write.
    HRESULT Open(const char* pPath, uint32_t flags, XStorageCallback pfnOpen, XStorageCallback pfnClose,
                 bool bRefuseLinks = false);
    // The close callback runs after the file is closed. E_FAIL when the C library could not
    // close it cleanly (buffered bytes lost); 0 also when nothing was open.
    HRESULT Close() override;
    void SetOwner(IXStorage* pStorage) { m_pOwner = pStorage; }
    const XString& GetPath() const { return m_path; }

    // A read that moved nothing for a request of one or more bytes gives kStreamEndOfData.
    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    // A short write gives E_FAIL (the count tells how much was written).
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t) override { return S_OK; }
    // E_FAIL for a file of 4 GB or more, whose size a stream cannot hold.
    HRESULT Stat(XStreamStat* pStat) override;

private:
    enum Direction : int32_t { kRead = -1, kNone = 0, kWrite = 1 };
    // The seek the C library needs when the transfer direction changes.
    HRESULT TurnTo(Direction direction);
    void TakeFileOffset();

    XString m_path;
    XStorageCallback m_pfnOpen = nullptr;
    XStorageCallback m_pfnClose = nullptr;
    QimPtr<IXStorage> m_pOwner;
    FILE* m_pFile = nullptr;
    uint32_t m_uPosition = 0;
    Direction m_direction = kNone;
};
