// The byte-stream interfaces and their result codes. Positions and sizes are unsigned 32-bit:
// a stream never exceeds 4 GB.
//
// Read and Write with a count pointer report the bytes moved there; a short read is then a
// success whose count tells. Without a count pointer the caller asks for every byte: a
// short read or write is then a failure (kStreamEndOfData for a read that ran out of data).
#pragma once
#include "src/core/object/QimObject.h"

constexpr HRESULT kStreamEndOfData = static_cast<HRESULT>(0x90000001u);
constexpr HRESULT kStreamBadSeekOrigin = static_cast<HRESULT>(0x90000002u);
constexpr HRESULT kStreamSeekFailed = static_cast<HRESULT>(0x90000003u);
constexpr HRESULT kStreamOpenFailed = static_cast<HRESULT>(0x90000004u);

// Seek origins.
constexpr uint32_t kSeekSet = 0;
constexpr uint32_t kSeekCurrent = 1;
constexpr uint32_t kSeekEnd = 2;

struct XStreamStat {
    uint32_t uSize;
    const char* pName;  // null, except "null" for the null stream
    uint32_t uType;     // always 2
};

// The bytes behind a stream that has them in memory.
struct XStreamBuffer {
    uint8_t* pBytes;
    uint32_t uCapacity;
};

QIM_DECLARE_GUID(IID_IXSequentialStream);
QIM_DECLARE_GUID(IID_IXStream);
QIM_DECLARE_GUID(IID_IXExtendedStream);
QIM_DECLARE_GUID(IID_IXMemoryMappedStream);

struct IXSequentialStream : IUnknown {
    virtual HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) = 0;
    virtual HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) = 0;

protected:
    ~IXSequentialStream() = default;
};

struct IXStream : IXSequentialStream {
    // pOld receives the position BEFORE the move.
    virtual HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) = 0;
    virtual HRESULT SetSize(uint32_t size) = 0;
    virtual HRESULT Stat(XStreamStat* pStat) = 0;

protected:
    ~IXStream() = default;
};

struct IXExtendedStream : IXStream {
    virtual HRESULT GetBuffer(XStreamBuffer* pBuffer) = 0;

protected:
    ~IXExtendedStream() = default;
};

struct IXMemoryMappedStream : IXStream {
    virtual HRESULT GetBuffer(XStreamBuffer* pBuffer) = 0;

protected:
    ~IXMemoryMappedStream() = default;
};

// The result of a transfer of `done` of `wanted` bytes that otherwise succeeded: the count
// goes to pCount when given; without it a short transfer is `shortCode`.
inline HRESULT QimStreamTransferResult(uint32_t done, uint32_t wanted, uint32_t* pCount, HRESULT shortCode)
{
    if (pCount) {
        *pCount = done;
        return S_OK;
    }
    return done == wanted ? S_OK : shortCode;
}
