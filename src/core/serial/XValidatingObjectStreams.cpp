/*
 * Writes and reads the compact object form by replacing the table steps of the binary streams.
 * SetMap has to come first on both sides, with the same table, because positions in it stand for
 * classes. When writing, NumberTypes fills the per-position counts that WriteTypeTable then packs
 * into groups. When reading, ReadTypeTable unpacks the groups into the inherited type records and
 * derives the header totals from them, as the form does not store these.
 */
#include "src/core/serial/XValidatingObjectStreams.h"

#include <cstring>

#include "src/core/object/QimDebug.h"
#include "src/core/text/XString.h"

QIM_DEFINE_GUID(IID_IXValidationMap, 0x5B0E1B17, 0x4F11, 0x4A20, 0x9C, 0x01, 0x6E, 0x2D, 0x11, 0xA0, 0x00, 0x10);
QIM_DEFINE_GUID(CLSID_XValidatingObjectOutputStream, 0x5B0E1B17, 0x4F11, 0x4A20, 0x9C, 0x01, 0x6E, 0x2D, 0x11, 0xA0,
                0x00, 0x11);
QIM_DEFINE_GUID(CLSID_XValidatingObjectInputStream, 0x5B0E1B17, 0x4F11, 0x4A20, 0x9C, 0x01, 0x6E, 0x2D, 0x11, 0xA0,
                0x00, 0x12);

QIM_BEGIN_INTERFACE_MAP(XValidatingObjectOutputStream)
QIM_INTERFACE_ENTRY(IID_IXObjectOutputStream, IXObjectOutputStream)
QIM_INTERFACE_ENTRY(IID_IXValidationMap, IXValidationMap)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XValidatingObjectOutputStream, XBinaryObjectOut, &CLSID_XValidatingObjectOutputStream,
                    kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(XValidatingObjectInputStream)
QIM_INTERFACE_ENTRY(IID_IXObjectInputStream, IXObjectInputStream)
QIM_INTERFACE_ENTRY(IID_IXValidationMap, IXValidationMap)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XValidatingObjectInputStream, XBinaryObjectIn, &CLSID_XValidatingObjectInputStream,
                    kClassKindPlain, nullptr)

namespace {

uint32_t CountEntries(const GUID* const* ppClassIds)
{
    // A null table counts as empty, so the stream then has no mapped class at all.
    uint32_t n = 0;
    while (ppClassIds && ppClassIds[n]) ++n;
    return n;
}

constexpr uint32_t kMaxByte = 255;

}  // namespace

HRESULT XValidatingObjectOutputStream::SetMap(const GUID* const* ppClassIds)
{
    m_ppMap = ppClassIds;
    m_uMapCount = CountEntries(ppClassIds);
    return S_OK;
}

// Two passes are needed, because m_types has its own order while object numbers must follow the
// mapping. The first pass files each entry under its position, the second hands out number ranges.
// With 2 objects at position 1 and 3 at position 4, the classes start at 1 and 3.
HRESULT XValidatingObjectOutputStream::NumberTypes()
{
    m_counts.assign(m_uMapCount, 0);
    std::vector<TypeEntry*> byPosition(m_uMapCount, nullptr);
    for (TypeEntry& entry : m_types) {
        // A class without objects need not be in the map.
        if (entry.uInstanceCount == 0) continue;
        uint32_t position = 0;
        while (position < m_uMapCount && !QimGuidEqual(*m_ppMap[position], *entry.pClass->GetClassId())) ++position;
        if (position == m_uMapCount) {
            XString message;
            message.Format("Class '%s' not in mapping table", entry.pClass->GetName());
            QimReportError(message.c_str(), E_FAIL);
            return Fail(E_FAIL);
        }
        // Without this check the cast below would turn 256 into 0, which means no objects.
        if (entry.uInstanceCount > kMaxByte) return Fail(E_FAIL);
        m_counts[position] = static_cast<uint8_t>(entry.uInstanceCount);
        byPosition[position] = &entry;
    }
    uint32_t next = 1;
    for (TypeEntry* pEntry : byPosition) {
        if (!pEntry) continue;
        pEntry->uFirstIndex = pEntry->uNextIndex = next;
        next += pEntry->uInstanceCount;
    }
    // The root is the first object of its class; it must be object 1.
    if (m_pRoot) {
        const TypeEntry& root = m_types[m_objects.front().uType];
        if (root.uFirstIndex != 1) return Fail(E_FAIL);
    }
    return S_OK;
}

