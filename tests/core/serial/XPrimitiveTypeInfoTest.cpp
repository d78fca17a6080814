/*
 * The tests compare the built-in type descriptors with fixed tables: first their identity records,
 * then the streaming of values, then conversion to and from text. Helpers turn typed values into
 * raw bytes, because every descriptor handles its value through an untyped pointer. Stream tests
 * compare the recorders' call logs, while the text writer tests collect output in an in-memory
 * sink. Where a conversion may refuse its input, the destination starts with a known fill, so an
 * unwanted store shows up as well as a wrong return code. The descriptors are shared globals and
 * the tests do not change them, but the locale test changes process-wide state and has to restore
 * it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/XContainerTypeInfo.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/XString.h"
#include "src/core/text/XTextStream.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

using namespace XBase;

// A byte sink for text streams.
class StringSink : public IXSequentialStream {
public:
    // The out pointer is cleared before the refusal, as COM expects, so a caller that ignores the
    // result holds null and not a stale value.
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    // Sinks live on the stack of WriteText, so the count is a constant and Release destroys
    // nothing.
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }
    HRESULT Read(void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override
    {
        // The bytes are appended by length, so a chunk needs no terminating null and may contain
        // one.
        text.append(static_cast<const char*>(pBuffer), length);
        if (pCount) *pCount = length;
        return S_OK;
    }
    std::string text;
};

// Runs a descriptor's WriteText into a fresh sink and returns what arrived. The sink is declared
// before the stream, so it outlives the stream that points to it. The text is copied while the
// stream still exists, so output held back until the stream's destructor would be absent from the
// result.
std::string WriteText(const PrimitiveTypeInfo& type, const void* pValue, EnumItems items = nullptr, bool escape = false)
{
    StringSink sink;
    XTextStream stream(&sink);
    stream.SetXmlEscape(escape);
    type.WriteText(stream, pValue, items);
    return sink.text;
}

// Expected identity of one descriptor. The size serves as the expected alignment too, and the code
// also gives the expected flags: for Int32, code 7, they are 0xE000 | 0x1C0 | 0x18 | 3 = 0xE1DB.
struct RecordCase {
    const PrimitiveTypeInfo* type;
    const char* name;
    uint32_t code;
    uint16_t size;
    const GUID* guid;
};

// The codes have gaps, so a row's position says nothing about its code. Void is the row with size
// 0, and therefore alignment 0. A new descriptor gets a row here to be covered by the record test,
// including its check for duplicate GUIDs.
const RecordCase kRecords[] = {
    {&g_VoidTypeInfo, "Void", 0, 0, &GUID_Void},
    {&g_BooleanTypeInfo, "Boolean", 1, 1, &GUID_Boolean},
    {&g_Int8TypeInfo, "Int8", 3, 1, &GUID_Int8},
    {&g_Uint8TypeInfo, "Uint8", 4, 1, &GUID_Uint8},
    {&g_Int16TypeInfo, "Int16", 5, 2, &GUID_Int16},
    {&g_Uint16TypeInfo, "Uint16", 6, 2, &GUID_Uint16},
    {&g_Int32TypeInfo, "Int32", 7, 4, &GUID_Int32},
    {&g_Uint32TypeInfo, "Uint32", 8, 4, &GUID_Uint32},
    {&g_Int64TypeInfo, "Int64", 9, 8, &GUID_Int64},
    {&g_Uint64TypeInfo, "Uint64", 10, 8, &GUID_Uint64},
    {&g_Float32TypeInfo, "Float32", 11, 4, &GUID_Float32},
    {&g_Float64TypeInfo, "Float64", 12, 8, &GUID_Float64},
    {&g_StringTypeInfo, "String", 15, 8, &GUID_String},
    {&g_PointerTypeInfo, "Pointer", 21, 8, &GUID_Pointer},
    {&g_EnumTypeInfo, "Enum", 22, 4, &GUID_Enum},
    {&g_InterfaceTypeInfo, "Interface", 23, 8, &GUID_Interface},
    {&XCtr::g_ContainerTypeInfo, "Container", 24, 8, &GUID_Container},
    {&g_Bitfield32TypeInfo, "Bitfield32", 25, 4, &GUID_Bitfield32},
    {&g_Bitfield64TypeInfo, "Bitfield64", 26, 8, &GUID_Bitfield64},
};

TEST(PrimitiveTypeInfo, RecordsGiveNameCodeSizeAlignmentAndGuid)
{
    std::vector<const GUID*> guids;
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        const PrimitiveTypeInfo& t = *c.type;
        EXPECT_STREQ(t.GetName(), c.name);
        EXPECT_EQ(t.GetTypeCode(), c.code);
        EXPECT_EQ(t.GetSize(), c.size);
        EXPECT_EQ(t.GetAlignment(), c.size);
        // This compares addresses: the descriptor must return the GUID object itself, not an equal
        // copy. Equality by value is used further down, where the GUIDs of different types are
        // compared.
        EXPECT_EQ(t.GetGuid(), c.guid);
        EXPECT_TRUE(t.IsPrimitive());
        EXPECT_FALSE(t.IsValueType());
        // kind 3, category 3, the code, and 11100 in bits 11-15
        EXPECT_EQ(t.GetTypeRecord()->uFlags, 0xE000 | (c.code << 6) | (3 << 3) | 3);
        // Code 24, the container type, belongs to a different unit from the other rows.
        EXPECT_EQ(t.GetTypeRecord()->pUnit, c.code == 24 ? &g_XCtrUnit : &g_XBaseUnit);
        EXPECT_EQ(const_cast<PrimitiveTypeInfo&>(t).GetClass(), nullptr);
        // The pointer starts with its own address, which is not null, so finding null afterwards
        // proves that QueryInterface cleared it even though it returned E_NOTIMPL.
        void* out = &out;
        EXPECT_EQ(const_cast<PrimitiveTypeInfo&>(t).QueryInterface(IID_IUnknown, &out), E_NOTIMPL);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(const_cast<PrimitiveTypeInfo&>(t).AddRef(), 1);
        EXPECT_EQ(const_cast<PrimitiveTypeInfo&>(t).Release(), 1);
        // Each GUID is compared with those of the earlier rows, so every pair is checked once. The
        // current one is added after this loop, since otherwise it would be compared with itself
        // and fail.
        for (const GUID* g : guids) EXPECT_FALSE(*g == *c.guid);
        guids.push_back(c.guid);
    }
    // Uint32 is asked for its index between the two requests for Int32, so the last check also
    // shows that another type's request does not move an index already given. Zero is not a valid
    // index here.
    const auto int32Index = g_Int32TypeInfo.GetTypeIndex();
    EXPECT_NE(int32Index, 0);
    EXPECT_NE(g_Uint32TypeInfo.GetTypeIndex(), int32Index);
    EXPECT_EQ(g_Int32TypeInfo.GetTypeIndex(), int32Index) << "taken once, then kept";
}

// Two values of each type, written and read back through the recording streams.
struct StreamCase {
    const PrimitiveTypeInfo* type;
    std::vector<uint8_t> values;  // two values' bytes
    // Both strings are complete log entries: the method called, the field name, then the values
    // when writing or the element count when reading.
    const char* written;
    const char* read;
};

// Lays two values side by side in their native representation, as an array of T would be.
// Bytes<uint16_t>(65535, 1) gives four bytes, with the second value at offset 2.
template <class T>
std::vector<uint8_t> Bytes(T a, T b)
{
    std::vector<uint8_t> v(2 * sizeof(T));
    std::memcpy(v.data(), &a, sizeof(T));
    std::memcpy(v.data() + sizeof(T), &b, sizeof(T));
    return v;
}

TEST(PrimitiveTypeInfo, NumbersAreWrittenAndReadWithOneArrayCallUnderTheFieldName)
{
    // The bit field types share the calls of the unsigned integers of their width, while enums
    // have calls of their own. Extreme values reveal a wrong sign or width: 0x80000001 must appear
    // as 2147483649, not as a negative number.
    const StreamCase cases[] = {
        {&g_BooleanTypeInfo, Bytes<bool>(true, false), "WriteBools Field [1 0]", "ReadBools Field 2"},
        {&g_Int8TypeInfo, Bytes<int8_t>(-128, 127), "WriteInt8s Field [-128 127]", "ReadInt8s Field 2"},
        {&g_Uint8TypeInfo, Bytes<uint8_t>(0, 255), "WriteUint8s Field [0 255]", "ReadUint8s Field 2"},
        {&g_Int16TypeInfo, Bytes<int16_t>(-2, 300), "WriteInt16s Field [-2 300]", "ReadInt16s Field 2"},
        {&g_Uint16TypeInfo, Bytes<uint16_t>(65535, 1), "WriteUint16s Field [65535 1]", "ReadUint16s Field 2"},
        {&g_Int32TypeInfo, Bytes<int32_t>(-7, 1 << 30), "WriteInt32s Field [-7 1073741824]", "ReadInt32s Field 2"},
        {&g_Uint32TypeInfo, Bytes<uint32_t>(4000000000u, 5), "WriteUint32s Field [4000000000 5]", "ReadUint32s Field 2"},
        {&g_Int64TypeInfo, Bytes<int64_t>(-(1ll << 40), 3), "WriteInt64s Field [-1099511627776 3]", "ReadInt64s Field 2"},
        {&g_Uint64TypeInfo, Bytes<uint64_t>(1ull << 63, 9), "WriteUint64s Field [9223372036854775808 9]",
         "ReadUint64s Field 2"},
        {&g_Float32TypeInfo, Bytes<float>(1.5f, -0.25f), "WriteFloat32s Field [1.5 -0.25]", "ReadFloat32s Field 2"},
        {&g_Float64TypeInfo, Bytes<double>(0.1, 2e300), "WriteFloat64s Field [0.1 2e+300]", "ReadFloat64s Field 2"},
        {&g_EnumTypeInfo, Bytes<uint32_t>(2, 0), "WriteEnums Field [2 0]", "ReadEnums Field 2"},
        {&g_Bitfield32TypeInfo, Bytes<uint32_t>(0x80000001u, 0), "WriteUint32s Field [2147483649 0]", "ReadUint32s Field 2"},
        {&g_Bitfield64TypeInfo, Bytes<uint64_t>(1ull << 35, 1), "WriteUint64s Field [34359738368 1]", "ReadUint64s Field 2"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.type->GetName());
        RecordingObjectOutputStream out;
        EXPECT_EQ(c.type->WriteValues(&out, c.values.data(), "Field", 2, nullptr), S_OK);
        // The log must hold exactly one entry, so a descriptor that made one call per element
        // would fail even if the values were right.
        EXPECT_EQ(out.Calls(), std::vector<std::string>{c.written});

        // Feed the written values back, as numbers, and read them into a cleared buffer.
        RecordingObjectInputStream in;
        uint32_t size = c.type->GetSize();
        for (uint32_t i = 0; i < 2; ++i) {
            const uint8_t* v = c.values.data() + i * size;
            // Signed integers and floats need their own cases so that the number pushed equals the
            // value. Through the default branch an Int8 of -128 would be pushed as 128. That
            // branch serves Boolean, the unsigned integers, Enum and the bit fields: it copies the
            // value's bytes into the start of a zeroed 64-bit integer, which yields the same
            // number on a little-endian machine.
            switch (c.type->GetTypeCode()) {
                case 11:
                    in.Push(*reinterpret_cast<const float*>(v));
                    break;
                case 12:
                    in.Push(*reinterpret_cast<const double*>(v));
                    break;
                case 3:
                    in.Push(*reinterpret_cast<const int8_t*>(v));
                    break;
                case 5:
                    in.Push(*reinterpret_cast<const int16_t*>(v));
                    break;
                case 7:
                    in.Push(*reinterpret_cast<const int32_t*>(v));
                    break;
                case 9:
                    in.Push(*reinterpret_cast<const int64_t*>(v));
                    break;
                default: {
                    uint64_t u = 0;
                    std::memcpy(&u, v, size);
                    in.Push(u);
                }
            }
        }
        // The 0xCD fill differs from the expected bytes, so an element that the read skips makes
        // the final comparison fail.
        std::vector<uint8_t> back(c.values.size(), 0xCD);
        EXPECT_EQ(c.type->ReadValues(&in, back.data(), "Field", 2, nullptr), S_OK);
        EXPECT_EQ(in.Calls(), std::vector<std::string>{c.read});
        EXPECT_EQ(back, c.values);
    }
}

TEST(PrimitiveTypeInfo, StreamFailuresAreReturnedUnchanged)
{
    int32_t values[2] = {1, 2};
    RecordingObjectOutputStream out;
    // Call 0, the first one, is made to fail with an uncommon code. If the descriptor replaced it
    // with a general code such as E_FAIL, the comparison would notice. The cast is needed because
    // HRESULT is signed and the constant has its top bit set.
    out.FailCall(0, static_cast<HRESULT>(0x90000001u));
    EXPECT_EQ(g_Int32TypeInfo.WriteValues(&out, values, nullptr, 2, nullptr), static_cast<HRESULT>(0x90000001u));
    RecordingObjectInputStream in;  // an empty script: the read fails
    EXPECT_EQ(g_Int32TypeInfo.ReadValues(&in, values, nullptr, 2, nullptr), E_FAIL);
}

TEST(PrimitiveTypeInfo, VoidStringAndPointerStreams)
{
    RecordingObjectOutputStream out;
    // Void makes no stream call, even with a count of 3 and a null value pointer, so the log
    // checked below starts with the strings.
    EXPECT_EQ(g_VoidTypeInfo.WriteValues(&out, nullptr, "V", 3, nullptr), S_OK);
    XString strings[2] = {XString("a<b"), XString()};
    EXPECT_EQ(g_StringTypeInfo.WriteValues(&out, strings, "S", 2, nullptr), S_OK);
    // One pointer is set and one is null, yet both are written as 0: an address is not streamed,
    // but each element still takes up one number.
    void* pointers[2] = {&out, nullptr};
    EXPECT_EQ(g_PointerTypeInfo.WriteValues(&out, pointers, "P", 2, nullptr), S_OK);
    EXPECT_EQ(out.Calls(),
              (std::vector<std::string>{"WriteStrings S [\"a<b\" \"\"]", "WriteUint32 P 0", "WriteUint32 P 0"}));

    RecordingObjectInputStream in;
    // The script holds two strings and two numbers, and nothing for Void. The pointer reads must
    // take 77 and 78 and discard them, because leaving them behind would shift whatever is read
    // next. The check of Remaining at the end covers this.
    in.Push("x", "yz", 77u, 78u);
    XString back[2];
    EXPECT_EQ(g_VoidTypeInfo.ReadValues(&in, nullptr, "V", 3, nullptr), S_OK);
    EXPECT_EQ(g_StringTypeInfo.ReadValues(&in, back, "S", 2, nullptr), S_OK);
    EXPECT_EQ(g_PointerTypeInfo.ReadValues(&in, pointers, "P", 2, nullptr), S_OK);
    EXPECT_TRUE(back[0] == "x" && back[1] == "yz");
    EXPECT_EQ(pointers[0], nullptr) << "a pointer read back is null";
    EXPECT_EQ(in.Calls(), (std::vector<std::string>{"ReadStrings S 2", "ReadUint32 P", "ReadUint32 P"}));
    EXPECT_EQ(in.Remaining(), 0u);
}

struct TextCase {
    const TypeInfo* type;
    std::vector<uint8_t> value;
    const char* text;
};

// The single-value counterpart of Bytes, used for expected results as well as for input.
template <class T>
std::vector<uint8_t> One(T v)
{
    std::vector<uint8_t> b(sizeof(T));
    std::memcpy(b.data(), &v, sizeof(T));
    return b;
}

TEST(PrimitiveTypeInfo, ToTextGivesTheTableFormats)
{
    // Floats are printed with six decimals, rounded: 1234567.8912345 becomes 1234567.891235, and
    // -0.0000004 keeps its sign as -0.000000. An interface prints the low 32 bits of its address
    // as eight hex digits, so 0x12345678ABCD gives 5678abcd and 0x2A is padded to 0000002a.
    const TextCase cases[] = {
        {&g_VoidTypeInfo, {}, "<nil>"},
        {&g_BooleanTypeInfo, {0}, "false"},
        {&g_BooleanTypeInfo, {2}, "true"},  // any non-zero byte
        {&g_Int8TypeInfo, One<int8_t>(-128), "-128"},
        {&g_Uint8TypeInfo, One<uint8_t>(255), "255"},
        {&g_Int16TypeInfo, One<int16_t>(-32768), "-32768"},
        {&g_Uint16TypeInfo, One<uint16_t>(65535), "65535"},
        {&g_Int32TypeInfo, One<int32_t>(-2147483647 - 1), "-2147483648"},
        {&g_Uint32TypeInfo, One<uint32_t>(4294967295u), "4294967295"},
        {&g_Int64TypeInfo, One<int64_t>(-(1ll << 40) - 5), "-1099511627781"},
        {&g_Uint64TypeInfo, One<uint64_t>(18446744073709551615ull), "18446744073709551615"},
        {&g_Float32TypeInfo, One<float>(1.5f), "1.500000"},
        {&g_Float32TypeInfo, One<float>(-0.0000004f), "-0.000000"},
        {&g_Float64TypeInfo, One<double>(1234567.8912345), "1234567.891235"},
        {&g_Bitfield32TypeInfo, One<uint32_t>(0xFFFFFFFFu), "4294967295"},
        {&g_Bitfield64TypeInfo, One<uint64_t>(1ull << 40), "1099511627776"},
        {&g_InterfaceTypeInfo, One<uintptr_t>(0x12345678ABCDull), "5678abcd"},
        {&g_InterfaceTypeInfo, One<uintptr_t>(0x2A), "0000002a"},
    };
    for (const TextCase& c : cases) {
        // The text starts non-empty, so a conversion that returned S_OK without setting it would
        // be caught.
        XString out("unchanged");
        EXPECT_EQ(c.type->ToText(out, c.value.data()), S_OK) << c.type->GetName();
        EXPECT_STREQ(out.c_str(), c.text) << c.type->GetName();
    }

    // Types without text leave it as it is.
    void* pointer = &pointer;
    XString out("unchanged");
    // S_OK alone does not mean that a text was produced: pointers and containers succeed and leave
    // the string alone. An enum reports E_NOTIMPL instead, as ToText takes no item list from which
    // a name could come.
    EXPECT_EQ(g_PointerTypeInfo.ToText(out, &pointer), S_OK);
    EXPECT_EQ(XCtr::g_ContainerTypeInfo.ToText(out, &pointer), S_OK);
    uint32_t item = 0;
    EXPECT_EQ(g_EnumTypeInfo.ToText(out, &item), E_NOTIMPL);
    EXPECT_STREQ(out.c_str(), "unchanged");

    // A string's text is the same buffer.
    XString s("shared");
    EXPECT_EQ(g_StringTypeInfo.ToText(out, &s), S_OK);
    // Comparing two const char pointers with EXPECT_EQ compares addresses, so this demands a
    // shared buffer and not merely equal characters.
    EXPECT_EQ(out.c_str(), s.c_str());
}

struct FromTextCase {
    const TypeInfo* type;
    const char* text;
    HRESULT hr;
    std::vector<uint8_t> value;  // the stored bytes (the start value 0xAB... when refused)
};

// The fill for a destination before parsing, and also the expected bytes after a refusal. The
// argument must be the size of the type, for example 4 for Int32.
std::vector<uint8_t> Kept(size_t n) { return std::vector<uint8_t>(n, 0xAB); }

TEST(PrimitiveTypeInfo, FromTextParsesWholeNumbersInRangeAndRefusesTheRest)
{
    // Integers may have a leading sign and white space around them, but the rest must be decimal
    // digits: "12abc", "0x10" and "+-3" are refused. Limits are tested on both sides, such as 255
    // and 256 for Uint8. Booleans accept the two words in any letter case, but not 1 or 0. The
    // value 1e39 is refused because the largest float is about 3.4e38. Void accepts any text and
    // stores nothing.
    const FromTextCase cases[] = {
        {&g_BooleanTypeInfo, "true", S_OK, {1}},
        {&g_BooleanTypeInfo, "TrUe", S_OK, {1}},
        {&g_BooleanTypeInfo, "FALSE", S_OK, {0}},
        {&g_BooleanTypeInfo, "1", E_FAIL, Kept(1)},
        {&g_BooleanTypeInfo, "0", E_FAIL, Kept(1)},
        {&g_BooleanTypeInfo, "yes", E_FAIL, Kept(1)},
        {&g_BooleanTypeInfo, "", E_FAIL, Kept(1)},
        {&g_Int8TypeInfo, "-128", S_OK, One<int8_t>(-128)},
        {&g_Int8TypeInfo, "+127", S_OK, One<int8_t>(127)},
        {&g_Int8TypeInfo, "128", E_FAIL, Kept(1)},
        {&g_Uint8TypeInfo, " 255\n", S_OK, One<uint8_t>(255)},
        {&g_Uint8TypeInfo, "256", E_FAIL, Kept(1)},
        {&g_Uint8TypeInfo, "-1", E_FAIL, Kept(1)},
        {&g_Int16TypeInfo, "-32769", E_FAIL, Kept(2)},
        {&g_Uint16TypeInfo, "65535", S_OK, One<uint16_t>(65535)},
        {&g_Int32TypeInfo, "42", S_OK, One<int32_t>(42)},
        {&g_Int32TypeInfo, "12abc", E_FAIL, Kept(4)},
        {&g_Int32TypeInfo, "", E_FAIL, Kept(4)},
        {&g_Int32TypeInfo, "+", E_FAIL, Kept(4)},
        {&g_Int32TypeInfo, "+-3", E_FAIL, Kept(4)},
        {&g_Int32TypeInfo, "0x10", E_FAIL, Kept(4)},
        {&g_Uint32TypeInfo, "4294967295", S_OK, One<uint32_t>(4294967295u)},
        {&g_Uint32TypeInfo, "4294967296", E_FAIL, Kept(4)},
        {&g_Int64TypeInfo, "-9223372036854775808", S_OK, One<int64_t>(INT64_MIN)},
        {&g_Int64TypeInfo, "9223372036854775808", E_FAIL, Kept(8)},
        {&g_Uint64TypeInfo, "18446744073709551615", S_OK, One<uint64_t>(UINT64_MAX)},
        {&g_Float32TypeInfo, "1.5", S_OK, One<float>(1.5f)},
        {&g_Float32TypeInfo, "-2.5e-3", S_OK, One<float>(-2.5e-3f)},
        {&g_Float32TypeInfo, "1,5", E_FAIL, Kept(4)},
        {&g_Float32TypeInfo, "1e39", E_FAIL, Kept(4)},
        {&g_Float64TypeInfo, "1e300", S_OK, One<double>(1e300)},
        {&g_Float64TypeInfo, "0.1", S_OK, One<double>(0.1)},
        {&g_Float64TypeInfo, "abc", E_FAIL, Kept(8)},
        {&g_Bitfield32TypeInfo, "3000000000", S_OK, One<uint32_t>(3000000000u)},
        {&g_Bitfield64TypeInfo, "4294967296", S_OK, One<uint64_t>(4294967296ull)},
        {&g_VoidTypeInfo, "anything", S_OK, {}},
    };
    for (const FromTextCase& c : cases) {
        std::vector<uint8_t> value = Kept(c.type->GetSize());
        EXPECT_EQ(c.type->FromText(value.data(), c.text, nullptr), c.hr)
            << c.type->GetName() << " \"" << c.text << "\"";
        // All bytes are compared, so a refused text must not leave even a partly written value.
        EXPECT_EQ(value, c.value) << c.type->GetName() << " \"" << c.text << "\"";
    }
}

TEST(PrimitiveTypeInfo, SixtyFourBitValuesRoundTripThroughText)
{
    // The first value has bits in both 32-bit halves, so cutting it to 32 bits would give 1. The
    // second has its top bit set, so it becomes negative when the same bits go through Int64.
    for (uint64_t v : {(1ull << 32) + 1, 0xFEDCBA9876543210ull, 0ull}) {
        XString text;
        uint64_t back = 0;
        ASSERT_EQ(g_Uint64TypeInfo.ToText(text, &v), S_OK);
        ASSERT_EQ(g_Uint64TypeInfo.FromText(&back, text.c_str(), nullptr), S_OK);
        EXPECT_EQ(back, v) << text.c_str();
        auto s = static_cast<int64_t>(v);
        int64_t sBack = 0;
        ASSERT_EQ(g_Int64TypeInfo.ToText(text, &s), S_OK);
        ASSERT_EQ(g_Int64TypeInfo.FromText(&sBack, text.c_str(), nullptr), S_OK);
        EXPECT_EQ(sBack, s) << text.c_str();
    }
}

TEST(PrimitiveTypeInfo, StringAndReferenceFromText)
{
    XString s("old");
    EXPECT_EQ(g_StringTypeInfo.FromText(&s, "new", nullptr), S_OK);
    EXPECT_TRUE(s == "new");
    // The pointer starts non-null, so the check below proves that FromText stored null. The
    // address in the text is ignored and the call still succeeds, in line with pointers read from
    // a stream.
    void* p = &s;
    EXPECT_EQ(g_PointerTypeInfo.FromText(&p, "0x1234", nullptr), S_OK);
    EXPECT_EQ(p, nullptr);
}

// An item list ends with a null entry, and an item's value is its position, so kCheatAllWeapons
// has the value 2.
const char* const kCheatItems[] = {"kNoCheats", "kCheatLandscape001", "kCheatAllWeapons", nullptr};
const char* const kOneItem[] = {"kOnly", nullptr};

TEST(EnumTypeInfo, PrintsItemsWithoutTheirCommonPrefix)
{
    EXPECT_EQ(EnumTypeInfo::CountItems(kCheatItems), 3u);
    // Only the leading "k" is common, since the names differ from the second character on. A list
    // with one item has prefix length 0, as otherwise its entire name would count as prefix and
    // nothing would be left to print. In the layout list below, "kUpdateMode" gives 11.
    EXPECT_EQ(EnumTypeInfo::CommonPrefixLength(kCheatItems), 1u);
    EXPECT_EQ(EnumTypeInfo::CommonPrefixLength(kOneItem), 0u);
    EXPECT_EQ(EnumTypeInfo::CountItems(nullptr), 0u);
    const char* const layout[] = {"kUpdateModeStatic", "kUpdateModeDynamic", nullptr};
    EXPECT_EQ(EnumTypeInfo::CommonPrefixLength(layout), 11u);

    // Value 3 is the first one past a list of three items. Invalid values are shown as signed
    // numbers, hence -1 for 0xFFFFFFFF. A null list counts as empty, so even value 0 is invalid.
    const struct {
        EnumItems items;
        uint32_t value;
        const char* text;
    } cases[] = {
        {kCheatItems, 0, "NoCheats"},
        {kCheatItems, 2, "CheatAllWeapons"},  // the last item
        {kCheatItems, 3, "Invalid enum value (3)"},
        {kCheatItems, 0xFFFFFFFFu, "Invalid enum value (-1)"},
        {layout, 1, "Dynamic"},
        {kOneItem, 0, "kOnly"},  // a single item keeps its whole name
        {nullptr, 0, "Invalid enum value (0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteText(g_EnumTypeInfo, &c.value, c.items), c.text) << c.value;

    // The prefix is removed before the comparison with the escaped text: "kC&D" loses its "k", and
    // the ampersand in the remaining name is escaped.
    const char* const escaped[] = {"kA<B", "kC&D", nullptr};
    uint32_t value = 1;
    EXPECT_EQ(WriteText(g_EnumTypeInfo, &value, escaped, true), "C&amp;D");
}

TEST(EnumTypeInfo, ParsesFullNamesShortNamesAndIndexesInRange)
{
    // A text can be the full item name, the name without the common prefix, or a decimal index
    // below the item count. Names are case-sensitive, unlike the Boolean words.
    const struct {
        EnumItems items;
        const char* text;
        HRESULT hr;
        uint32_t value;
    } cases[] = {
        {kCheatItems, "kCheatAllWeapons", S_OK, 2},
        {kCheatItems, "CheatLandscape001", S_OK, 1},
        {kCheatItems, "1", S_OK, 1},
        {kCheatItems, "2", S_OK, 2},
        {kCheatItems, "3", E_FAIL, 99},
        {kCheatItems, "-1", E_FAIL, 99},  // compared unsigned: never a huge index
        {kCheatItems, "4294967295", E_FAIL, 99},
        {kCheatItems, "cheatallweapons", E_FAIL, 99},
        {kCheatItems, "", E_FAIL, 99},
        {kOneItem, "kOnly", S_OK, 0},
        {kOneItem, "", E_FAIL, 99},  // with prefix 0 the empty text names no item
        {nullptr, "0", E_FAIL, 99},
    };
    for (const auto& c : cases) {
        // The start value 99 is not an index of any list here, so it shows whether a refused text
        // left the destination untouched.
        uint32_t value = 99;
        EXPECT_EQ(g_EnumTypeInfo.FromText(&value, c.text, c.items), c.hr) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    uint32_t value = 99;
    // A null text is refused like an empty one, and must not be dereferenced.
    EXPECT_EQ(g_EnumTypeInfo.FromText(&value, nullptr, kCheatItems), E_FAIL);
}

TEST(PrimitiveTypeInfo, WriteTextUsesTheTextStreamWriters)
{
    bool yes = true;
    int8_t i8 = -5;
    uint16_t u16 = 65535;
    uint32_t u32 = 4000000000u;
    int64_t i64 = -(1ll << 40);
    uint64_t u64 = 1ull << 63;
    float f = 0.5f;
    double d = -2.25;
    XString s("a<b");
    // The address is made up and is only printed, not followed. The stream writers show it with a
    // 0x prefix, whereas ToText gives an interface eight digits without one.
    void* p = reinterpret_cast<void*>(uintptr_t{0xABCDEF12});
    // Void writes nothing to a text stream, although its ToText gives "<nil>".
    EXPECT_EQ(WriteText(g_VoidTypeInfo, nullptr), "");
    EXPECT_EQ(WriteText(g_BooleanTypeInfo, &yes), "true");
    EXPECT_EQ(WriteText(g_Int8TypeInfo, &i8), "-5");
    EXPECT_EQ(WriteText(g_Uint16TypeInfo, &u16), "65535");
    EXPECT_EQ(WriteText(g_Uint32TypeInfo, &u32), "4000000000");
    EXPECT_EQ(WriteText(g_Int64TypeInfo, &i64), "-1099511627776");
    EXPECT_EQ(WriteText(g_Uint64TypeInfo, &u64), "9223372036854775808");
    EXPECT_EQ(WriteText(g_Float32TypeInfo, &f), "0.500000");
    EXPECT_EQ(WriteText(g_Float64TypeInfo, &d), "-2.250000");
    EXPECT_EQ(WriteText(g_StringTypeInfo, &s), "a<b");
    // The same string as above, now with escaping switched on: the stream's setting decides, not
    // the descriptor's caller.
    EXPECT_EQ(WriteText(g_StringTypeInfo, &s, nullptr, true), "a&lt;b");
    EXPECT_EQ(WriteText(g_PointerTypeInfo, &p), "0xabcdef12");
    EXPECT_EQ(WriteText(g_InterfaceTypeInfo, &p), "0xabcdef12");
    EXPECT_EQ(WriteText(XCtr::g_ContainerTypeInfo, &p), "0xabcdef12");
}

// Restores the C locale when it ends.
struct GermanLocale {
    // When the locale is not installed, setlocale returns null and leaves the current one in
    // place, so the test can be skipped without side effects.
    GermanLocale() { ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
    // The locale belongs to the whole process. Resetting it in the destructor also covers the
    // early returns made by GTEST_SKIP and a failed ASSERT, so later tests do not run with a
    // decimal comma.
    ~GermanLocale() { std::setlocale(LC_ALL, "C"); }
    bool ok;
};

TEST(PrimitiveTypeInfo, NumberTextDoesNotDependOnTheLocale)
{
    GermanLocale german;
    if (!german.ok) GTEST_SKIP() << "no German locale on this machine";
    // Without a decimal comma in force, the checks below would pass without proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    double d = 1.5;
    XString text;
    EXPECT_EQ(g_Float64TypeInfo.ToText(text, &d), S_OK);
    EXPECT_STREQ(text.c_str(), "1.500000");
    EXPECT_EQ(g_Float64TypeInfo.FromText(&d, "2.25", nullptr), S_OK);
    EXPECT_EQ(d, 2.25);
    // The comma is refused even where the locale makes it the decimal separator, so a stored text
    // reads the same on every machine.
    EXPECT_EQ(g_Float64TypeInfo.FromText(&d, "3,5", nullptr), E_FAIL);
    float f = 0.75f;
    EXPECT_EQ(WriteText(g_Float32TypeInfo, &f), "0.750000");
    bool b = false;
    EXPECT_EQ(g_BooleanTypeInfo.FromText(&b, "TRUE", nullptr), S_OK);
    EXPECT_TRUE(b);
}

}  // namespace
