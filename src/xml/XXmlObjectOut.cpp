/*
 * Writes an object graph as an XML document by calling each object's Write twice with this writer
 * as the stream. What a call does depends on m_uState: while collecting, object references build
 * m_entries and m_objectIndex and values produce no output; while writing, the same calls become
 * elements, attributes and references. Single numbers, bools, strings, GUIDs and enum items are
 * turned into text and passed to WriteText, which decides about skipped defaults and the inline
 * form. SetStream has to come before the root WriteObject, and a value refused in the first pass
 * leaves its reason in m_error.
 */
#include "src/xml/XXmlObjectOut.h"

#include <cstring>

#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/xml/Base64.h"
#include "src/xml/XmlNumberText.h"

QIM_DEFINE_GUID(CLSID_XXmlObjectOut, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x02, 0x01);
QIM_DEFINE_GUID(IID_IXXmlObjectOutputStream, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x02, 0x02);

QIM_BEGIN_INTERFACE_MAP(XXmlObjectOut)
QIM_INTERFACE_ENTRY(IID_IXXmlObjectOutputStream, IXXmlObjectOutputStream)
QIM_INTERFACE_ENTRY(IID_IXObjectOutputStream, IXObjectOutputStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XXmlObjectOut, XXmlObjectOut, &CLSID_XXmlObjectOut, kClassKindPlain, nullptr)

namespace {

constexpr uint32_t kBlockLineLength = 80;

}  // namespace

HRESULT XXmlObjectOut::SetStream(IXStream* pStream)
{
    // The text stream is rebuilt over the same stream, because the root WriteObject tests
    // m_pStream but writes through m_text.
    m_pStream = pStream;
    m_text = XTextStream(pStream);
    return S_OK;
}

HRESULT XXmlObjectOut::SetSkipDefaults(bool skip)
{
    m_bSkipDefaults = skip;
    return S_OK;
}

// Opens a value type whose members become attributes: BeginValue("pos"), two number writes and
// EndValue give "<pos x='1' y='2' />". The flag m_bInline is what makes WriteText choose the
// attribute form in between.
HRESULT XXmlObjectOut::BeginValue(const char* pName)
{
    if (m_uState != kStateWriting) return S_OK;
    m_bInline = 1;
    m_text << "      <" << pName << " ";
    return S_OK;
}

HRESULT XXmlObjectOut::EndValue()
{
    if (m_uState != kStateWriting) return S_OK;
    m_text << "/>\n";
    // Back to the element form; with the flag left on, the following fields would be written as
    // attributes outside any tag.
    m_bInline = 0;
    return S_OK;
}

// One method serves as entry point, collector and reference writer, chosen by the state. If root A
// refers to B and C, and B refers back to A, the entries are Null, A, B, C and the identifiers
// id-0, id-1 and id-2 go to A, B and C. The entries hold plain pointers, so the graph must stay
// alive and unchanged until the root call returns.
HRESULT XXmlObjectOut::WriteObject(IXSerializable* pObject, const char* pName)
{
    switch (m_uState) {
    case kStateIdle: {
        if (!m_pStream) return E_FAIL;
        // Set before the nested call, so that the root itself is handled by the collecting case.
        // The state does not go back to idle afterwards.
        m_uState = kStateCollecting;
        // Slot 0 is taken by the null reference, so real objects start at index 1 and their
        // identifiers at i - 1. A null root collects nothing and gives a document with an empty
        // object list.
        m_entries.assign(1, Entry{nullptr, "Null"});
        m_objectIndex.clear();
        HRESULT hr = WriteObject(pObject, pName);
        if (QIM_FAILED(hr)) return hr;
        // The objects ignore what their fields' writes return: a value that XML cannot hold
        // stops the document before any of it is written.
        if (!m_error.empty()) return E_FAIL;
        // Objects carry no names of their own: every one gets the next generated identifier.
        for (uint32_t i = 1; i < m_entries.size(); ++i) m_entries[i].id = "id-" + std::to_string(i - 1);
        m_text << "<?xml version='1.0' ?>\n<qimArchive>\n" << "  <qimObjects>\n";
        // From here on value calls produce output, so this must follow the header and precede the
        // first object's Write.
        m_uState = kStateWriting;
        for (uint32_t i = 1; i < m_entries.size(); ++i) {
            IXSerializable* object = m_entries[i].pObject;
            const char* className = object->GetClass()->GetName();
            m_text << "    <" << className << " id='" << m_entries[i].id.c_str() << "'>\n";
            // This second Write has to name the same objects as the first: a reference to one that
            // was not collected comes out as "Null".
            hr = object->Write(this);
            if (QIM_FAILED(hr)) return hr;
            m_text << "    </" << className << ">\n";
        }
        m_text << "  </qimObjects>\n" << "</qimArchive>\n";
        return m_text.GetError();
    }
    case kStateCollecting: {
        if (!pObject || m_objectIndex.count(pObject)) return S_OK;
        // The object is registered before its own Write runs. A cycle back to it then finds the
        // index entry and stops, where it would otherwise recurse without end.
        m_objectIndex.emplace(pObject, static_cast<uint32_t>(m_entries.size()));
        m_entries.push_back(Entry{pObject, {}});
        return pObject->Write(this);
    }
    default: {
        auto it = pObject ? m_objectIndex.find(pObject) : m_objectIndex.end();
        const char* id = it == m_objectIndex.end() ? "Null" : m_entries[it->second].id.c_str();
        m_text << "      <" << pName << " href='" << id << "'/>\n";
        return S_OK;
    }
    }
}

