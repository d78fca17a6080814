// XOptimizeAttributesAction: makes the render-state attributes of simple shaders shared.
// In each simple shader it reaches it can mark every attribute shareable, removes attributes
// of the excluded classes (or classes derived from them) and those equal to an attribute listed
// during the pass, and replaces each shareable attribute by the equal one the resource manager
// already holds (XResourceManager::ShareObject). The particle system and the resource layer
// run it over the graphs and fonts they build.
#pragma once
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XCompareGraphsAction.h"
#include "src/scene/actions/XGraphFilterAction.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/XAttribute.h"

QIM_DECLARE_GUID(IID_IXOptimizeAttributesAction);
QIM_DECLARE_GUID(CLSID_XOptimizeAttributesAction);

struct IXOptimizeAttributesAction : IXGraphFilterAction {
    // Non-zero: every attribute visited gets the shareable mark (kAttributeInternalFlag0)
    // first. Stored as a byte; 0.
    virtual HRESULT SetMarkShareable(uint32_t mark) = 0;
    // Attributes of the class or a derived one are removed; 0, E_INVALIDARG for null.
    virtual HRESULT AddExcludedClass(QimClass* pClass) = 0;
    // Attributes equal to a listed one are removed. Every pass starts with an empty list, so
    // only attributes listed while the pass runs count. 0, E_INVALIDARG for null.
    virtual HRESULT AddListedAttribute(XAttribute* pAttribute) = 0;
    // An object kept (counted) for the action's owner; nothing reads it. 0.
    virtual HRESULT SetAuxObject(IUnknown* pObject) = 0;

protected:
    ~IXOptimizeAttributesAction() = default;
};

class XOptimizeAttributesAction : public QimGraphFilterActionImpl<IXOptimizeAttributesAction> {
    QIM_DECLARE_CLASS(XOptimizeAttributesAction)
public:
    XOptimizeAttributesAction() = default;

    // Takes the resource manager and a compare action for the pass and empties the list.
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT EndApply(XContainer* pNode) override;
    HRESULT SetMarkShareable(uint32_t mark) override
    {
        m_bMarkShareable = static_cast<uint8_t>(mark);
        return S_OK;
    }
    HRESULT AddExcludedClass(QimClass* pClass) override;
    HRESULT AddListedAttribute(XAttribute* pAttribute) override;
    HRESULT SetAuxObject(IUnknown* pObject) override
    {
        m_pAuxObject = pObject;
        return S_OK;
    }

    // Any number of attributes of one shader may be removed in one visit.
    static HRESULT SimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XOptimizeAttributesAction* From(XActionBase* pAction) { return static_cast<XOptimizeAttributesAction*>(pAction); }
    bool IsExcluded(XAttribute* pAttribute) const;
    bool IsListed(XAttribute* pAttribute);

    std::vector<QimClass*> m_excluded;
    QimPtrArray<XAttribute> m_listed;
    QimPtr<IUnknown> m_pAuxObject;
    QimPtr<IXResourceManager> m_pResourceManager;
    QimPtr<IXCompareGraphsAction> m_pCompare;
    uint8_t m_bMarkShareable = 0;
};
