// XCamera: the engine's view of a camera. A view matrix built from an eye point, a target point
// and an up vector (or set directly, or taken from a camera node gathered into a scene), and a
// projection matrix built from a perspective or orthographic frustum. Matrices are 4 x 4 in the
// row-vector convention (p' = p x M, translation in the fourth row), the layout GL ES loads.
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/core/object/QimObject.h"

class XContainer;
class XSceneCamera;
struct IXScene;

QIM_DECLARE_GUID(IID_IXCamera);
QIM_DECLARE_GUID(CLSID_XCamera);

// The frustum: extents at unit distance in front of the eye (the tangents of the half angles
// of a symmetric perspective frustum), near and far distances, and whether it is parallel.
struct XProjectionParameters {
    float Left, Right, Bottom, Top, Near, Far;
    uint8_t Orthographic;
};

struct IXCamera : IUnknown {
    virtual HRESULT Prepare() = 0;
    // Rebuilt from eye, target and up first when one of them changed since.
    virtual const XMath::XMatrix4f* GetViewMatrix() = 0;
    // The inverse of the view matrix; a view matrix that cannot be inverted keeps the
    // previous inverse.
    virtual const XMath::XMatrix4f* GetInverseViewMatrix() = 0;
    // Copies the matrix. A change of eye, target or up not yet built into the view replaces
    // it at the next GetViewMatrix.
    virtual HRESULT SetViewMatrix(const XMath::XMatrix4f* pMatrix) = 0;
    virtual const XMath::XMatrix4f* GetProjectionMatrix() = 0;
    // The inverse of the projection without its fourth column.
    virtual const XMath::XMatrix43f* GetInverseProjectionMatrix() = 0;
    virtual const XProjectionParameters* GetProjectionParameters() = 0;
    // Stores the parameters and rebuilds the projection; E_INVALIDARG (nothing changed) for
    // a frustum of zero or non-finite size.
    virtual HRESULT SetProjectionParameters(const XProjectionParameters* pParameters) = 0;
    virtual HRESULT SetEyePosition(const XMath::XVector3f* pEye) = 0;
    virtual HRESULT SetTargetPosition(const XMath::XVector3f* pTarget) = 0;
    virtual HRESULT SetUpVector(const XMath::XVector3f* pUp) = 0;
    virtual const XMath::XVector3f* GetEyePosition() = 0;
    virtual const XMath::XVector3f* GetTargetPosition() = 0;
    virtual const XMath::XVector3f* GetUpVector() = 0;
    // Projection from the node's lens, view from the inverse of its world matrix in the scene
    // (gathered under the root). The scene's failure when it does not know the node (the
    // projection is then updated, the view is not); E_INVALIDARG, nothing changed, for a null
    // node or scene or a lens without a frustum (zero focal length or aperture, equal clips).
    virtual HRESULT SetFromSceneCamera(XSceneCamera* pCamera, XContainer* pRoot, IXScene* pScene) = 0;
    // View space to world space through both inverses.
    virtual HRESULT UnprojectPoint(const XMath::XVector3f* pIn, XMath::XVector3f* pOut) = 0;
    // World space through the view and the projection (both without their fourth column),
    // divided by the projected z (infinite x and y where that z is 0).
    virtual HRESULT ProjectPoint(const XMath::XVector3f* pIn, XMath::XVector3f* pOut) = 0;
    virtual QimClass* GetClass() = 0;

protected:
    ~IXCamera() = default;
};

class XCamera : public QimObject<IXCamera, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XCamera)
public:
    XCamera();

    HRESULT Prepare() override { return S_OK; }
    const XMath::XMatrix4f* GetViewMatrix() override;
    const XMath::XMatrix4f* GetInverseViewMatrix() override;
    HRESULT SetViewMatrix(const XMath::XMatrix4f* pMatrix) override;
    const XMath::XMatrix4f* GetProjectionMatrix() override { return &m_projection; }
    const XMath::XMatrix43f* GetInverseProjectionMatrix() override;
    const XProjectionParameters* GetProjectionParameters() override { return &m_parameters; }
    HRESULT SetProjectionParameters(const XProjectionParameters* pParameters) override;
    HRESULT SetEyePosition(const XMath::XVector3f* pEye) override;
    HRESULT SetTargetPosition(const XMath::XVector3f* pTarget) override;
    HRESULT SetUpVector(const XMath::XVector3f* pUp) override;
    const XMath::XVector3f* GetEyePosition() override { return &m_eye; }
    const XMath::XVector3f* GetTargetPosition() override { return &m_target; }
    const XMath::XVector3f* GetUpVector() override { return &m_up; }
    HRESULT SetFromSceneCamera(XSceneCamera* pCamera, XContainer* pRoot, IXScene* pScene) override;
    HRESULT UnprojectPoint(const XMath::XVector3f* pIn, XMath::XVector3f* pOut) override;
    HRESULT ProjectPoint(const XMath::XVector3f* pIn, XMath::XVector3f* pOut) override;

private:
    void BuildLookAt();
    void MoveViewPoint(XMath::XVector3f& point, const XMath::XVector3f* pValue);

    XMath::XMatrix4f m_view;
    XMath::XMatrix4f m_inverseView;
    XMath::XMatrix4f m_projection;
    XMath::XMatrix43f m_inverseProjection;
    XProjectionParameters m_parameters = {-1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 300.0f, 0};
    XMath::XVector3f m_eye = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_target = {0.0f, 0.0f, -1.0f};
    XMath::XVector3f m_up = {0.0f, 1.0f, 0.0f};
    bool m_bViewDirty = true;
    bool m_bInverseViewDirty = true;
    bool m_bInverseProjectionDirty = true;
};
