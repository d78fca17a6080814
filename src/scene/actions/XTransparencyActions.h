// The transparency actions compute the transparency class (bits 1-2 of Flags: 0 opaque,
// 1 translucent, 2 cut-out) over a graph, which the cull-and-sort action bins by.
// XInitTransparencyAction classifies each simple shader from its first texture image and gives
// it the render state its class needs, from attribute objects shared with every other user.
// XUpdateTransparencyAction recomputes the classes of images, vertex colours, geometries,
// shaders, fonts and shapes, and gives a shape whose class no longer matches its shader's a
// class copy of the shader; the copies are made once per pass, so shapes sharing a shader in a
// pass share its copies too.
#pragma once
#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XGraphFilterAction.h"

class XAlphaTest;
class XBlendModeGL;
class XSimpleShader;
class XZBufferWriteEnable;

QIM_DECLARE_GUID(IID_IXInitTransparencyAction);
QIM_DECLARE_GUID(CLSID_XInitTransparencyAction);
QIM_DECLARE_GUID(IID_IXUpdateTransparencyAction);
QIM_DECLARE_GUID(CLSID_XUpdateTransparencyAction);

struct IXInitTransparencyAction : IXAction {
protected:
    ~IXInitTransparencyAction() = default;
};

struct IXUpdateTransparencyAction : IXGraphFilterAction {
    // Non-zero: every class the pass writes becomes 1. Stored as a byte.
    virtual HRESULT SetForceTranslucent(uint32_t force) = 0;
    virtual uint32_t GetForceTranslucent() = 0;

protected:
    ~IXUpdateTransparencyAction() = default;
};

class XInitTransparencyAction : public QimActionImpl<IXInitTransparencyAction> {
    QIM_DECLARE_CLASS(XInitTransparencyAction)
public:
    // Makes the five attributes and swaps each for the shared equal one.
    XInitTransparencyAction();

    static HRESULT SimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ImageHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

    XBlendModeGL* GetAlphaBlend() const { return m_pAlphaBlend; }
    XBlendModeGL* GetOpaqueBlend() const { return m_pOpaqueBlend; }
    XZBufferWriteEnable* GetDepthWriteOff() const { return m_pDepthWriteOff; }
    XAlphaTest* GetWeakAlphaTest() const { return m_pWeakAlphaTest; }
    XAlphaTest* GetFullAlphaTest() const { return m_pFullAlphaTest; }

private:
    static XInitTransparencyAction* From(XActionBase* pAction) { return static_cast<XInitTransparencyAction*>(pAction); }

    uint32_t m_uClass = 0;
    QimPtr<XBlendModeGL> m_pAlphaBlend;
    QimPtr<XBlendModeGL> m_pOpaqueBlend;
    QimPtr<XZBufferWriteEnable> m_pDepthWriteOff;
    QimPtr<XAlphaTest> m_pWeakAlphaTest;
    QimPtr<XAlphaTest> m_pFullAlphaTest;
};

class XUpdateTransparencyAction : public QimGraphFilterActionImpl<IXUpdateTransparencyAction> {
    QIM_DECLARE_CLASS(XUpdateTransparencyAction)
public:
    XUpdateTransparencyAction() = default;

    // Both empty the class-copy lists.
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT EndApply(XContainer* pNode) override;
    HRESULT SetForceTranslucent(uint32_t force) override;
    uint32_t GetForceTranslucent() override { return m_bForceTranslucent; }

    static HRESULT SimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ImageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT GeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InterleavedGeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Color4fHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT Color4ubHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiTexFontHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MultiTexFontPageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT BlendModeHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XUpdateTransparencyAction* From(XActionBase* pAction)
    {
        return static_cast<XUpdateTransparencyAction*>(pAction);
    }
    // The class a pass writes into a node: 1 when forced, else the current class.
    uint32_t Stored() const { return m_bForceTranslucent ? 1 : m_uClass; }
    void ClearLists();

    uint32_t m_uClass = 0;
    uint8_t m_bForceTranslucent = 0;
    // Index-aligned: entry i of each holds one shader or its class copy of class 0, 2 and 1.
    QimPtrArray<XSimpleShader> m_lists[3];
};
