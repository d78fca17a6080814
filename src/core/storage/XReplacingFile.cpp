#include "src/core/storage/XReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

HRESULT SyncFile(const char* pPath)
{
    int fd = ::open(pPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return E_FAIL;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? S_OK : E_FAIL;
}

}  // namespace

HRESULT XReplacingFile::Open(const char* pName, const char* pSuffix)
{
    Abandon();
    if (!pName || !pSuffix || !*pSuffix) return E_POINTER;
    IXStorage* storage = GetDefaultStorage();
    if (!storage) return E_FAIL;
    std::string name = std::string(pName) + pSuffix;
    QimPtr<IXStream> stream;
    HRESULT hr = storage->OpenStream(name.c_str(), kStorageWrite, stream.Receive());
    if (QIM_FAILED(hr)) return hr;
    // The rename needs the file's own path, which only the file-system stream knows.
    IXCloseableStream* closeable = nullptr;
    if (QIM_FAILED(stream->QueryInterface(IID_IXCloseableStream, reinterpret_cast<void**>(&closeable))))
        return E_NOTIMPL;
    QimPtr<IXCloseableStream> hold;
    hold.Attach(closeable);
    auto* file = static_cast<XIPhoneStream*>(closeable);
    if (file->GetClass() != XIPhoneStream::GetClassObject()) return E_NOTIMPL;
    m_pStream = file;
    m_temporaryPath = file->GetPath();
    const std::string temporary = m_temporaryPath.c_str();
    m_finalPath = temporary.substr(0, temporary.size() - std::char_traits<char>::length(pSuffix)).c_str();
    return S_OK;
}

HRESULT XReplacingFile::Commit()
{
    if (!m_pStream) return E_FAIL;
    HRESULT hr = m_pStream->Close();
    m_pStream = nullptr;
    if (QIM_SUCCEEDED(hr)) hr = SyncFile(m_temporaryPath.c_str());
    if (QIM_SUCCEEDED(hr) && s_pfnCommitHook) hr = s_pfnCommitHook(m_temporaryPath.c_str());
    if (QIM_SUCCEEDED(hr)) {
        const std::string final = m_finalPath.c_str();
        if (std::rename(m_temporaryPath.c_str(), final.c_str()) != 0) {
            hr = E_FAIL;
        } else {
            // The rename itself is on disk only once the folder is.
            const size_t slash = final.rfind('/');
            SyncFile(slash == std::string::npos ? "." : final.substr(0, slash == 0 ? 1 : slash).c_str());
        }
    }
    if (QIM_FAILED(hr)) std::remove(m_temporaryPath.c_str());
    m_temporaryPath = "";
    return QIM_FAILED(hr) ? hr : S_OK;
}

void XReplacingFile::Abandon()
{
    if (!m_pStream) return;
    m_pStream->Close();
    m_pStream = nullptr;
    std::remove(m_temporaryPath.c_str());
    m_temporaryPath = "";
}
