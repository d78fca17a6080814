/*
 * Builds the field tables through which the geometry base, particle set and screen text are
 * stored, and carries out the text set's operations. The font reference goes through AssignCounted
 * both when set and when the destructor clears it. The four text arrays are resized together,
 * because readers pair their entries by index.
 */
#include "src/scene/geometry/XGeometry.h"

#include "src/scene/CountedAssign.h"
#include "src/scene/shading/XShader.h"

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

uint32_t XScreenText::AddLine(const XString& text, const XMath::XCoord2f* pPosition, uint16_t size,
                              const XMath::XColor4f* pColour)
{
    // Text's length alone decides the new index, and the other arrays are brought to n + 1
    // whatever they held: with 3 texts and 5 positions, both end at 4 and the new line is entry 3.
    const uint32_t n = m_Text.GetCount();
    XString* texts = m_Text.MakeWritable(n + 1);
    if (!texts) return n;
    XMath::XCoord2f* positions = m_Position.MakeWritable(n + 1);
    uint16_t* sizes = positions ? m_FontSize.MakeWritable(n + 1) : nullptr;
    XMath::XColor4f* colours = sizes ? m_Color.MakeWritable(n + 1) : nullptr;
    // Nothing is written until all four arrays have grown; on failure those already grown are cut
    // back to n, and those not reached keep their length.
    if (!colours) {
        m_Text.MakeWritable(n);
        if (positions) m_Position.MakeWritable(n);
        if (sizes) m_FontSize.MakeWritable(n);
        return n;
    }
    texts[n] = text;
    positions[n] = *pPosition;
    sizes[n] = size;
    colours[n] = *pColour;
    return n;
}

void XScreenText::ClearLines()
{
    m_Text.MakeWritable(0, kArrayDiscard);
    m_Position.MakeWritable(0, kArrayDiscard);
    m_FontSize.MakeWritable(0, kArrayDiscard);
    m_Color.MakeWritable(0, kArrayDiscard);
}