HRESULT XXmlObjectOut::WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName)
{
    return WriteEach(ppObjects, count, [&](IXSerializable* p) { return WriteObject(p, pName); });
}

// Keeps the first reason only, so the error text names the field that failed first even when
// objects carry on after the failure.
HRESULT XXmlObjectOut::Fail(const std::string& what)
{
    if (m_error.empty()) m_error = what;
    return E_FAIL;
}

// The default test comes before the state test, so a skipped field returns S_FALSE in both passes.
// S_FALSE is a success code, and callers testing with QIM_FAILED carry on.
HRESULT XXmlObjectOut::WriteText(const char* pName, const char* pText, bool isDefault, bool escape)
{
    if (isDefault && m_bSkipDefaults) return S_FALSE;
    if (m_uState != kStateWriting) return S_OK;
    if (m_bInline) {
        m_text << pName << "='" << pText << "' ";
        return S_OK;
    }
    m_text << "      <" << pName << ">";
    if (escape) {
        // Escaping is on for the value alone; left on, it would also apply to the markup of the
        // closing tag.
        m_text.SetXmlEscape(true);
        m_text << pText;
        m_text.SetXmlEscape(false);
    } else {
        m_text << pText;
    }
    m_text << "</" << pName << ">\n";
    return S_OK;
}

