// XMultiIndexSetAction: gives an indexed geo set with one 16-bit index list a separate,
// compacted index list per vertex attribute (an XMultiIndexSet). Each of its coordinate,
// normal, colour and texture-coordinate sets loses the values no index uses and the later
// copies of equal values, and gets the remapped indices as an 8-bit list when fewer than 256
// values remain. Skinned geo sets and those with other index kinds are left alone.
#pragma once
#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XGraphFilterAction.h"
#include "src/scene/nodes/XIndexArray.h"

class XIndexedGeoSet;

QIM_DECLARE_GUID(IID_IXMultiIndexSetAction);
QIM_DECLARE_GUID(CLSID_XMultiIndexSetAction);

struct IXMultiIndexSetAction : IXGraphFilterAction {
    // A word kept for the action's owner (10 at creation); nothing reads it.
    virtual HRESULT SetSetting(uint32_t value) = 0;
    virtual uint32_t GetSetting() = 0;
    // The geo set whose vertex sets the next compactions rewrite, with a new, empty
    // multi-index set to collect their index lists; 0.
    virtual HRESULT BeginGeoSet(XIndexedGeoSet* pGeoSet) = 0;
    // Gives the collected multi-index set to the geo set as its IndexSet and forgets both; 0.
    virtual HRESULT EndGeoSet() = 0;
    // No references added; null outside BeginGeoSet .. EndGeoSet.
    virtual XIndexedGeoSet* GetCurrentGeoSet() = 0;
    virtual XMultiIndexSet* GetNewIndexSet() = 0;

protected:
    ~IXMultiIndexSetAction() = default;
};

class XMultiIndexSetAction : public QimGraphFilterActionImpl<IXMultiIndexSetAction> {
    QIM_DECLARE_CLASS(XMultiIndexSetAction)
public:
    XMultiIndexSetAction() = default;

    HRESULT SetSetting(uint32_t value) override
    {
        m_uSetting = value;
        return S_OK;
    }
    uint32_t GetSetting() override { return m_uSetting; }
    HRESULT BeginGeoSet(XIndexedGeoSet* pGeoSet) override;
    HRESULT EndGeoSet() override;
    XIndexedGeoSet* GetCurrentGeoSet() override { return m_pGeoSet; }
    XMultiIndexSet* GetNewIndexSet() override { return m_pNewIndexSet.get(); }

    // A geo set is rewritten only when every index it holds is below the vertex count of each
    // of its sets; otherwise it stays as it is.
    static HRESULT IndexedGeoSetHandler(XActionBase* pAction, XContainer* pNode);
    // A vertex set that something besides the current geo set holds is copied first, and the
    // copy compacted and given to the geo set, so that the other holders keep what they index.
    static HRESULT CompactCoord3f(XActionBase* pAction, XContainer* pNode);
    static HRESULT CompactNormal3f(XActionBase* pAction, XContainer* pNode);
    static HRESULT CompactColor4ub(XActionBase* pAction, XContainer* pNode);
    static HRESULT CompactTexCoord2f(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XMultiIndexSetAction* From(XActionBase* pAction) { return static_cast<XMultiIndexSetAction*>(pAction); }
    template <class Set, auto SetOnGeoSet, auto SetSlot>
    static HRESULT Compact(XActionBase* pAction, XContainer* pNode);

    uint32_t m_uSetting = 10;
    XIndexedGeoSet* m_pGeoSet = nullptr;  // not counted
    QimPtr<XMultiIndexSet> m_pNewIndexSet;
};

// The compaction of one attribute: equal elements (floats by float equality, bytes by bytes;
// an element always equals itself, even one holding a NaN) are kept once, at their first
// position, and only when an index refers to one of them; they keep their order. Every index
// (each below count) is rewritten to the kept element's new position. Returns the number of
// elements kept, which are then the first ones of the array.
template <class T>
uint32_t CompactVertexElements(T* pElements, uint32_t count, uint16_t* pIndices, uint32_t indexCount);
