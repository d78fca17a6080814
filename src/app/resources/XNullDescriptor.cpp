#include "XNullDescriptor.h"

#include "AppModule.h"
#include "XBinSelector.h"
#include "XGraphicalResourceManager.h"
#include "XNode.h"
#include "XTransform.h"

QIM_DEFINE_GUID(CLSID_XNullDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x01, 0x07);

QIM_BEGIN_INTERFACE_MAP(XNullDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XNullDescriptor, XBaseResourceDescriptor, &CLSID_XNullDescriptor, kClassKindPlain,
                       nullptr, &QimCreateObject<XNullDescriptor>, &g_XAppUnit, 0)

namespace {

uint32_t s_liveDescriptors = 0;
uint32_t s_liveInstances = 0;

}  // namespace

// ---- instance

XInstancePool<XNullInstance>& XNullInstance::Pool()
{
    static XInstancePool<XNullInstance> s_pool;
    return s_pool;
}

uint32_t XNullInstance::GetLiveCount() { return s_liveInstances; }

XNullInstance::~XNullInstance() { DetachGroup(); }

HRESULT XNullInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    HRESULT hr = XResourceInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0 && hr != E_NOTIMPL) return hr;
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    XBinSelector* bin = manager ? manager->GetSceneBin(scene) : nullptr;
    XContainer* binNode = bin && bin->GetChildren().GetCount() ? bin->GetChildren()[0] : nullptr;
    if (!binNode) return E_FAIL;
    m_pGroup = QimNewContainer<XGroup>();
    m_pTransform = QimNewContainer<XTransform>();
    if (!m_pGroup || !m_pTransform) return E_FAIL;
    XString name("Instance-");
    name.Append(pDescriptor->GetName());
    m_pGroup->SetName(name);
    m_pTransform->SetTranslate({0.0f, 0.0f, 0.0f});
    m_pTransform->SetRotate({0.0f, 0.0f, 0.0f});
    m_pTransform->SetScale({1.0f, 1.0f, 1.0f});
    m_pTransform->m_uFlags |= kQimChangedFlag;
    m_pGroup->SetCore(m_pTransform);
    pDescriptor->AddRef();
    ReleaseDescriptor();
    m_pDescriptor = pDescriptor;
    hr = static_cast<XInteriorNode*>(binNode)->GetChildren().Append(m_pGroup.get());
    if (hr < 0) return hr;
    m_uState |= kInstanceVisible;
    m_bLocatorChanged = 1;
    m_bOnUpdateList = 0;
    ++s_liveInstances;
    return S_OK;
}

uint8_t XNullInstance::GetSectionId() { return m_pDescriptor ? *m_pDescriptor->GetSectionIdAddress() : 0; }

XTransform* XNullInstance::GetLocator()
{
    m_bLocatorChanged = 0;
    if (m_pTransform) m_pTransform->m_uFlags &= ~kQimChangedFlag;
    return m_pTransform;
}

void XNullInstance::DetachGroup()
{
    if (!m_pGroup) return;
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) {
        if (XBinSelector* bin = manager->GetSceneBin(m_uScene); bin && bin->GetChildren().GetCount()) {
            auto& children = static_cast<XInteriorNode*>(bin->GetChildren()[0])->GetChildren();
            for (uint32_t i = 0; i < children.GetCount(); ++i)
                if (children[i] == m_pGroup.get()) {
                    children.Remove(i, 1);
                    break;
                }
        }
    }
    m_pGroup = nullptr;
    m_pTransform = nullptr;
}

void XNullInstance::Abandon()
{
    DetachGroup();
    ReleaseDescriptor();
    m_uState = 0;
}

void XNullInstance::Recycle()
{
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) manager->RemoveUpdatable(this);
    DetachGroup();
    m_uState &= static_cast<uint16_t>(~kInstanceVisible);
    if (m_pDescriptor) {
        // The descriptor may go with the instance's reference, so it is let go last.
        IXBaseResourceDescriptor* descriptor = m_pDescriptor;
        descriptor->ReleaseInstance(this);
        ReleaseDescriptor();
    }
    --s_liveInstances;
}

// ---- descriptor

XNullDescriptor::XNullDescriptor() { ++s_liveDescriptors; }
XNullDescriptor::~XNullDescriptor() { --s_liveDescriptors; }
uint32_t XNullDescriptor::GetLiveCount() { return s_liveDescriptors; }

HRESULT XNullDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    m_uScene = pOther->GetSceneIndex();
    m_uState |= kDescriptorBound;
    return S_OK;
}

HRESULT XNullDescriptor::Bind()
{
    ResolveScene();
    return S_OK;
}

HRESULT XNullDescriptor::Unbind()
{
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    return S_OK;
}

HRESULT XNullDescriptor::CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags)
{
    XInstancePool<XNullInstance>& pool = XNullInstance::Pool();
    XNullInstance* instance = pool.Take();
    if (!instance) return E_FAIL;
    if (scene == 255) scene = m_uScene;
    HRESULT hr = instance->Initialise(this, scene, flags);
    if (hr < 0) {
        // Nothing was counted yet: the instance goes straight back to the pool, and the
        // caller's pointer stays as it was.
        instance->Abandon();
        pool.Give(instance->GetPoolIndex());
        return hr;
    }
    if (*ppInstance) (*ppInstance)->Release();
    instance->AddRef();
    *ppInstance = instance;
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) manager->CountBundleInstance(m_uSectionId, 1);
    return XBaseResourceDescriptor::CreateInstance(ppInstance, scene, flags);
}

HRESULT XNullDescriptor::ReleaseInstance(IXResourceInstance* pInstance)
{
    XBaseResourceDescriptor::ReleaseInstance(pInstance);
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager())
        manager->CountBundleInstance(pInstance->GetSectionId(), -1);
    XNullInstance::Pool().Give(pInstance->GetPoolIndex());
    return S_OK;
}

int32_t XNullDescriptor::FindFirstInstance()
{
    XInstancePool<XNullInstance>& pool = XNullInstance::Pool();
    for (uint16_t i = 0; i < pool.GetCapacity(); ++i)
        if (pool.At(i)->GetRefCount() && pool.At(i)->GetDescriptor() == this) return i;
    return -1;
}

IXResourceInstance* XNullDescriptor::NextInstance(int32_t* pPosition)
{
    if (*pPosition < 0) return nullptr;
    XInstancePool<XNullInstance>& pool = XNullInstance::Pool();
    if (*pPosition >= pool.GetCapacity()) {
        *pPosition = -1;
        return nullptr;
    }
    XNullInstance* result = pool.At(static_cast<uint16_t>(*pPosition));
    // On from the instance after the one handed out, so a walk always ends.
    int32_t i = *pPosition + 1;
    while (i < pool.GetCapacity() &&
           !(pool.At(static_cast<uint16_t>(i))->GetRefCount() && pool.At(static_cast<uint16_t>(i))->GetDescriptor() == this))
        ++i;
    *pPosition = i < pool.GetCapacity() ? i : -1;
    return result;
}

const XInstancePoolOps XNullDescriptor::kPoolOps = {
    [](uint16_t count) { return XNullInstance::Pool().Resize(count); },
    []() { return XNullInstance::Pool().GetUsed(); },
    []() { return XNullInstance::Pool().GetCapacity(); },
};
