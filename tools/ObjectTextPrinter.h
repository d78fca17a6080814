// Prints an object graph as readable text: every object of the graph once, in the order the
// graph first reaches it (the root first), as "#n ClassName" followed by one line per value
// ("  Name = value"); references print as the number and class of their object, byte blocks
// as their length and first bytes, value types as their members in braces.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/serial/IXSerializable.h"

// An output stream that yields text instead of a serial format. Values arrive through the virtual
// Write calls; single numbers go on to Number, arrays of them to Numbers, and Print hands back a
// string. An instance carries the state of a run: the numbers given to objects, their order and
// any value type that is open.
class ObjectTextPrinter : public QimObject<IXObjectOutputStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(ObjectTextPrinter)
public:
    ObjectTextPrinter() = default;

    // The text of the object's graph.
    static std::string Print(IXSerializable* pRoot);

    // The stream is ignored and success reported, because the result leaves through Print as a
    // string and no member keeps a stream.
    HRESULT SetStream(IXStream*) override { return S_OK; }
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue() override;
    HRESULT WriteObject(IXSerializable* pObject, const char* pName) override;
    HRESULT WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) override;
    // The unnamed last flag is dropped here and in the number writers below, so it cannot affect
    // the text.
    HRESULT WriteBool(bool value, const char* pName, bool) override { return Line(pName, value ? "true" : "false"); }
    HRESULT WriteBools(const bool* pValues, uint32_t count, const char* pName) override;
    // T becomes int8_t here and uint8_t in the next writer. Standard streams print both as
    // characters, so Number has to widen them first if it uses such a stream.
    HRESULT WriteInt8(int8_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteUint8(uint8_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteInt8s(const int8_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteUint8s(const uint8_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteInt16(int16_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteUint16(uint16_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteInt16s(const int16_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteUint16s(const uint16_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteInt32(int32_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteUint32(uint32_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteInt32s(const int32_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteUint32s(const uint32_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteInt64(int64_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteUint64(uint64_t value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteInt64s(const int64_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteUint64s(const uint64_t* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteFloat32(float value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteFloat32s(const float* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteFloat64(double value, const char* pName, bool) override { return Number(pName, value); }
    HRESULT WriteFloat64s(const double* p, uint32_t n, const char* pName) override { return Numbers(p, n, pName); }
    HRESULT WriteString(const XString& value, const char* pName, bool) override;
    HRESULT WriteStrings(const XString* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteGuid(const GUID& value, const char* pName, bool) override;
    HRESULT WriteGuids(const GUID* pValues, uint32_t count, const char* pName) override;
    HRESULT WriteEnum(uint32_t item, EnumItems ppItems, const char* pName, bool) override;
    HRESULT WriteEnums(const uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) override;
    HRESULT WriteBytes(const void* pBytes, uint32_t n, const char* pName) override;
    // Tags leave no trace in the text; S_OK lets the object that is writing itself carry on.
    HRESULT WriteTag(const void*, uint32_t, const char*) override { return S_OK; }
    HRESULT WriteCount(uint32_t, const char*) override { return S_OK; }

private:
    HRESULT Line(const char* pName, const std::string& text);
    // Only declared here although the inline writers above call it, so its definition must work
    // for every integer width they pass as well as for float and double.
    template <class T>
    HRESULT Number(const char* pName, T value);
    template <class T>
    HRESULT Numbers(const T* pValues, uint32_t count, const char* pName);
    // Being const, it can look an object up in m_index but not number it, so the number has to be
    // given beforehand.
    std::string Label(IXSerializable* pObject) const;

    bool m_bPrinting = false;
    std::string* m_pValue = nullptr;  // the open value type's members, between BeginValue and EndValue
    std::string m_valueName;
    std::string m_valueText;
    std::string m_text;
    // Keyed by address: two objects with equal contents get two numbers. The raw pointers hold no
    // reference, so the graph must stay alive while it is printed.
    std::unordered_map<IXSerializable*, uint32_t> m_index;  // object -> its number
    // Kept beside the map because an unordered_map has no order of its own, while the text lists
    // objects in the order they were reached.
    std::vector<IXSerializable*> m_objects;
};
