/*
 * Holds graphs in a vector of type, graph and name entries, and saves, loads, edits and searches
 * that vector. Lookups by type and occurrence share FindIndex, while the lookup by name scans by
 * itself. Graphs handed out carry a reference that the caller must release. Indices hold only
 * until an earlier entry is removed.
 */
#include "src/scene/graph/XGraphSet.h"

#include <cstring>

#include "src/scene/SceneClassIds.h"

QIM_DEFINE_GUID(IID_IXGraphSet, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XGraphSet, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x01);

// An entry's type is written to the stream and compared byte for byte, so changing one of these
// values would hide entries saved under the old one.
QIM_DEFINE_GUID(GUID_GeometryGraph, 0xE4DBE66A, 0x86FA, 0x456B, 0xA7, 0x3F, 0xF9, 0x13, 0x0E, 0x12, 0xDF, 0xEB);
QIM_DEFINE_GUID(GUID_AnimClipLibrary, 0x39BDE95C, 0xE122, 0x4F19, 0xA2, 0x66, 0xD7, 0x2A, 0x21, 0xD7, 0x3D, 0x62);
QIM_DEFINE_GUID(GUID_BundleStringTables, 0x856168EF, 0xD8F9, 0x436E, 0x8F, 0x6B, 0x0B, 0x91, 0xF9, 0x26, 0xA9, 0xA4);
QIM_DEFINE_GUID(GUID_AnimInfo, 0x3D10D7FF, 0xD39A, 0x4A65, 0xB0, 0x79, 0x6E, 0x21, 0xA6, 0x98, 0xD1, 0xF8);
QIM_DEFINE_GUID(GUID_ExpandedAnimInfo, 0xF6FC62BB, 0x9F83, 0x4DCB, 0x8E, 0x83, 0x6D, 0x1B, 0xE5, 0x1B, 0x84, 0xC1);
QIM_DEFINE_GUID(GUID_PaperClipLibrary, 0x598307F6, 0x0657, 0x4054, 0x95, 0xD5, 0x0E, 0x18, 0x7D, 0xB1, 0xBA, 0x94);

QIM_BEGIN_INTERFACE_MAP(XGraphSet)
QIM_INTERFACE_ENTRY(IID_IXGraphSet, IXGraphSet)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XGraphSet, XGraphSet, &CLSID_XGraphSet, kClassKindPlain, nullptr,
                       &QimCreateObject<XGraphSet>, &g_XSUnit, 0)

namespace {

bool SameType(const GUID& a, const GUID* pType) { return std::memcmp(&a, pType, sizeof(GUID)) == 0; }

}  // namespace

HRESULT XGraphSet::Write(IXObjectOutputStream* pStream)
{
    // Read takes the count and then type, graph and name in this same order; a change to one side
    // must be made in the other.
    pStream->WriteCount(GetGraphCount(), "Type");
    for (Entry& e : m_entries) {
        pStream->WriteGuid(e.type, "Type", false);
        pStream->WriteObject(e.pGraph, "Graph");
        pStream->WriteString(e.name, "Name", false);
    }
    return S_OK;
}

HRESULT XGraphSet::Read(IXObjectInputStream* pStream)
{
    // A read adds entries; the read that undoes a failed load drops them, so that sets holding
    // each other (or themselves) are freed.
    if (pStream->IsReleasingReferences()) {
        m_entries.clear();
        return S_OK;
    }
    uint32_t count = 0;
    HRESULT hr = pStream->ReadCount(&count, "Type");
    if (hr < 0) return hr;
    // Every entry takes at least one byte, so a count beyond the bytes left reserves no more
    // than they can hold; the reads then fail where the data ends.
    uint64_t room = count < pStream->GetBytesLeft() ? count : pStream->GetBytesLeft();
    // With a count of 1000 and 40 bytes left, 40 more entries are reserved. This is only a
    // capacity hint: the loop below still runs to count.
    m_entries.reserve(m_entries.size() + static_cast<size_t>(room));
    for (uint32_t i = 0; i < count; ++i) {
        Entry e{nullptr, GUID{}, XString()};
        hr = pStream->ReadGuid(&e.type, "Type");
        if (hr < 0) return hr;
        hr = pStream->ReadObject(e.pGraph.Receive(), "Graph");  // the entry keeps the stream's reference
        if (hr < 0) return hr;
        hr = pStream->ReadString(e.name, "Name");
        if (hr < 0) return hr;
        // The entry joins the list only after all three reads succeed; on an earlier return, e is
        // destroyed and releases any graph it received.
        m_entries.push_back(std::move(e));
    }
    // This is the last stream call's code, which is not negative here; with a count of 0 it is the
    // one from ReadCount.
    return hr;
}

