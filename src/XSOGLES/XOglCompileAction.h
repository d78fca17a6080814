// The back end's compile pass. It would prepare GL objects (geometry buffers) for a graph
// before it is drawn; this back end draws client arrays directly, so it prepares nothing: it
// walks groups and shapes and refuses plain geometry, which only the draw action can take.
#pragma once
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XAction.h"

QIM_DECLARE_GUID(IID_IXCompileAction);
QIM_DECLARE_GUID(IID_IXOglCompileAction);
QIM_DECLARE_GUID(CLSID_XOglCompileAction);

struct IXCompileAction : IXAction {
    virtual HRESULT SetGraph(IUnknown* pGraph) = 0;  // counted
    virtual IUnknown* GetGraph() = 0;                // no reference
    // While set (the default), a shape's geometry is handled.
    virtual HRESULT SetGeometryFlag(uint8_t on) = 0;
    virtual uint8_t GetGeometryFlag() = 0;
    virtual HRESULT SetByteFlag(uint8_t value) = 0;
    virtual uint8_t GetByteFlag() = 0;

protected:
    ~IXCompileAction() = default;
};

struct IXOglCompileAction : IXCompileAction {
    virtual HRESULT SetDrawAction(IXOglDrawAction* pDrawAction) = 0;  // counted
    virtual IXOglDrawAction* GetDrawAction() = 0;                      // no reference

protected:
    ~IXOglCompileAction() = default;
};

class XOglCompileAction : public QimActionImpl<IXOglCompileAction> {
    QIM_DECLARE_CLASS(XOglCompileAction)
public:
    XOglCompileAction() = default;

    // Takes the GL resource manager service, releasing the one held before; 0.
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT SetGraph(IUnknown* pGraph) override;
    IUnknown* GetGraph() override { return m_pGraph.get(); }
    HRESULT SetGeometryFlag(uint8_t on) override;
    uint8_t GetGeometryFlag() override { return m_uGeometryFlag; }
    HRESULT SetByteFlag(uint8_t value) override;
    uint8_t GetByteFlag() override { return m_uByteFlag; }
    HRESULT SetDrawAction(IXOglDrawAction* pDrawAction) override;
    IXOglDrawAction* GetDrawAction() override { return m_pDrawAction.get(); }

    // Handlers of "XOglCompileAction_Methods".
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT GeometryHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

private:
    QimPtr<IUnknown> m_pResourceManager;
    QimPtr<IXOglDrawAction> m_pDrawAction;
    QimPtr<IUnknown> m_pGraph;
    uint8_t m_uByteFlag = 0;
    uint8_t m_uGeometryFlag = 1;
};
