/*
 * Opens files of the game and writable folders as streams, for names combined with the storage's
 * root text. CreateStream does the work in a fixed order: it builds the path, confines its text,
 * makes the writable folder for a writing open, checks where links lead and only then opens an
 * XIPhoneStream. OpenStorage gives a further storage with a longer root, whose opens pass through
 * the same checks. XDefaultIPhoneStorage adds a static pointer to the current default instance.
 */
#include "src/core/storage/XIPhoneStorage.h"

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStream.h"

QIM_BEGIN_INTERFACE_MAP(XIPhoneStorage)
QIM_INTERFACE_ENTRY(IID_IXStorage, IXStorage)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(XIPhoneStorage, XIPhoneStorage, nullptr, kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(XDefaultIPhoneStorage)
QIM_CHAIN_ENTRY(XIPhoneStorage)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(XDefaultIPhoneStorage, XIPhoneStorage, nullptr, kClassKindPlain, nullptr)

XIPhoneStorage* XIPhoneStorage::Create(const char* pRoot)
{
    XIPhoneStorage* storage = QimNewObject<XIPhoneStorage>();
    if (!storage) return nullptr;
    // This reference goes to the caller. It is taken before Assign so that the failure path can
    // drop the object with Release.
    storage->AddRef();
    if (!storage->m_root.Assign(pRoot ? pRoot : "")) {
        storage->Release();
        return nullptr;
    }
    return storage;
}

HRESULT XIPhoneStorage::CreateStream(const char* pName, uint32_t flags, IXStream** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    if (!pName) return E_POINTER;
    std::string file;
    bool writing = (flags & kStorageWriting) != 0;
    HRESULT hr = ConfineStoragePath(BuildStreamPath(m_root.c_str(), pName, flags), writing, &file);
    if (QIM_FAILED(hr)) return hr;
    // The folder has to exist before the next check, because ConfineRealLocation lets a path
    // through when there is no real folder to compare it with.
    if (writing && QIM_FAILED(MakeWritableFolder())) return kStreamOpenFailed;
    hr = ConfineRealLocation(file, writing);
    if (hr == E_ACCESSDENIED) {
        WriteDebugOutputF("%s leads out of the folder it is served from: not opened\n", file.c_str());
        return hr;
    }
    if (QIM_FAILED(hr)) {
        // Links are followed here, so the message names what a link leads to. A loop of links
        // gives null and is reported as "out of reach".
        const char* what = DescribeUnopenableFile(file, false);
        WriteDebugOutputF("%s is %s: not opened\n", file.c_str(), what ? what : "out of reach");
        return hr;
    }
    QimPtr<XIPhoneStream> stream = QimNewObject<XIPhoneStream>();
    if (!stream) return E_FAIL;
    stream->SetOwner(this);
    // Nothing the game keeps in the writable folder is a link: one there was put by someone else.
    hr = stream->Open(file.c_str(), flags, m_pfnOpen, m_pfnClose, IsServedFromWritableFolder(file, writing));
    if (QIM_FAILED(hr)) return hr;
    *ppOut = stream.Detach();
    return S_OK;
}

HRESULT XIPhoneStorage::OpenStream(const char* pName, uint32_t flags, IXStream** ppOut)
{
    // The pass-through flag takes effect only through CreateStream; an open made here never
    // carries it.
    return CreateStream(pName, flags & ~kStoragePassThrough, ppOut);
}

HRESULT XIPhoneStorage::CreateStorage(const char*, uint32_t, IXStorage** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    // Success without a storage: callers must test the pointer and not just the result.
    return S_OK;
}

HRESULT XIPhoneStorage::OpenStorage(const char* pName, uint32_t mode, IXStorage** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    if (!pName) return E_POINTER;
    std::string root = BuildStoragePath(m_root.c_str(), pName, mode);
    // The new storage only records its root. Whether the folder exists, and whether it lies in a
    // served folder, is found out when a stream is opened from it.
    if (HasParentSegment(root)) return E_ACCESSDENIED;
    XIPhoneStorage* storage = Create(root.c_str());
    if (!storage) return E_FAIL;
    *ppOut = storage;
    return S_OK;
}

HRESULT XIPhoneStorage::EnumElements(IUnknown** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return S_OK;
}

HRESULT XIPhoneStorage::SetCallbacks(XStorageCallback pfnOpen, XStorageCallback pfnClose)
{
    // The callbacks are handed to each stream as it is opened, so a change here is passed on only
    // to later opens.
    m_pfnOpen = pfnOpen;
    m_pfnClose = pfnClose;
    return S_OK;
}

XDefaultIPhoneStorage::XDefaultIPhoneStorage() { s_pInstance = this; }

XDefaultIPhoneStorage::~XDefaultIPhoneStorage()
{
    // A newer instance may have taken the slot since, and destroying an older one must not clear
    // it.
    if (s_pInstance == this) s_pInstance = nullptr;
}
