/*
 * Registers the serialised fields of the animation records, giving each a type, a stored name, the
 * member that holds it and, for plain values, a default. The records nest through container
 * pointers: a library refers to one attribute map and an array of clips, and a clip to an array of
 * channels. The only other code manages the counted reference to the attribute map.
 */
#include "src/scene/animation/XAnimData.h"

#include "src/scene/CountedAssign.h"

const XSubType g_SubType_InfinityType = {"InfinityType", nullptr, g_InfinityType_Items};

namespace {

// These subtypes carry just a class name, with no item table; the pointer fields below use them to
// say which container class they refer to.
constexpr XSubType kSubTypeAttributeMap = {"XAttributeMap", nullptr, nullptr};
constexpr XSubType kSubTypeAnimClip = {"XAnimClip", nullptr, nullptr};
constexpr XSubType kSubTypeAnimChannel = {"XAnimChannel", nullptr, nullptr};

}  // namespace

QIM_BEGIN_FIELDS(XAnimInfo)
QIM_FIELD(Bool, HasAnimatedAlpha, m_bHasAnimatedAlpha, false)
QIM_FIELD(Bool, HasAnimatedColor, m_bHasAnimatedColor, false)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XExpandedAnimInfo)
QIM_FIELD(Uint32, Flags, m_uFlags, 0)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XAttributeMap)
QIM_ARRAY_FIELD(String, NodePath, m_NodePath)
QIM_ARRAY_FIELD(Uint8, Field, m_Field)
QIM_ARRAY_FIELD(Uint8, SubEntry, m_SubEntry)
QIM_ARRAY_FIELD(Uint16, Flags, m_Flags)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XAnimChannel)
QIM_FIELD(Bool, MustContribute, m_bMustContribute, false)
QIM_FIELD(Bool, IsWeighted, m_bIsWeighted, false)
QIM_FIELD(Bool, IsStatic, m_bIsStatic, false)
QIM_FIELD(Bool, IsLinear, m_bIsLinear, false)
QIM_ENUM_FIELD(PreInfinity, m_PreInfinity, &g_SubType_InfinityType, kInfinityConstant)
QIM_ENUM_FIELD(PostInfinity, m_PostInfinity, &g_SubType_InfinityType, kInfinityConstant)
QIM_ARRAY_FIELD(Float32, KeyArray, m_KeyArray)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XAnimClip)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Float32, Duration, m_fDuration, 0.0f)
QIM_ARRAY_FIELD_EX(Ctr, AnimChannels, m_AnimChannels, 0, &kSubTypeAnimChannel, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XAnimClipLibraryData)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD_EX(Ctr, AttributeMap, m_pAttributeMap, 0, &kSubTypeAttributeMap, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, AnimClips, m_AnimClips, 0, &kSubTypeAnimClip, nullptr)
QIM_END_FIELDS()

XAnimClipLibraryData::~XAnimClipLibraryData() { AssignCounted(m_pAttributeMap, static_cast<XAttributeMap*>(nullptr)); }

// AssignCounted swaps the counted reference, so passing null drops the map, as the destructor
// does.
void XAnimClipLibraryData::SetAttributeMap(XAttributeMap* p) { AssignCounted(m_pAttributeMap, p); }
