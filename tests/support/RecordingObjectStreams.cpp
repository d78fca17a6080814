/*
 * Both doubles turn a call into a line of text and pass it to Record, which stores it and gives
 * the result the test has chosen for that call. The output double stops there: it writes nothing
 * and does not descend into objects. The input double goes on, when Record did not fail, to draw
 * values from the script through Take, which checks their kind and moves the position m_uNext
 * shared by all reads. The scalar and array methods are mostly stamped out by macros over the
 * helpers Single, Array, ReadSingle and ReadArray.
 */
#include "tests/support/RecordingObjectStreams.h"

#include <charconv>
#include <cstring>

#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/XTypeInfo.h"

namespace {

std::string NameOf(const char* pName) { return pName ? pName : "-"; }

// Serves the numeric types. The 8-bit integers come out as numbers too, so an int8_t of 65 gives
// "65", not "A". to_chars writes no terminating zero, hence the end taken from r.ptr.
template <class T>
std::string Text(T value)
{
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);  // shortest exact form
    return std::string(buffer, r.ptr);
}
// This and the next two overloads are not templates, so they win over the one above for exactly
// these types.
std::string Text(bool value) { return value ? "1" : "0"; }
std::string Text(const XString& value) { return "\"" + std::string(value.c_str()) + "\""; }
// The text takes 36 characters and a terminating zero, which fits the 40 of the buffer.
std::string Text(const GUID& g)
{
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}
// The bytes 1 and 255 give "[01 ff]"; with n of 0 the result is "[]" and the pointer is not
// touched.
std::string Bytes(const void* pBytes, uint32_t n)
{
    std::string s = "[";
    for (uint32_t i = 0; i < n; ++i) {
        char b[4];
        std::snprintf(b, sizeof(b), "%02x", static_cast<const uint8_t*>(pBytes)[i]);
        s += (i ? " " : "") + std::string(b);
    }
    return s + "]";
}

template <class T>
std::string Single(const char* pOperation, T value, const char* pName, bool isDefault)
{
    return std::string(pOperation) + " " + NameOf(pName) + " " + Text(value) + (isDefault ? " default" : "");
}

// A null array is allowed and shows one "?" for each element, so a count of 2 gives "[? ?]".
template <class T>
std::string Array(const char* pOperation, const T* pValues, uint32_t count, const char* pName)
{
    std::string s = std::string(pOperation) + " " + NameOf(pName) + " [";
    for (uint32_t i = 0; i < count; ++i) s += (i ? " " : "") + (pValues ? Text(pValues[i]) : std::string("?"));
    return s + "]";
}

}  // namespace

// The number is the position in the list plus one, which leaves 0 for null. Identity is the bare
// address and no reference is held: an object made at the address of a dead one gets its number,
// and an object must be passed through the same base pointer each time to keep its number.
uint32_t ObjectNumbers::Number(const void* pObject)
{
    if (!pObject) return 0;
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i] == pObject) return static_cast<uint32_t>(i + 1);
    m_objects.push_back(pObject);
    return static_cast<uint32_t>(m_objects.size());
}

template <class I>
HRESULT TestStreamBase<I>::QueryInterface(const GUID& riid, void** ppOut)
{
    if (!ppOut) return E_POINTER;
    // The one template serves both directions, so the interface it answers to is picked from the
    // type argument.
    const GUID& own = std::is_same_v<I, IXObjectOutputStream> ? IID_IXObjectOutputStream : IID_IXObjectInputStream;
    if (riid == IID_IUnknown || riid == own) {
        AddRef();
        *ppOut = static_cast<I*>(this);
        return S_OK;
    }
    *ppOut = nullptr;
    return E_NOINTERFACE;
}

// The number of a call is the count of lines stored before it, so ClearCalls starts the numbering
// again at 0. Requested failures are not used up or cleared: one set for call 0 applies again to
// the first call after ClearCalls.
template <class I>
HRESULT TestStreamBase<I>::Record(std::string line)
{
    uint32_t number = static_cast<uint32_t>(m_calls.size());
    m_calls.push_back(std::move(line));
    auto it = m_failures.find(number);
    return it == m_failures.end() ? S_OK : it->second;
}

// QueryInterface and Record are defined in this file only, so both instances are made here for the
// tests that include just the header.
template class TestStreamBase<IXObjectOutputStream>;
template class TestStreamBase<IXObjectInputStream>;

// Output

HRESULT RecordingObjectOutputStream::SetStream(IXStream*) { return Record("SetStream"); }
HRESULT RecordingObjectOutputStream::BeginValue(const char* pName) { return Record("BeginValue " + NameOf(pName)); }
HRESULT RecordingObjectOutputStream::EndValue() { return Record("EndValue"); }

