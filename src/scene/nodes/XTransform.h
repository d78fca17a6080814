// The matrix cores that place a group's children: XMatrix, a fixed placement, and the
// transforms derived from it, whose Matrix is the result they compute from their parameters.
// Every action that places children reads Matrix alone.
//
// A transform's setters mark it changed (bit 25 of the flags word, also set at construction);
// the traversal rebuilds Matrix and clears the bit the next time it meets the transform, so
// between a setter and that step Matrix holds the old placement.
#pragma once
#include "src/scene/nodes/TransformMatrices.h"
#include "src/scene/nodes/XCore.h"

extern const XSubType g_SubType_RotateOrderEnum;

class XMatrix : public XCore {
    QIM_DECLARE_CONTAINER(XMatrix)
public:
    XMatrix() = default;

    const XMath::XMatrix43f& GetMatrix() const { return m_Matrix; }
    void SetMatrix(const XMath::XMatrix43f& matrix) { m_Matrix = matrix; }
    uint32_t GetFlags() const { return m_uMatrixFlags; }
    void SetFlags(uint32_t flags) { m_uMatrixFlags = flags; }

    bool IsChanged() const { return (m_uFlags & kQimChangedFlag) != 0; }

protected:
    void MarkChanged() { m_uFlags |= kQimChangedFlag; }
    void ClearChanged() { m_uFlags &= ~kQimChangedFlag; }

    XMath::XMatrix43f m_Matrix = XMath::XMatrix43f::kIdentity;

private:
    uint32_t m_uMatrixFlags = 0;
};

// A rotation kept as a quaternion (x, y, z, w in storage order). Nothing turns it into the
// Matrix: that changes only through SetMatrix or its field.
class XQuatTransform : public XMatrix {
    QIM_DECLARE_CONTAINER(XQuatTransform)
public:
    XQuatTransform() = default;

    const XMath::XQuat& GetQuat() const { return m_Quat; }
    void SetQuat(const XMath::XQuat& quat)
    {
        m_Quat = quat;
        m_uQuatChanged = 1;
    }
    // A run-time flag, never stored: 1 at construction and after every SetQuat.
    uint8_t GetQuatChanged() const { return m_uQuatChanged; }

private:
    XMath::XQuat m_Quat = {0.0f, 0.0f, 1.0f, 0.0f};
    uint8_t m_uQuatChanged = 1;
};

// Scale, then the Euler rotation Rotate (radians) in RotateOrder, then Translate.
class XTransform : public XMatrix {
    QIM_DECLARE_CONTAINER(XTransform)
public:
    XTransform() = default;

    const XMath::XVector3f& GetTranslate() const { return m_Translate; }
    void SetTranslate(const XMath::XVector3f& v) { Change(m_Translate, v); }
    const XMath::XVector3f& GetRotate() const { return m_Rotate; }
    void SetRotate(const XMath::XVector3f& v) { Change(m_Rotate, v); }
    const XMath::XVector3f& GetScale() const { return m_Scale; }
    void SetScale(const XMath::XVector3f& v) { Change(m_Scale, v); }
    RotateOrder GetRotateOrder() const { return m_RotateOrder; }
    void SetRotateOrder(RotateOrder order) { Change(m_RotateOrder, order); }

    // Rebuilds Matrix from the parameters and clears the changed bit (also the rebuild of
    // XViewPlaneAlignTransform). An order outside the six gives no rotation.
    void UpdateMatrix();
    void UpdateIfDirty()
    {
        if (IsChanged()) UpdateMatrix();
    }

protected:
    template <class T>
    void Change(T& member, const T& value)
    {
        member = value;
        MarkChanged();
    }

    XMath::XVector3f m_Translate = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_Rotate = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_Scale = {1.0f, 1.0f, 1.0f};
    RotateOrder m_RotateOrder = kRotateOrderXYZ;
};

// A rotation about RotatePivot, then the scale, then the translation. ScalePivot is kept and
// stored but not used.
class XPivotTransform : public XTransform {
    QIM_DECLARE_CONTAINER(XPivotTransform)
public:
    XPivotTransform() = default;

    const XMath::XCoord3f& GetRotatePivot() const { return m_RotatePivot; }
    void SetRotatePivot(const XMath::XCoord3f& v) { Change(m_RotatePivot, v); }
    const XMath::XCoord3f& GetScalePivot() const { return m_ScalePivot; }
    void SetScalePivot(const XMath::XCoord3f& v) { Change(m_ScalePivot, v); }

    void UpdateMatrix();
    void UpdateIfDirty()
    {
        if (IsChanged()) UpdateMatrix();
    }

private:
    XMath::XCoord3f m_RotatePivot = {0.0f, 0.0f, 0.0f};
    XMath::XCoord3f m_ScalePivot = {0.0f, 0.0f, 0.0f};
};

// Scale, then the rotations RotateAxis (XYZ), Rotate (RotateOrder) and JointOrientation (XYZ),
// then Translate.
class XJointTransform : public XTransform {
    QIM_DECLARE_CONTAINER(XJointTransform)
public:
    XJointTransform() = default;

    const XMath::XVector3f& GetRotateAxis() const { return m_RotateAxis; }
    void SetRotateAxis(const XMath::XVector3f& v) { Change(m_RotateAxis, v); }
    const XMath::XVector3f& GetJointOrientation() const { return m_JointOrientation; }
    void SetJointOrientation(const XMath::XVector3f& v) { Change(m_JointOrientation, v); }

    void UpdateMatrix();
    void UpdateIfDirty()
    {
        if (IsChanged()) UpdateMatrix();
    }

private:
    XMath::XVector3f m_RotateAxis = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_JointOrientation = {0.0f, 0.0f, 0.0f};
};

// Built like an XTransform; the cull-and-sort pass replaces the rotation part of its world
// matrix by the diagonal of its Scale, so that it faces the view plane.
class XViewPlaneAlignTransform : public XTransform {
    QIM_DECLARE_CONTAINER(XViewPlaneAlignTransform)
public:
    XViewPlaneAlignTransform() = default;
};
