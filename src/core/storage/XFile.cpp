/*
 * Forwards stream calls to one stream that the default storage opened by name. Open has to succeed
 * before the other calls reach anything, and Close, which the destructor also runs, lets the
 * stream go. Close and GetBuffer ask the stream for an optional interface through QueryInterface,
 * because not every stream has one.
 */
#include "src/core/storage/XFile.h"

#include "src/core/storage/XIPhoneStream.h"

QIM_BEGIN_INTERFACE_MAP(XFile)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(XFile, XFile, nullptr, kClassKindPlain, nullptr)

HRESULT XFile::Open(const char* pName, uint32_t flags)
{
    // The old stream is dropped first, so a failed open does not leave the object working on the
    // former file.
    m_pStream = nullptr;
    IXStorage* storage = GetDefaultStorage();
    if (!storage) return E_FAIL;
    HRESULT hr = storage->OpenStream(pName, flags, m_pStream.Receive());
    return QIM_FAILED(hr) ? hr : S_OK;
}

HRESULT XFile::Close()
{
    if (!m_pStream) return E_FAIL;
    HRESULT hr = S_OK;
    void* closeable = nullptr;
    // An explicit close is the way to learn of a failure, which letting the pointer go would not
    // report. A stream without this interface counts as closed cleanly.
    if (QIM_SUCCEEDED(m_pStream->QueryInterface(IID_IXCloseableStream, &closeable))) {
        hr = static_cast<IXCloseableStream*>(closeable)->Close();
        // Gives back the reference that QueryInterface added; m_pStream still holds its own.
        static_cast<IXCloseableStream*>(closeable)->Release();
    }
    m_pStream = nullptr;
    return QIM_FAILED(hr) ? E_FAIL : S_OK;
}

HRESULT XFile::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return m_pStream ? m_pStream->Read(pBuffer, length, pCount) : E_FAIL;
}

HRESULT XFile::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return m_pStream ? m_pStream->Write(pBuffer, length, pCount) : E_FAIL;
}

HRESULT XFile::Seek(int32_t offset, uint32_t origin, uint32_t* pOld)
{
    return m_pStream ? m_pStream->Seek(offset, origin, pOld) : E_FAIL;
}

HRESULT XFile::SetSize(uint32_t size) { return m_pStream ? m_pStream->SetSize(size) : E_FAIL; }

HRESULT XFile::Stat(XStreamStat* pStat) { return m_pStream ? m_pStream->Stat(pStat) : E_FAIL; }

HRESULT XFile::GetBuffer(XStreamBuffer* pBuffer)
{
    if (!m_pStream) return E_FAIL;
    void* extended = nullptr;
    if (QIM_FAILED(m_pStream->QueryInterface(IID_IXExtendedStream, &extended))) return E_NOTIMPL;
    HRESULT hr = static_cast<IXExtendedStream*>(extended)->GetBuffer(pBuffer);
    static_cast<IXExtendedStream*>(extended)->Release();
    return hr;
}
