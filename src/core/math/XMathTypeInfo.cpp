/*
 * Describes the math value types to the serialisation layer with tables computed at compile time.
 * One macro line per type produces its GUID, a member array, a record built over that array and
 * the public info object over the record; GetMathTypeInfos then hands out those objects as one
 * list. Member offsets come from counting elements rather than from the structs, so static
 * assertions tie them to the real layout. A new type needs both a table line here and an entry in
 * QIM_MATH_VALUE_TYPES.
 */
#include "src/core/math/XMathTypeInfo.h"

#include <array>
#include <cstddef>

#include "src/core/math/XMathBounds.h"
#include "src/core/math/XMathMatrix.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/XUnit.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"

namespace XMath {

namespace {

// Members takes the first names of such a list, so one list serves types of different sizes:
// Coord2f uses x and y, Coord4f the full four.
constexpr const char* kColorNames[] = {"r", "g", "b", "a"};
constexpr const char* kAxisNames[] = {"x", "y", "z", "w"};
constexpr const char* kPackedNames[] = {"color"};
constexpr const char* kMatrixNames[] = {"m11", "m12", "m13", "m14", "m21", "m22", "m23", "m24",
                                        "m31", "m32", "m33", "m34", "m41", "m42", "m43", "m44"};
// The smaller matrices need lists of their own, because the start of the 4 x 4 list would not fit:
// its first nine names are m11 to m14, m21 to m24 and m31, which include the fourth column.
constexpr const char* kMatrix3Names[] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};
constexpr const char* kMatrix43Names[] = {"m11", "m12", "m13", "m21", "m22", "m23",
                                          "m31", "m32", "m33", "m41", "m42", "m43"};
constexpr const char* kSphereNames[] = {"x", "y", "z", "Radius"};
constexpr const char* kBoxNames[] = {"min_x", "min_y", "min_z", "max_x", "max_y", "max_z"};
constexpr const char* kFrustumNames[] = {"Left", "Right", "Top", "Bottom", "Front", "Back", "Parallel"};
constexpr const char* kRayNames[] = {"Pos_x", "Pos_y", "Pos_z", "Dir_x", "Dir_y", "Dir_z", "Infinite"};

// A primitive member type and its size.
struct Element {
    const XBase::TypeInfo* pType;
    // In bytes. Multiplied by the member index it gives the offset, so it must match the C++ type
    // of the members.
    uint16_t uSize;
};
constexpr Element kFloat32 = {&XBase::g_Float32TypeInfo, 4};
constexpr Element kUint8 = {&XBase::g_Uint8TypeInfo, 1};
constexpr Element kUint16 = {&XBase::g_Uint16TypeInfo, 2};
constexpr Element kInt16 = {&XBase::g_Int16TypeInfo, 2};
constexpr Element kInt8 = {&XBase::g_Int8TypeInfo, 1};

// The first N names, each a member of the element type right after the one before.
template <size_t N>
constexpr std::array<XTypeMember, N> Members(const char* const* pNames, Element element)
{
    // The macro keeps the result in a namespace-scope constexpr variable, since the constexpr
    // record takes its data pointer and that needs static storage.
    std::array<XTypeMember, N> members{};
    // Offsets assume no padding between members: for Coord3s they are 0, 2 and 4. The largest is
    // 15 x 4 = 60, for m44 of Matrix4f, well within 16 bits.
    for (size_t i = 0; i < N; ++i) members[i] = {pNames[i], 0, static_cast<uint16_t>(i * element.uSize), element.pType};
    return members;
}

// Six floats, then a Boolean.
constexpr std::array<XTypeMember, 7> FloatsAndFlag(const char* const* pNames)
{
    std::array<XTypeMember, 7> members{};
    for (size_t i = 0; i < 6; ++i) members[i] = {pNames[i], 0, static_cast<uint16_t>(i * 4), kFloat32.pType};
    // Offset 24 is six floats of 4 bytes. The flag has another type, so Members cannot describe
    // it.
    members[6] = {pNames[6], 0, 24, &XBase::g_BooleanTypeInfo};
    return members;
}

// FloatsAndFlag hard-codes the offset 24, and the size assertion of the uniform types does not
// cover these two structs, whose size may include padding after the bool.
static_assert(offsetof(XFrustum, Parallel) == 24 && offsetof(XRay, Infinite) == 24);

}  // namespace

