// XCloneAction: copies a graph through the field descriptors of its classes, keeping its
// sharing: an object reached twice is copied once (cycles included), and references to
// shared objects stay references to the source objects. The mode chooses what is copied:
// 0 only the object applied to, 1 the structure (interior nodes and cores; leaves, shaders and
// geometry are shared), any other mode everything; the shared classes and the selection
// callback then decide per object.
#pragma once
#include <unordered_map>

#include "src/core/text/XDynArray.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XGraphFilterAction.h"

QIM_DECLARE_GUID(IID_IXCloneAction);
QIM_DECLARE_GUID(CLSID_XCloneAction);

// (object, 1 when the action would copy it and 0 when it would share it, user data): non-zero
// copies the object, zero shares it.
using XCloneSelectCallback = int32_t (*)(XContainer* pObject, uint32_t clone, void* pUserData);

constexpr uint32_t kCloneModeApplied = 0;
constexpr uint32_t kCloneModeStructure = 1;
constexpr uint32_t kCloneModeDeep = 2;

struct IXCloneAction : IXGraphFilterAction {
    virtual HRESULT SetCloneMode(uint32_t mode) = 0;
    virtual uint32_t GetCloneMode() = 0;
    // The object produced for the node handled last (after Apply: the clone of the root),
    // without a reference.
    virtual XContainer* GetResult() = 0;
    // Objects of the class, or of a class derived from it, are never copied (modes 1 and up).
    virtual HRESULT AddSharedClass(QimClass* pClass) = 0;
    virtual HRESULT SetSelectCallback(XCloneSelectCallback pfnCallback, void* pUserData) = 0;
    virtual HRESULT ClearSharedClasses() = 0;

protected:
    ~IXCloneAction() = default;
};

class XCloneAction : public QimGraphFilterActionImpl<IXCloneAction> {
    QIM_DECLARE_CLASS(XCloneAction)
public:
    XCloneAction() = default;
    ~XCloneAction();

    HRESULT BeginApply(XContainer* pNode) override;
    // Empties the copy map; the result stays.
    HRESULT EndApply(XContainer* pNode) override;

    HRESULT SetCloneMode(uint32_t mode) override;
    uint32_t GetCloneMode() override { return m_uMode; }
    XContainer* GetResult() override { return m_pResult; }
    HRESULT AddSharedClass(QimClass* pClass) override;
    HRESULT SetSelectCallback(XCloneSelectCallback pfnCallback, void* pUserData) override;
    HRESULT ClearSharedClasses() override;

    // 1 (a positive code) when the object was already copied in this pass, else 0.
    static HRESULT ContainerHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XCloneAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XCloneAction* From(XActionBase* pAction) { return static_cast<XCloneAction*>(pAction); }
    bool ShouldShare(XContainer* pObject);
    void SetResult(XContainer* pObject);
    // The copy for a value met in a field of a copy: the one made before, a new one (modes 1
    // and up), or the value itself.
    XContainer* CopyOf(XContainer* pValue);
    XContainer* FindCopy(XContainer* pObject) const;
    void CopyReferences(XContainer* pCopy);

    uint32_t m_uMode = kCloneModeApplied;
    XContainer* m_pResult = nullptr;  // counted
    XCloneSelectCallback m_pfnSelect = nullptr;
    void* m_pSelectData = nullptr;
    XDynArray<QimClass*> m_sharedClasses;
    uint8_t m_bFirstNode = 0;
    std::unordered_map<XContainer*, QimPtr<XContainer>> m_copies;  // source -> copy, for one pass
};
