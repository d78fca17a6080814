/*
 * Builds the field tables of the sprite geometries, manages the depth set's counted image
 * reference and works out the edge colours of multi-page sprites. The changed flag has no entry in
 * the tables and starts out true in a new object, so it belongs to the running program alone.
 */
#include "src/scene/geometry/XSpriteSet.h"

#include "src/scene/CountedAssign.h"
#include "src/scene/images/XImage.h"

namespace {

constexpr XSubType kSubTypeImage = {"XImage", nullptr, nullptr};
// The names stand in the order of the GradientFlags values, since position is their only link to
// them: kGradientBottom is entry 2. A new enumerator needs its name at the matching place, before
// the closing null.
constexpr const char* kGradientItems[] = {"kGradientNone", "kGradientTop", "kGradientBottom", "kGradientBoth",
                                          nullptr};

}  // namespace

const XSubType g_SubType_GradientFlags = {"GradientFlags", nullptr, kGradientItems};

// The buffer bookkeeping is marked transient because it describes buffers of the current run.
// RenderHints is transient here and in the depth set, but the multi-page set stores it.
QIM_BEGIN_FIELDS(XSpriteSet)
QIM_ARRAY_FIELD(Uint8, FrameNumber, m_FrameNumber)
QIM_ARRAY_FIELD(Coord3f, Position, m_Position)
QIM_ARRAY_FIELD(Float32, Rotation, m_Rotation)
QIM_ARRAY_FIELD(Vector2f, Size, m_Size)
QIM_ARRAY_FIELD(Color4ub, Color, m_Color)
QIM_ARRAY_FIELD(Uint8, Enable, m_Enable)
QIM_FIELD_EX(Uint32, CurrentVBStride, m_uCurrentVBStride, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Uint32, IndexAPIHandle, m_uIndexAPIHandle, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Uint32, CurrentMaxSpriteCount, m_uCurrentMaxSpriteCount, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Uint8, RenderHints, m_uRenderHints, kFieldFlagTransient, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XBillboardSpriteSet)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPlaneAlignedSpriteSet)
QIM_FIELD_EX(Vector3f, PlaneXAxis, m_PlaneXAxis, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Vector3f, PlaneYAxis, m_PlaneYAxis, kFieldFlagTransient, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDepthSpriteSet)
QIM_ARRAY_FIELD(Uint8, FrameNumber, m_FrameNumber)
QIM_FIELD_EX(Ctr, DepthImage, m_pDepthImage, 0, &kSubTypeImage, nullptr)
QIM_ARRAY_FIELD(Coord3f, Position, m_Position)
QIM_ARRAY_FIELD(Float32, Rotation, m_Rotation)
QIM_ARRAY_FIELD(Vector3f, Size, m_Size)
QIM_ARRAY_FIELD(Color4ub, Color, m_Color)
QIM_ARRAY_FIELD(Uint8, Enable, m_Enable)
QIM_FIELD_EX(Uint32, CurrentVBStride, m_uCurrentVBStride, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Uint32, IndexAPIHandle, m_uIndexAPIHandle, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Uint32, CurrentMaxSpriteCount, m_uCurrentMaxSpriteCount, kFieldFlagTransient, nullptr, nullptr)
QIM_FIELD_EX(Uint8, RenderHints, m_uRenderHints, kFieldFlagTransient, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiPageSpriteSet)
QIM_ARRAY_FIELD(Uint16, FrameNumber, m_FrameNumber)
QIM_ARRAY_FIELD(Coord3f, Position, m_Position)
QIM_ARRAY_FIELD(Float32, Rotation, m_Rotation)
QIM_ARRAY_FIELD(Vector2f, Size, m_Size)
QIM_ARRAY_FIELD(Color4ub, Color, m_Color)
QIM_ARRAY_FIELD(Uint8, Enable, m_Enable)
QIM_FIELD(Uint8, RenderHints, m_uRenderHints)
QIM_ENUM_FIELD(GradientSettings, m_GradientSettings, &g_SubType_GradientFlags)
QIM_FIELD(Color4ub, TopColor, m_TopColor)
QIM_FIELD(Color4ub, BottomColor, m_BottomColor)
QIM_FIELD(Uint32, FirstGradientCharacter, m_uFirstGradientCharacter)
QIM_FIELD(Float32, WidthCutOff, m_fWidthCutOff)
QIM_FIELD(Float32, HeightCutOff, m_fHeightCutOff)
QIM_END_FIELDS()

XDepthSpriteSet::~XDepthSpriteSet() { AssignCounted(m_pDepthImage, static_cast<XImage*>(nullptr)); }
void XDepthSpriteSet::SetDepthImage(XImage* pImage) { AssignCounted(m_pDepthImage, pImage); }

void XMultiPageSpriteSet::GetEdgeColors(uint32_t sprite, XMath::XColor4ub own, XMath::XColor4ub* pTop,
                                        XMath::XColor4ub* pBottom) const
{
    // A first index of 0 puts the whole run under the gradient; one at or past the sprite count
    // leaves the whole run in its own colours.
    bool gradient = sprite >= m_uFirstGradientCharacter;
    // The settings are tested as bits, which works because kGradientBoth is 3, the sum of
    // kGradientTop (1) and kGradientBottom (2). With kGradientTop and a first index of 2, sprite 1
    // keeps its own colour at both edges, while sprite 2 gets TopColor above and its own colour
    // below.
    uint32_t settings = gradient ? m_GradientSettings : kGradientNone;
    *pTop = (settings & kGradientTop) ? m_TopColor : own;
    *pBottom = (settings & kGradientBottom) ? m_BottomColor : own;
}
