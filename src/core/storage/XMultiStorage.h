// The storage chain: member storages searched in order, a write storage that writing opens
// try first, up to 16 path aliases and the playback file.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/storage/XLafStream.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_XMultiStorage);

// Aliases ("common" for "common:/...") and the playback file of a chain.
//
// A playback file holds recorded file reads in order: records of a u32 (least significant
// byte first) giving the file offset where the record's data ends, then the data; the first
// record starts at offset 0, each next one where the previous ended.
class XAliasTable {
public:
    static constexpr int32_t kMaxAliases = 16;

    // Replaces the path and storage of a name already there; a new name takes the next entry.
    // E_FAIL (nothing changed) for a 17th name.
    HRESULT AddAlias(const char* pName, const char* pPath, IXStorage* pStorage);
    // Expands the alias before the first colon (case-sensitive, the latest entry first) and
    // normalises the separators. Asked for the storage and the alias has one: the alias NAME
    // and the rest, with that storage (no reference added).
    HRESULT ResolvePath(const char* pName, XString* pPath, IXStorage** ppStorage) const;
    int32_t GetAliasCount() const { return m_iAliasCount; }

    // Playback runs while the suspend count is 0 (it starts at 1) and a file is set.
    void EnablePlayback(bool enable) { m_iSuspendCount += enable ? -1 : 1; }
    bool IsPlaying() const { return m_iSuspendCount == 0 && m_pPlayback; }
    // The file to play back from its first record; null stops playback.
    void SetPlaybackFile(IXStream* pFile);
    // A window stream (one reference for the caller) over the next record. An exhausted or
    // damaged file (a header that cannot be read, or an end before its own data or beyond
    // the file) stops playback and gives null.
    XLafStream* NextPlaybackRecord();

private:
    struct Entry {
        XString name;
        XString path;
        QimPtr<IXStorage> pStorage;
    };

    int32_t m_iSuspendCount = 1;
    QimPtr<IXStream> m_pPlayback;
    uint32_t m_uNextRecord = 0;  // offset of the next record's header
    int32_t m_iAliasCount = 0;
    Entry m_entries[kMaxAliases];  // destroyed last entry first
};

class XMultiStorage : public QimObject<IXMultiStorage, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XMultiStorage)
public:
    XMultiStorage() = default;

    // No alias expansion or playback: the write storage first for a writing open, then every
    // member in order.
    HRESULT CreateStream(const char* pName, uint32_t flags, IXStream** ppOut) override;
    // Playback (flags exactly 1), the alias's own storage, the write storage for a writing
    // open, then every member in order; the code of the last attempt when none succeeds.
    HRESULT OpenStream(const char* pName, uint32_t flags, IXStream** ppOut) override;
    HRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** ppOut) override;
    HRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** ppOut) override;
    HRESULT EnumElements(IUnknown** ppOut) override;
    HRESULT Commit() override { return E_NOTIMPL; }
    HRESULT EnablePlayback(bool enable) override;
    // Opens the file through the chain itself; a file that cannot be opened changes nothing.
    HRESULT SetPlaybackFile(const char* pName) override;
    HRESULT AddAlias(const char* pName, const char* pPath, IXStorage* pStorage) override;
    HRESULT Reserved() override { return S_OK; }
    HRESULT ResolvePath(const char* pName, XString* pPath, IXStorage** ppStorage) override;
    HRESULT SetCallbacks(XStorageCallback pfnOpen, XStorageCallback pfnClose) override;

    HRESULT AddStorage(IXStorage* pStorage) override;
    HRESULT InsertStorage(IXStorage* pStorage) override;
    HRESULT SetWriteStorage(IXStorage* pStorage) override;
    uint32_t GetStorageCount() override { return m_chain.GetCount(); }
    IXStorage* GetStorage(uint32_t index) override { return index < m_chain.GetCount() ? m_chain[index] : nullptr; }
    HRESULT RemoveStorage(IXStorage* pStorage) override;

    const XAliasTable& GetAliasTable() const { return m_aliases; }

private:
    bool Contains(IXStorage* pStorage);
    // The write storage first when asked, then every member: the first success, else the code
    // of the last attempt (E_FAIL when none was made).
    template <class Attempt>
    HRESULT Search(bool writeStorageFirst, Attempt attempt);

    QimPtrArray<IXStorage> m_chain;
    QimPtr<IXStorage> m_pWriteStorage;
    XStorageCallback m_pfnOpen = nullptr;
    XStorageCallback m_pfnClose = nullptr;
    XAliasTable m_aliases;
};
