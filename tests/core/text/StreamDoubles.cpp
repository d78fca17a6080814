/*
 * Implements a scripted IXStream for tests: Read serves bytes from data, Write appends one entry
 * per call to writes, and written bytes never reach data. Read and Seek share position, and the
 * two fail settings choose where an error appears.
 */
#include "tests/core/text/StreamDoubles.h"

#include <cstring>

QIM_BEGIN_INTERFACE_MAP(ScriptedStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(ScriptedStream, ScriptedStream, nullptr, kClassKindPlain, nullptr)

HRESULT ScriptedStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    ++reads;
    uint32_t end = position + length;
    uint32_t limit = failReadsFrom < data.size() ? failReadsFrom : static_cast<uint32_t>(data.size());
    uint32_t stop = end < limit ? end : limit;
    // The comparison keeps n at 0 when position lies past the limit, as it can after SetSize has
    // shrunk data; the unsigned difference would wrap.
    uint32_t n = stop > position ? stop - position : 0;
    if (n) std::memcpy(pBuffer, data.data() + position, n);
    position += n;
    if (pCount) *pCount = n;
    // Bytes before the failure point are still delivered: with 10 bytes, failReadsFrom 4 and a
    // first read of 6, the count is 4 and the result E_FAIL.
    if (n < length && position >= failReadsFrom) return E_FAIL;
    if (n == 0 && length > 0) return kStreamEndOfData;
    return S_OK;
}

HRESULT ScriptedStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    // The number of recorded entries is the index of this call. A failed call adds a marker, so
    // the next one has a new number; clearing writes starts again at 0.
    if (static_cast<int>(writes.size()) == failWriteNumber) {
        writes.emplace_back("<failed>");
        return E_FAIL;
    }
    writes.emplace_back(static_cast<const char*>(pBuffer), length);
    if (pCount) *pCount = length;
    return S_OK;
}

HRESULT ScriptedStream::Seek(int32_t offset, uint32_t origin, uint32_t* pOld)
{
    ++seeks;
    if (pOld) *pOld = position;
    // Signed 64-bit sums let a negative target show: position 4 with offset -5 gives -1, which is
    // refused, and position stays 4.
    int64_t base = origin == 0 ? 0 : origin == 1 ? position : static_cast<int64_t>(data.size());
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(data.size())) return kStreamSeekFailed;
    position = static_cast<uint32_t>(target);
    return S_OK;
}

HRESULT ScriptedStream::SetSize(uint32_t size)
{
    data.resize(size);
    return S_OK;
}

HRESULT ScriptedStream::Stat(XStreamStat* pStat)
{
    *pStat = {static_cast<uint32_t>(data.size()), nullptr, 2};
    return S_OK;
}

std::string ScriptedStream::Written() const
{
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
}
