// Draw actions: the actions that put a scene graph on screen. Every back end's draw action
// shares this state: the view (model-view) matrix with the flag that makes the next shape
// reload it, the current shader, the override attributes, the render-state manager, the render
// context and the time. XDrawAction is the class of the family; its handler table adds the
// texture font, which becomes the current shader before it is handled as a simple shader.
#pragma once
#include "QimPtr.h"
#include "XAction.h"
#include "XAttribute.h"
#include "XDynArray.h"
#include "XStateManager.h"

QIM_DECLARE_GUID(IID_IXDrawAction);
QIM_DECLARE_GUID(CLSID_XDrawAction);

struct IXDrawAction : IXAction {
    // Keeps the object's render-context interface, releasing the previous one; E_INVALIDARG
    // when the object is null or lacks it.
    virtual HRESULT SetRenderContext(IUnknown* pContext) = 0;
    virtual IUnknown* GetRenderContext() = 0;  // no reference
    // The model-view matrix (16 floats, row-major rows of a row-vector transform); setting it
    // makes the next shape load it.
    virtual const float* GetViewMatrix() = 0;
    virtual HRESULT SetViewMatrix(const float matrix[16]) = 0;
    virtual HRESULT SetCurrentShader(XContainer* pShader) = 0;
    virtual XContainer* GetCurrentShader() = 0;  // no reference
    // Adds an attribute that overrides the shaders' (replacing one of the same class).
    virtual HRESULT AddOverrideAttribute(XAttribute* pAttribute) = 0;
    // E_FAIL when the attribute is not among the overrides.
    virtual HRESULT RemoveOverrideAttribute(XAttribute* pAttribute) = 0;
    virtual XAttribute* const* GetOverrideAttributes(uint32_t* pCount) = 0;
    virtual HRESULT SetTime(float seconds) = 0;
    virtual float GetTime() = 0;
    virtual XStateManager* GetStateManager() = 0;  // no reference

protected:
    ~IXDrawAction() = default;
};

// The shared state, as the policy part of every draw action.
class XDrawActionBase : public XActionBase {
public:
    XDrawActionBase();
    ~XDrawActionBase();

    const float* GetViewMatrixData() const { return m_viewMatrix; }
    void SetViewMatrixData(const float matrix[16]);
    bool IsModelViewReloadPending() const { return m_bReloadModelView; }
    void SetModelViewReloadPending(bool pending) { m_bReloadModelView = pending; }
    XContainer* GetShader() const { return m_pCurrentShader; }
    void SetShader(XContainer* pShader);
    XStateManager* GetManager() const { return m_pStateManager; }
    float GetFrameTime() const { return m_fTime; }
    void SetFrameTime(float seconds) { m_fTime = seconds; }

    HRESULT AddOverride(XAttribute* pAttribute);
    HRESULT RemoveOverride(XAttribute* pAttribute);
    XAttribute* const* GetOverrides(uint32_t* pCount) const;

    // The handlers of "XDrawAction_Methods".
    static HRESULT TexFontHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

protected:
    // Binds the state manager to the action; the constructor of the concrete action calls it.
    void AttachStateManager(IXAction* pAction);

private:
    float m_viewMatrix[16];
    bool m_bReloadModelView = true;
    XContainer* m_pCurrentShader = nullptr;  // counted
    XDynArray<XAttribute*> m_overrides;       // counted
    QimPtr<XStateManager> m_pStateManager;
    float m_fTime = 0.0f;
};

// The operations of IXDrawAction over a back end's interface I and its render-context
// interface IContext (identified by *piidContext).
template <class I, class IContext, const GUID* piidContext>
class IXDrawActionImpl : public QimActionImpl<I, XDrawActionBase> {
public:
    HRESULT SetRenderContext(IUnknown* pContext) override
    {
        IContext* context = nullptr;
        if (!pContext || pContext->QueryInterface(*piidContext, reinterpret_cast<void**>(&context)) < 0 || !context)
            return E_INVALIDARG;
        m_pContext.Attach(context);
        return S_OK;
    }
    IUnknown* GetRenderContext() override { return m_pContext.get(); }
    const float* GetViewMatrix() override { return this->GetViewMatrixData(); }
    HRESULT SetViewMatrix(const float matrix[16]) override
    {
        this->SetViewMatrixData(matrix);
        return S_OK;
    }
    HRESULT SetCurrentShader(XContainer* pShader) override
    {
        this->SetShader(pShader);
        return S_OK;
    }
    XContainer* GetCurrentShader() override { return this->GetShader(); }
    HRESULT AddOverrideAttribute(XAttribute* pAttribute) override { return this->AddOverride(pAttribute); }
    HRESULT RemoveOverrideAttribute(XAttribute* pAttribute) override { return this->RemoveOverride(pAttribute); }
    XAttribute* const* GetOverrideAttributes(uint32_t* pCount) override { return this->GetOverrides(pCount); }
    HRESULT SetTime(float seconds) override
    {
        this->SetFrameTime(seconds);
        return S_OK;
    }
    float GetTime() override { return this->GetFrameTime(); }
    XStateManager* GetStateManager() override { return this->GetManager(); }

    IContext* GetContext() const { return m_pContext.get(); }

private:
    QimPtr<IContext> m_pContext;
};

// The class of the draw-action family (no factory: only back ends' actions are made).
class XDrawAction : public IXDrawActionImpl<IXDrawAction, IUnknown, &IID_IUnknown> {
    QIM_DECLARE_CLASS(XDrawAction)
};
