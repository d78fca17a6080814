/*
 * Checks how type descriptions move values between memory and object streams, using recording
 * streams that log their calls as lines of text. Three hand-made structs cover different layouts:
 * Vec3 is filled by floats, Mixed has two member types, and Padded has space that no member
 * covers. Writing goes member by member, while reading may take a whole array in one call if
 * layout and stream format allow it. The engine fixtures cover conversion to text and the slots
 * that hold interface and container references, where reference counts are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/XContainerTypeInfo.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/serial/XTypeConverter.h"
#include "src/core/serial/XValueTypeInfo.h"
#include "src/core/text/XString.h"
#include "tests/core/object/TestClasses.h"
#include "tests/support/RecordingObjectStreams.h"
#include "tests/support/TestEngine.h"

QIM_DEFINE_GUID(GUID_TestVec3, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x7E, 0x01);
QIM_DEFINE_GUID(GUID_TestMixed, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x7E, 0x02);
QIM_DEFINE_GUID(GUID_TestPadded, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x7E, 0x03);
QIM_DEFINE_GUID(CLSID_TestSerializable, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x7E, 0x04);

// A serialisable object that writes and reads nothing.
class TestSerializable : public QimObject<IXSerializable, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestSerializable)
public:
    HRESULT Write(IXObjectOutputStream*) override { return S_OK; }
    HRESULT Read(IXObjectInputStream*) override { return S_OK; }
};

QIM_BEGIN_INTERFACE_MAP(TestSerializable)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestSerializable, TestSerializable, &CLSID_TestSerializable, kClassKindPlain, nullptr)

namespace {

using namespace XBase;

struct Vec3 {
    float x, y, z;
};
// The members use 5 bytes, which alignment rounds up to 8.
struct Mixed {
    float left;
    bool parallel;
};
// The listed members take 4 of the 6 bytes. The field unused is left out of kPaddedMembers, so a
// read must leave it alone.
struct Padded {
    int16_t a, b;
    int16_t unused;
};

// Offsets and types repeat the struct layouts by hand, as do the sizes 12, 8 and 6 and the member
// counts in the records below, so a changed struct needs all of them changed.
constexpr XTypeMember kVec3Members[] = {
    {"x", 0, 0, &g_Float32TypeInfo}, {"y", 0, 4, &g_Float32TypeInfo}, {"z", 0, 8, &g_Float32TypeInfo}};
constexpr XTypeMember kMixedMembers[] = {{"Left", 0, 0, &g_Float32TypeInfo}, {"Parallel", 0, 4, &g_BooleanTypeInfo}};
constexpr XTypeMember kPaddedMembers[] = {{"a", 0, 0, &g_Int16TypeInfo}, {"b", 0, 2, &g_Int16TypeInfo}};
constexpr XTypeRecord kVec3Record = ValueTypeRecord("Vec3", 12, &GUID_TestVec3, &g_XMathUnit, 4, 3, kVec3Members);
constexpr XTypeRecord kMixedRecord = ValueTypeRecord("Mixed", 8, &GUID_TestMixed, &g_XMathUnit, 4, 2, kMixedMembers);
constexpr XTypeRecord kPaddedRecord = ValueTypeRecord("Padded", 6, &GUID_TestPadded, &g_XMathUnit, 2, 2, kPaddedMembers);
constinit ValueTypeInfo g_Vec3Type{&kVec3Record};
constinit ValueTypeInfo g_MixedType{&kMixedRecord};
constinit ValueTypeInfo g_PaddedType{&kPaddedRecord};

using Lines = std::vector<std::string>;

TEST(ValueTypeInfo, RecordAndMembers)
{
    EXPECT_STREQ(g_Vec3Type.GetName(), "Vec3");
    EXPECT_TRUE(g_Vec3Type.IsValueType());
    EXPECT_FALSE(g_Vec3Type.IsPrimitive());
    EXPECT_EQ(g_Vec3Type.GetTypeCode(), 29u);
    // 29 << 6 is 0x740, which makes the whole word 0xE753.
    EXPECT_EQ(g_Vec3Type.GetTypeRecord()->uFlags, 0xE000 | (29 << 6) | (2 << 3) | 3);
    EXPECT_EQ(g_Vec3Type.GetMemberCount(), 3u);
    uint32_t count = 0;
    const MemberInfo* const* members = g_Vec3Type.GetMembers(&count);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(g_Vec3Type.GetMembers(nullptr), members) << "built once";
    for (uint32_t i = 0; i < count; ++i) {
        auto* field = static_cast<const ValueTypeFieldInfo*>(members[i]);
        EXPECT_EQ(field->GetMember(), &kVec3Members[i]);
        EXPECT_EQ(const_cast<ValueTypeFieldInfo*>(field)->GetClass(), nullptr);
    }
    // A primitive type returns null and leaves the count variable as it was, so a caller cannot
    // rely on the count being set.
    uint32_t untouched = 7;
    EXPECT_EQ(g_Int32TypeInfo.GetMembers(&untouched), nullptr);
    EXPECT_EQ(untouched, 7u);
    EXPECT_EQ(g_Int32TypeInfo.GetMemberCount(), 0u);
}

TEST(ValueTypeInfo, WritesEachValueMemberByMemberBetweenBeginAndEnd)
{
    const Vec3 values[2] = {{1, 2, 3}, {-0.5f, 0, 1e10f}};
    RecordingObjectOutputStream out;
    // The name is repeated for each element and each has its own BeginValue and EndValue, so two
    // values of three members give ten calls.
    EXPECT_EQ(g_Vec3Type.WriteValues(&out, values, "Pos", 2, nullptr), S_OK);
    EXPECT_EQ(out.Calls(), (Lines{"BeginValue Pos", "WriteFloat32s x [1]", "WriteFloat32s y [2]", "WriteFloat32s z [3]",
                                  "EndValue", "BeginValue Pos", "WriteFloat32s x [-0.5]", "WriteFloat32s y [0]",
                                  "WriteFloat32s z [1e+10]", "EndValue"}));

    const Mixed mixed = {2.5f, true};
    RecordingObjectOutputStream out2;
    EXPECT_EQ(g_MixedType.WriteValues(&out2, &mixed, "Frustum", 1, nullptr), S_OK);
    EXPECT_EQ(out2.Calls(), (Lines{"BeginValue Frustum", "WriteFloat32s Left [2.5]", "WriteBools Parallel [1]", "EndValue"}));
}

TEST(ValueTypeInfo, AStreamFailureEndsTheWriteWithItsCode)
{
    const Vec3 values[2] = {};
    RecordingObjectOutputStream out;
    // Calls are numbered from 0: BeginValue is 0, x is 1 and y is 2. The failing call is still
    // recorded, but no z, no EndValue and no second value follow it.
    out.FailCall(2, static_cast<HRESULT>(0x90000003u));
    EXPECT_EQ(g_Vec3Type.WriteValues(&out, values, "Pos", 2, nullptr), static_cast<HRESULT>(0x90000003u));
    EXPECT_EQ(out.Calls(), (Lines{"BeginValue Pos", "WriteFloat32s x [0]", "WriteFloat32s y [0]"}));
}

TEST(ValueTypeInfo, ABinaryStreamReadsEvenlySpacedMembersOfOneTypeInOneCall)
{
    RecordingObjectInputStream in;
    in.Push(1.0, 2.0, 3.0, 4.0, 5.0, 6.5);
    Vec3 values[2] = {};
    // Floats at offsets 0, 4 and 8 fill the 12 bytes, so two values form one run of 2 * 3 = 6
    // floats. The recording stream acts as a binary one unless SetTextFormat changes it.
    EXPECT_EQ(g_Vec3Type.ReadValues(&in, values, "Pos", 2, nullptr), S_OK);
    EXPECT_EQ(in.Calls(), (Lines{"ReadFloat32s Pos 6"}));
    EXPECT_EQ(values[1].z, 6.5f);
    EXPECT_EQ(values[0].y, 2.0f);
}

TEST(ValueTypeInfo, TextStreamsAndUnevenTypesAreReadMemberByMember)
{
    RecordingObjectInputStream text;
    // In text format even Vec3, which qualifies for the array read, is read by member.
    text.SetTextFormat(1);
    text.Push(1.0, 2.0, 3.0);
    Vec3 v = {};
    EXPECT_EQ(g_Vec3Type.ReadValues(&text, &v, "Pos", 1, nullptr), S_OK);
    EXPECT_EQ(text.Calls(), (Lines{"BeginValue Pos", "ReadFloat32s x 1", "ReadFloat32s y 1", "ReadFloat32s z 1",
                                   "EndValue Pos"}));
    EXPECT_EQ(v.z, 3.0f);

    RecordingObjectInputStream mixed;
    mixed.Push(0.25, 1, 0.5, 0);
    Mixed m[2] = {};
    EXPECT_EQ(g_MixedType.ReadValues(&mixed, m, "F", 2, nullptr), S_OK);
    EXPECT_EQ(mixed.Calls(), (Lines{"BeginValue F", "ReadFloat32s Left 1", "ReadBools Parallel 1", "EndValue F",
                                    "BeginValue F", "ReadFloat32s Left 1", "ReadBools Parallel 1", "EndValue F"}));
    EXPECT_TRUE(m[0].parallel);
    EXPECT_EQ(m[1].left, 0.5f);

    // Members of one type, evenly spaced, but not filling the value: no array read.
    RecordingObjectInputStream padded;
    // An array read of four int16_t would put 3 into p[0].unused and 4 into p[1].a. Read by
    // member, each value takes four calls and the 77 stays.
    padded.Push(1, 2, 3, 4);
    Padded p[2] = {{0, 0, 77}, {0, 0, 77}};
    EXPECT_EQ(g_PaddedType.ReadValues(&padded, p, "P", 2, nullptr), S_OK);
    EXPECT_EQ(padded.Calls().size(), 8u);
    EXPECT_EQ(p[1].a, 3);
    EXPECT_EQ(p[1].b, 4);
    EXPECT_EQ(p[1].unused, 77);
}

class ValueTypeTextTest : public EngineTest {};

TEST_F(ValueTypeTextTest, ToTextListsTheMembersUnlessAConverterToStringExists)
{
    const Vec3 v = {1, -2.5f, 0};
    // The old content shows that ToText replaces the string and does not append to it.
    XString text("old");
    EXPECT_EQ(g_Vec3Type.ToText(text, &v), S_OK);
    EXPECT_STREQ(text.c_str(), "(x = 1.000000, y = -2.500000, z = 0.000000)");
    const Mixed m = {0.125f, true};
    EXPECT_EQ(g_MixedType.ToText(text, &m), S_OK);
    EXPECT_STREQ(text.c_str(), "(Left = 0.125000, Parallel = true)");
    EXPECT_EQ(g_Vec3Type.FromText(&text, "(1, 2, 3)", nullptr), E_NOTIMPL);

    IXTypeConverter* converter = ValueTypeInfo::GetConverterService();
    ASSERT_NE(converter, nullptr) << "the ValueType hook holds the converter service";
    // Prints y alone, so the result cannot be mistaken for the member list.
    XTypeConverterFn fn = [](const void* pSource, const TypeInfo*, void* pDestination, const TypeInfo*, uint32_t) {
        static_cast<XString*>(pDestination)->Format("<%g>", static_cast<const Vec3*>(pSource)->y);
        return S_OK;
    };
    converter->SetConverter(&g_Vec3Type, &g_StringTypeInfo, fn);
    EXPECT_EQ(g_Vec3Type.ToText(text, &v), S_OK);
    EXPECT_STREQ(text.c_str(), "<-2.5>");
    // A null function removes the converter, which brings the member list back.
    converter->SetConverter(&g_Vec3Type, &g_StringTypeInfo, nullptr);
    EXPECT_EQ(g_Vec3Type.ToText(text, &v), S_OK);
    EXPECT_STREQ(text.c_str(), "(x = 1.000000, y = -2.500000, z = 0.000000)");
}

class ReferenceTypeTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QimClass::QueueRegistration(TestSerializable::GetClassObject());
        QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
    }
};

TEST_F(ReferenceTypeTest, InterfacesAreWrittenAsTheirSerialisablePartOrNull)
{
    QimPtr<IXSerializable> object = static_cast<IXSerializable*>(QimCreateInstance(CLSID_TestSerializable));
    QimPtr<IUnknown> plain = QimCreateInstance(CLSID_TestTwoFaces);
    ASSERT_TRUE(object && plain);
    // The second object is not null but offers no IXSerializable, so it is written like the null
    // in the third slot, as #0.
    IUnknown* values[3] = {object.get(), plain.get(), nullptr};
    RecordingObjectOutputStream out;
    EXPECT_EQ(g_InterfaceTypeInfo.WriteValues(&out, values, "Refs", 3, nullptr), S_OK);
    EXPECT_EQ(out.Calls(), (Lines{"WriteObject Refs #1", "WriteObject Refs #0", "WriteObject Refs #0"}));
    EXPECT_EQ(out.ObjectNumber(object.get()), 1u);
    // AddRef returns 1 while the smart pointer is the only other holder, so a reference kept by
    // the write would show as a higher number. The Release undoes this probe.
    EXPECT_EQ(object->AddRef(), 1u) << "references balanced";
    object->Release();

    // Call numbers run on across writes: the first write used 0 to 2, so 3 is the first call of
    // this one.
    out.FailCall(3, E_FAIL);
    EXPECT_EQ(g_InterfaceTypeInfo.WriteValues(&out, values, "Refs", 3, nullptr), E_FAIL);
    EXPECT_EQ(out.Calls().size(), 4u) << "the loop stops at the first failure";
}

TEST_F(ReferenceTypeTest, ReadReferencesReplaceAndReleaseTheOldOnes)
{
    QimPtr<IXSerializable> a = static_cast<IXSerializable*>(QimCreateInstance(CLSID_TestSerializable));
    QimPtr<IXSerializable> b = static_cast<IXSerializable*>(QimCreateInstance(CLSID_TestSerializable));
    IUnknown* interfaces[2] = {nullptr, nullptr};
    // A raw slot owns its reference and the read releases it when it overwrites the slot, so the
    // test has to add one here.
    a->AddRef();
    interfaces[1] = a.get();  // held, replaced by null below
    RecordingObjectInputStream in;
    in.Push(b.get(), static_cast<IXSerializable*>(nullptr));
    EXPECT_EQ(g_InterfaceTypeInfo.ReadValues(&in, interfaces, "I", 2, nullptr), S_OK);
    EXPECT_EQ(in.Calls(), (Lines{"ReadObject I", "ReadObject I"}));
    EXPECT_EQ(interfaces[0], b.get());
    EXPECT_EQ(interfaces[1], nullptr);
    EXPECT_EQ(a->AddRef(), 1u) << "the old reference was released";
    a->Release();
    // The slot owns the reference that ReadValues stored in it; FromText gives it up and sets the
    // slot to null.
    EXPECT_EQ(g_InterfaceTypeInfo.FromText(&interfaces[0], "", nullptr), S_OK);
    EXPECT_EQ(interfaces[0], nullptr);
    EXPECT_EQ(b->AddRef(), 1u) << "FromText released it";
    b->Release();

    IXSerializable* containers[2] = {nullptr, nullptr};
    RecordingObjectOutputStream out;
    // Borrowed without AddRef, which is enough for writing. The slot must be null again before the
    // read below, as ReadValues would release a reference that the slot never owned.
    containers[0] = a.get();
    EXPECT_EQ(XCtr::g_ContainerTypeInfo.WriteValues(&out, containers, "C", 2, nullptr), S_OK);
    EXPECT_EQ(out.Calls(), (Lines{"WriteObject C #1", "WriteObject C #0"}));
    containers[0] = nullptr;
    RecordingObjectInputStream in2;
    // The first read takes a and b, the second puts a in place of b, and the third finds nothing
    // left and fails.
    in2.Push(a.get(), b.get(), a.get());
    EXPECT_EQ(XCtr::g_ContainerTypeInfo.ReadValues(&in2, containers, "C", 2, nullptr), S_OK);
    EXPECT_EQ(containers[0], a.get());
    EXPECT_EQ(containers[1], b.get());
    EXPECT_EQ(XCtr::g_ContainerTypeInfo.ReadValues(&in2, &containers[1], "C", 1, nullptr), S_OK);
    EXPECT_EQ(containers[1], a.get());
    EXPECT_EQ(b->AddRef(), 1u) << "replaced and released";
    b->Release();
    EXPECT_EQ(XCtr::g_ContainerTypeInfo.ReadValues(&in2, containers, "C", 1, nullptr), E_FAIL) << "script empty";
    // Gives up whatever the slots still own, so that a is back to its one holder.
    for (IXSerializable*& c : containers) XCtr::g_ContainerTypeInfo.FromText(&c, nullptr, nullptr);
    EXPECT_EQ(a->AddRef(), 1u);
    a->Release();
}

}  // namespace
