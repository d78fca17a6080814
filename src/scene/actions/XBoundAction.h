// XBoundAction: computes and stores the bounding volumes of a scene graph, a sphere in every
// node's Bounds (in its parent's space: a group over a matrix core stores the transformed
// union of its children) and a box in every geometry's BoundBox. Static nodes keep what they
// store; every other mode is recomputed on each pass from the children or the vertex data, and
// the freeze flags turn what a pass has just computed static.
#pragma once
#include "src/core/math/XMathBounds.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XGraphFilterAction.h"

class XInteriorNode;

QIM_DECLARE_GUID(IID_IXBoundAction);
QIM_DECLARE_GUID(CLSID_XBoundAction);

// Freeze flags: the kinds of node whose dynamically computed bound becomes static.
constexpr uint32_t kFreezeGeometries = 1;
constexpr uint32_t kFreezeShapes = 2;
constexpr uint32_t kFreezeInteriorNodes = 8;  // interior nodes and groups

struct IXBoundAction : IXGraphFilterAction {
    virtual HRESULT SetFreezeFlags(uint32_t flags) = 0;
    virtual uint32_t GetFreezeFlags() = 0;
    // The bound of the node handled last: after a pass, that of the node it was applied to.
    virtual const XMath::XBoundSphere* GetBoundSphere() = 0;
    // Also sets the current box to the sphere's box.
    virtual HRESULT SetBoundSphere(const XMath::XBoundSphere* pSphere) = 0;
    virtual const XMath::XBoundBox* GetBoundBox() = 0;
    // Also sets the current sphere to the box's sphere.
    virtual HRESULT SetBoundBox(const XMath::XBoundBox* pBox) = 0;
    // The current sphere = the sphere (which may be the current one) through the matrix; the
    // box is left as it was.
    virtual HRESULT TransformBound(const XMath::XBoundSphere* pSphere, const XMath::XMatrix43f* pMatrix) = 0;
    // Later passes also recompute static nodes (each is static again afterwards).
    virtual HRESULT SetForceRecompute(uint8_t force) = 0;

protected:
    ~IXBoundAction() = default;
};

class XBoundAction : public QimGraphFilterActionImpl<IXBoundAction> {
    QIM_DECLARE_CLASS(XBoundAction)
public:
    XBoundAction() = default;

    // The current sphere and box become empty; the force state of the pass is the setting.
    HRESULT BeginApply(XContainer* pNode) override;

    HRESULT SetFreezeFlags(uint32_t flags) override;
    uint32_t GetFreezeFlags() override { return m_uFreezeFlags; }
    const XMath::XBoundSphere* GetBoundSphere() override { return &m_sphere; }
    HRESULT SetBoundSphere(const XMath::XBoundSphere* pSphere) override;
    const XMath::XBoundBox* GetBoundBox() override { return &m_box; }
    HRESULT SetBoundBox(const XMath::XBoundBox* pBox) override;
    HRESULT TransformBound(const XMath::XBoundSphere* pSphere, const XMath::XMatrix43f* pMatrix) override;
    HRESULT SetForceRecompute(uint8_t force) override;

    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InteriorNodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT GroupHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT CoreHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MatrixHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SkinHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT GeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InterleavedGeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord3fHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord4fHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord3sScaledHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Coord3sShiftedHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XBoundAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XBoundAction* From(XActionBase* pAction) { return static_cast<XBoundAction*>(pAction); }
    HRESULT BoundInteriorNode(XInteriorNode* pNode);

    XMath::XBoundSphere m_sphere = {0.0f, 0.0f, 0.0f, -1.0f};
    XMath::XBoundBox m_box = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f,
                              -3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    uint8_t m_bForceSetting = 0;
    uint8_t m_bForce = 0;
    uint32_t m_uFreezeFlags = 0;
};
