/*
 * Puts a prefix in front of each line on its way to a target stream. Both Write methods hand their
 * text to one shared template and supply only the code that writes the prefix. The line-start flag
 * lives in the stream object, so a line may arrive over several writes and still get a single
 * prefix.
 */
#include "src/core/text/XPrefixStream.h"

#include <cstring>

#include "src/core/text/FormatString.h"

namespace {

// Writes the text to the target line by line, first calling writePrefix() at the start of
// each line. A failing prefix leaves the stream at the start of the line.
template <class WritePrefix>
HRESULT WriteLinePrefixed(IXSequentialStream* pTarget, const char* pText, uint32_t length, uint8_t& atLineStart,
                          uint32_t* pCount, WritePrefix writePrefix)
{
    if (pCount) *pCount = 0;
    if (!pTarget) return E_FAIL;
    if (length && !pText) return E_POINTER;
    // Sends one piece of a line and reports progress in source bytes, so prefix bytes never enter
    // the caller's count.
    auto segment = [&](uint32_t start, uint32_t end) -> HRESULT {
        if (atLineStart) {
            HRESULT hr = writePrefix();
            if (hr < 0) return hr;
            // Cleared before the text is written: if that write fails, the prefix is already out
            // and a retry does not repeat it.
            atLineStart = 0;
        }
        HRESULT hr = pTarget->Write(pText + start, end - start, nullptr);
        if (hr >= 0 && pCount) *pCount = end;
        return hr;
    };
    uint32_t start = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (pText[i] != '\n') continue;
        // The newline goes out with its line. For "ab\ncd" the pieces are bytes 0 to 3 and 3 to 5,
        // each with a prefix, and a following "e" continues the second line without one.
        HRESULT hr = segment(start, i + 1);
        if (hr < 0) return hr;
        atLineStart = 1;
        start = i + 1;
    }
    // A text ending in a newline has nothing left here, so the next prefix waits until more text
    // comes.
    return start < length ? segment(start, length) : S_OK;
}

}  // namespace

QIM_BEGIN_INTERFACE_MAP(XTimeStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XTimeStream, XTimeStream, nullptr, kClassKindPlain, nullptr)

XTimeStream* XTimeStream::Create(IXSequentialStream* pTarget, Clock pfnClock)
{
    if (!pTarget || !pfnClock) return nullptr;
    XTimeStream* p = QimNewObject<XTimeStream>();
    if (!p) return nullptr;
    p->m_pTarget = pTarget;
    p->m_pfnClock = pfnClock;
    return p;
}

HRESULT XTimeStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    return m_pTarget ? m_pTarget->Read(pBuffer, length, pCount) : E_FAIL;
}

HRESULT XTimeStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    return WriteLinePrefixed(m_pTarget, static_cast<const char*>(pBuffer), length, m_bAtLineStart, pCount, [this] {
        char prefix[kPrefixBufferSize];
        // The clock is read once per line, not once per write. A reading of 1234 gives "   1234 |
        // ", and values above 2147483647 print as negative.
        FormatString(prefix, sizeof prefix, "%7d | ", static_cast<int32_t>(m_pfnClock()));
        return m_pTarget->Write(prefix, static_cast<uint32_t>(std::strlen(prefix)), nullptr);
    });
}

QIM_BEGIN_INTERFACE_MAP(XPrefixStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XPrefixStream, XPrefixStream, nullptr, kClassKindPlain, nullptr)

XPrefixStream* XPrefixStream::Create(IXSequentialStream* pTarget) { return CreateAs<XPrefixStream>(pTarget); }

HRESULT XPrefixStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    return m_pTarget ? m_pTarget->Read(pBuffer, length, pCount) : E_FAIL;
}

HRESULT XPrefixStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    return WriteLinePrefixed(m_pTarget, static_cast<const char*>(pBuffer), length, m_bAtLineStart, pCount, [this] {
        // An empty prefix counts as written, so the line-start flag is cleared just the same.
        return m_prefix.IsEmpty() ? S_OK : m_pTarget->Write(m_prefix.c_str(), m_prefix.GetLength(), nullptr);
    });
}

QIM_BEGIN_INTERFACE_MAP(XLogStream)
QIM_CHAIN_ENTRY(XPrefixStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XLogStream, XPrefixStream, nullptr, kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(XEventLogStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XEventLogStream, XLogStream, nullptr, kClassKindPlain, nullptr)
