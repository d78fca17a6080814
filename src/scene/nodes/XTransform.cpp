/*
 * Registers the fields of the matrix cores and rebuilds Matrix from the parameters of each
 * transform kind. Every rebuild clears the changed bit and writes the inherited m_Matrix.
 */
#include "src/scene/nodes/XTransform.h"

namespace {

// The null ends the list of names.
constexpr const char* kRotateOrderItems[] = {"kRotateOrderXYZ", "kRotateOrderYZX", "kRotateOrderZXY",
                                             "kRotateOrderXZY", "kRotateOrderYXZ", "kRotateOrderZYX", nullptr};
constexpr XMath::XVector3f kUnitScale = {1.0f, 1.0f, 1.0f};
// Equal to the initializer of m_Quat, so that the field default and a new object agree.
constexpr XMath::XQuat kDefaultQuat = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

const XSubType g_SubType_RotateOrderEnum = {"RotateOrder", nullptr, kRotateOrderItems};

QIM_BEGIN_FIELDS(XMatrix)
QIM_FIELD(Matrix43f, Matrix, m_Matrix, &XMath::XMatrix43f::kIdentity)
QIM_FIELD(Uint32, Flags, m_uMatrixFlags)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XQuatTransform)
QIM_FIELD(Quat, Quat, m_Quat, &kDefaultQuat)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTransform)
QIM_FIELD(Vector3f, Translate, m_Translate)
QIM_FIELD(Vector3f, Rotate, m_Rotate)
QIM_FIELD(Vector3f, Scale, m_Scale, &kUnitScale)
QIM_ENUM_FIELD(RotateOrder, m_RotateOrder, &g_SubType_RotateOrderEnum, kRotateOrderXYZ)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPivotTransform)
QIM_FIELD(Coord3f, RotatePivot, m_RotatePivot)
QIM_FIELD(Coord3f, ScalePivot, m_ScalePivot)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XJointTransform)
QIM_FIELD(Vector3f, RotateAxis, m_RotateAxis)
QIM_FIELD(Vector3f, JointOrientation, m_JointOrientation)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XViewPlaneAlignTransform)
QIM_END_FIELDS()

void XTransform::UpdateMatrix()
{
    ClearChanged();
    BuildTransformMatrix(m_Translate, m_Rotate, m_Scale, m_RotateOrder, m_Matrix);
}

// Hides the XTransform method. The class repeats UpdateIfDirty so that it calls this version; a
// call made through an XTransform pointer would build without the pivot.
void XPivotTransform::UpdateMatrix()
{
    ClearChanged();
    BuildPivotTransformMatrix(m_Translate, m_Rotate, m_Scale, m_RotateOrder, m_RotatePivot, m_Matrix);
}

// Also hides the base method, for the same reason: the axis and the joint orientation enter the
// matrix here alone.
void XJointTransform::UpdateMatrix()
{
    ClearChanged();
    BuildJointTransformMatrix(m_Translate, m_Rotate, m_Scale, m_RotateOrder, m_RotateAxis, m_JointOrientation,
                              m_Matrix);
}
