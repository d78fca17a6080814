#include "XGeometry.h"

#include "CountedAssign.h"
#include "XShader.h"

namespace {

constexpr XSubType kSubTypeTexFont = {"XTexFont", nullptr, nullptr};

}  // namespace

QIM_BEGIN_FIELDS(XGeometry)
QIM_FIELD(BoundBox, BoundBox, m_BoundBox, &kEmptyBoundBox)
QIM_ENUM_FIELD(BoundMode, m_BoundMode, &g_SubType_UpdateModeEnum, kUpdateModeDynamic)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XParticleSet)
QIM_ARRAY_FIELD(Coord4f, PositionSize, m_PositionSize)
QIM_ARRAY_FIELD(Float32, Alpha, m_Alpha)
QIM_ARRAY_FIELD(Color4f, Color, m_Color)
QIM_ARRAY_FIELD(Float32, Frame, m_Frame)
QIM_ARRAY_FIELD(Float32, Rotation, m_Rotation)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XScreenText)
QIM_FIELD_EX(Ctr, Font, m_pFont, 0, &kSubTypeTexFont, nullptr)
QIM_ARRAY_FIELD(String, Text, m_Text)
QIM_ARRAY_FIELD(Color4f, Color, m_Color)
QIM_ARRAY_FIELD(Uint16, FontSize, m_FontSize)
QIM_ARRAY_FIELD(Coord2f, Position, m_Position)
QIM_END_FIELDS()

XScreenText::~XScreenText() { AssignCounted(m_pFont, static_cast<XTexFont*>(nullptr)); }
void XScreenText::SetFont(XTexFont* pFont) { AssignCounted(m_pFont, pFont); }
