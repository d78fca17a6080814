#include "src/core/storage/XReplacingFile.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"

namespace {

HRESULT SyncFile(const char* pPath)
{
    // Never waits on a named pipe put in the file's place meanwhile.
    int fd = ::open(pPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return E_FAIL;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? S_OK : E_FAIL;
}

// What a temporary file left by an earlier save leaves of its name when it is no plain file: a
// link, named pipe, socket or device is removed (a link itself, never what it leads to), and so
// is an empty folder; a folder with something in it stays in the way.
enum class Leftover { kNone, kRemoved, kInTheWay };

Leftover ClearLeftover(const std::string& name)
{
    std::string file;
    if (QIM_FAILED(ConfineStoragePath(name, true, &file))) return Leftover::kNone;
    const char* what = DescribeUnopenableFile(file, true);
    if (!what) return Leftover::kNone;
    const bool removed = ::unlink(file.c_str()) == 0 || (errno == EISDIR && ::rmdir(file.c_str()) == 0);
    WriteDebugOutputF("The leftover temporary file %s is %s: %s\n", file.c_str(), what,
                      removed ? "removed" : "passed by");
    return removed ? Leftover::kRemoved : Leftover::kInTheWay;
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
    // One bad leftover must not make every later save of the file fail: it is removed, or the
    // save goes through another temporary name.
    for (int other = 1; QIM_FAILED(hr) && other <= kOtherNames; ++other) {
        const Leftover leftover = ClearLeftover(name);
        if (leftover == Leftover::kNone) break;
        if (leftover == Leftover::kInTheWay) name = std::string(pName) + pSuffix + "-" + std::to_string(other);
        hr = storage->OpenStream(name.c_str(), kStorageWrite, stream.Receive());
    }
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
    m_finalPath = temporary.substr(0, temporary.size() - (name.size() - std::char_traits<char>::length(pName))).c_str();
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
