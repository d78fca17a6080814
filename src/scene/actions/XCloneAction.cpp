/*
 * Copies objects by recursion: ContainerHandler clones a node, CopyReferences goes through the
 * clone's fields, and CopyOf traverses each value found there, which leads back to
 * ContainerHandler. The outcome of a visit travels in m_pResult, while m_copies remembers which
 * sources already have a copy. BeginApply marks the next node as the root, and EndApply drops the
 * map but not the result.
 */
#include "src/scene/actions/XCloneAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/XCountedRef.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XNode.h"

QIM_DEFINE_GUID(IID_IXCloneAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x08);
QIM_DEFINE_GUID(CLSID_XCloneAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x08);

QIM_BEGIN_INTERFACE_MAP(XCloneAction)
QIM_INTERFACE_ENTRY(IID_IXCloneAction, IXCloneAction)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XCloneAction, XAction, &CLSID_XCloneAction)

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XContainer, &XCloneAction::ContainerHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XCloneAction, "XCloneAction_Methods", nullptr,
    s_methods};

}  // namespace

ComponentRegistration* XCloneAction::GetMethodsRegistration() { return &s_methodsRegistration; }

XCloneAction::~XCloneAction() { XAssignCounted(m_pResult, nullptr); }

HRESULT XCloneAction::BeginApply(XContainer*)
{
    m_bFirstNode = 1;
    return S_OK;
}

HRESULT XCloneAction::EndApply(XContainer*)
{
    // The keys are uncounted pointers. Kept after the pass, one could match a new object at the
    // same address and return a stale copy.
    m_copies.clear();
    return S_OK;
}

HRESULT XCloneAction::SetCloneMode(uint32_t mode)
{
    m_uMode = mode;
    return S_OK;
}

HRESULT XCloneAction::AddSharedClass(QimClass* pClass)
{
    // The list lasts until ClearSharedClasses, across passes. Adding a class twice changes
    // nothing, as the matches are ORed together.
    return m_sharedClasses.PushBack(pClass) ? S_OK : E_FAIL;
}

HRESULT XCloneAction::SetSelectCallback(XCloneSelectCallback pfnCallback, void* pUserData)
{
    // A null callback leaves the choice to the mode and the shared classes. The user data is kept
    // as a bare pointer and must stay valid for as long as passes use it.
    m_pfnSelect = pfnCallback;
    m_pSelectData = pUserData;
    return S_OK;
}

HRESULT XCloneAction::ClearSharedClasses()
{
    m_sharedClasses.Clear();
    return S_OK;
}

void XCloneAction::SetResult(XContainer* pObject) { XAssignCounted(m_pResult, pObject); }

bool XCloneAction::ShouldShare(XContainer* pObject)
{
    // In this mode neither the shared classes nor the callback is consulted.
    if (m_uMode == kCloneModeApplied) return !m_bFirstNode;
    QimClass* cls = pObject->GetClass();
    bool share = m_uMode == kCloneModeStructure && !ClassDerivesFrom(cls, XInteriorNode::GetClassObject()) &&
                 !ClassDerivesFrom(cls, XCore::GetClassObject());
    for (QimClass* shared : m_sharedClasses) share = share || ClassDerivesFrom(cls, shared);
    // The callback has the last word and its sense is inverted. For a geometry in mode 1, share is
    // true, so it receives 0; if it returns 1, the geometry is copied after all.
    if (m_pfnSelect) share = m_pfnSelect(pObject, share ? 0 : 1, m_pSelectData) == 0;
    return share;
}

XContainer* XCloneAction::FindCopy(XContainer* pObject) const
{
    auto it = m_copies.find(pObject);
    return it == m_copies.end() ? nullptr : it->second.get();
}

XContainer* XCloneAction::CopyOf(XContainer* pValue)
{
    // An object already copied is answered without a traversal, so the callback is not asked
    // again. Shared objects are not in the map and can be asked about at each reference.
    if (XContainer* copy = FindCopy(pValue)) return copy;
    // A reference back to the root was caught above. Root A with fields A and B thus becomes A'
    // with fields A' and B.
    if (m_uMode == kCloneModeApplied) return pValue;
    // Cleared so that a failed visit yields null and not the previous object's result;
    // CopyReferences then leaves the field as it is.
    SetResult(nullptr);
    Traverse(pValue);  // its code only tells whether it was copied before
    return m_pResult;
}

void XCloneAction::CopyReferences(XContainer* pCopy)
{
    XContainerClass* cls = pCopy->GetContainerClass();
    // Testing before the decrement lets the unsigned index stop at zero: three fields give 2, 1,
    // 0, and none gives no round.
    for (uint32_t f = cls->GetAllFieldCount(); f-- > 0;) {
        XFieldDescriptor* field = cls->GetField(f);
        if (field->GetType() != &XCtr::g_ContainerTypeInfo) continue;
        const XFieldInfo* info = field->GetInfo();
        if (!(field->GetFlags() & kFieldFlagArray)) {
            if (!info->pfnGet || !info->pfnSet) continue;  // obsolete: no storage
            IXSerializable* value = nullptr;
            info->pfnGet(pCopy, &value);
            // The class is checked before the cast, because the field's type only promises an
            // IXSerializable.
            if (!value || !XContainerClass::IsContainerClass(value->GetClass())) continue;
            auto* source = static_cast<XContainer*>(value);
            XContainer* copy = CopyOf(source);
            if (copy && copy != source) {
                IXSerializable* newValue = copy;
                info->pfnSet(pCopy, &newValue);
            }
            continue;
        }
        auto* array = static_cast<XMFDescriptor*>(field);
        uint32_t count = 0;
        array->GetArray(pCopy, &count);
        for (uint32_t i = 0; i < count; ++i) {
            // Fetched again for every element: writing one back gives the copy its own array.
            uint32_t n = 0;
            auto* elements = static_cast<IUnknown* const*>(array->GetArray(pCopy, &n));
            // Bounded by the fresh count as well: if the array shrank from 3 to 2 during a
            // traversal, index 2 is skipped.
            if (i >= n || !elements[i]) continue;
            auto* source = static_cast<XContainer*>(elements[i]);
            if (!XContainerClass::IsContainerClass(source->GetClass())) continue;
            XContainer* copy = CopyOf(source);
            if (copy && copy != source) QimArray::SetObject(pCopy, field->GetOffset(), copy, i);
        }
    }
}

HRESULT XCloneAction::ContainerHandler(XActionBase* pAction, XContainer* pNode)
{
    XCloneAction* self = From(pAction);
    // Must be asked before m_bFirstNode is cleared, or mode 0 would share the root as well.
    bool share = self->ShouldShare(pNode);
    self->m_bFirstNode = 0;
    XContainer* known = self->FindCopy(pNode);
    if (share) {
        // A copy made earlier in the pass wins even when the object is now to be shared.
        self->SetResult(known ? known : pNode);
        return S_OK;
    }
    if (known) {
        self->SetResult(known);
        return S_FALSE;
    }
    QimPtr<XContainer> copy = XContainer::Clone(pNode);
    if (!copy) {
        self->SetResult(nullptr);
        return E_FAIL;
    }
    // Entered before its fields are visited, so that cycles end and every object reached more
    // than once is copied once.
    self->m_copies.emplace(pNode, copy);
    self->CopyReferences(copy);
    self->SetResult(copy);
    return S_OK;
}
