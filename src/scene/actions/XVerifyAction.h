// XVerifyAction: walks a graph and writes diagnostics to a stream: shapes without geometry or
// shader, skin shapes without bones, interior nodes holding a child twice, and simple shaders
// whose Attributes repeat an object or hold two attributes of one kind. The diagnostics never
// change the result, which is that of the walk. Without a stream the messages are dropped.
#pragma once
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"

struct IXStream;

QIM_DECLARE_GUID(IID_IXVerifyAction);
QIM_DECLARE_GUID(CLSID_XVerifyAction);

// A message is cut to this many characters.
constexpr uint32_t kVerifyMessageMaxLength = 1023;

struct IXVerifyAction : IXAction {
    // Counted assignment; 0.
    virtual HRESULT SetStream(IXStream* pStream) = 0;
    // Without a reference.
    virtual IXStream* GetStream() = 0;
    // The number of warnings and of errors written by the last application.
    virtual uint32_t GetFirstCounter() = 0;
    virtual uint32_t GetSecondCounter() = 0;

protected:
    ~IXVerifyAction() = default;
};

class XVerifyAction : public QimActionImpl<IXVerifyAction> {
    QIM_DECLARE_CLASS(XVerifyAction)
public:
    XVerifyAction() = default;
    ~XVerifyAction();

    // Both counters start again at 0.
    HRESULT BeginApply(XContainer* pNode) override;

    HRESULT SetStream(IXStream* pStream) override;
    IXStream* GetStream() override { return m_pStream; }
    uint32_t GetFirstCounter() override { return m_uWarnings; }
    uint32_t GetSecondCounter() override { return m_uErrors; }

    static HRESULT SkipHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InteriorNodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT GroupHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT CoreHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SkinShapeHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XVerifyAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XVerifyAction* From(XActionBase* pAction) { return static_cast<XVerifyAction*>(pAction); }
    void Message(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    void CheckDuplicates(uint32_t fieldIndex, XContainer* pObject, bool byType);

    IXStream* m_pStream = nullptr;  // counted
    uint32_t m_uWarnings = 0;
    uint32_t m_uErrors = 0;
};