HRESULT XValidatingObjectOutputStream::WriteHeader()
{
    const uint8_t header[2] = {kCompactMagic, 0};
    return Put(header, sizeof header);
}

HRESULT XValidatingObjectOutputStream::WriteTypeTable()
{
    // Counts {0, 0, 3, 1, 0, 2} become the bytes 2 2 3 1, then 1 1 2: skip two, take two counts,
    // skip one, take one. Zeros at the end get no group, as the reader starts with all counts
    // zero.
    std::vector<uint8_t> groups;
    size_t i = 0, n = m_counts.size();
    for (;;) {
        uint32_t skipped = 0;
        for (; i < n && m_counts[i] == 0; ++i) ++skipped;
        if (i == n) break;
        // A gap longer than one byte can state is split into groups without counts: 300 skipped
        // positions give 255 0, then 45 in the group that follows.
        for (; skipped > kMaxByte; skipped -= kMaxByte) groups.insert(groups.end(), {uint8_t(kMaxByte), 0});
        size_t start = i;
        while (i < n && m_counts[i] != 0 && i - start < kMaxByte) ++i;
        groups.push_back(static_cast<uint8_t>(skipped));
        groups.push_back(static_cast<uint8_t>(i - start));
        groups.insert(groups.end(), m_counts.begin() + start, m_counts.begin() + i);
    }
    if (groups.size() > kMaxByte) return Fail(E_FAIL);
    uint8_t size = static_cast<uint8_t>(groups.size());
    HRESULT hr = Put(&size, 1);
    if (QIM_SUCCEEDED(hr)) hr = Put(groups.data(), size);
    return hr;
}

HRESULT XValidatingObjectOutputStream::WriteStringTable()
{
    uint32_t count = m_strings.GetCount();
    std::vector<uint16_t> offsets(count, 0);
    std::vector<char> texts;
    for (const auto& [text, index] : m_strings.GetMap()) {
        // Tests where this text starts, not where it ends: only the start has to fit 16 bits.
        if (texts.size() > 0xFFFF) return Fail(E_FAIL);
        // Texts are laid out in map order but offsets are filed by index: if "b" has index 0 and
        // "a" index 1, the texts are a, b and the offsets 2, 0.
        offsets[index] = static_cast<uint16_t>(texts.size());
        texts.insert(texts.end(), text.c_str(), text.c_str() + std::strlen(text.c_str()) + 1);
    }
    HRESULT hr = Put(&count, sizeof count);
    if (QIM_SUCCEEDED(hr)) hr = Put(offsets.data(), count * static_cast<uint32_t>(sizeof(uint16_t)));
    if (QIM_SUCCEEDED(hr)) hr = Put(texts.data(), static_cast<uint32_t>(texts.size()));
    return hr;
}

HRESULT XValidatingObjectInputStream::SetMap(const GUID* const* ppClassIds)
{
    m_ppMap = ppClassIds;
    m_uMapCount = CountEntries(ppClassIds);
    m_types.assign(m_uMapCount, nullptr);
    // Keeps m_types parallel to the map, so that ReadTypeTable can use one position for both.
    for (uint32_t i = 0; i < m_uMapCount; ++i) m_types[i] = Qimmo::GetInstance()->FindType(*m_ppMap[i]);
    return S_OK;
}

