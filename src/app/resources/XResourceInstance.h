// XResourceInstance: the lightweight handle the game holds for something it puts on screen
// through the resource system. Instances live in fixed pools of their kind; the 14-bit count in
// the state word hands one back to its pool (Recycle) when the last reference goes.
//
// Every instance carries a local position, rotation (Euler angles, radians) and scale. A lone
// instance hands each change straight to its drawable content (one apply call); once it has a
// parent or children the whole world matrix is built and handed down, filtered by the transform
// flags, to every child (children and the parent are plain pointers: the holder of a child
// keeps it alive while it is attached).
#pragma once
#include <cstdint>
#include <memory>

#include "src/core/math/XMathMatrix.h"
#include "src/core/object/QimObject.h"
#include "src/core/text/XDynArray.h"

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

// Which parts of an instance's transform its children inherit.
constexpr uint8_t kInheritTranslation = 1;
constexpr uint8_t kInheritRotation = 2;
constexpr uint8_t kInheritScale = 4;
constexpr uint8_t kInheritAll = 7;

// Bit 0 of the force word of the setters: apply even when the value did not change.
constexpr uint32_t kForceApply = 1;

struct IXResourceInstance : IUnknown {
    virtual HRESULT SetParent(IXResourceInstance* pParent) = 0;  // not counted
    virtual IXResourceInstance* GetParent() = 0;
    virtual bool HasParent() = 0;
    virtual bool UsesRealClock() = 0;
    virtual uint32_t GetKind() = 0;
    virtual const char* GetClassName() = 0;
    // Every kind runs the base first and then builds its content.
    virtual HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) = 0;
    virtual HRESULT Update(float seconds) = 0;
    virtual uint8_t GetSectionId() = 0;
    virtual HRESULT SetPoolIndex(uint16_t index) = 0;
    virtual uint16_t GetPoolIndex() = 0;
    virtual uint8_t GetSceneIndex() = 0;
    virtual IXBaseResourceDescriptor* GetDescriptor() = 0;  // no reference added
    virtual void ReleaseDescriptor() = 0;
    // A changed byte re-runs SetPosition (forced), so the children get the new filtered matrix.
    virtual HRESULT SetTransformFlags(uint8_t flags) = 0;
    virtual HRESULT SetPosition(const XMath::XVector3f* pPosition, uint32_t force) = 0;
    virtual HRESULT SetRotation(const XMath::XVector3f* pRotation, uint32_t force) = 0;
    virtual HRESULT SetScale(const XMath::XVector3f* pScale, uint32_t force) = 0;
    virtual HRESULT SetVisible(bool visible) = 0;
    // The child is not counted; a node name places it at a named node of a graph-based parent.
    virtual HRESULT AttachChild(IXResourceInstance* pChild, const char* pNodeName) = 0;
    // E_FAIL when it is not a child.
    virtual HRESULT DetachChild(IXResourceInstance* pChild) = 0;
    virtual const XMath::XVector3f* GetPosition() = 0;
    virtual const XMath::XVector3f* GetRotation() = 0;
    virtual const XMath::XVector3f* GetScale() = 0;
    virtual bool IsVisible() = 0;
    // Callers stay below GetChildCount.
    virtual IXResourceInstance* GetChild(uint32_t index) = 0;
    virtual uint32_t GetChildCount() = 0;
    // The local matrix (XYZ Euler rotation, then scale, then position), then the parent matrix.
    virtual HRESULT GetWorldMatrix(XMath::XMatrix43f* pMatrix) = 0;
    virtual HRESULT SetParentMatrix(const XMath::XMatrix43f& matrix) = 0;
    // Run by Release at a count of 0: detaches, resets the transform, hands the instance back.
    virtual HRESULT Recycle() = 0;
    // The kinds write into their drawable content.
    virtual HRESULT ApplyPosition(const XMath::XVector3f* pPosition) = 0;
    virtual HRESULT ApplyRotation(const XMath::XVector3f* pRotation) = 0;
    virtual HRESULT ApplyMatrix(const XMath::XMatrix43f& matrix) = 0;
    virtual HRESULT ApplyScale(const XMath::XVector3f* pScale) = 0;
    virtual HRESULT ApplyVisibility(bool visible) = 0;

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
    HRESULT SetParent(IXResourceInstance* pParent) override;
    IXResourceInstance* GetParent() override { return m_pParent; }
    bool HasParent() override { return m_pParent != nullptr; }
    bool UsesRealClock() override { return (m_uState & kInstanceRealClock) != 0; }
    // Stores the scene and the real-clock bit (flags bit 0); E_NOTIMPL, as kinds build the rest.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT SetPoolIndex(uint16_t index) override;
    uint16_t GetPoolIndex() override { return m_uPoolIndex; }
    uint8_t GetSceneIndex() override { return m_uScene; }
    IXBaseResourceDescriptor* GetDescriptor() override { return m_pDescriptor; }
    // The section id of the descriptor; 0 without one.
    uint8_t GetSectionId() override;
    void ReleaseDescriptor() override;
    HRESULT SetTransformFlags(uint8_t flags) override;
    HRESULT SetPosition(const XMath::XVector3f* pPosition, uint32_t force) override;
    HRESULT SetRotation(const XMath::XVector3f* pRotation, uint32_t force) override;
    // A z scale of 0 is reported to the debug output and used all the same.
    HRESULT SetScale(const XMath::XVector3f* pScale, uint32_t force) override;
    HRESULT SetVisible(bool visible) override;
    HRESULT AttachChild(IXResourceInstance* pChild, const char* pNodeName) override;
    HRESULT DetachChild(IXResourceInstance* pChild) override;
    const XMath::XVector3f* GetPosition() override { return &m_Position; }
    const XMath::XVector3f* GetRotation() override { return &m_Rotation; }
    const XMath::XVector3f* GetScale() override { return &m_Scale; }
    bool IsVisible() override { return (m_uState & kInstanceVisible) != 0; }
    IXResourceInstance* GetChild(uint32_t index) override { return m_children[index]; }
    uint32_t GetChildCount() override { return m_children.GetCount(); }
    HRESULT GetWorldMatrix(XMath::XMatrix43f* pMatrix) override;
    HRESULT SetParentMatrix(const XMath::XMatrix43f& matrix) override;
    // Detaches from the parent (its negative result is the result) and from every child, and
    // resets position, rotation and scale. Kinds then take down their content and hand the
    // instance back to their descriptor.
    HRESULT Recycle() override;

    uint16_t GetRefCount() const { return m_uState & kInstanceCountMask; }
    uint8_t GetTransformFlags() const { return m_uTransformFlags; }
    const XMath::XMatrix43f& GetParentMatrix() const { return m_ParentMatrix; }
    // The index the descriptor-count diagnostic files the instance under; kNoIndex when none.
    uint16_t GetDescriptorSlot() const { return m_uDescriptorSlot; }
    // Undoes a failed Initialise without counting anything: content, descriptor, count and
    // transform are reset, so the pool can hand the instance out again.
    virtual void Abandon();

