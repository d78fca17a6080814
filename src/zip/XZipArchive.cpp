/*
 * Gives read access to the members of a zip archive held in a stream. Open loads the central
 * directory into m_entries once; OpenStream then looks a name up there, finds where its data
 * starts and hands out a stream over it, while the enumerator walks the same table by index.
 * Nothing can be opened until Open has succeeded. Creating members and nested storages is answered
 * with E_NOTIMPL.
 */
#include "src/zip/XZipArchive.h"

#include <strings.h>

#include "src/zip/XZipManager.h"
#include "src/zip/XZipStream.h"

QIM_DEFINE_GUID(CLSID_XZipArchive, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x01, 0x01);
QIM_DEFINE_GUID(IID_IXStorageEnum, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x01, 0x02);

QIM_BEGIN_INTERFACE_MAP(XZipArchive)
QIM_INTERFACE_ENTRY(IID_IXStorage, IXStorage)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XZipArchive, XZipArchive, &CLSID_XZipArchive, kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(XZipStorageEnum)
QIM_INTERFACE_ENTRY(IID_IXStorageEnum, IXStorageEnum)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XZipStorageEnum, XZipStorageEnum, nullptr, kClassKindPlain, nullptr)

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kDirectorySignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
// These sizes cover the fixed part of each record; names, extra fields and comments follow it with
// lengths of their own.
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kMaxCommentLength = 0xFFFF;
constexpr uint32_t kDirectoryHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint16_t kEncryptedFlag = 1;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
// sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Reads exactly length bytes at the offset.
HRESULT ReadAt(IXStream* pStream, uint32_t offset, void* pOut, uint32_t length)
{
    // Seek takes a signed 32-bit offset, so anything above 0x7FFFFFFF is refused before the cast.
    // The call moves the position of the shared stream.
    if (offset > 0x7FFFFFFFu) return E_FAIL;
    uint32_t got = 0;
    if (QIM_FAILED(pStream->Seek(static_cast<int32_t>(offset), kSeekSet, nullptr)) ||
        QIM_FAILED(pStream->Read(pOut, length, &got)) || got != length)
        return E_FAIL;
    return S_OK;
}

}  // namespace

// The archive is registered with the manager for its whole lifetime; the destructor takes it out
// again. Both allow for there being no manager.
XZipArchive::XZipArchive() : m_pManager(XZipManager::Get())
{
    if (m_pManager) m_pManager->AddArchive(this);
}

XZipArchive::~XZipArchive()
{
    if (m_pManager) m_pManager->RemoveArchive(this);
}

HRESULT XZipArchive::Open(IXStream* pStream)
{
    if (!pStream) return E_POINTER;
    if (m_bDirectoryRead) return m_pStream ? S_OK : E_FAIL;
    // Set before reading, so the first attempt is final. After a success, later calls return S_OK
    // without looking at their stream; after a failure m_pStream is null and they return E_FAIL.
    m_bDirectoryRead = 1;
    m_pStream = pStream;
    HRESULT hr = ReadDirectory();
    if (QIM_FAILED(hr)) {
        m_pStream = nullptr;
        m_entries.Free();
    }
    return hr;
}

