// XResourceInstance: the lightweight handle the game holds for something it puts on screen
// through the resource system. Instances live in fixed pools of their kind; the 14-bit count in
// the state word hands one back to its pool (Recycle) when the last reference goes. This is the
// part of the instance base that the graphical resource manager and the pools rely on; the
// transform model and attachment build on it.
#pragma once
#include <cstdint>
#include <memory>

#include "QimObject.h"

struct IXBaseResourceDescriptor;

// Resource kinds, in the order of the manager's pools.
enum XResourceKind : uint32_t {
    kResourceBitmap = 0,
    kResourceMesh = 1,
    kResourceCustom = 2,
    kResourceSpriteSet = 3,
    kResourceParticleSet = 4,
    kResourceText = 5,
    kResourceNull = 6,
    kResourceKindCount = 7,
};

constexpr uint16_t kInstanceCountMask = 0x3FFF;
constexpr uint16_t kInstanceRealClock = 0x4000;
constexpr uint16_t kInstanceVisible = 0x8000;
constexpr uint16_t kNoIndex = 0xFFFF;

struct IXResourceInstance : IUnknown {
    virtual bool UsesRealClock() = 0;
    virtual uint32_t GetKind() = 0;
    virtual const char* GetKindName() = 0;
    // Every kind runs the base first and then builds its content.
    virtual HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) = 0;
    virtual HRESULT Update(float seconds) = 0;
    virtual uint8_t GetSectionId() = 0;
    virtual uint16_t GetPoolIndex() = 0;
    virtual uint8_t GetSceneIndex() = 0;
    virtual IXBaseResourceDescriptor* GetDescriptor() = 0;  // no reference added

protected:
    ~IXResourceInstance() = default;
};

class XResourceInstance : public IXResourceInstance {
public:
    XResourceInstance() = default;
    XResourceInstance(const XResourceInstance&) = delete;
    XResourceInstance& operator=(const XResourceInstance&) = delete;
    virtual ~XResourceInstance();

    // No interface is exposed.
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    // Only the 14 count bits change; the count before, as every object answers.
    uint16_t AddRef() override;
    // At 0 the instance goes back to its pool (Recycle).
    uint16_t Release() override;
    bool UsesRealClock() override { return (m_uState & kInstanceRealClock) != 0; }
    // Stores the scene and the real-clock bit (flags bit 0); E_NOTIMPL, as kinds build the rest.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    uint16_t GetPoolIndex() override { return m_uPoolIndex; }
    void SetPoolIndex(uint16_t index) { m_uPoolIndex = index; }
    uint8_t GetSceneIndex() override { return m_uScene; }
    IXBaseResourceDescriptor* GetDescriptor() override { return m_pDescriptor; }
    void ReleaseDescriptor();
    uint16_t GetRefCount() const { return m_uState & kInstanceCountMask; }

protected:
    virtual void Recycle() = 0;

    uint8_t m_uScene = 0;
    uint16_t m_uDescriptorSlot = kNoIndex;
    uint16_t m_uPoolIndex = kNoIndex;
    uint16_t m_uState = 0;
    IXBaseResourceDescriptor* m_pDescriptor = nullptr;  // counted
};

// The fixed pool of one kind: instances built up front, handed out from a stack of free
// indices (the highest index first), so creating and releasing instances never allocates.
template <class T>
class XInstancePool {
public:
    uint16_t GetCapacity() const { return m_uCapacity; }
    uint16_t GetUsed() const { return static_cast<uint16_t>(m_uCapacity - m_uFree); }
    T* At(uint16_t index) { return &m_pInstances[index]; }

    // E_FAIL while any instance is handed out; nothing changes for the current capacity.
    HRESULT Resize(uint16_t count)
    {
        if (m_uFree != m_uCapacity) return E_FAIL;
        if (count == m_uCapacity) return S_OK;
        m_pInstances.reset();
        m_pFree.reset();
        m_uCapacity = m_uFree = 0;
        if (count == 0) return S_OK;
        m_pInstances = std::make_unique<T[]>(count);
        m_pFree = std::make_unique<uint16_t[]>(count);
        for (uint16_t i = 0; i < count; ++i) {
            m_pInstances[i].SetPoolIndex(i);
            m_pFree[i] = i;
        }
        m_uCapacity = m_uFree = count;
        return S_OK;
    }
    // The instance on top of the free stack, or null when none is free.
    T* Take() { return m_uFree ? &m_pInstances[m_pFree[--m_uFree]] : nullptr; }
    void Give(uint16_t index) { m_pFree[m_uFree++] = index; }

private:
    std::unique_ptr<T[]> m_pInstances;
    std::unique_ptr<uint16_t[]> m_pFree;
    uint16_t m_uCapacity = 0;
    uint16_t m_uFree = 0;
};

// What the manager asks of each kind's pool.
struct XInstancePoolOps {
    HRESULT (*pfnResize)(uint16_t count);
    uint16_t (*pfnUsed)();
    uint16_t (*pfnCapacity)();
};
