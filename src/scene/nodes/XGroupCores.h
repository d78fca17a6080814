// The selecting cores: in the group that holds one they decide which of the group's children
// a traversal visits. A core is shared data; one core may serve several groups.
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/scene/nodes/XCore.h"

class XActionBase;

// Bit i stands for child i. The default traversal visits every child whatever it holds.
class XSwitch : public XCore {
    QIM_DECLARE_CONTAINER(XSwitch)
public:
    XSwitch() = default;

    uint64_t GetChildMask() const { return m_uChildMask; }
    void SetChildMask(uint64_t mask) { m_uChildMask = mask; }

private:
    uint64_t m_uChildMask = 0;
};

// Only child SelectedChild is visited; none when it is not below the child count.
class XChildSelector : public XCore {
    QIM_DECLARE_CONTAINER(XChildSelector)
public:
    XChildSelector() = default;

    uint32_t GetSelectedChild() const { return m_uSelectedChild; }
    void SetSelectedChild(uint32_t child) { m_uSelectedChild = child; }

private:
    uint32_t m_uSelectedChild = 0;
};

// The children are visited only when the action's traversal flags and Mask share a set bit.
class XTraversalMask : public XCore {
    QIM_DECLARE_CONTAINER(XTraversalMask)
public:
    XTraversalMask() = default;

    uint32_t GetMask() const { return m_uMask; }
    void SetMask(uint32_t mask) { m_uMask = mask; }

private:
    uint32_t m_uMask = 0x7fffffff;
};

enum DetailMode : uint32_t {
    kDetailModeDynamic = 0,  // a detail switch recomputes Detail when culled
    kDetailModeStatic = 1,   // Detail is used as set
};
extern const XSubType g_SubType_DetailModeEnum;

// Selects one child as the level of detail: floor(Detail), clamped to the children.
class XDetail : public XCore {
    QIM_DECLARE_CONTAINER(XDetail)
public:
    XDetail() = default;

    float GetDetail() const { return m_fDetail; }
    void SetDetail(float detail) { m_fDetail = detail; }
    DetailMode GetDetailMode() const { return m_DetailMode; }
    void SetDetailMode(DetailMode mode) { m_DetailMode = mode; }

private:
    float m_fDetail = 0.0f;
    DetailMode m_DetailMode = kDetailModeDynamic;
};

// Picks the level from the depth of Center in front of the viewer: the first index whose
// Range limit (ascending) is not below the depth.
class XDetailSwitch : public XDetail {
    QIM_DECLARE_CONTAINER(XDetailSwitch)
public:
    XDetailSwitch() = default;

    const XMath::XCoord3f& GetCenter() const { return m_Center; }
    void SetCenter(const XMath::XCoord3f& center) { m_Center = center; }
    const XMFArray<float>& GetRange() const { return m_Range; }
    XMFArray<float>& GetRange() { return m_Range; }

    // The level choice of the culling pass, with the view matrix in force. In dynamic mode
    // the depth of Center in front of the viewer (at least 0) picks the level, which becomes
    // Detail; a depth beyond the last limit handles nothing and returns 0. Static mode keeps
    // Detail. Then the action's XDetail handler picks the child.
    static HRESULT ChooseByDistance(XActionBase* pAction, XDetailSwitch* pSwitch, const XMath::XMatrix4f& view);

private:
    XMath::XCoord3f m_Center = {0.0f, 0.0f, 0.0f};
    XMFArray<float> m_Range;
};
