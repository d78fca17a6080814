/*
 * Passes written bytes on as debug text, whole when they already end in a NUL and otherwise in
 * terminated copies.
 */
#include "src/core/text/XDebugOutStream.h"

#include <cstring>

#include "src/core/object/QimDebug.h"

QIM_BEGIN_INTERFACE_MAP(XDebugOutStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XDebugOutStream, XDebugOutStream, nullptr, kClassKindPlain, nullptr)

HRESULT XDebugOutStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (!IsDebugOutputEnabled()) return S_OK;
    if (pCount) *pCount = length;
    if (length == 0) return S_OK;
    if (!pBuffer) return E_POINTER;
    const char* text = static_cast<const char*>(pBuffer);
    // A NUL as the last byte ensures that the text ends inside the buffer, so no copy is needed.
    if (text[length - 1] == '\0') {
        WriteDebugOutput(text);
        return S_OK;
    }
    char piece[kPieceSize + 1];
    for (uint32_t done = 0; done < length;) {
        // At most kPieceSize bytes are taken, which leaves the array's extra byte for the NUL.
        uint32_t n = length - done < kPieceSize ? length - done : kPieceSize;
        std::memcpy(piece, text + done, n);
        piece[n] = '\0';
        WriteDebugOutput(piece);
        done += n;
    }
    return S_OK;
}
