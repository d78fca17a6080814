// A zip archive mounted as a read-only storage. The central directory is read once when the
// archive is opened; each member opens as its own stream (XZipStream) over the archive's
// stream, which every member stream shares. Only stored (a plain copy) and deflated members
// of single-disk archives without encryption are read.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/text/XDynArray.h"

class XZipManager;

QIM_DECLARE_GUID(CLSID_XZipArchive);
QIM_DECLARE_GUID(IID_IXStorageEnum);

// Compression methods that members can be read with.
constexpr uint16_t kZipStored = 0;
constexpr uint16_t kZipDeflated = 8;

// One member, as its central directory header describes it.
struct XZipEntry {
    static constexpr uint32_t kMaxNameLength = 51;

    char szName[kMaxNameLength + 1];  // every "\" replaced by "/"
    uint32_t uLocalHeaderOffset;
    uint32_t uCompressedSize;
    uint32_t uUncompressedSize;
    uint32_t uCrc32;
    uint16_t uMethod;
    uint16_t uFlags;  // general purpose flags; bit 0: encrypted
};

// Walks an archive's members in directory order.
struct IXStorageEnum : IUnknown {
    // Fills up to count records (size = the compressed size, the name pointing into the
    // archive, type 2) from the next members; fetched tells how many. 1 when fewer than count
    // were left, 0 otherwise; E_FAIL without an archive.
    virtual HRESULT Next(XStreamStat* pRecords, uint32_t count, uint32_t* pFetched) = 0;
    // Passes over count members; 1 when the end came first.
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;

protected:
    ~IXStorageEnum() = default;
};

class XZipArchive : public QimObject<IXStorage, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XZipArchive)
public:
    XZipArchive();
    ~XZipArchive();

    // Reads the central directory from the stream and keeps the stream (counted). E_FAIL for
    // anything that is not a well-formed archive (every header and length is checked against
    // the stream's size), E_NOTIMPL for multi-disk archives; a member whose name is longer
    // than 51 characters is left out of the entry table (it cannot be opened, the others can);
    // the archive then holds no stream. An archive opens once: a later call gives 0 when the
    // first succeeded, else E_FAIL, and reads nothing.
    HRESULT Open(IXStream* pStream);

    uint32_t GetEntryCount() const { return m_entries.GetCount(); }
    const XZipEntry* GetEntry(uint32_t index) const { return index < GetEntryCount() ? &m_entries[index] : nullptr; }

    HRESULT CreateStream(const char*, uint32_t, IXStream** ppOut) override;
    // Flags exactly kStorageRead; the name is matched ignoring ASCII case, "\" as "/".
    // E_FAIL for a name not in the archive or a member whose local header is damaged;
    // E_NOTIMPL for another compression method or an encrypted member.
    HRESULT OpenStream(const char* pName, uint32_t flags, IXStream** ppOut) override;
    HRESULT CreateStorage(const char*, uint32_t, IXStorage** ppOut) override;
    HRESULT OpenStorage(const char*, uint32_t, IXStorage** ppOut) override;
    // An IXStorageEnum (one reference for the caller).
    HRESULT EnumElements(IUnknown** ppOut) override;
    HRESULT Commit() override { return S_OK; }
    HRESULT EnablePlayback(bool) override { return E_NOTIMPL; }
    HRESULT SetPlaybackFile(const char*) override { return E_NOTIMPL; }
    HRESULT AddAlias(const char*, const char*, IXStorage*) override { return E_NOTIMPL; }
    HRESULT Reserved() override { return E_NOTIMPL; }
    HRESULT ResolvePath(const char*, XString*, IXStorage**) override { return E_NOTIMPL; }
    HRESULT SetCallbacks(XStorageCallback, XStorageCallback) override { return E_NOTIMPL; }

private:
    HRESULT ReadDirectory();
    // Where the entry's data starts, from its local header; E_FAIL when the header is not
    // one or the data would pass the archive's end.
    HRESULT FindData(const XZipEntry& entry, uint32_t* pOffset);

    QimPtr<IXStream> m_pStream;
    QimPtr<XZipManager> m_pManager;
    uint8_t m_bDirectoryRead = 0;
    uint32_t m_uDirectoryStart = 0;  // members' data lies before the directory
    XDynArray<XZipEntry> m_entries;
};

class XZipStorageEnum : public QimObject<IXStorageEnum, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XZipStorageEnum)
public:
    XZipStorageEnum() = default;
    void SetArchive(XZipArchive* pArchive) { m_pArchive = pArchive; }

    HRESULT Next(XStreamStat* pRecords, uint32_t count, uint32_t* pFetched) override;
    HRESULT Skip(uint32_t count) override;
    HRESULT Reset() override;

private:
    QimPtr<XZipArchive> m_pArchive;
    uint32_t m_uNext = 0;  // index of the next entry to report
};
