/*
 * Field tables of the matrix entries; the default matrix is the identity, matching the header's
 * initialiser.
 */
#include "src/scene/nodes/XMatrixEntry.h"

namespace {

constexpr XMath::XMatrix4f kIdentity4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

}  // namespace

QIM_BEGIN_FIELDS(XMatrixEntry)
QIM_FIELD(Uint16, FrustumIntersectionMask, m_uFrustumIntersectionMask)
QIM_FIELD(Matrix4f, Matrix, m_Matrix, &kIdentity4)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XProjectionMatrixEntry)
QIM_END_FIELDS()
