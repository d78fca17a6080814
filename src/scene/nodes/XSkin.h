// The skinning set: an XSkin node whose Skeleton is a tree of XBone nodes and whose children
// hold XSkinShape leaves; each skin shape lists the bones its weight sets refer to (weight j of
// a vertex, or its palette index, selects entry j of Bones).
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/scene/nodes/XShape.h"

class XBone;

// An action visits the Skeleton before the children.
class XSkin : public XInteriorNode {
    QIM_DECLARE_CONTAINER(XSkin)
public:
    XSkin() = default;
    ~XSkin();

    XNode* GetSkeleton() const { return m_pSkeleton; }
    void SetSkeleton(XNode* pSkeleton);  // counted

private:
    XNode* m_pSkeleton = nullptr;
};

// While it is drawn, its Bones are the skinning palette.
class XSkinShape : public XShape {
    QIM_DECLARE_CONTAINER(XSkinShape)
public:
    XSkinShape() = default;

    const XMFArray<XBone*>& GetBones() const { return m_Bones; }
    XMFArray<XBone*>& GetBones() { return m_Bones; }

private:
    XMFArray<XBone*> m_Bones;
};

// PoseMatrix places the bone relative to the matrix in force where it hangs; Transform is its
// world matrix, recomputed by the cull-and-sort pass and read by skinning. Affine is only kept.
class XBone : public XInteriorNode {
    QIM_DECLARE_CONTAINER(XBone)
public:
    XBone() = default;

    const XMath::XMatrix4f& GetPoseMatrix() const { return m_PoseMatrix; }
    void SetPoseMatrix(const XMath::XMatrix4f& matrix) { m_PoseMatrix = matrix; }
    const XMath::XMatrix4f& GetTransform() const { return m_Transform; }
    void SetTransform(const XMath::XMatrix4f& matrix) { m_Transform = matrix; }
    bool GetAffine() const { return m_bAffine; }
    void SetAffine(bool affine) { m_bAffine = affine; }

private:
    XMath::XMatrix4f m_PoseMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    XMath::XMatrix4f m_Transform = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    bool m_bAffine = false;
};

// Joint data, one entry per joint in each array (ParentTransforms[i] the index of joint i's
// parent); read, written, copied and released, and read by nothing else.
class XSkeleton : public XNode {
    QIM_DECLARE_CONTAINER(XSkeleton)
public:
    XSkeleton() = default;

    XMFArray<XMath::XMatrix4f>& GetJointTransforms() { return m_JointTransforms; }
    XMFArray<uint8_t>& GetParentTransforms() { return m_ParentTransforms; }
    XMFArray<XString>& GetJointNames() { return m_JointNames; }
    XMFArray<XMath::XMatrix4f>& GetPoseMatrices() { return m_PoseMatrices; }
    XMFArray<XMath::XMatrix4f>& GetTransforms() { return m_Transforms; }

private:
    XMFArray<XMath::XMatrix4f> m_JointTransforms;
    XMFArray<uint8_t> m_ParentTransforms;
    XMFArray<XString> m_JointNames;
    XMFArray<XMath::XMatrix4f> m_PoseMatrices;
    XMFArray<XMath::XMatrix4f> m_Transforms;
};
