/*
 * Prints an object graph as text by posing as an output stream and letting the objects write
 * themselves into it, twice. The first pass prints nothing and only gives each object it reaches a
 * number; the second writes the objects in that order. The m_bPrinting flag separates the two: it
 * decides whether WriteObject descends or prints a label, and whether Line keeps its text. The
 * other write methods format their value and end in Line.
 */
#include "tools/ObjectTextPrinter.h"

#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/XString.h"
#include "src/xml/XmlNumberText.h"

QIM_BEGIN_INTERFACE_MAP(ObjectTextPrinter)
QIM_INTERFACE_ENTRY(IID_IXObjectOutputStream, IXObjectOutputStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(ObjectTextPrinter, ObjectTextPrinter, nullptr, kClassKindPlain, nullptr)

namespace {

constexpr uint32_t kBytesShown = 16;

// Escapes quotes and backslashes, so a"b comes out as "a\"b" and the closing quote stays clear.
std::string Quoted(const XString& s)
{
    std::string out = "\"";
    for (const char* p = s.c_str(); *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "\"";
}

}  // namespace

// Gives an empty text for a null root or when no printer can be made.
std::string ObjectTextPrinter::Print(IXSerializable* pRoot)
{
    QimPtr<ObjectTextPrinter> printer = QimNewObject<ObjectTextPrinter>();
    if (!printer) return {};
    printer->WriteObject(pRoot, nullptr);  // numbers every object of the graph
    printer->m_bPrinting = true;
    // The list no longer grows here, because WriteObject only prints labels now. The result of
    // Write is not looked at, so an object that fails keeps the lines it made and the next one
    // follows.
    for (size_t i = 0; i < printer->m_objects.size(); ++i) {
        IXSerializable* object = printer->m_objects[i];
        printer->m_text += printer->Label(object) + "\n";
        object->Write(printer);
    }
    return printer->m_text;
}

// For example "#2 " and the class name. "?" stands for an object the first pass did not meet.
std::string ObjectTextPrinter::Label(IXSerializable* pObject) const
{
    if (!pObject) return "null";
    auto it = m_index.find(pObject);
    std::string number = it == m_index.end() ? "?" : std::to_string(it->second);
    return "#" + number + " " + pObject->GetClass()->GetName();
}

HRESULT ObjectTextPrinter::Line(const char* pName, const std::string& text)
{
    if (!m_bPrinting) return S_OK;
    std::string name = pName ? pName : "?";
    // Between BeginValue and EndValue the parts gather on one line instead of getting lines of
    // their own.
    if (m_pValue)
        *m_pValue += " " + name + " = " + text;
    else
        m_text += "  " + name + " = " + text + "\n";
    return S_OK;
}

template <class T>
HRESULT ObjectTextPrinter::Number(const char* pName, T value)
{
    return Line(pName, XmlNumberText(value));
}

// An array becomes one line per element, all under the same name; an empty one leaves no line.
template <class T>
HRESULT ObjectTextPrinter::Numbers(const T* pValues, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) Number(pName, pValues[i]);
    return S_OK;
}

HRESULT ObjectTextPrinter::BeginValue(const char* pName)
{
    m_valueName = pName ? pName : "?";
    m_valueText.clear();
    m_pValue = &m_valueText;
    return S_OK;
}

HRESULT ObjectTextPrinter::EndValue()
{
    // Must be cleared before calling Line, or the finished value would be added to its own text.
    // Parts x = 1 and y = 2 give "{ x = 1 y = 2 }".
    m_pValue = nullptr;
    return Line(m_valueName.c_str(), "{" + m_valueText + " }");
}

HRESULT ObjectTextPrinter::WriteObject(IXSerializable* pObject, const char* pName)
{
    if (m_bPrinting) return Line(pName, Label(pObject));
    // A shared object is numbered once, at its first mention.
    if (!pObject || m_index.count(pObject)) return S_OK;
    m_objects.push_back(pObject);
    // Entered before descending, so a cycle back to this object stops at the test above. The size
    // after the push makes the root number 1.
    m_index.emplace(pObject, static_cast<uint32_t>(m_objects.size()));
    return pObject->Write(this);
}

HRESULT ObjectTextPrinter::WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) WriteObject(ppObjects[i], pName);
    return S_OK;
}

HRESULT ObjectTextPrinter::WriteBools(const bool* pValues, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) WriteBool(pValues[i], pName, false);
    return S_OK;
}

HRESULT ObjectTextPrinter::WriteString(const XString& value, const char* pName, bool)
{
    return Line(pName, Quoted(value));
}

HRESULT ObjectTextPrinter::WriteStrings(const XString* pValues, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) WriteString(pValues[i], pName, false);
    return S_OK;
}

HRESULT ObjectTextPrinter::WriteGuid(const GUID& value, const char* pName, bool)
{
    return Line(pName, XmlGuidText(value));
}

HRESULT ObjectTextPrinter::WriteGuids(const GUID* pValues, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) WriteGuid(pValues[i], pName, false);
    return S_OK;
}

HRESULT ObjectTextPrinter::WriteEnum(uint32_t item, EnumItems ppItems, const char* pName, bool)
{
    // With three items, 1 prints the second name, while 3, or any value without a list, prints as
    // a number.
    if (ppItems && item < XBase::EnumTypeInfo::CountItems(ppItems)) return Line(pName, ppItems[item]);
    return Number(pName, item);
}

HRESULT ObjectTextPrinter::WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) WriteEnum(pValues[i], ppItems, pName, false);
    return S_OK;
}

// Shows the count and at most the first 16 bytes: 20 bytes give "20 bytes", 16 hex pairs and
// "...", while exactly 16 get no dots.
HRESULT ObjectTextPrinter::WriteBytes(const void* pBytes, uint32_t n, const char* pName)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text = std::to_string(n) + " bytes";
    const auto* p = static_cast<const uint8_t*>(pBytes);
    // The high half of the byte comes first, so 0xA5 prints as "a5".
    for (uint32_t i = 0; i < n && i < kBytesShown; ++i) text += std::string(" ") + kHex[p[i] >> 4] + kHex[p[i] & 15];
    if (n > kBytesShown) text += " ...";
    return Line(pName, text);
}
