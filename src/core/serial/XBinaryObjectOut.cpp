/*
 * Turns a graph of serialisable objects into one stream of bytes by running each object's own
 * Write twice against the same stream interface. WriteObject is both the entry point and the
 * callback: when idle it starts WriteGraph, while collecting it registers what it is given, and
 * while writing it emits an index. Between the passes NumberTypes and WriteGraph fix the object
 * indices, since references can only be written once each index is final. m_uState selects the
 * behaviour, and m_hrError carries the first failure past callers that ignore results.
 */
#include "src/core/serial/XBinaryObjectOut.h"

#include <algorithm>
#include <cstring>

QIM_DEFINE_GUID(CLSID_XBinaryObjectOut, 0x5B0E1B17, 0x4F11, 0x4A20, 0x9C, 0x01, 0x6E, 0x2D, 0x11, 0xA0, 0x00, 0x02);

QIM_BEGIN_INTERFACE_MAP(XBinaryObjectOut)
QIM_INTERFACE_ENTRY(IID_IXObjectOutputStream, IXObjectOutputStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XBinaryObjectOut, XBinaryObjectOut, &CLSID_XBinaryObjectOut, kClassKindPlain, nullptr)

HRESULT XBinaryObjectOut::SetStream(IXStream* pStream)
{
    // The stream can't be exchanged during a write. Reset leaves it set, so one SetStream serves
    // several top-level writes.
    if (m_uState != kStateIdle) return E_FAIL;
    m_pStream = pStream;
    return S_OK;
}

HRESULT XBinaryObjectOut::Fail(HRESULT hr)
{
    // Later failures never replace the first, and the kept code is returned rather than the one
    // passed in. A success code passed here becomes E_FAIL, so calling Fail always marks the write
    // as failed.
    if (QIM_SUCCEEDED(m_hrError)) m_hrError = QIM_FAILED(hr) ? hr : E_FAIL;
    return m_hrError;
}

HRESULT XBinaryObjectOut::Put(const void* pBytes, uint32_t n)
{
    if (m_uState == kStateCollecting) return S_OK;
    if (m_uState != kStateWriting) return E_FAIL;
    // After a failure nothing more reaches the stream, so callers may go on writing without
    // checking each result.
    if (QIM_FAILED(m_hrError)) return m_hrError;
    if (n == 0) return S_OK;
    HRESULT hr = m_pStream->Write(pBytes, n, nullptr);
    return QIM_FAILED(hr) ? Fail(hr) : hr;
}

HRESULT XBinaryObjectOut::WriteVarUint(uint32_t value)
{
    uint8_t bytes[XBinaryFormat::kMaxVarUintBytes];
    return Put(bytes, XBinaryFormat::EncodeVarUint(value, bytes));
}

HRESULT XBinaryObjectOut::WriteObject(IXSerializable* pObject, const char*)
{
    switch (m_uState) {
    case kStateIdle: return WriteGraph(pObject);
    case kStateCollecting: return Register(pObject);
    case kStateWriting: {
        // Index 0 stands for null, which is why object numbering starts at 1.
        if (!pObject) return WriteVarUint(0);
        auto it = m_objectIndex.find(pObject);
        // An object that its owner did not write in the first pass has no index.
        if (it == m_objectIndex.end()) return Fail(E_FAIL);
        return WriteVarUint(it->second);
    }
    default: return E_FAIL;
    }
}

HRESULT XBinaryObjectOut::WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = WriteObject(ppObjects[i], pName);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT XBinaryObjectOut::WriteBools(const bool* pValues, uint32_t count, const char*)
{
    uint8_t bytes[256];
    for (uint32_t done = 0; done < count;) {
        // Converts through a fixed buffer to exactly one byte of 0 or 1 per value; 600 values go
        // out as 256, 256 and 88 bytes.
        uint32_t n = std::min<uint32_t>(count - done, sizeof bytes);
        for (uint32_t i = 0; i < n; ++i) bytes[i] = pValues[done + i] ? 1 : 0;
        HRESULT hr = Put(bytes, n);
        if (QIM_FAILED(hr)) return hr;
        done += n;
    }
    return S_OK;
}

