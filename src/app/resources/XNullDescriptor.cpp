/*
 * Implements a resource with nothing to draw: each instance is a named group with a transform,
 * hung in a scene bin. Initialise builds the group, takes a reference on the descriptor and
 * appends the group to the scene; Recycle takes the instance out of use again and hands it back to
 * its descriptor.
 */
#include "src/app/resources/XNullDescriptor.h"

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XTransform.h"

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

HRESULT XNullInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    HRESULT hr = XGraphBasedInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0) return hr;
    ResetTransform();
    hr = BuildRoot(pDescriptor->GetName());
    if (hr < 0) return hr;
    HoldDescriptor(pDescriptor);
    hr = AppendRootToScene();
    if (hr < 0) return hr;
    // The visible bit and the live count change after the last step that can fail, so an early
    // return leaves both alone.
    m_uState |= kInstanceVisible;
    m_bLocatorChanged = 1;
    ++s_liveInstances;
    return S_OK;
}

XTransform* XNullInstance::GetLocator()
{
    // This mark is cleared even when there is no transform node and the result is null.
    m_bLocatorChanged = 0;
    XTransform* transform = GetRootTransform();
    if (transform) transform->m_uFlags &= ~kQimChangedFlag;
    return transform;
}

HRESULT XNullInstance::Recycle()
{
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) manager->RemoveUpdatable(this);
    const HRESULT hr = XGraphBasedInstance::Recycle();
    // Past this call only a static count and a local are touched, because the instance now belongs
    // to its descriptor again.
    ReturnToDescriptor();
    --s_liveInstances;
    return hr;
}

// ---- descriptor

XNullDescriptor::XNullDescriptor() { ++s_liveDescriptors; }
XNullDescriptor::~XNullDescriptor() { --s_liveDescriptors; }
uint32_t XNullDescriptor::GetLiveCount() { return s_liveDescriptors; }

HRESULT XNullDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    // The scene index is the one value taken over, and the copy counts as bound without a call to
    // Bind.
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