HRESULT XValidatingObjectInputStream::ReadHeader()
{
    // Only two header bytes are stored, so the counts and the root index stay zero until
    // ReadTypeTable derives them.
    std::memset(&m_header, 0, sizeof m_header);
    m_typeRecords.Clear();
    uint8_t header[2] = {};
    HRESULT hr = ReadRaw(header, sizeof header);
    if (QIM_FAILED(hr)) return hr;
    if (header[0] != kCompactMagic || header[1] != 0) return Fail(E_FAIL);
    m_header.uVersion = XBinaryFormat::kVersion;
    return S_OK;
}

HRESULT XValidatingObjectInputStream::ReadTypeTable()
{
    uint8_t size = 0;
    uint8_t groups[kMaxByte];
    HRESULT hr = ReadRaw(&size, 1);
    if (QIM_SUCCEEDED(hr)) hr = ReadRaw(groups, size);
    if (QIM_FAILED(hr)) return hr;
    std::vector<uint8_t> counts(m_uMapCount, 0);
    uint32_t position = 0;
    for (uint32_t i = 0; i < size;) {
        // The first test makes sure that the length byte exists before the second reads it; the
        // second, that all m counts lie within the chunk.
        if (size - i < 2 || size - i - 2 < groups[i + 1]) return Fail(E_FAIL);
        position += groups[i];
        uint32_t m = groups[i + 1];
        if (position + m > m_uMapCount) return Fail(E_FAIL);
        for (uint32_t k = 0; k < m; ++k) counts[position + k] = groups[i + 2 + k];
        position += m;
        i += 2 + m;
    }
    uint32_t total = 0;
    for (uint32_t p = 0; p < m_uMapCount; ++p) {
        if (counts[p] == 0) continue;
        XBinaryFormat::TypeRecord record = {};
        std::memcpy(record.acTag, XBinaryFormat::kTypeTag, sizeof record.acTag);
        // No class version is stored, so the registered type's version is used, or 0 for an
        // unknown class.
        record.uVersion = m_types[p] ? m_types[p]->GetVersion() : 0;
        record.uInstanceCount = counts[p];
        record.classId = *m_ppMap[p];
        if (!m_typeRecords.PushBack(record)) return Fail(E_FAIL);
        total += counts[p];
    }
    m_header.uTypeCount = m_typeRecords.GetCount();
    m_header.uObjectCount = total;
    m_header.uRootIndex = total ? 1 : 0;
    return S_OK;
}

HRESULT XValidatingObjectInputStream::ReadStringTable()
{
    uint32_t count = 0;
    HRESULT hr = ReadRaw(&count, sizeof count);
    if (QIM_FAILED(hr)) return hr;
    // The count comes from the stream, so its byte size is compared with what is left before
    // memory is taken for it.
    int32_t offsetBytes = QimArrayBytes(count, sizeof(uint16_t));
    if (offsetBytes < 0 || static_cast<uint32_t>(offsetBytes) > GetBytesLeft()) return Fail(kStreamEndOfData);
    XDynArray<uint16_t> stored;
    if (!stored.Resize(count, 0)) return Fail(E_FAIL);
    hr = ReadRaw(stored.begin(), static_cast<uint32_t>(offsetBytes));
    if (QIM_FAILED(hr)) return hr;
    // The texts have no stored size: they end after the count-th zero byte.
    XDynArray<char> texts;
    for (uint32_t ended = 0; ended < count;) {
        char c = 0;
        hr = ReadRaw(&c, 1);
        if (QIM_FAILED(hr)) return hr;
        if (!texts.PushBack(c)) return Fail(E_FAIL);
        if (c == 0) ++ended;
    }
    XDynArray<uint32_t> offsets;
    if (!offsets.Resize(count, 0)) return Fail(E_FAIL);
    for (uint32_t i = 0; i < count; ++i) offsets[i] = stored[i];
    return BuildStringTable(texts.begin(), texts.GetCount(), offsets.begin(), count);
}
