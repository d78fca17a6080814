/*
 * Compares the type records of the math library with a hand-written table, then checks how those
 * records write, read and print values. The first test walks the list from GetMathTypeInfos in
 * step with kTypes, so the two must agree in length and in order. The second sends spheres,
 * matrices and a colour through recording streams and into a string, and compares the logged calls
 * and the resulting values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src/core/math/XMathBounds.h"
#include "src/core/math/XMathTypeInfo.h"
#include "src/core/object/XUnit.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/XString.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

using Lines = std::vector<std::string>;

// One expected record. The member names are a single string because the test joins the real names
// the same way and compares them in one step.
struct TypeCase {
    const char* name;
    uint16_t size;
    // Size need not be a multiple of alignment: Color3ub has 3 bytes at alignment 4, Coord1b has 1
    // byte at alignment 2.
    uint8_t alignment;
    const char* members;  // names joined by spaces
    // Type of the members, apart from those whose name ends in Parallel or Infinite, which the
    // test expects to be Boolean.
    const XBase::TypeInfo* memberType;
};

// Pointers to the library's own records, because the test compares member types by address.
const XBase::TypeInfo* const F = &XBase::g_Float32TypeInfo;
const XBase::TypeInfo* const UB = &XBase::g_Uint8TypeInfo;
const XBase::TypeInfo* const US = &XBase::g_Uint16TypeInfo;
const XBase::TypeInfo* const S = &XBase::g_Int16TypeInfo;
const XBase::TypeInfo* const B = &XBase::g_Int8TypeInfo;

// In the order of the math unit's list.
const TypeCase kTypes[] = {
    {"Color1f", 4, 4, "r", F},
    {"Color2f", 8, 4, "r g", F},
    {"Color3f", 12, 4, "r g b", F},
    {"Color4f", 16, 4, "r g b a", F},
    {"Color1ub", 1, 1, "r", UB},
    {"Color2ub", 2, 2, "r g", UB},
    {"Color3ub", 3, 4, "r g b", UB},
    {"Color4ub", 4, 4, "r g b a", UB},
    {"Color4444", 2, 4, "color", US},
    {"Color1555", 2, 4, "color", US},
    {"Coord1f", 4, 4, "x", F},
    {"Coord2f", 8, 4, "x y", F},
    {"Coord3f", 12, 4, "x y z", F},
    {"Coord4f", 16, 4, "x y z w", F},
    {"Coord1s", 2, 2, "x", S},
    {"Coord2s", 4, 2, "x y", S},
    {"Coord3s", 6, 2, "x y z", S},
    {"Coord4s", 8, 2, "x y z w", S},
    {"Coord1b", 1, 2, "x", B},
    {"Coord2b", 2, 2, "x y", B},
    {"Coord3b", 3, 2, "x y z", B},
    {"Coord4b", 4, 2, "x y z w", B},
    {"Normal2f", 8, 4, "x y", F},
    {"Normal3f", 12, 4, "x y z", F},
    {"Normal4f", 16, 4, "x y z w", F},
    {"Normal2s", 4, 2, "x y", S},
    {"Normal3s", 6, 2, "x y z", S},
    {"Normal4s", 8, 2, "x y z w", S},
    {"Normal2b", 2, 2, "x y", B},
    {"Normal3b", 3, 2, "x y z", B},
    {"Normal4b", 4, 2, "x y z w", B},
    {"Vector2f", 8, 4, "x y", F},
    {"Vector3f", 12, 4, "x y z", F},
    {"Vector4f", 16, 4, "x y z w", F},
    {"Vector2s", 4, 4, "x y", S},
    {"Vector3s", 6, 4, "x y z", S},
    {"Vector4s", 8, 4, "x y z w", S},
    {"Vector2b", 2, 4, "x y", B},
    {"Vector3b", 3, 4, "x y z", B},
    {"Vector4b", 4, 4, "x y z w", B},
    {"Matrix3f", 36, 4, "m11 m12 m13 m21 m22 m23 m31 m32 m33", F},
    {"Matrix43f", 48, 4, "m11 m12 m13 m21 m22 m23 m31 m32 m33 m41 m42 m43", F},
    {"Matrix4f", 64, 4, "m11 m12 m13 m14 m21 m22 m23 m24 m31 m32 m33 m34 m41 m42 m43 m44", F},
    {"BoundSphere", 16, 4, "x y z Radius", F},
    {"BoundBox", 24, 4, "min_x min_y min_z max_x max_y max_z", F},
    {"Frustum", 28, 4, "Left Right Top Bottom Front Back Parallel", F},
    {"Ray", 28, 4, "Pos_x Pos_y Pos_z Dir_x Dir_y Dir_z Infinite", F},
    {"Quat", 16, 4, "x y z w", F},
};

TEST(XMathTypeInfoTest, RecordsOfEveryMathType)
{
    uint32_t count = 0;
    const XBase::ValueTypeInfo* const* infos = XMath::GetMathTypeInfos(&count);
    // Has to stop the test on a mismatch: the loop indexes kTypes with the library's count and
    // would read past a shorter table.
    ASSERT_EQ(count, std::size(kTypes));
    // Equal GUIDs collapse to one entry here, so a duplicate shows up below as a set smaller than
    // count.
    std::set<std::vector<uint8_t>> guids;
    for (uint32_t i = 0; i < count; ++i) {
        const XBase::ValueTypeInfo* info = infos[i];
        const TypeCase& t = kTypes[i];
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(info->GetName(), t.name);
        EXPECT_EQ(info->GetSize(), t.size);
        EXPECT_EQ(info->GetAlignment(), t.alignment);
        EXPECT_TRUE(info->IsValueType());
        EXPECT_EQ(info->GetTypeCode(), kTypeCodeValueType);
        EXPECT_EQ(info->GetTypeRecord()->pUnit, &g_XMathUnit);
        const auto* g = reinterpret_cast<const uint8_t*>(info->GetGuid());
        guids.insert(std::vector<uint8_t>(g, g + 16));

        std::string names;
        uint32_t offset = 0;
        const XTypeRecord* record = info->GetTypeRecord();
        for (uint32_t m = 0; m < record->uMemberCount; ++m) {
            const XTypeMember& member = record->pMembers[m];
            // The space goes in front of all names but the first, so x and y become "x y" with
            // nothing trailing.
            names += (m ? " " : "") + std::string(member.pName);
            EXPECT_EQ(member.uOffset, offset) << member.pName << ": members lie at consecutive offsets";
            // names ends with the current member at this point, so its tail tells whether this
            // member is the flag of Frustum or Ray.
            bool flag = names.ends_with("Parallel") || names.ends_with("Infinite");
            EXPECT_EQ(member.pType, flag ? &XBase::g_BooleanTypeInfo : t.memberType) << member.pName;
            // Running sum of the member sizes. In Ray the six floats take offsets 0 to 20, so
            // Infinite is expected at 24.
            offset += member.pType->GetSize();
        }
        EXPECT_EQ(names, t.members);
        // Less-or-equal leaves room for padding after the last member, while members reaching past
        // the type's end still fail.
        EXPECT_LE(offset, t.size);
    }
    EXPECT_EQ(guids.size(), count) << "every type has its own GUID";
    EXPECT_EQ(XMath::GUID_Color4f, *XMath::XColor4fTypeInfo.GetGuid());
    // Pins one position by number: rows count from 0, and Matrix4f is row 42 of kTypes.
    EXPECT_EQ(infos[42], &XMath::XMatrix4fTypeInfo);
}

TEST(XMathTypeInfoTest, ValuesAreWrittenMemberByMemberAndReadInOneArray)
{
    // Two elements, so the log shows the BeginValue and EndValue pair repeated under the same name
    // for both.
    const XMath::XBoundSphere spheres[2] = {{1, 2, 3, 4}, {0, 0, 0, -1}};
    RecordingObjectOutputStream out;
    ASSERT_EQ(XMath::XBoundSphereTypeInfo.WriteValues(&out, spheres, "Bound", 2, nullptr), S_OK);
    EXPECT_EQ(out.Calls(),
              (Lines{"BeginValue Bound", "WriteFloat32s x [1]", "WriteFloat32s y [2]", "WriteFloat32s z [3]",
                     "WriteFloat32s Radius [4]", "EndValue", "BeginValue Bound", "WriteFloat32s x [0]",
                     "WriteFloat32s y [0]", "WriteFloat32s z [0]", "WriteFloat32s Radius [-1]", "EndValue"}));

    XMath::XMatrix4f matrices[2] = {};
    RecordingObjectInputStream in;
    // Two matrices of 16 floats take 32 values. Each value equals its flat index, which makes any
    // shift visible.
    for (int i = 0; i < 32; ++i) in.Push(static_cast<double>(i));
    ASSERT_EQ(XMath::XMatrix4fTypeInfo.ReadValues(&in, matrices, "M", 2, nullptr), S_OK);
    // A single call for all 32 floats under the array's own name, with no BeginValue and no member
    // names, unlike the writing above.
    EXPECT_EQ(in.Calls(), (Lines{"ReadFloat32s M 32"}));
    // Flat index 16 + 3 * 4 + 3 = 31, the last value pushed.
    EXPECT_EQ(matrices[1].m[3][3], 31.0f);
    // Row 1, column 2 is flat index 1 * 4 + 2 = 6, so rows are filled one after another.
    EXPECT_EQ(matrices[0].m[1][2], 6.0f);

    XString text;
    // 255 shows that the bytes print as unsigned numbers, neither as -1 nor as characters.
    const XMath::XColor4ub color = {1, 2, 3, 255};
    ASSERT_EQ(XMath::XColor4ubTypeInfo.ToText(text, &color), S_OK);
    EXPECT_STREQ(text.c_str(), "(r = 1, g = 2, b = 3, a = 255)");
}

}  // namespace