// Writes an array as a run of elements that share one name, with no element around them, and stops
// at the first failure. A count of 0 writes nothing.
template <class T, class F>
HRESULT XXmlObjectOut::WriteEach(const T* pValues, uint32_t count, F write)
{
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = write(pValues[i]);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

// Each use defines the single and the array writer of one type. Array elements pass false for
// isDefault, because dropping one would shift the position of those after it. The temporary string
// lives until WriteText returns, so its c_str() stays valid for the call.
#define QIM_XML_WRITE_NUMBER(Name, T)                                                       \
    HRESULT XXmlObjectOut::Write##Name(T value, const char* pName, bool isDefault)          \
    {                                                                                       \
        return WriteText(pName, XmlNumberText(value).c_str(), isDefault);                   \
    }                                                                                       \
    HRESULT XXmlObjectOut::Write##Name##s(const T* pValues, uint32_t count, const char* pName) \
    {                                                                                       \
        return WriteEach(pValues, count, [&](T v) { return Write##Name(v, pName, false); }); \
    }
QIM_XML_WRITE_NUMBER(Int8, int8_t)
QIM_XML_WRITE_NUMBER(Uint8, uint8_t)
QIM_XML_WRITE_NUMBER(Int16, int16_t)
QIM_XML_WRITE_NUMBER(Uint16, uint16_t)
QIM_XML_WRITE_NUMBER(Int32, int32_t)
QIM_XML_WRITE_NUMBER(Uint32, uint32_t)
QIM_XML_WRITE_NUMBER(Int64, int64_t)
QIM_XML_WRITE_NUMBER(Uint64, uint64_t)
QIM_XML_WRITE_NUMBER(Float32, float)
QIM_XML_WRITE_NUMBER(Float64, double)
#undef QIM_XML_WRITE_NUMBER

HRESULT XXmlObjectOut::WriteBool(bool value, const char* pName, bool isDefault)
{
    return WriteText(pName, value ? "true" : "false", isDefault);
}

HRESULT XXmlObjectOut::WriteBools(const bool* pValues, uint32_t count, const char* pName)
{
    return WriteEach(pValues, count, [&](bool v) { return WriteBool(v, pName, false); });
}

// The text is checked before WriteText looks at the state or the default flag, so a bad string is
// already found in the collecting pass, even in a field that would be skipped.
HRESULT XXmlObjectOut::WriteString(const XString& value, const char* pName, bool isDefault)
{
    // A document the reader would refuse is never written.
    if (!XmlIsDocumentText(value.c_str(), value.GetLength()))
        return Fail(std::string("field ") + (pName ? pName : "") + " holds bytes that are not UTF-8 text");
    return WriteText(pName, value.c_str(), isDefault, !m_bInline);
}

HRESULT XXmlObjectOut::WriteStrings(const XString* pValues, uint32_t count, const char* pName)
{
    return WriteEach(pValues, count, [&](const XString& v) { return WriteString(v, pName, false); });
}

HRESULT XXmlObjectOut::WriteGuid(const GUID& value, const char* pName, bool isDefault)
{
    return WriteText(pName, XmlGuidText(value).c_str(), isDefault);
}

HRESULT XXmlObjectOut::WriteGuids(const GUID* pValues, uint32_t count, const char* pName)
{
    return WriteEach(pValues, count, [&](const GUID& v) { return WriteGuid(v, pName, false); });
}

HRESULT XXmlObjectOut::WriteEnum(uint32_t item, EnumItems ppItems, const char* pName, bool isDefault)
{
    // Without an item list the count is 0, so every value takes the number path below.
    uint32_t count = ppItems ? XBase::EnumTypeInfo::CountItems(ppItems) : 0;
    if (item < count) return WriteText(pName, ppItems[item] + XBase::EnumTypeInfo::CommonPrefixLength(ppItems), isDefault);
    // A value outside the item list (binary files can hold one) is kept as its number, unless
    // that number is also an item's name.
    std::string number = XmlNumberText(item);
    uint32_t prefix = count ? XBase::EnumTypeInfo::CommonPrefixLength(ppItems) : 0;
    // With items "Level1" and "Level2" the shared prefix is "Level". Value 2 lies outside the
    // list, but its text "2" is also the short name of item 1, so it is refused; value 7 is
    // written as "7".
    for (uint32_t i = 0; i < count; ++i)
        if (number == ppItems[i] || number == ppItems[i] + prefix)
            return Fail(std::string("field ") + (pName ? pName : "") + " holds a value its names cannot tell apart");
    return WriteText(pName, number.c_str(), isDefault);
}

HRESULT XXmlObjectOut::WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName)
{
    return WriteEach(pValues, count, [&](uint32_t v) { return WriteEnum(v, ppItems, pName, false); });
}

HRESULT XXmlObjectOut::WriteBytes(const void* pBytes, uint32_t n, const char* pName)
{
    // Unlike the other values, a block does not pass through WriteText, so it needs its own state
    // test; this also saves encoding it in the collecting pass.
    if (m_uState != kStateWriting) return S_OK;
    XDynArray<uint8_t> text;
    HRESULT hr = Base64EncodeBlock(static_cast<const uint8_t*>(pBytes), n, &text);
    if (QIM_FAILED(hr)) return hr;
    m_text << "      <" << pName << "><![CDATA[";
    // Each piece is preceded by a line break: 200 characters give lines of 80, 80 and 40, with the
    // closing "]]>" directly after the last. The length is passed explicitly for every piece.
    for (uint32_t at = 0; at < text.GetCount(); at += kBlockLineLength) {
        uint32_t piece = text.GetCount() - at < kBlockLineLength ? text.GetCount() - at : kBlockLineLength;
        m_text << "\n";
        m_text.WriteBytes(reinterpret_cast<const char*>(text.begin() + at), piece);
    }
    m_text << "]]>\n" << "      </" << pName << ">\n";
    return S_OK;
}
