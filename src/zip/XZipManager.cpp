/*
 * Opens zip archives by path or from a stream already at hand. The path route only fetches the
 * file's stream from the default storage and then hands it to the stream route, so both share one
 * way of creating an archive and reading its directory. The list of archives holds bare pointers:
 * adding or removing one changes no reference count.
 */
#include "src/zip/XZipManager.h"

#include "src/core/object/Qimmo.h"
#include "src/core/storage/IXStorage.h"
#include "src/zip/XZipArchive.h"

QIM_DEFINE_GUID(CLSID_XZipManager, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x01, 0x03);
QIM_DEFINE_GUID(IID_IXZipManager, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x01, 0x04);

QIM_BEGIN_INTERFACE_MAP(XZipManager)
QIM_INTERFACE_ENTRY(IID_IXZipManager, IXZipManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SINGLETON_CLASS(XZipManager, XZipManager, &CLSID_XZipManager, nullptr)

XZipManager* XZipManager::Get()
{
    if (!Qimmo::Exists()) return nullptr;
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XZipManager);
    // A null service stays null through both casts, so callers must test the result.
    return static_cast<XZipManager*>(static_cast<IXZipManager*>(service));
}

HRESULT XZipManager::OpenArchive(const char* pPath, XZipArchive** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    // The archive keeps the file's own stream, which stays open as long as the archive.
    IXStorage* storage = GetDefaultStorage();
    if (!storage) return E_FAIL;
    QimPtr<IXStream> file;
    HRESULT hr = storage->OpenStream(pPath, kStorageRead, file.Receive());
    if (QIM_FAILED(hr)) return hr;
    return OpenArchiveFromStream(file, ppOut);
}

HRESULT XZipManager::OpenArchiveFromStream(IXStream* pStream, XZipArchive** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    if (!pStream) return E_POINTER;
    QimPtr<XZipArchive> archive = static_cast<XZipArchive*>(
        static_cast<IXStorage*>(XZipArchive::GetClassObject()->CreateInstance()));
    if (!archive) return E_FAIL;
    HRESULT hr = archive->Open(pStream);
    // A failed open returns with the local pointer still holding the archive, which releases it.
    // On success Detach passes that same reference to the caller.
    if (QIM_FAILED(hr)) return hr;
    *ppOut = archive.Detach();
    return S_OK;
}

void XZipManager::RemoveArchive(XZipArchive* pArchive)
{
    for (uint32_t i = 0; i < m_archives.GetCount(); ++i) {
        if (m_archives[i] == pArchive) {
            // Erasing shifts the indices, so the loop ends at the first match; a pointer that is
            // not listed changes nothing.
            m_archives.Erase(i);
            return;
        }
    }
}
