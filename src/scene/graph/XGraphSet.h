// XGraphSet: a serialisable list of graphs, each tagged with a type GUID and a name. Resource
// bundles and mesh files keep one at their top; the resource managers pick their graphs out
// of it by type (and name). Lookups take the first match in insertion order and compare
// types as 16 raw bytes.
#pragma once
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(IID_IXGraphSet);
QIM_DECLARE_GUID(CLSID_XGraphSet);

// The graph types the resource managers store and look up.
QIM_DECLARE_GUID(GUID_GeometryGraph);
QIM_DECLARE_GUID(GUID_AnimClipLibrary);
QIM_DECLARE_GUID(GUID_BundleStringTables);
QIM_DECLARE_GUID(GUID_AnimInfo);
QIM_DECLARE_GUID(GUID_ExpandedAnimInfo);
QIM_DECLARE_GUID(GUID_PaperClipLibrary);

struct IXGraphSet : IXSerializable {
    // Appends {graph with a reference added, the type, the name}; 0.
    virtual HRESULT AddGraph(const GUID* pType, IXSerializable* pGraph, const XString& name) = 0;
    // Releases the entry's graph and removes it; E_INVALIDARG past the end.
    virtual HRESULT RemoveGraphAt(uint32_t index) = 0;
    // Removes the n-th (from 0) entry of the type; E_FAIL when there is none.
    virtual HRESULT RemoveGraph(const GUID* pType, uint32_t n) = 0;
    virtual uint32_t GetGraphCount() = 0;
    // The entry's type, its graph with a reference added and (when asked) its name;
    // E_INVALIDARG past the end.
    virtual HRESULT GetGraph(uint32_t index, GUID* pType, IXSerializable** ppGraph, XString* pName) = 0;
    virtual uint32_t CountGraphs(const GUID* pType) = 0;
    // The n-th (from 0) graph of the type with a reference added; null and E_FAIL when none.
    virtual HRESULT FindGraph(const GUID* pType, uint32_t n, IXSerializable** ppGraph) = 0;
    // The first graph of the type whose name is the text, byte for byte; null and E_FAIL when none.
    virtual HRESULT FindGraphByName(const GUID* pType, const char* pName, IXSerializable** ppGraph) = 0;

protected:
    ~IXGraphSet() = default;
};

class XGraphSet : public QimObject<IXGraphSet, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XGraphSet)
public:
    XGraphSet() = default;

    // The entry count under "Type", then per entry "Type", "Graph" and "Name"; 0.
    HRESULT Write(IXObjectOutputStream* pStream) override;
    // Appends the entries read behind those already held. A failed read ends it with the
    // stream's code; the entries read before stay, the one being read is dropped.
    HRESULT Read(IXObjectInputStream* pStream) override;

    HRESULT AddGraph(const GUID* pType, IXSerializable* pGraph, const XString& name) override;
    HRESULT RemoveGraphAt(uint32_t index) override;
    HRESULT RemoveGraph(const GUID* pType, uint32_t n) override;
    uint32_t GetGraphCount() override { return static_cast<uint32_t>(m_entries.size()); }
    HRESULT GetGraph(uint32_t index, GUID* pType, IXSerializable** ppGraph, XString* pName) override;
    uint32_t CountGraphs(const GUID* pType) override;
    HRESULT FindGraph(const GUID* pType, uint32_t n, IXSerializable** ppGraph) override;
    HRESULT FindGraphByName(const GUID* pType, const char* pName, IXSerializable** ppGraph) override;

private:
    struct Entry {
        QimPtr<IXSerializable> pGraph;
        GUID type;
        XString name;
    };
    // The index of the n-th entry of the type, or the entry count when there is none.
    size_t FindIndex(const GUID* pType, uint32_t n) const;

    std::vector<Entry> m_entries;
};