// index (the last GUID byte), type, members, alignment
#define QIM_MATH_TYPE(index, Name, members, alignment)                                                                \
    QIM_DEFINE_GUID(GUID_##Name, 0x5B0E1A41, 0x2F6B, 0x4C83, 0xB1, 0x07, 0x6E, 0x11, 0x4D, 0x29, 0x00, index);        \
    namespace {                                                                                                       \
    constexpr auto s_members##Name = members;                                                                         \
    constexpr XTypeRecord s_record##Name = XBase::ValueTypeRecord(#Name, sizeof(X##Name), &GUID_##Name, &g_XMathUnit, \
                                                                  alignment, s_members##Name.size(),                  \
                                                                  s_members##Name.data());                            \
    }                                                                                                                 \
    constinit XBase::ValueTypeInfo X##Name##TypeInfo{&s_record##Name};
// A type of n members of one primitive element type, which fill it.
#define QIM_MATH_UNIFORM_TYPE(index, Name, names, element, n, alignment) \
    static_assert(sizeof(X##Name) == (n) * element.uSize);               \
    QIM_MATH_TYPE(index, Name, (Members<n>(names, element)), alignment)

// The index must be unique, as the rest of the GUID is the same for the whole table. It follows
// the order of QIM_MATH_VALUE_TYPES: entry i of the returned list has last byte i + 1, from 0x01
// for Color1f to 0x30 for Quat. For Color3ub, three 1-byte elements match the struct size of 3,
// while the alignment 4 is recorded without being compared with the struct.
QIM_MATH_UNIFORM_TYPE(0x01, Color1f, kColorNames, kFloat32, 1, 4)
QIM_MATH_UNIFORM_TYPE(0x02, Color2f, kColorNames, kFloat32, 2, 4)
QIM_MATH_UNIFORM_TYPE(0x03, Color3f, kColorNames, kFloat32, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x04, Color4f, kColorNames, kFloat32, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x05, Color1ub, kColorNames, kUint8, 1, 1)
QIM_MATH_UNIFORM_TYPE(0x06, Color2ub, kColorNames, kUint8, 2, 2)
QIM_MATH_UNIFORM_TYPE(0x07, Color3ub, kColorNames, kUint8, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x08, Color4ub, kColorNames, kUint8, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x09, Color4444, kPackedNames, kUint16, 1, 4)
QIM_MATH_UNIFORM_TYPE(0x0A, Color1555, kPackedNames, kUint16, 1, 4)
QIM_MATH_UNIFORM_TYPE(0x0B, Coord1f, kAxisNames, kFloat32, 1, 4)
QIM_MATH_UNIFORM_TYPE(0x0C, Coord2f, kAxisNames, kFloat32, 2, 4)
QIM_MATH_UNIFORM_TYPE(0x0D, Coord3f, kAxisNames, kFloat32, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x0E, Coord4f, kAxisNames, kFloat32, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x0F, Coord1s, kAxisNames, kInt16, 1, 2)
QIM_MATH_UNIFORM_TYPE(0x10, Coord2s, kAxisNames, kInt16, 2, 2)
QIM_MATH_UNIFORM_TYPE(0x11, Coord3s, kAxisNames, kInt16, 3, 2)
QIM_MATH_UNIFORM_TYPE(0x12, Coord4s, kAxisNames, kInt16, 4, 2)
QIM_MATH_UNIFORM_TYPE(0x13, Coord1b, kAxisNames, kInt8, 1, 2)
QIM_MATH_UNIFORM_TYPE(0x14, Coord2b, kAxisNames, kInt8, 2, 2)
QIM_MATH_UNIFORM_TYPE(0x15, Coord3b, kAxisNames, kInt8, 3, 2)
QIM_MATH_UNIFORM_TYPE(0x16, Coord4b, kAxisNames, kInt8, 4, 2)
QIM_MATH_UNIFORM_TYPE(0x17, Normal2f, kAxisNames, kFloat32, 2, 4)
QIM_MATH_UNIFORM_TYPE(0x18, Normal3f, kAxisNames, kFloat32, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x19, Normal4f, kAxisNames, kFloat32, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x1A, Normal2s, kAxisNames, kInt16, 2, 2)
QIM_MATH_UNIFORM_TYPE(0x1B, Normal3s, kAxisNames, kInt16, 3, 2)
QIM_MATH_UNIFORM_TYPE(0x1C, Normal4s, kAxisNames, kInt16, 4, 2)
QIM_MATH_UNIFORM_TYPE(0x1D, Normal2b, kAxisNames, kInt8, 2, 2)
QIM_MATH_UNIFORM_TYPE(0x1E, Normal3b, kAxisNames, kInt8, 3, 2)
QIM_MATH_UNIFORM_TYPE(0x1F, Normal4b, kAxisNames, kInt8, 4, 2)
QIM_MATH_UNIFORM_TYPE(0x20, Vector2f, kAxisNames, kFloat32, 2, 4)
QIM_MATH_UNIFORM_TYPE(0x21, Vector3f, kAxisNames, kFloat32, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x22, Vector4f, kAxisNames, kFloat32, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x23, Vector2s, kAxisNames, kInt16, 2, 4)
QIM_MATH_UNIFORM_TYPE(0x24, Vector3s, kAxisNames, kInt16, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x25, Vector4s, kAxisNames, kInt16, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x26, Vector2b, kAxisNames, kInt8, 2, 4)
QIM_MATH_UNIFORM_TYPE(0x27, Vector3b, kAxisNames, kInt8, 3, 4)
QIM_MATH_UNIFORM_TYPE(0x28, Vector4b, kAxisNames, kInt8, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x29, Matrix3f, kMatrix3Names, kFloat32, 9, 4)
QIM_MATH_UNIFORM_TYPE(0x2A, Matrix43f, kMatrix43Names, kFloat32, 12, 4)
QIM_MATH_UNIFORM_TYPE(0x2B, Matrix4f, kMatrixNames, kFloat32, 16, 4)
QIM_MATH_UNIFORM_TYPE(0x2C, BoundSphere, kSphereNames, kFloat32, 4, 4)
QIM_MATH_UNIFORM_TYPE(0x2D, BoundBox, kBoxNames, kFloat32, 6, 4)
QIM_MATH_TYPE(0x2E, Frustum, FloatsAndFlag(kFrustumNames), 4)
QIM_MATH_TYPE(0x2F, Ray, FloatsAndFlag(kRayNames), 4)
QIM_MATH_UNIFORM_TYPE(0x30, Quat, kAxisNames, kFloat32, 4, 4)

#undef QIM_MATH_UNIFORM_TYPE
#undef QIM_MATH_TYPE

const XBase::ValueTypeInfo* const* GetMathTypeInfos(uint32_t* pCount)
{
// Expands the header's type list into addresses, so the order there is the order of the result,
// and a listed type without a table line above fails to link.
#define QIM_MATH_TYPE_INFO(Name) &X##Name##TypeInfo,
    static const XBase::ValueTypeInfo* const s_infos[] = {QIM_MATH_VALUE_TYPES(QIM_MATH_TYPE_INFO)};
#undef QIM_MATH_TYPE_INFO
    // The array has no terminating entry, so a caller that walks it needs this count, 48 with the
    // present list. A null pCount is accepted.
    if (pCount) *pCount = sizeof(s_infos) / sizeof(s_infos[0]);
    return s_infos;
}

}  // namespace XMath
