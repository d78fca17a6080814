/*
 * Registers the generators' serialised fields and rebuilds a placement's matrix from its three
 * values. The placement setters only raise the changed bit, so UpdateMatrix has to run before the
 * matrix is read.
 */
#include "src/scene/shading/XTextureGen.h"

#include <cmath>

namespace {

constexpr XMath::XMatrix4f kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
constexpr XMath::XVector2f kNoOffset = {0.0f, 0.0f};
constexpr XMath::XVector2f kOnce = {1.0f, 1.0f};

}  // namespace

QIM_BEGIN_FIELDS(XTextureGen)
QIM_END_FIELDS()

XTextureMatrix::XTextureMatrix() : m_matrix(kIdentity) {}

QIM_BEGIN_FIELDS(XTextureMatrix)
QIM_FIELD(Matrix4f, Matrix, m_matrix, &kIdentity)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexturePlacement2D)
QIM_FIELD(Vector2f, Offset, m_offset, &kNoOffset)
QIM_FIELD(Vector2f, RepeatUV, m_repeatUV, &kOnce)
QIM_FIELD(Float32, RotateUV, m_fRotateUV, 0.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexturePlacement2DParameters)
QIM_FIELD(Vector2f, Offset, m_offset, &kNoOffset)
QIM_FIELD(Vector2f, RepeatUV, m_repeatUV, &kOnce)
QIM_FIELD(Float32, RotateUV, m_fRotateUV, 0.0f)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XGenericTextureGen)
QIM_END_FIELDS()

HRESULT XTexturePlacement2D::UpdateMatrix()
{
    if (!(m_uFlags & kQimChangedFlag)) return 1;
    const float s = std::sin(m_fRotateUV);
    const float c = std::cos(m_fRotateUV);
    XMath::XMatrix4f m = {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // The order of these steps matters. With the default placement the shifts by -0.5 and 0.5
    // cancel and u and v pass unchanged, while the zero z scale drops z.
    m.PreTranslate(-0.5f, -0.5f, 0.0f);
    m.PreTranslate(m_offset.x, m_offset.y, 0.0f);
    m.PreScale(m_repeatUV.x, m_repeatUV.y, 0.0f);
    m.PostTranslate(0.5f, 0.5f, 0.0f);
    SetMatrix(&m);
    // SetMatrix does not clear the bit; left set, it would force a rebuild on every call.
    m_uFlags &= ~kQimChangedFlag;
    return S_OK;
}