// Finds the end record, checks the directory's bounds against it and fills m_entries. On failure
// the table may be partly filled; Open then frees it.
HRESULT XZipArchive::ReadDirectory()
{
    uint32_t size = 0;
    if (QIM_FAILED(m_pStream->Seek(0, kSeekEnd, nullptr)) || QIM_FAILED(m_pStream->Seek(0, kSeekCurrent, &size)))
        return E_FAIL;
    if (size < kEndRecordSize) return E_FAIL;

    // The end record lies in the last 22 bytes plus at most a 64 KB comment: one read, then a
    // scan backwards from the latest place it can start.
    uint32_t tailLength = size < kEndRecordSize + kMaxCommentLength ? size : kEndRecordSize + kMaxCommentLength;
    uint32_t tailStart = size - tailLength;
    XDynArray<uint8_t> tail;
    if (!tail.Resize(tailLength, 0)) return E_FAIL;
    if (QIM_FAILED(ReadAt(m_pStream, tailStart, tail.begin(), tailLength))) return E_FAIL;
    const uint8_t* end = nullptr;
    // Starts at the last offset where a whole end record fits: a 100-byte file gives a tail of 100
    // and a first p of 78. The decrement sits in the condition, so p = 0 is tried as well and the
    // unsigned counter ends the loop cleanly.
    for (uint32_t p = tailLength - kEndRecordSize + 1; p-- > 0;) {
        if (Le32(&tail[p]) == kEndSignature) {
            end = &tail[p];
            break;
        }
    }
    if (!end) return E_FAIL;
    uint32_t endOffset = tailStart + static_cast<uint32_t>(end - tail.begin());
    uint16_t disk = Le16(end + 4), directoryDisk = Le16(end + 6);
    uint16_t entriesOnDisk = Le16(end + 8), count = Le16(end + 10);
    uint32_t directorySize = Le32(end + 12), directoryOffset = Le32(end + 16);
    // Only an archive held on a single disk is supported.
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != count) return E_NOTIMPL;
    // The offset is compared first, so the subtraction cannot wrap.
    if (directoryOffset > endOffset || directorySize > endOffset - directoryOffset) return E_FAIL;
    // Every entry needs at least its fixed header, so 3 entries require 138 directory bytes.
    if (uint64_t{count} * kDirectoryHeaderSize > directorySize) return E_FAIL;

    XDynArray<uint8_t> directory;
    if (!directory.Resize(directorySize, 0) || !m_entries.Resize(count, XZipEntry{}))
        return E_FAIL;
    if (directorySize && QIM_FAILED(ReadAt(m_pStream, directoryOffset, directory.begin(), directorySize)))
        return E_FAIL;
    uint32_t at = 0;
    uint32_t kept = 0;
    for (uint32_t k = 0; k < count; ++k) {
        // The slot index is kept, not k: a member passed over leaves its slot for the next one,
        // and the table has no gaps.
        XZipEntry& entry = m_entries[kept];
        // Holds because at never exceeds directorySize: each step forward is checked against the
        // bytes that remain.
        if (directorySize - at < kDirectoryHeaderSize) return E_FAIL;
        const uint8_t* h = &directory[at];
        if (Le32(h) != kDirectorySignature) return E_FAIL;
        uint32_t nameLength = Le16(h + 28);
        uint64_t headerLength = uint64_t{kDirectoryHeaderSize} + nameLength + Le16(h + 30) + Le16(h + 32);
        if (headerLength > directorySize - at) return E_FAIL;
        if (nameLength > XZipEntry::kMaxNameLength) {
            // The entry table has no room for the name: that member cannot be opened, the
            // others can.
            at += static_cast<uint32_t>(headerLength);
            continue;
        }
        for (uint32_t i = 0; i < nameLength; ++i) {
            char c = static_cast<char>(h[kDirectoryHeaderSize + i]);
            // Names are compared as C strings, so a zero inside one would hide the rest of it.
            if (c == '\0') return E_FAIL;
            // OpenStream changes backslashes in the same way, so either spelling finds the member.
            entry.szName[i] = c == '\\' ? '/' : c;
        }
        entry.szName[nameLength] = '\0';
        entry.uFlags = Le16(h + 8);
        entry.uMethod = Le16(h + 10);
        entry.uCrc32 = Le32(h + 16);
        entry.uCompressedSize = Le32(h + 20);
        entry.uUncompressedSize = Le32(h + 24);
        entry.uLocalHeaderOffset = Le32(h + 42);
        // A first bound on the member: its header offset plus packed size must end before the
        // directory. The exact start of the data is only worked out in FindData.
        if (entry.uLocalHeaderOffset > directoryOffset ||
            entry.uCompressedSize > directoryOffset - entry.uLocalHeaderOffset)
            return E_FAIL;
        at += static_cast<uint32_t>(headerLength);
        ++kept;
    }
    // Cuts off the slots left unused by members that were passed over, so lookups and enumeration
    // see only real entries.
    m_entries.Resize(kept, XZipEntry{});
    m_uDirectoryStart = directoryOffset;
    return S_OK;
}

// Works out where a member's bytes begin. The name and extra lengths come from the local header,
// as they can differ from those in the directory. A header at 100 with a 5-byte name and no extra
// field puts the data at 135. The whole packed range must end by the start of the directory.
HRESULT XZipArchive::FindData(const XZipEntry& entry, uint32_t* pOffset)
{
    uint8_t h[kLocalHeaderSize];
    if (QIM_FAILED(ReadAt(m_pStream, entry.uLocalHeaderOffset, h, kLocalHeaderSize))) return E_FAIL;
    if (Le32(h) != kLocalSignature) return E_FAIL;
    uint64_t data = uint64_t{entry.uLocalHeaderOffset} + kLocalHeaderSize + Le16(h + 26) + Le16(h + 28);
    if (data > m_uDirectoryStart || entry.uCompressedSize > m_uDirectoryStart - data) return E_FAIL;
    *pOffset = static_cast<uint32_t>(data);
    return S_OK;
}