HRESULT XBinaryObjectOut::WriteString(const XString& value, const char*, bool)
{
    // Both passes come through here: the first assigns the index while Put discards the bytes, the
    // second finds the same index and writes it.
    return WriteVarUint(m_strings.Register(value));
}

HRESULT XBinaryObjectOut::WriteStrings(const XString* pValues, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = WriteString(pValues[i], pName, false);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

XBinaryObjectOut::TypeEntry& XBinaryObjectOut::FindType(QimClass* pClass)
{
    // The emplaced position counts only if the class is new. The returned reference lasts until
    // the next new class, because push_back may move the entries; don't hold it across an object's
    // Write.
    auto [it, added] = m_typeIndex.emplace(pClass, static_cast<uint32_t>(m_types.size()));
    if (added) m_types.push_back({pClass, 0, 0, 0});
    return m_types[it->second];
}

HRESULT XBinaryObjectOut::Register(IXSerializable* pObject)
{
    if (!pObject || m_objectIndex.count(pObject)) return S_OK;
    QimClass* pClass = pObject->GetClass();
    if (!pClass || !pClass->GetClassId()) return Fail(E_FAIL);
    ++FindType(pClass).uInstanceCount;
    // Entered before the object's Write runs, so a cycle or a shared reference back to it stops at
    // the lookup above instead of recursing again. The 0 is replaced once all objects are known.
    m_objectIndex.emplace(pObject, 0);
    m_objects.push_back({pObject, m_typeIndex[pClass]});
    HRESULT hr = pObject->Write(this);
    // Every ancestor is listed too, up to the root class of the chain, after the classes
    // that the object's fields bring in.
    for (QimClass* pAncestor = pClass->GetParent(); pAncestor && pAncestor != pClass;) {
        // An ancestor without objects of its own keeps an instance count of 0; if one turns up
        // later, the same entry is counted up.
        FindType(pAncestor);
        QimClass* pNext = pAncestor->GetParent();
        if (pNext == pAncestor) break;
        pAncestor = pNext;
    }
    return hr;
}

void XBinaryObjectOut::Reset()
{
    m_types.clear();
    m_typeIndex.clear();
    m_objects.clear();
    m_objectIndex.clear();
    m_strings = XBinaryStringTable();
    m_hrError = S_OK;
    m_uState = kStateIdle;
}

HRESULT XBinaryObjectOut::NumberTypes()
{
    uint32_t next = 1;
    for (TypeEntry& entry : m_types) {
        // Each class gets a contiguous range: counts of 2, 0 and 3 give first indices 1, 3 and 3.
        // uNextIndex starts there too and is used up as objects are numbered.
        entry.uFirstIndex = entry.uNextIndex = next;
        next += entry.uInstanceCount;
    }
    return S_OK;
}

HRESULT XBinaryObjectOut::WriteGraph(IXSerializable* pRoot)
{
    if (!m_pStream) return E_FAIL;
    Reset();
    m_pRoot = pRoot;
    m_uState = kStateCollecting;
    HRESULT hr = Register(pRoot);
    // The kept error takes precedence, because an object's Write may return S_OK although a call
    // on the stream failed, as XContainer::Write does.
    if (QIM_FAILED(m_hrError)) hr = m_hrError;
    std::vector<IXSerializable*> byIndex;
    if (QIM_SUCCEEDED(hr)) hr = NumberTypes();
    if (QIM_SUCCEEDED(hr)) {
        byIndex.resize(m_objects.size() + 1, nullptr);
        for (const ObjectEntry& object : m_objects) {
            // Objects met in the order A1, B1, A2, with class A first, get 1, 3 and 2. The data
            // below follows byIndex, so objects of one class lie together.
            uint32_t index = m_types[object.uType].uNextIndex++;
            m_objectIndex[object.pObject] = index;
            byIndex[index] = object.pObject;
        }
        m_uState = kStateWriting;
        uint32_t stringCount = m_strings.GetCount();
        // Failures of these calls surface through m_hrError, not their results. The E_NOTIMPL of
        // the default WriteExtension never goes through Fail, so having no extension doesn't fail
        // the write.
        WriteHeader();
        WriteTypeTable();
        WriteGuidTable();
        WriteSchemaTable();
        WriteStringTable();
        WriteExtension();
        for (uint32_t i = 1; i < byIndex.size() && QIM_SUCCEEDED(hr) && QIM_SUCCEEDED(m_hrError); ++i)
            hr = byIndex[i]->Write(this);
        // A text first met in the second pass is missing from the string table already written.
        if (m_strings.GetCount() != stringCount) Fail(E_FAIL);
    }
    if (QIM_FAILED(m_hrError)) hr = m_hrError;
    m_uState = kStateIdle;
    m_pRoot = nullptr;
    return QIM_FAILED(hr) ? hr : S_OK;
}

HRESULT XBinaryObjectOut::WriteHeader()
{
    XBinaryFormat::Header header = {};
    std::memcpy(header.acMagic, XBinaryFormat::kMagic, sizeof header.acMagic);
    header.uVersion = XBinaryFormat::kVersion;
    header.uTypeCount = static_cast<uint32_t>(m_types.size());
    header.uObjectCount = static_cast<uint32_t>(m_objects.size());
    // m_objectIndex already holds final indices here; a null root gives 0.
    header.uRootIndex = m_pRoot ? m_objectIndex[m_pRoot] : 0;
    return Put(&header, sizeof header);
}

HRESULT XBinaryObjectOut::WriteTypeTable()
{
    for (const TypeEntry& entry : m_types) {
        XBinaryFormat::TypeRecord record = {};
        std::memcpy(record.acTag, XBinaryFormat::kTypeTag, sizeof record.acTag);
        record.uVersion = entry.pClass->GetVersion();
        record.uInstanceCount = entry.uInstanceCount;
        // Register checks the class id of an object's own class only, so an ancestor without one
        // is first caught here and fails the write.
        if (!entry.pClass->GetClassId()) return Fail(E_FAIL);
        record.classId = *entry.pClass->GetClassId();
        std::strncpy(record.acName, entry.pClass->GetName(), XBinaryFormat::kMaxClassNameLength);
        HRESULT hr = Put(&record, sizeof record);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT XBinaryObjectOut::WriteGuidTable()
{
    XBinaryFormat::GuidChunkHeader chunk = {};
    std::memcpy(chunk.acTag, XBinaryFormat::kGuidTag, sizeof chunk.acTag);
    return Put(&chunk, sizeof chunk);
}

HRESULT XBinaryObjectOut::WriteSchemaTable()
{
    XBinaryFormat::SchemaChunkHeader chunk = {};
    std::memcpy(chunk.acTag, XBinaryFormat::kSchemaTag, sizeof chunk.acTag);
    chunk.uChunkVersion = XBinaryFormat::kSchemaChunkVersion;
    return Put(&chunk, sizeof chunk);
}

HRESULT XBinaryObjectOut::WriteStringTable()
{
    uint32_t count = m_strings.GetCount();
    std::vector<uint32_t> offsets(count, 0);
    std::vector<char> data;
    for (const auto& [text, index] : m_strings.GetMap()) {
        // Text is laid out in map order but offsets are stored by index. With "b" registered
        // before "a", the data holds "", "a", "b" with their terminators, and the offsets are 0,
        // 3, 1.
        offsets[index] = static_cast<uint32_t>(data.size());
        data.insert(data.end(), text.c_str(), text.c_str() + std::strlen(text.c_str()) + 1);
    }
    XBinaryFormat::StringChunkHeader chunk = {};
    std::memcpy(chunk.acTag, XBinaryFormat::kStringTag, sizeof chunk.acTag);
    chunk.uCount = count;
    chunk.uDataSize = static_cast<uint32_t>(data.size());
    HRESULT hr = Put(&chunk, sizeof chunk);
    if (QIM_SUCCEEDED(hr)) hr = Put(offsets.data(), count * static_cast<uint32_t>(sizeof(uint32_t)));
    if (QIM_SUCCEEDED(hr)) hr = Put(data.data(), chunk.uDataSize);
    return hr;
}
