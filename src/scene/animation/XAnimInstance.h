// XAnimInstance: plays a clip library on a scene graph. Binding finds, for every entry, the
// node its path names under a root and the field it animates; each update evaluates every clip
// of non-zero weight at its own time (rate x instance time + offset), blends the values per
// entry and writes each bound field with one call for all its components.
#pragma once
#include <vector>

#include "src/scene/animation/XAnimClipLibrary.h"

class XContainer;
class XFieldDescriptor;
struct IXSearchAction;

QIM_DECLARE_GUID(IID_IXAnimInstance);
QIM_DECLARE_GUID(CLSID_XAnimInstance);

struct XAnimClipState {
    float Weight = 0.0f;
    float Offset = 0.0f;
    float Rate = 1.0f;
};

struct XAnimBinding {
    XContainer* pTarget = nullptr;  // counted
    uint8_t Mode = 0;               // the entry's blend bits (kAnimEntryMeanBlend, kAnimEntryMaximumBlend)
    uint8_t FieldIndex = 0;
    uint8_t Component = 0;
    const XFieldDescriptor* pField = nullptr;
};

struct IXAnimInstance : IXTypedObject {
    // Every clip state back to {0, 0, 1}; every entry active until the next update. 0.
    virtual HRESULT SetClipLibrary(IXAnimClipLibrary* pLibrary) = 0;
    virtual IXAnimClipLibrary* GetClipLibrary() = 0;
    virtual HRESULT SetSearchAction(IXSearchAction* pAction) = 0;
    // Binds every entry to the node its path names below pRoot. E_FAIL without a library, or
    // when a node, the part of it the entry's flags name, or the field cannot be found; the
    // bindings made before the failure stay.
    virtual HRESULT BindGraph(XContainer* pRoot) = 0;
    // Binds every entry to a field of the one object (or its core or colour set).
    virtual HRESULT BindObject(XContainer* pObject) = 0;
    // E_FAIL without bindings.
    virtual HRESULT Update() = 0;
    // Writes the last key values of one clip. E_FAIL without bindings, E_INVALIDARG for a
    // clip past the clip count.
    virtual HRESULT PoseClipEnd(uint32_t clip) = 0;
    virtual HRESULT SetTime(float time) = 0;
    virtual float GetTime() = 0;
    // The clip must be below the clip count.
    virtual XAnimClipState* GetClipState(uint32_t clip) = 0;
    // A change between zero and non-zero (by bit pattern: -0 is non-zero) marks the active
    // entries for recomputation. E_INVALIDARG for a clip past the clip count.
    virtual HRESULT SetClipWeight(uint32_t clip, float weight) = 0;
    virtual HRESULT SetClipTiming(uint32_t clip, float offset, float rate) = 0;
    virtual XContainer* GetRoot() = 0;
    // Null for an entry without a binding.
    virtual XContainer* GetTarget(uint32_t entry) = 0;

protected:
    ~IXAnimInstance() = default;
};

class XAnimInstance : public QimObject<IXAnimInstance, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XAnimInstance)
public:
    XAnimInstance() = default;
    ~XAnimInstance();

    HRESULT SetClipLibrary(IXAnimClipLibrary* pLibrary) override;
    IXAnimClipLibrary* GetClipLibrary() override { return m_pLibrary; }
    HRESULT SetSearchAction(IXSearchAction* pAction) override;
    HRESULT BindGraph(XContainer* pRoot) override;
    HRESULT BindObject(XContainer* pObject) override;
    HRESULT Update() override;
    HRESULT PoseClipEnd(uint32_t clip) override;
    HRESULT SetTime(float time) override;
    float GetTime() override { return m_fTime; }
    XAnimClipState* GetClipState(uint32_t clip) override { return &m_clipStates[clip]; }
    HRESULT SetClipWeight(uint32_t clip, float weight) override;
    HRESULT SetClipTiming(uint32_t clip, float offset, float rate) override;
    XContainer* GetRoot() override { return m_pRoot; }
    XContainer* GetTarget(uint32_t entry) override
    {
        return entry < m_bindings.size() ? m_bindings[entry].pTarget : nullptr;
    }

private:
    void ResizeBindings(uint32_t n);
    HRESULT Bind(uint32_t entry, XContainer* pTarget, uint8_t mode);
    void EvaluateClip(uint32_t clip, float time, float weight, bool first);
    void RecomputeActive();
    void WriteTargets();
    bool IsActive(uint32_t entry) const
    {
        return entry < m_active.size() * 32 && (m_active[entry / 32] >> (entry % 32) & 1u) != 0;
    }

    float m_fTime = 0.0f;
    std::vector<float> m_values;
    std::vector<float> m_weights;
    std::vector<XAnimClipState> m_clipStates;
    std::vector<XAnimBinding> m_bindings;
    IXAnimClipLibrary* m_pLibrary = nullptr;  // counted
    IXSearchAction* m_pSearch = nullptr;      // counted; held while binding
    std::vector<uint32_t> m_active;           // one bit per entry
    uint8_t m_bDirty = 0;
    XContainer* m_pRoot = nullptr;  // counted
};