// The output pointer is cleared even though the call is refused, so the caller is not left with an
// old value.
HRESULT XZipArchive::CreateStream(const char*, uint32_t, IXStream** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_NOTIMPL;
}

// Looks the name up without regard to case; if several members match, the first in directory order
// is used. The result is null on any failure after the pointer check.
HRESULT XZipArchive::OpenStream(const char* pName, uint32_t flags, IXStream** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    if (flags != kStorageRead) return E_NOTIMPL;
    if (!pName || !m_pStream) return E_FAIL;
    char name[256];
    size_t length = strnlen(pName, sizeof name - 1);
    for (size_t i = 0; i < length; ++i) name[i] = pName[i] == '\\' ? '/' : pName[i];
    name[length] = '\0';

    const XZipEntry* entry = nullptr;
    for (const XZipEntry& e : m_entries) {
        if (strcasecmp(e.szName, name) == 0) {
            entry = &e;
            break;
        }
    }
    if (!entry) return E_FAIL;
    // Members that are encrypted or packed by another method exist but cannot be read, which
    // E_NOTIMPL tells apart from a missing name.
    if ((entry->uFlags & kEncryptedFlag) || (entry->uMethod != kZipStored && entry->uMethod != kZipDeflated))
        return E_NOTIMPL;
    // Stored data is not packed, so its two sizes have to agree.
    if (entry->uMethod == kZipStored && entry->uCompressedSize != entry->uUncompressedSize) return E_FAIL;
    uint32_t data = 0;
    if (QIM_FAILED(FindData(*entry, &data))) return E_FAIL;
    // The smart pointer releases the new stream if Init fails; on success Detach passes its
    // reference to the caller.
    QimPtr<XZipStream> stream = QimNewObject<XZipStream>();
    if (!stream || QIM_FAILED(stream->Init(this, m_pStream, data, *entry))) return E_FAIL;
    *ppOut = stream.Detach();
    return S_OK;
}

HRESULT XZipArchive::CreateStorage(const char*, uint32_t, IXStorage** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_NOTIMPL;
}

HRESULT XZipArchive::OpenStorage(const char*, uint32_t, IXStorage** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_NOTIMPL;
}

HRESULT XZipArchive::EnumElements(IUnknown** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    XZipStorageEnum* e = QimNewObject<XZipStorageEnum>();
    if (!e) return E_FAIL;
    e->SetArchive(this);
    // This reference belongs to the caller, who has to release it.
    e->AddRef();
    *ppOut = e;
    return S_OK;
}

// Enumeration

HRESULT XZipStorageEnum::Next(XStreamStat* pRecords, uint32_t count, uint32_t* pFetched)
{
    if (pFetched) *pFetched = 0;
    if (!m_pArchive) return E_FAIL;
    if (!pRecords && count) return E_POINTER;
    uint32_t filled = 0;
    for (; filled < count; ++filled) {
        const XZipEntry* entry = m_pArchive->GetEntry(m_uNext);
        if (!entry) break;
        ++m_uNext;
        // The size reported is the packed one, not the size after unpacking.
        pRecords[filled] = XStreamStat{entry->uCompressedSize, entry->szName, 2};
    }
    if (pFetched) *pFetched = filled;
    return filled == count ? S_OK : S_FALSE;
}

HRESULT XZipStorageEnum::Skip(uint32_t count)
{
    if (!m_pArchive) return E_FAIL;
    // Comparing count with what is left avoids an overflow in m_uNext + count. With 5 entries and
    // m_uNext at 3, Skip(4) stops at 5 and returns S_FALSE.
    uint32_t left = m_pArchive->GetEntryCount() - m_uNext;
    if (count > left) {
        m_uNext += left;
        return S_FALSE;
    }
    m_uNext += count;
    return S_OK;
}

HRESULT XZipStorageEnum::Reset()
{
    m_uNext = 0;
    return S_OK;
}