HRESULT XGraphSet::AddGraph(const GUID* pType, IXSerializable* pGraph, const XString& name)
{
    // Equal types and names are not merged: each call adds an entry, and FindGraph tells those of
    // one type apart by n.
    m_entries.push_back(Entry{pGraph, *pType, name});
    return S_OK;
}

HRESULT XGraphSet::RemoveGraphAt(uint32_t index)
{
    if (index >= m_entries.size()) return E_INVALIDARG;
    m_entries.erase(m_entries.begin() + index);
    return S_OK;
}

size_t XGraphSet::FindIndex(const GUID* pType, uint32_t n) const
{
    // n is counted down only on entries of the type, because && skips the decrement for others.
    // For types A, B, A and n = 1, the first A lowers n to 0, B leaves it alone, and index 2 is
    // returned.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (SameType(m_entries[i].type, pType) && n-- == 0) return i;
    return m_entries.size();
}

HRESULT XGraphSet::RemoveGraph(const GUID* pType, uint32_t n)
{
    size_t i = FindIndex(pType, n);
    // The entry count stands for "not found", so it must be ruled out before it is used as a
    // position.
    if (i == m_entries.size()) return E_FAIL;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    return S_OK;
}

HRESULT XGraphSet::GetGraph(uint32_t index, GUID* pType, IXSerializable** ppGraph, XString* pName)
{
    if (index >= m_entries.size()) return E_INVALIDARG;
    const Entry& e = m_entries[index];
    *pType = e.type;
    *ppGraph = e.pGraph;
    // The plain pointer copied out counts nothing by itself, so the caller's reference is added
    // here. An entry may hold a null graph, which is returned with S_OK.
    if (e.pGraph) e.pGraph->AddRef();
    if (pName) *pName = e.name;
    return S_OK;
}

uint32_t XGraphSet::CountGraphs(const GUID* pType)
{
    uint32_t n = 0;
    for (const Entry& e : m_entries) n += SameType(e.type, pType);
    return n;
}

HRESULT XGraphSet::FindGraph(const GUID* pType, uint32_t n, IXSerializable** ppGraph)
{
    size_t i = FindIndex(pType, n);
    *ppGraph = i == m_entries.size() ? nullptr : m_entries[i].pGraph.get();
    // A null result has two meanings: no such entry gives E_FAIL, an entry whose graph is null
    // gives S_OK. Callers must test the pointer as well as the code.
    if (!*ppGraph) return i == m_entries.size() ? E_FAIL : S_OK;
    (*ppGraph)->AddRef();
    return S_OK;
}

HRESULT XGraphSet::FindGraphByName(const GUID* pType, const char* pName, IXSerializable** ppGraph)
{
    *ppGraph = nullptr;
    for (const Entry& e : m_entries) {
        if (!SameType(e.type, pType) || std::strcmp(e.name.c_str(), pName) != 0) continue;
        *ppGraph = e.pGraph;
        // The first match ends the search even if its graph is null; a later entry with the same
        // type and name is not tried.
        if (*ppGraph) (*ppGraph)->AddRef();
        return S_OK;
    }
    return E_FAIL;
}
