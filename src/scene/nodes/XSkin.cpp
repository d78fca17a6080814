/*
 * Registers the fields of the skinning classes and counts the skin's reference to its skeleton.
 */
#include "src/scene/nodes/XSkin.h"

#include "src/core/object/XCountedRef.h"

namespace {

constexpr XSubType kSubTypeNode = {"XNode", nullptr, nullptr};
constexpr XSubType kSubTypeBone = {"XBone", nullptr, nullptr};
// Field default for both bone matrices. It repeats the member initializers in the class, so change
// them together.
constexpr XMath::XMatrix4f kIdentity4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

}  // namespace

QIM_BEGIN_FIELDS(XSkin)
QIM_FIELD_EX(Ctr, Skeleton, m_pSkeleton, 0, &kSubTypeNode, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XSkinShape)
QIM_ARRAY_FIELD_EX(Ctr, Bones, m_Bones, 0, &kSubTypeBone, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XBone)
QIM_FIELD(Matrix4f, PoseMatrix, m_PoseMatrix, &kIdentity4)
QIM_FIELD(Matrix4f, Transform, m_Transform, &kIdentity4)
QIM_FIELD(Bool, Affine, m_bAffine)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XSkeleton)
QIM_ARRAY_FIELD(Matrix4f, JointTransforms, m_JointTransforms)
QIM_ARRAY_FIELD(Uint8, ParentTransforms, m_ParentTransforms)
QIM_ARRAY_FIELD(String, JointNames, m_JointNames)
QIM_ARRAY_FIELD(Matrix4f, PoseMatrices, m_PoseMatrices)
QIM_ARRAY_FIELD(Matrix4f, Transforms, m_Transforms)
QIM_END_FIELDS()

XSkin::~XSkin() { XAssignCounted(m_pSkeleton, nullptr); }

// The skin owns one reference to the skeleton: it is exchanged here and given back in the
// destructor, and null detaches the skeleton.
void XSkin::SetSkeleton(XNode* pSkeleton) { XAssignCounted(m_pSkeleton, pSkeleton); }
