// XGatherSceneAction: walks a scene graph and reports every camera node and proxy node, with
// the path of matrix cores above it (outermost first), to a scene object, which can then
// compute their world matrices. Shapes are not entered.
#pragma once
#include "src/core/text/XDynArray.h"
#include "src/scene/XScene.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"

QIM_DECLARE_GUID(IID_IXGatherSceneAction);
QIM_DECLARE_GUID(CLSID_XGatherSceneAction);

struct IXGatherSceneAction : IXAction {
    // The sink (counted); applying the action without one fails with E_FAIL.
    virtual HRESULT SetScene(IXScene* pScene) = 0;
    virtual IXScene* GetScene() = 0;  // no reference added

protected:
    ~IXGatherSceneAction() = default;
};

class XGatherSceneAction : public QimActionImpl<IXGatherSceneAction> {
    QIM_DECLARE_CLASS(XGatherSceneAction)
public:
    XGatherSceneAction() = default;

    // Empties the path and takes the node as the root; E_FAIL without a scene.
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT SetScene(IXScene* pScene) override
    {
        m_pScene = pScene;
        return S_OK;
    }
    IXScene* GetScene() override { return m_pScene.get(); }

    static HRESULT MatrixHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT CameraHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ProxyHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XGatherSceneAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XGatherSceneAction* Of(XActionBase* pAction) { return static_cast<XGatherSceneAction*>(pAction); }

    XContainer* m_pRoot = nullptr;  // not counted
    QimPtr<IXScene> m_pScene;
    XDynArray<XContainer*> m_path;  // not counted: the cores hang in the graph being walked
};
