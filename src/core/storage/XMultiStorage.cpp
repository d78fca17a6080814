/*
 * Answers opens by asking a list of storages in turn until one succeeds. OpenStream takes the
 * longest way: a playback record, then the alias's own storage, then Search over the write storage
 * and the chain; the other opens go straight to Search. XAliasTable holds the aliases and the
 * place in the playback file, while XMultiStorage holds the members and hands callbacks to them. A
 * write storage must already be a member, so it is set after it has been added, and removing the
 * member clears it too.
 */
#include "src/core/storage/XMultiStorage.h"

#include <cstring>

// {5B0E1A25-5302-4A10-9C11-2500000000B1}
QIM_DEFINE_GUID(CLSID_XMultiStorage, 0x5B0E1A25, 0x5302, 0x4A10, 0x9C, 0x11, 0x25, 0x00, 0x00, 0x00, 0x00, 0xB1);

QIM_BEGIN_INTERFACE_MAP(XMultiStorage)
QIM_INTERFACE_ENTRY(IID_IXMultiStorage, IXMultiStorage)
QIM_INTERFACE_ENTRY(IID_IXStorage, IXStorage)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XMultiStorage, XMultiStorage, &CLSID_XMultiStorage, kClassKindPlain, nullptr)

namespace {

bool AssignText(XString* pOut, const std::string& text)
{
    // The length is checked before the cast, so the int cannot overflow.
    return text.size() <= XString::kMaxLength && pOut->AssignBytes(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// Aliases.

HRESULT XAliasTable::AddAlias(const char* pName, const char* pPath, IXStorage* pStorage)
{
    if (!pName || !pPath) return E_POINTER;
    for (int32_t i = m_iAliasCount - 1; i >= 0; --i) {
        Entry& e = m_entries[i];
        if (e.name == pName) {
            // The new path is built aside first, so a failed Assign leaves the old entry whole.
            XString path;
            if (!path.Assign(pPath)) return E_FAIL;
            e.path = path;
            e.pStorage = pStorage;
            return S_OK;
        }
    }
    if (m_iAliasCount == kMaxAliases) return E_FAIL;
    Entry& e = m_entries[m_iAliasCount];
    // The slot lies beyond the count until both texts are in, so lookups cannot see a half-filled
    // entry.
    if (!e.name.Assign(pName) || !e.path.Assign(pPath)) {
        e.name = XString();
        e.path = XString();
        return E_FAIL;
    }
    e.pStorage = pStorage;
    ++m_iAliasCount;
    return S_OK;
}

HRESULT XAliasTable::ResolvePath(const char* pName, XString* pPath, IXStorage** ppStorage) const
{
    if (ppStorage) *ppStorage = nullptr;
    if (!pName || !pPath) return E_POINTER;
    std::string path = pName;
    if (const char* colon = std::strchr(pName, ':')) {
        size_t keyLength = static_cast<size_t>(colon - pName);
        for (int32_t i = m_iAliasCount - 1; i >= 0; --i) {
            const Entry& e = m_entries[i];
            // Comparing lengths first keeps an alias "common" from matching "com:".
            if (e.name.GetLength() != keyLength || std::memcmp(e.name.c_str(), pName, keyLength) != 0) continue;
            // With alias "common" for "data", "common:/a" becomes "common/a" when the alias has a
            // storage and the caller asked for it, else "data/a". A prefix that matches no alias
            // stays in the name, colon included.
            if (ppStorage && e.pStorage) {
                path = std::string(e.name.c_str()) + (colon + 1);
                *ppStorage = e.pStorage;
            } else {
                path = std::string(e.path.c_str()) + (colon + 1);
            }
            break;
        }
    }
    if (!AssignText(pPath, NormaliseChainPath(path))) {
        if (ppStorage) *ppStorage = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

void XAliasTable::SetPlaybackFile(IXStream* pFile)
{
    m_pPlayback = pFile;
    // A newly set file plays from its start, even if it is the same stream as before.
    m_uNextRecord = 0;
}

XLafStream* XAliasTable::NextPlaybackRecord()
{
    if (!m_pPlayback) return nullptr;
    uint32_t header = m_uNextRecord;
    uint8_t bytes[4] = {};
    uint32_t got = 0;
    XStreamStat stat{};
    // Seek takes a signed offset, so a header beyond 0x7FFFFFFF cannot be reached and counts as a
    // failure.
    bool ok = header <= 0x7FFFFFFFu && QIM_SUCCEEDED(m_pPlayback->Seek(static_cast<int32_t>(header), kSeekSet, nullptr)) &&
              QIM_SUCCEEDED(m_pPlayback->Read(bytes, 4, &got)) && got == 4 && QIM_SUCCEEDED(m_pPlayback->Stat(&stat));
    // Bytes 0A 00 00 00 at offset 0 give end 10: the data runs from 4 to 10, six bytes, and the
    // next header is at 10.
    uint32_t end = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    // Held in 64 bits so that adding 4 cannot wrap; once end >= start holds, the value fits the
    // 32-bit cast below.
    uint64_t start = uint64_t{header} + 4;
    XLafStream* record = nullptr;
    // The window does not seek, so it relies on the file standing just after the header, where the
    // 4-byte read left it.
    if (ok && end >= start && end <= stat.uSize) record = XLafStream::Create(m_pPlayback, static_cast<uint32_t>(start), end);
    if (!record) {
        SetPlaybackFile(nullptr);  // exhausted or damaged: playback ends here
        return nullptr;
    }
    record->AddRef();
    // The next record is found from this end, not from how much the caller reads. Records share
    // the file's single position, so one must be read before the next is taken.
    m_uNextRecord = end;
    return record;
}

// The chain.

bool XMultiStorage::Contains(IXStorage* pStorage)
{
    for (uint32_t i = 0; i < m_chain.GetCount(); ++i)
        if (m_chain[i] == pStorage) return true;
    return false;
}

template <class Attempt>
HRESULT XMultiStorage::Search(bool writeStorageFirst, Attempt attempt)
{
    HRESULT hr = E_FAIL;
    // The write storage is a member too, so when it fails here it is asked again in its turn
    // below.
    if (writeStorageFirst && m_pWriteStorage) {
        hr = attempt(m_pWriteStorage.get());
        if (QIM_SUCCEEDED(hr)) return hr;
    }
    for (uint32_t i = 0; i < m_chain.GetCount(); ++i) {
        hr = attempt(m_chain[i]);
        if (QIM_SUCCEEDED(hr)) return hr;
    }
    return hr;
}

HRESULT XMultiStorage::CreateStream(const char* pName, uint32_t flags, IXStream** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    return Search((flags & kStorageWriting) != 0, [&](IXStorage* s) { return s->CreateStream(pName, flags, ppOut); });
}

HRESULT XMultiStorage::OpenStream(const char* pName, uint32_t flags, IXStream** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    // An exact comparison, so an open with further flags does not use up a record. Records are
    // handed out by order alone; the name is not looked at. When none is left, the call goes on as
    // an ordinary open.
    if (flags == kStorageRead && m_aliases.IsPlaying()) {
        if (XLafStream* record = m_aliases.NextPlaybackRecord()) {
            *ppOut = record;
            return S_OK;
        }
    }
    XString path;
    IXStorage* aliasStorage = nullptr;
    HRESULT hr = m_aliases.ResolvePath(pName, &path, &aliasStorage);
    if (QIM_FAILED(hr)) return hr;
    if (aliasStorage) {
        hr = aliasStorage->OpenStream(path.c_str(), flags, ppOut);
        if (QIM_SUCCEEDED(hr)) return hr;
        // The first path used the alias name for its own storage. Resolving again without asking
        // for a storage gives the alias's path instead, which is what the chain is searched for.
        hr = m_aliases.ResolvePath(pName, &path, nullptr);
        if (QIM_FAILED(hr)) return hr;
    }
    return Search((flags & kStorageWriting) != 0, [&](IXStorage* s) { return s->OpenStream(path.c_str(), flags, ppOut); });
}

HRESULT XMultiStorage::CreateStorage(const char* pName, uint32_t mode, IXStorage** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    return Search((mode & kStorageWriting) != 0, [&](IXStorage* s) { return s->CreateStorage(pName, mode, ppOut); });
}

HRESULT XMultiStorage::OpenStorage(const char* pName, uint32_t mode, IXStorage** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    return Search((mode & kStorageWriting) != 0, [&](IXStorage* s) { return s->OpenStorage(pName, mode, ppOut); });
}

HRESULT XMultiStorage::EnumElements(IUnknown** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_NOTIMPL;
}

HRESULT XMultiStorage::EnablePlayback(bool enable)
{
    // Calls are counted: the count starts at 1, one enable brings it to 0 and playback can run,
    // and a later disable needs its own enable.
    m_aliases.EnablePlayback(enable);
    return S_OK;
}

HRESULT XMultiStorage::SetPlaybackFile(const char* pName)
{
    QimPtr<IXStream> file;
    // A null name skips the open and passes on an empty pointer, which ends playback.
    if (pName && QIM_FAILED(OpenStream(pName, kStorageRead, file.Receive()))) return S_OK;
    m_aliases.SetPlaybackFile(file);
    return S_OK;
}

HRESULT XMultiStorage::AddAlias(const char* pName, const char* pPath, IXStorage* pStorage)
{
    return m_aliases.AddAlias(pName, pPath, pStorage);
}

HRESULT XMultiStorage::ResolvePath(const char* pName, XString* pPath, IXStorage** ppStorage)
{
    return m_aliases.ResolvePath(pName, pPath, ppStorage);
}

HRESULT XMultiStorage::SetCallbacks(XStorageCallback pfnOpen, XStorageCallback pfnClose)
{
    m_pfnOpen = pfnOpen;
    m_pfnClose = pfnClose;
    for (uint32_t i = 0; i < m_chain.GetCount(); ++i) m_chain[i]->SetCallbacks(pfnOpen, pfnClose);
    return S_OK;
}

HRESULT XMultiStorage::AddStorage(IXStorage* pStorage)
{
    // Refusing duplicates lets RemoveStorage stop at its first match.
    if (!pStorage || Contains(pStorage)) return E_FAIL;
    if (!m_chain.Append(pStorage)) return E_FAIL;
    pStorage->SetCallbacks(m_pfnOpen, m_pfnClose);
    return S_OK;
}

HRESULT XMultiStorage::InsertStorage(IXStorage* pStorage)
{
    if (!pStorage || Contains(pStorage)) return E_FAIL;
    // Index 0 puts the new member ahead of the present ones in the search, where AddStorage puts
    // it last.
    return m_chain.Insert(0, pStorage) ? S_OK : E_FAIL;
}

HRESULT XMultiStorage::SetWriteStorage(IXStorage* pStorage)
{
    // Null is accepted and leaves the chain without a write storage.
    if (pStorage && !Contains(pStorage)) return E_FAIL;
    m_pWriteStorage = pStorage;
    return S_OK;
}

HRESULT XMultiStorage::RemoveStorage(IXStorage* pStorage)
{
    for (uint32_t i = 0; i < m_chain.GetCount(); ++i) {
        if (m_chain[i] != pStorage) continue;
        QimPtr<IXStorage> keep = pStorage;  // alive until both slots are cleared
        // The range is half-open, so i to i + 1 removes one member and the rest keep their order.
        m_chain.Erase(i, i + 1);
        if (m_pWriteStorage == pStorage) m_pWriteStorage = nullptr;
        return S_OK;
    }
    return E_FAIL;
}