// Only the object's number is recorded; its own fields are not written, and no reference is taken.
HRESULT RecordingObjectOutputStream::WriteObject(IXSerializable* pObject, const char* pName)
{
    return Record("WriteObject " + NameOf(pName) + " #" + Text(m_objects.Number(pObject)));
}

// With a fresh stream the array a, null, a, b gives "[#1 #0 #1 #2]". Unlike the value arrays,
// ppObjects must not be null when count is above 0.
HRESULT RecordingObjectOutputStream::WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName)
{
    std::string s = "WriteObjects " + NameOf(pName) + " [";
    for (uint32_t i = 0; i < count; ++i) s += (i ? " #" : "#") + Text(m_objects.Number(ppObjects[i]));
    return Record(s + "]");
}

// Defines the single and the array method of one type: QIM_RECORD_WRITE(Int8, int8_t) makes
// WriteInt8 and WriteInt8s, whose lines begin with those same names. The header must declare both.
#define QIM_RECORD_WRITE(Name, T)                                                                     \
    HRESULT RecordingObjectOutputStream::Write##Name(T value, const char* pName, bool isDefault)       \
    {                                                                                                 \
        return Record(Single("Write" #Name, value, pName, isDefault));                               \
    }                                                                                                 \
    HRESULT RecordingObjectOutputStream::Write##Name##s(const T* pValues, uint32_t count, const char* pName) \
    {                                                                                                 \
        return Record(Array("Write" #Name "s", pValues, count, pName));                              \
    }
QIM_RECORD_WRITE(Bool, bool)
QIM_RECORD_WRITE(Int8, int8_t)
QIM_RECORD_WRITE(Uint8, uint8_t)
QIM_RECORD_WRITE(Int16, int16_t)
QIM_RECORD_WRITE(Uint16, uint16_t)
QIM_RECORD_WRITE(Int32, int32_t)
QIM_RECORD_WRITE(Uint32, uint32_t)
QIM_RECORD_WRITE(Int64, int64_t)
QIM_RECORD_WRITE(Uint64, uint64_t)
QIM_RECORD_WRITE(Float32, float)
QIM_RECORD_WRITE(Float64, double)
#undef QIM_RECORD_WRITE

HRESULT RecordingObjectOutputStream::WriteString(const XString& value, const char* pName, bool isDefault)
{
    return Record(Single("WriteString", value, pName, isDefault));
}

HRESULT RecordingObjectOutputStream::WriteStrings(const XString* pValues, uint32_t count, const char* pName)
{
    return Record(Array("WriteStrings", pValues, count, pName));
}

HRESULT RecordingObjectOutputStream::WriteGuid(const GUID& value, const char* pName, bool isDefault)
{
    return Record(Single("WriteGuid", value, pName, isDefault));
}

HRESULT RecordingObjectOutputStream::WriteGuids(const GUID* pValues, uint32_t count, const char* pName)
{
    return Record(Array("WriteGuids", pValues, count, pName));
}

// The item table is ignored, so an enum is recorded as its number and not by the name of the item.
HRESULT RecordingObjectOutputStream::WriteEnum(uint32_t item, EnumItems, const char* pName, bool isDefault)
{
    return Record(Single("WriteEnum", item, pName, isDefault));
}

HRESULT RecordingObjectOutputStream::WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems, const char* pName)
{
    return Record(Array("WriteEnums", pValues, count, pName));
}

HRESULT RecordingObjectOutputStream::WriteBytes(const void* pBytes, uint32_t n, const char* pName)
{
    return Record("WriteBytes " + NameOf(pName) + " " + Bytes(pBytes, n));
}

HRESULT RecordingObjectOutputStream::WriteTag(const void* pBytes, uint32_t n, const char* pName)
{
    return Record("WriteTag " + NameOf(pName) + " " + Bytes(pBytes, n));
}

HRESULT RecordingObjectOutputStream::WriteCount(uint32_t count, const char* pName)
{
    return Record("WriteCount " + NameOf(pName) + " " + Text(count));
}

// Input

template <class T>
bool RecordingObjectInputStream::Take(T* pValue)
{
    // Gives the next scripted value as a T. False when the script is used up or the value has the
    // wrong kind; the position then stays, so the next read meets the same value again.
    if (m_uNext >= m_script.size()) return false;
    const Value& v = m_script[m_uNext];
    // Texts are queued as std::string, so an XString needs this conversion; it goes through
    // c_str(), which ends at the first zero character.
    if constexpr (std::is_same_v<T, XString>) {
        if (!std::holds_alternative<std::string>(v)) return false;
        *pValue = std::get<std::string>(v).c_str();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, GUID> || std::is_same_v<T, IXSerializable*>) {
        // These types must match the queued kind exactly; nothing is converted.
        if (!std::holds_alternative<T>(v)) return false;
        *pValue = std::get<T>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        // A Boolean can be queued as any integer, nonzero meaning true. Push stores a bool as
        // uint64_t, because bool is not a signed type. A floating-point value is refused.
        if (auto* i = std::get_if<int64_t>(&v)) *pValue = *i != 0;
        else if (auto* u = std::get_if<uint64_t>(&v)) *pValue = *u != 0;
        else return false;
    } else {
        // The other numbers accept every numeric kind and are cast without a range check: a queued
        // 300 read as uint8_t arrives as 44, and 2.5 read as an integer arrives as 2.
        if (auto* d = std::get_if<double>(&v)) *pValue = static_cast<T>(*d);
        else if (auto* i = std::get_if<int64_t>(&v)) *pValue = static_cast<T>(*i);
        else if (auto* u = std::get_if<uint64_t>(&v)) *pValue = static_cast<T>(*u);
        else return false;
    }
    ++m_uNext;
    return true;
}

// A failure asked for through FailCall returns before the script is touched, so the queued values
// remain for later reads.
template <class T>
HRESULT RecordingObjectInputStream::ReadArray(const char* pOperation, T* pValues, uint32_t count, const char* pName)
{
    HRESULT hr = Record(std::string(pOperation) + " " + NameOf(pName) + " " + Text(count));
    if (hr < 0) return hr;
    for (uint32_t i = 0; i < count; ++i) {
        T value{};
        // Elements stored before the script ran out keep their new values: with 1 and 2 queued and
        // a count of 3, two are written and the result is E_FAIL.
        if (!Take(&value)) return E_FAIL;
        // The value is taken from the script even without an array, as a real read would move past
        // it.
        if (pValues) pValues[i] = value;
    }
    return S_OK;
}

// The value goes through a local, so the target is unchanged when the call fails. Unlike the
// arrays, pValue must not be null.
template <class T>
HRESULT RecordingObjectInputStream::ReadSingle(const char* pOperation, T* pValue, const char* pName)
{
    HRESULT hr = Record(std::string(pOperation) + " " + NameOf(pName));
    if (hr < 0) return hr;
    T value{};
    if (!Take(&value)) return E_FAIL;
    *pValue = value;
    return S_OK;
}

HRESULT RecordingObjectInputStream::SetStream(IXStream*) { return Record("SetStream"); }
HRESULT RecordingObjectInputStream::BeginValue(const char* pName) { return Record("BeginValue " + NameOf(pName)); }
HRESULT RecordingObjectInputStream::EndValue(const char* pName) { return Record("EndValue " + NameOf(pName)); }

HRESULT RecordingObjectInputStream::ReadObject(IXSerializable** ppObject, const char* pName)
{
    HRESULT hr = Record("ReadObject " + NameOf(pName));
    if (hr < 0) return hr;
    IXSerializable* object = nullptr;
    if (!Take(&object)) return E_FAIL;
    // Without a target the scripted object is still used up, but no reference is taken.
    if (!ppObject) return S_OK;
    // The slot owns a reference, so it must hold null or a valid object on entry. The new object
    // is referenced before the old one is released, because both may be the same object and the
    // release could otherwise drop its last reference.
    if (object) object->AddRef();
    if (*ppObject) (*ppObject)->Release();
    *ppObject = object;
    return S_OK;
}

HRESULT RecordingObjectInputStream::ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName)
{
    HRESULT hr = Record("ReadObjects " + NameOf(pName) + " " + Text(count));
    if (hr < 0) return hr;
    for (uint32_t i = 0; i < count; ++i) {
        IXSerializable* object = nullptr;
        // Slots filled before this point keep their new objects and the references that go with
        // them.
        if (!Take(&object)) return E_FAIL;
        if (!ppObjects) continue;
        if (object) object->AddRef();
        if (ppObjects[i]) ppObjects[i]->Release();
        ppObjects[i] = object;
    }
    return S_OK;
}

// A scripted null is a success that gives a null interface. Otherwise QueryInterface decides both
// the result and the reference handed out. The old content of *ppOut is overwritten without a
// release, unlike in ReadObject, so the slot must not own anything.
HRESULT RecordingObjectInputStream::ReadInterface(void** ppOut, const GUID& riid)
{
    HRESULT hr = Record("ReadInterface " + Text(riid));
    if (hr < 0) return hr;
    IXSerializable* object = nullptr;
    if (!Take(&object)) return E_FAIL;
    *ppOut = nullptr;
    return object ? object->QueryInterface(riid, ppOut) : S_OK;
}

HRESULT RecordingObjectInputStream::AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback,
                                                        int32_t priority)
{
    HRESULT hr = Record("AddPostLoadCallback " + Text(priority));
    // The callback is only stored for PostLoads and is not run by this double; a call told to fail
    // stores nothing.
    if (hr >= 0) m_postLoads.push_back(PostLoad{pContext, pfnCallback, priority});
    return hr;
}

// Defines the array and the single read of one type, as the write macro does. GUIDs can go through
// it here, since Take handles them like the other types.
#define QIM_RECORD_READ(Name, T)                                                                      \
    HRESULT RecordingObjectInputStream::Read##Name##s(T* pValues, uint32_t count, const char* pName)  \
    {                                                                                                 \
        return ReadArray("Read" #Name "s", pValues, count, pName);                                   \
    }                                                                                                 \
    HRESULT RecordingObjectInputStream::Read##Name(T* pValue, const char* pName)                     \
    {                                                                                                 \
        return ReadSingle("Read" #Name, pValue, pName);                                              \
    }
QIM_RECORD_READ(Bool, bool)
QIM_RECORD_READ(Int8, int8_t)
QIM_RECORD_READ(Uint8, uint8_t)
QIM_RECORD_READ(Int16, int16_t)
QIM_RECORD_READ(Uint16, uint16_t)
QIM_RECORD_READ(Int32, int32_t)
QIM_RECORD_READ(Uint32, uint32_t)
QIM_RECORD_READ(Int64, int64_t)
QIM_RECORD_READ(Uint64, uint64_t)
QIM_RECORD_READ(Float32, float)
QIM_RECORD_READ(Float64, double)
QIM_RECORD_READ(Guid, GUID)
#undef QIM_RECORD_READ

HRESULT RecordingObjectInputStream::ReadStrings(XString* pValues, uint32_t count, const char* pName)
{
    return ReadArray("ReadStrings", pValues, count, pName);
}

HRESULT RecordingObjectInputStream::ReadString(XString& value, const char* pName)
{
    return ReadSingle("ReadString", &value, pName);
}

// The item table is ignored here too: the script supplies the item as a number, not as a name.
HRESULT RecordingObjectInputStream::ReadEnums(uint32_t* pValues, uint32_t count, EnumItems, const char* pName)
{
    return ReadArray("ReadEnums", pValues, count, pName);
}

HRESULT RecordingObjectInputStream::ReadEnum(uint32_t* pValue, EnumItems, const char* pName)
{
    return ReadSingle("ReadEnum", pValue, pName);
}

HRESULT RecordingObjectInputStream::ReadBytes(void* pDestination, uint32_t n, const char* pName)
{
    HRESULT hr = Record("ReadBytes " + NameOf(pName) + " " + Text(n));
    if (hr < 0) return hr;
    std::string bytes;
    // One scripted text must supply the whole block, with exactly n characters. A text of another
    // length fails the read but is used up all the same.
    if (!Take(&bytes) || bytes.size() != n) return E_FAIL;
    if (pDestination && n) std::memcpy(pDestination, bytes.data(), n);
    return S_OK;
}

// The line shows the bytes the caller expects, while the script holds those the file is meant to
// contain. A test plays a wrong tag by queueing other bytes, which gives E_FAIL.
HRESULT RecordingObjectInputStream::ReadTag(const void* pExpected, uint32_t n)
{
    HRESULT hr = Record("ReadTag " + Bytes(pExpected, n));
    if (hr < 0) return hr;
    std::string bytes;
    if (!Take(&bytes)) return E_FAIL;
    // The length is compared first, so memcmp never reads past a shorter scripted tag.
    return bytes.size() == n && std::memcmp(bytes.data(), pExpected, n) == 0 ? S_OK : E_FAIL;
}

HRESULT RecordingObjectInputStream::ReadCount(uint32_t* pCount, const char* pName)
{
    return ReadSingle("ReadCount", pCount, pName);
}

HRESULT RecordingObjectInputStream::SetInputHook(IXObjectInputHook* pHook)
{
    // Kept only so that GetInputHook can return it: the reads of this double do not call the hook,
    // and no reference is taken.
    m_pHook = pHook;
    return Record("SetInputHook");
}

HRESULT RecordingObjectInputStream::SetTypeResolver(IXTypeResolver*) { return Record("SetTypeResolver"); }

uint32_t RecordingObjectInputStream::GetVersion(const XBase::TypeInfo* pClass)
{
    // The result of Record is dropped, since this method returns a version and no HRESULT. The
    // call still takes a number, which matters when choosing one for FailCall, but a failure set
    // for it has no effect.
    Record(std::string("GetVersion ") + (pClass ? pClass->GetName() : "-"));
    auto it = m_versions.find(pClass);
    // A version given through SetVersion comes first, then the class's own, and 0 for a null
    // class.
    return it != m_versions.end() ? it->second : (pClass ? pClass->GetVersion() : 0);
}
