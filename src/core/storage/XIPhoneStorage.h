// The file-system storage: opens files under its root through the C library. It serves only
// the game folder and the writable folder (see XFileFolders.h): names with a ".." segment,
// and paths that would leave those folders, are refused.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/text/XString.h"

class XIPhoneStorage : public QimObject<IXStorage, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XIPhoneStorage)
public:
    XIPhoneStorage() = default;
    // A new storage (one reference for the caller) over the root; null without memory.
    static XIPhoneStorage* Create(const char* pRoot);
    const XString& GetRoot() const { return m_root; }

    // Root, then the name (a writing open takes the name alone), separators normalised, then
    // placed in its folder; a writing open makes the writable folder when it is missing. The
    // open callback hears of each file opened.
    HRESULT CreateStream(const char* pName, uint32_t flags, IXStream** ppOut) override;
    HRESULT OpenStream(const char* pName, uint32_t flags, IXStream** ppOut) override;
    HRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** ppOut) override;
    // A sub-storage whose root is the path built from this root and the name; the file system
    // is not consulted. Callbacks are not inherited.
    HRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** ppOut) override;
    HRESULT EnumElements(IUnknown** ppOut) override;
    HRESULT Commit() override { return S_OK; }
    HRESULT EnablePlayback(bool) override { return E_NOTIMPL; }
    HRESULT SetPlaybackFile(const char*) override { return E_NOTIMPL; }
    HRESULT AddAlias(const char*, const char*, IXStorage*) override { return E_NOTIMPL; }
    HRESULT Reserved() override { return E_NOTIMPL; }
    HRESULT ResolvePath(const char*, XString*, IXStorage**) override { return E_NOTIMPL; }
    HRESULT SetCallbacks(XStorageCallback pfnOpen, XStorageCallback pfnClose) override;

protected:
    XString m_root;
    XStorageCallback m_pfnOpen = nullptr;
    XStorageCallback m_pfnClose = nullptr;
};

// The root file-system storage (empty root). While one lives it is the instance that
// GetDefaultStorage installs when no default storage is set.
class XDefaultIPhoneStorage : public XIPhoneStorage {
    QIM_DECLARE_CLASS(XDefaultIPhoneStorage)
public:
    XDefaultIPhoneStorage();
    ~XDefaultIPhoneStorage();
    static XDefaultIPhoneStorage* GetInstance() { return s_pInstance; }

private:
    static inline XDefaultIPhoneStorage* s_pInstance = nullptr;
};
