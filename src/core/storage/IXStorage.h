// Storages: named containers of streams. Every file the engine opens is opened by name
// through a storage, which hands back an IXStream. The storage chain (IXMultiStorage) holds
// member storages, a write storage, path aliases ("common:/...") and the playback file.
#pragma once
#include "src/core/storage/XStoragePaths.h"
#include "src/core/text/IXStream.h"

class XString;

QIM_DECLARE_GUID(IID_IXStorage);
QIM_DECLARE_GUID(IID_IXMultiStorage);

// Told the full path of each file a file-system storage opens or closes.
using XStorageCallback = void (*)(const char* pPath);

struct IXStorage : IUnknown {
    // Opens a stream without alias expansion or playback (flags: kStorageRead ...).
    virtual HRESULT CreateStream(const char* pName, uint32_t flags, IXStream** ppOut) = 0;
    // Opens a stream; the chain expands aliases and serves playback.
    virtual HRESULT OpenStream(const char* pName, uint32_t flags, IXStream** ppOut) = 0;
    virtual HRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** ppOut) = 0;
    virtual HRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** ppOut) = 0;
    // Enumerators are the zip archive's; the other storages give null.
    virtual HRESULT EnumElements(IUnknown** ppOut) = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT EnablePlayback(bool enable) = 0;
    virtual HRESULT SetPlaybackFile(const char* pName) = 0;
    virtual HRESULT AddAlias(const char* pName, const char* pPath, IXStorage* pStorage) = 0;
    // No effect anywhere; kept for the slot order.
    virtual HRESULT Reserved() = 0;
    virtual HRESULT ResolvePath(const char* pName, XString* pPath, IXStorage** ppStorage) = 0;
    virtual HRESULT SetCallbacks(XStorageCallback pfnOpen, XStorageCallback pfnClose) = 0;

protected:
    ~IXStorage() = default;
};

struct IXMultiStorage : IXStorage {
    // Appends a storage to the chain and hands it the chain's callbacks.
    virtual HRESULT AddStorage(IXStorage* pStorage) = 0;
    // Puts a storage at the front of the chain (searched first).
    virtual HRESULT InsertStorage(IXStorage* pStorage) = 0;
    // The storage that writing opens try first; it must be a member (or null).
    virtual HRESULT SetWriteStorage(IXStorage* pStorage) = 0;
    virtual uint32_t GetStorageCount() = 0;
    // No reference added; null for an index not below the count.
    virtual IXStorage* GetStorage(uint32_t index) = 0;
    virtual HRESULT RemoveStorage(IXStorage* pStorage) = 0;

protected:
    ~IXMultiStorage() = default;
};

// The process-wide default storage (no reference added for the caller). When none is set the
// root file-system storage is installed.
IXStorage* GetDefaultStorage();
// Adds a reference to the new storage and releases the previous one; null is allowed.
void SetDefaultStorage(IXStorage* pStorage);
// Releases the default storage and clears the slot (the "Storage" hook's shut-down). 0.
HRESULT ReleaseDefaultStorage();
