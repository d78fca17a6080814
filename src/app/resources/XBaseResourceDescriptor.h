// XBaseResourceDescriptor: a graphical resource in a bundle. It names the resource, says which
// numbered bundle (SectionId) and which scene bin it belongs to, and makes instances of itself.
// The kinds derive from it; the manager binds a bundle's descriptors after loading, activates
// them once all are bound, and unbinds them at unload. Instances hold their descriptor, so an
// unloaded descriptor lives on until its last instance goes.
#pragma once
#include "src/app/resources/XResourceInstance.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/IXObjectStream.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(IID_IXBaseResourceDescriptor);
QIM_DECLARE_GUID(CLSID_XBaseResourceDescriptor);

constexpr uint8_t kDescriptorBound = 0x01;
constexpr uint16_t kDescriptorInstanceMask = 0x7FFF;

struct IXBaseResourceDescriptor : IXSerializable {
    // Takes over another descriptor's run-time settings (a numbered bundle replacing it).
    virtual HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) = 0;
    virtual uint32_t GetKind() = 0;
    virtual const char* GetKindName() = 0;
    virtual const char* GetName() = 0;
    // The scene byte becomes the scene-bin number; the descriptor is then bound.
    virtual HRESULT Bind() = 0;
    // E_FAIL unless bound; the kind's last step once the whole bundle is bound.
    virtual HRESULT Activate() = 0;
    virtual HRESULT Unbind() = 0;
    // Scene 255 means the descriptor's own bin. E_FAIL when the kind's pool has none free.
    virtual HRESULT CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) = 0;
    virtual HRESULT ReleaseInstance(IXResourceInstance* pInstance) = 0;
    virtual bool IsBound() = 0;
    virtual const char* GetResourceId() = 0;
    virtual uint8_t* GetSectionIdAddress() = 0;
    virtual uint8_t GetSceneIndex() = 0;
    virtual uint16_t GetInstanceCount() = 0;
    // Pool index of the first instance of this descriptor in use, -1 when none.
    virtual int32_t FindFirstInstance() = 0;
    // The instance at the position; the position moves on to the next one of this
    // descriptor, -1 at the end. Null for a negative position.
    virtual IXResourceInstance* NextInstance(int32_t* pPosition) = 0;

protected:
    ~IXBaseResourceDescriptor() = default;
};

class XBaseResourceDescriptor : public QimObject<IXBaseResourceDescriptor, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XBaseResourceDescriptor)
public:
    XBaseResourceDescriptor() = default;

    // "ResourceId" then "SectionId"; kinds write theirs after these.
    HRESULT Write(IXObjectOutputStream* pStream) override;
    HRESULT Read(IXObjectInputStream* pStream) override;

    HRESULT CopyFrom(IXBaseResourceDescriptor*) override { return E_NOTIMPL; }
    uint32_t GetKind() override { return 7; }
    const char* GetKindName() override { return "Base Class"; }
    const char* GetName() override { return GetResourceId(); }
    HRESULT Bind() override { return E_NOTIMPL; }
    HRESULT Activate() override { return S_OK; }
    HRESULT Unbind() override { return E_NOTIMPL; }
    // The base kind makes no instances: E_FAIL, the out pointer unchanged and nothing counted
    // (a bare base descriptor may stand in a bundle file).
    HRESULT CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) override;
    HRESULT ReleaseInstance(IXResourceInstance* pInstance) override;
    bool IsBound() override { return (m_uState & kDescriptorBound) != 0; }
    const char* GetResourceId() override { return m_ResourceId.c_str(); }
    uint8_t* GetSectionIdAddress() override { return &m_uSectionId; }
    uint8_t GetSceneIndex() override { return m_uScene; }
    uint16_t GetInstanceCount() override { return m_uInstances & kDescriptorInstanceMask; }
    int32_t FindFirstInstance() override { return 0; }
    IXResourceInstance* NextInstance(int32_t* pPosition) override;

    void SetResourceId(const XString& name) { m_ResourceId = name; }
    void SetSectionId(uint8_t section) { m_uSectionId = section; }
    // The scene byte as stored in a file: an index into the bundle scene names.
    void SetSceneIndex(uint8_t scene) { m_uScene = scene; }

protected:
    // Scene byte through the manager's scene table, then bound.
    void ResolveScene();

    static void CountBundleInstance(uint8_t section, int32_t delta);
    // The 15-bit live-instance count; bit 15 stays as it is.
    void CountInstance(int32_t delta);

    // Reads an object reference that must be of class T or derive from it: another class is
    // refused with E_FAIL and leaves the reference null, as does a null object.
    template <class T>
    static HRESULT ReadReference(IXObjectInputStream* pStream, QimPtr<T>* pTarget, const char* pName)
    {
        QimPtr<IXSerializable> object;
        const HRESULT hr = pStream->ReadObject(object.Receive(), pName);
        *pTarget = nullptr;
        if (hr < 0) return hr;
        if (!object) return S_OK;
        if (!ClassDerivesFrom(object->GetClass(), T::GetClassObject())) return E_FAIL;
        *pTarget = static_cast<T*>(object.get());
        return S_OK;
    }

    XString m_ResourceId;
    uint8_t m_uSectionId = 0;
    uint8_t m_uScene = 0;
    uint8_t m_uState = 0;
    uint16_t m_uInstances = 0;
};

// The slots every pooled kind fills alike from the pool of its instance class I (which has a
// static Pool()). Kinds with extra steps run these first.
template <class I>
class XPooledDescriptor : public XBaseResourceDescriptor {
public:
    // E_FAIL (out pointer unchanged) when the pool has none free; else the instance on top of
    // the free stack goes into the out pointer and is initialised. A failed initialisation
    // resets the instance, gives it back to the pool and clears the out pointer, counting
    // nothing; else the bundle and this descriptor count it.
    HRESULT CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) override
    {
        XInstancePool<I>& pool = I::Pool();
        I* instance = pool.Take();
        if (!instance) return E_FAIL;
        if (scene == 255) scene = m_uScene;
        instance->AddRef();
        if (*ppInstance) (*ppInstance)->Release();
        *ppInstance = instance;
        const HRESULT hr = instance->Initialise(this, scene, flags);
        if (hr < 0) {
            *ppInstance = nullptr;
            instance->Abandon();
            pool.Give(instance->GetPoolIndex());
            return hr;
        }
        CountBundleInstance(m_uSectionId, 1);
        CountInstance(1);
        return S_OK;
    }
    // Uncounted, and the pool index back on the free stack.
    HRESULT ReleaseInstance(IXResourceInstance* pInstance) override
    {
        XBaseResourceDescriptor::ReleaseInstance(pInstance);
        CountBundleInstance(pInstance->GetSectionId(), -1);
        I::Pool().Give(pInstance->GetPoolIndex());
        return S_OK;
    }
    int32_t FindFirstInstance() override { return I::Pool().FindFirst(this); }
    IXResourceInstance* NextInstance(int32_t* pPosition) override { return I::Pool().Next(this, pPosition); }
};
