// The base of every draw traversal: what a draw needs whatever the graphics API (the render
// context, the current view matrix, the current font, the traversal time, the render-state
// manager and the action's own default attributes). Its handler table turns the display list
// of the cull-and-sort pass into matrix loads and shape draws; drawing shaders, textures,
// geometry and attributes is left to a back end's action derived from it, which also creates
// the state manager and provides Apply. XDrawAction itself cannot be applied.
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/shading/XAttribute.h"
#include "src/scene/shading/XStateManager.h"

class XTexFont;

QIM_DECLARE_GUID(IID_IXDrawAction);
QIM_DECLARE_GUID(CLSID_XDrawAction);

struct IXDrawAction : IXAction {
    // Keeps the context's back-end interface, releasing the previous one; E_INVALIDARG when
    // the stored context is then null (a null argument, or an object without that interface).
    virtual HRESULT SetRenderContext(IUnknown* pContext) = 0;
    virtual IUnknown* GetRenderContext() = 0;  // no reference added
    // The size of a per-traversal buffer; E_NOTIMPL unless the back end keeps one.
    virtual HRESULT SetBufferSize(uint32_t bytes) = 0;
    virtual const XMath::XMatrix4f* GetViewMatrix() = 0;
    // Copies the matrix and marks it changed (the back end clears the mark when it loads it).
    virtual HRESULT SetViewMatrix(const XMath::XMatrix4f* pMatrix) = 0;
    virtual HRESULT SetCurrentFont(XTexFont* pFont) = 0;  // not counted
    virtual XTexFont* GetCurrentFont() = 0;
    // At most one default attribute per state slot: one of a slot already held is replaced.
    // The state manager's defaults are rebuilt from the list. E_INVALIDARG for null.
    virtual HRESULT SetDefaultAttribute(XAttribute* pAttribute) = 0;
    // Removes the first entry of that attribute class; E_FAIL when there is none. The state
    // manager keeps its defaults until the next SetDefaultAttribute.
    virtual HRESULT RemoveDefaultAttribute(QimClass* pAttributeClass) = 0;
    virtual XAttribute* const* GetDefaultAttributeList(uint32_t* pCount) = 0;
    // The state manager's defaults per slot (none without a state manager).
    virtual XAttribute* const* GetStateDefaults(uint32_t* pCount) = 0;
    virtual HRESULT SetTime(float seconds) = 0;
    virtual float GetTime() = 0;
    virtual XStateManager* GetStateManager() = 0;  // no reference added

protected:
    ~IXDrawAction() = default;
};

// The state every draw action shares, as the policy part of the action object.
class XDrawActionBase : public XActionBase {
public:
    XDrawActionBase() { m_viewMatrix.SetIdentity(); }

    const XMath::XMatrix4f& GetView() const { return m_viewMatrix; }
    void SetView(const XMath::XMatrix4f& matrix)
    {
        m_viewMatrix = matrix;
        m_bViewMatrixChanged = 1;
    }
    bool IsViewMatrixChanged() const { return m_bViewMatrixChanged != 0; }
    void ClearViewMatrixChanged() { m_bViewMatrixChanged = 0; }
    XTexFont* GetFont() const { return m_pCurrentFont; }
    void SetFont(XTexFont* pFont) { m_pCurrentFont = pFont; }
    float GetFrameTime() const { return m_fTime; }
    void SetFrameTime(float seconds) { m_fTime = seconds; }
    XStateManager* GetManager() const { return m_pStateManager; }

    HRESULT AddDefault(XAttribute* pAttribute);
    HRESULT RemoveDefault(QimClass* pAttributeClass);
    XAttribute* const* GetDefaults(uint32_t* pCount);
    XAttribute* const* GetManagerDefaults(uint32_t* pCount) const;

    // Passes a projection to the render context: E_NOTIMPL without a context that takes one.
    HRESULT LoadProjection(const XMath::XMatrix4f& matrix) { return m_pfnLoadProjection(this, matrix); }

