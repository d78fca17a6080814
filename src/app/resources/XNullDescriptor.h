// The null resource: an empty placeholder whose instances are a bare group with a transform in
// a scene bin, used as attachment points (locators) for other scene graphs.
#pragma once
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/core/object/QimPtr.h"

class XGroup;
class XTransform;

QIM_DECLARE_GUID(CLSID_XNullDescriptor);

class XNullInstance : public XGraphBasedInstance {
public:
    XNullInstance() = default;

    uint32_t GetKind() override { return kResourceNull; }
    const char* GetClassName() override { return "XNullInstance"; }
    // A group "Instance-<name>" with a reset transform, appended to the scene bin's node.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT Update(float) override { return E_NOTIMPL; }
    XGroup* GetGroup() const { return GetRoot(); }
    // Clears the changed marks and hands out the transform node.
    XTransform* GetLocator();

    static XInstancePool<XNullInstance>& Pool();
    static uint32_t GetLiveCount();

    // Off the update lists, out of the scene bin, back to the descriptor and the pool.
    HRESULT Recycle() override;

private:
    uint8_t m_bLocatorChanged = 0;
};

class XNullDescriptor : public XPooledDescriptor<XNullInstance> {
    QIM_DECLARE_CLASS(XNullDescriptor)
public:
    XNullDescriptor();
    ~XNullDescriptor();

    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceNull; }
    const char* GetKindName() override { return "Null"; }
    HRESULT Bind() override;
    HRESULT Activate() override { return IsBound() ? S_OK : E_FAIL; }
    HRESULT Unbind() override;

    static uint32_t GetLiveCount();
};