protected:
    enum TransformPart : uint8_t { kPartPosition, kPartRotation, kPartScale };

    // The setters' common path: the unchanged-value shortcut, the store, then the lone
    // instance's apply slot or the propagation through the children.
    HRESULT SetTransformPart(TransformPart part, const XMath::XVector3f* pValue, uint32_t force);
    // Whether an unforced setter may skip a value equal bit for bit to the stored one.
    virtual bool MaySkipUnchanged() { return true; }
    // Builds the world matrix, applies it and hands each child its filtered matrix, re-running
    // the same setter on it.
    virtual HRESULT PropagateTransform(TransformPart part);
    // Applies the world matrix (rotation in the order) and gives the matrix the children
    // without an attachment node receive; the result is that of ApplyMatrix.
    HRESULT ApplyWorldMatrix(uint32_t order, XMath::XMatrix43f* pHanded);
    HRESULT ApplyPart(TransformPart part);
    static HRESULT SetChildPart(IXResourceInstance* pChild, TransformPart part);
    const XMath::XVector3f& Part(TransformPart part) const;
    bool IsLone() const { return !m_pParent && m_children.IsEmpty(); }
    // Position, rotation in the order and scale as one matrix.
    void BuildLocalMatrix(uint32_t order, XMath::XMatrix43f* pMatrix) const;
    // The local matrix with only the parts the transform flags pass (the rest identity).
    void BuildFilteredMatrix(uint32_t order, XMath::XMatrix43f* pMatrix) const;
    // The matrix, then the parent matrix when there is a parent.
    void ToWorld(XMath::XMatrix43f* pMatrix) const;
    void ResetTransform();
    // Counted; replaces the descriptor held from an earlier use of the pool slot.
    void HoldDescriptor(IXBaseResourceDescriptor* pDescriptor);
    // The kinds' last step of Recycle: the descriptor takes the instance back (uncounting it and
    // freeing its pool slot) and is let go, last, as the instance's reference may be its last;
    // an unloaded descriptor so ends with its last instance.
    void ReturnToDescriptor();
    static void PrintZeroScale(const char* pMessage, const XMath::XVector3f* pScale);

    uint8_t m_uScene = 0;
    uint16_t m_uDescriptorSlot = kNoIndex;
    uint16_t m_uPoolIndex = kNoIndex;
    uint16_t m_uState = 0;
    XMath::XVector3f m_Position = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_Rotation = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_Scale = {1.0f, 1.0f, 1.0f};
    IXResourceInstance* m_pParent = nullptr;
    uint8_t m_uTransformFlags = kInheritAll;
    XMath::XMatrix43f m_ParentMatrix = XMath::XMatrix43f::kIdentity;
    XDynArray<IXResourceInstance*> m_children;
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

    // E_FAIL while any instance is handed out. The current capacity is kept as it is unless
    // the kind asks for a rebuild.
    HRESULT Resize(uint16_t count, bool rebuildSameSize = false)
    {
        if (m_uFree != m_uCapacity) return E_FAIL;
        if (count == m_uCapacity && !rebuildSameSize) return S_OK;
        // delete[] takes the old instances down from the last to the first.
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

    // Adds 1 at the descriptor slot of every instance in use. Instances never filed under a
    // slot (kNoIndex), or filed past the array, are skipped.
    void CountInstancesPerDescriptor(uint32_t* pCounts, uint32_t size)
    {
        for (uint16_t i = 0; i < m_uCapacity; ++i) {
            const T& instance = m_pInstances[i];
            const uint16_t slot = instance.GetDescriptorSlot();
            if (instance.GetRefCount() && slot != kNoIndex && slot < size) ++pCounts[slot];
        }
    }

    // Pool index of the first instance in use made by the descriptor, -1 when none.
    int32_t FindFirst(const IXBaseResourceDescriptor* pDescriptor)
    {
        for (uint16_t i = 0; i < m_uCapacity; ++i)
            if (IsOf(i, pDescriptor)) return i;
        return -1;
    }
    // The instance at the position; the position moves on to the next instance in use made by
    // the descriptor, -1 at the end. Null for a negative position or one past the pool.
    T* Next(const IXBaseResourceDescriptor* pDescriptor, int32_t* pPosition)
    {
        if (*pPosition < 0) return nullptr;
        if (*pPosition >= m_uCapacity) {
            *pPosition = -1;
            return nullptr;
        }
        T* result = At(static_cast<uint16_t>(*pPosition));
        // On from the instance after the one handed out, so a walk always ends.
        int32_t i = *pPosition + 1;
        while (i < m_uCapacity && !IsOf(static_cast<uint16_t>(i), pDescriptor)) ++i;
        *pPosition = i < m_uCapacity ? i : -1;
        return result;
    }

private:
    bool IsOf(uint16_t i, const IXBaseResourceDescriptor* pDescriptor)
    {
        return m_pInstances[i].GetRefCount() && m_pInstances[i].GetDescriptor() == pDescriptor;
    }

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
    void (*pfnCountInstancesPerDescriptor)(uint32_t* pCounts, uint32_t size);
};

// The pool operations of a kind whose instance class T has a static Pool(); bitmap pools are
// rebuilt even at their current size.
template <class T, bool kRebuildSameSize = false>
inline constexpr XInstancePoolOps kInstancePoolOps = {
    [](uint16_t count) { return T::Pool().Resize(count, kRebuildSameSize); },
    []() { return T::Pool().GetUsed(); },
    []() { return T::Pool().GetCapacity(); },
    [](uint32_t* pCounts, uint32_t size) { T::Pool().CountInstancesPerDescriptor(pCounts, size); },
};