    // The handlers of "XDrawAction_Methods".
    static HRESULT MatrixEntryHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ProjectionEntryHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT FontHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

protected:
    // Creates the state manager and attaches it to the action (the back end's constructor
    // calls it); false without memory.
    bool AttachStateManager(IXAction* pAction);

    using LoadProjectionFn = HRESULT (*)(XDrawActionBase* pAction, const XMath::XMatrix4f& matrix);
    LoadProjectionFn m_pfnLoadProjection = nullptr;

private:
    float m_fTime = 0.0f;
    XMath::XMatrix4f m_viewMatrix;
    uint8_t m_bViewMatrixChanged = 1;
    XTexFont* m_pCurrentFont = nullptr;  // not counted
    QimPtr<XStateManager> m_pStateManager;
    QimPtrArray<XAttribute> m_defaults;
};

// The operations of IXDrawAction over a back end's interface I and its render-context
// interface IContext (identified by *piidContext).
template <class I, class IContext, const GUID* piidContext>
class IXDrawActionImpl : public QimActionImpl<I, XDrawActionBase> {
public:
    IXDrawActionImpl() { this->m_pfnLoadProjection = &LoadProjectionInto; }

    HRESULT SetRenderContext(IUnknown* pContext) override
    {
        IContext* context = nullptr;
        if (pContext && pContext->QueryInterface(*piidContext, reinterpret_cast<void**>(&context)) < 0) context = nullptr;
        if (context != m_pContext.get()) m_pContext.Attach(context);
        else if (context) context->Release();
        return m_pContext ? S_OK : E_INVALIDARG;
    }
    IUnknown* GetRenderContext() override { return m_pContext.get(); }
    HRESULT SetBufferSize(uint32_t) override { return E_NOTIMPL; }
    const XMath::XMatrix4f* GetViewMatrix() override { return &this->GetView(); }
    HRESULT SetViewMatrix(const XMath::XMatrix4f* pMatrix) override
    {
        if (!pMatrix) return E_POINTER;
        this->SetView(*pMatrix);
        return S_OK;
    }
    HRESULT SetCurrentFont(XTexFont* pFont) override
    {
        this->SetFont(pFont);
        return S_OK;
    }
    XTexFont* GetCurrentFont() override { return this->GetFont(); }
    HRESULT SetDefaultAttribute(XAttribute* pAttribute) override { return this->AddDefault(pAttribute); }
    HRESULT RemoveDefaultAttribute(QimClass* pClass) override { return this->RemoveDefault(pClass); }
    XAttribute* const* GetDefaultAttributeList(uint32_t* pCount) override { return this->GetDefaults(pCount); }
    XAttribute* const* GetStateDefaults(uint32_t* pCount) override { return this->GetManagerDefaults(pCount); }
    HRESULT SetTime(float seconds) override
    {
        this->SetFrameTime(seconds);
        return S_OK;
    }
    float GetTime() override { return this->GetFrameTime(); }
    XStateManager* GetStateManager() override { return this->GetManager(); }

    IContext* GetContext() const { return m_pContext.get(); }

private:
    static HRESULT LoadProjectionInto(XDrawActionBase* pAction, const XMath::XMatrix4f& matrix)
    {
        IContext* context = static_cast<IXDrawActionImpl*>(pAction)->GetContext();
        if constexpr (requires { context->SetProjection(&matrix.m[0][0]); })
            return context ? context->SetProjection(&matrix.m[0][0]) : E_NOTIMPL;
        else
            return E_NOTIMPL;
    }

    QimPtr<IContext> m_pContext;
};

// The class of the draw-action family. Applying it answers E_NOTIMPL: only a back end's
// action draws.
class XDrawAction : public IXDrawActionImpl<IXDrawAction, IUnknown, &IID_IUnknown> {
    QIM_DECLARE_CLASS(XDrawAction)
public:
    HRESULT Apply(XContainer*) override { return E_NOTIMPL; }
    HRESULT BeginApply(XContainer*) override { return E_NOTIMPL; }
    HRESULT EndApply(XContainer*) override { return E_NOTIMPL; }
};
