/*
 * Walks two graphs in step and stops at the first difference. The position is kept as two parallel
 * stacks that hold the pairs of containers under comparison, the outermost first. Traversal sends
 * a node of the first graph to its handler, which takes the node's partner from the top of the
 * second stack and compares the two field by field. A reference to a further pair pushes it and
 * goes back through Traverse, so nested objects get the handler of their own class too. The second
 * graph has to be set before the apply, because BeginApply seeds the stack with it.
 */
#include "src/scene/actions/XCompareGraphsAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/XCountedRef.h"
#include "src/scene/shading/RenderStateAttributes.h"

QIM_DEFINE_GUID(IID_IXCompareGraphsAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x09);
QIM_DEFINE_GUID(CLSID_XCompareGraphsAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x09);

QIM_BEGIN_INTERFACE_MAP(XCompareGraphsAction)
QIM_INTERFACE_ENTRY(IID_IXCompareGraphsAction, IXCompareGraphsAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XCompareGraphsAction, XAction, &CLSID_XCompareGraphsAction)

namespace {

// Positive, so not a failure code. The callers here test for anything but S_OK, which passes a
// difference and a real error up the same way.
constexpr HRESULT kDifferent = 1;
// Bit 24 of the flags word (bit 0 of the internal flags) of an alpha test.
constexpr uint32_t kAlphaTestCompareFlag = 0x1000000u;

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XContainer, &XCompareGraphsAction::ContainerHandler, kActionModeInherit, 0},
    {&CLSID_XAlphaTest, &XCompareGraphsAction::AlphaTestHandler, kActionModeInherit, 0},
    {&CLSID_XDepthTest, &XCompareGraphsAction::DepthTestHandler, kActionModeInherit, 0},
    {&CLSID_XStencilTest, &XCompareGraphsAction::StencilTestHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {nullptr,
                                                         ComponentRegistry::kCategoryActionMethods,
                                                         0,
                                                         &CLSID_XCompareGraphsAction,
                                                         "XCompareGraphsAction_Methods",
                                                         nullptr,
                                                         s_methods};

}  // namespace

ComponentRegistration* XCompareGraphsAction::GetMethodsRegistration() { return &s_methodsRegistration; }

// Assigning null gives up the counted reference taken by SetCompareGraph.
XCompareGraphsAction::~XCompareGraphsAction() { XAssignCounted(m_pCompareGraph, nullptr); }

HRESULT XCompareGraphsAction::BeginApply(XContainer* pNode)
{
    // Emptied first, so that a pair left from an earlier apply can't match in the cycle test. A
    // null compare graph is pushed as well: CompareFields then sees a null partner and reports a
    // difference.
    m_counterparts.Clear();
    m_nodes.Clear();
    m_nodes.PushBack(pNode);
    m_counterparts.PushBack(m_pCompareGraph);
    return S_OK;
}

HRESULT XCompareGraphsAction::SetCompareGraph(XContainer* pGraph)
{
    XAssignCounted(m_pCompareGraph, pGraph);
    return S_OK;
}

HRESULT XCompareGraphsAction::SetCompareMode(uint32_t mode)
{
    m_uMode = mode;
    return S_OK;
}

XContainer* XCompareGraphsAction::GetCounterpart() const
{
    // The top belongs to the node being handled, because CompareNested pushes the pair before it
    // traverses.
    return m_counterparts.IsEmpty() ? nullptr : m_counterparts[m_counterparts.GetCount() - 1];
}

// Both pointers must be non-null; CompareFields settles null and identical pairs itself. If a
// refers to x and x back to a, with b and y alike, the pairs (a, b) and (x, y) are stacked and the
// second (a, b) ends the walk. Finished pairs are not remembered, so a pair reached from two
// parents is compared twice.
HRESULT XCompareGraphsAction::CompareNested(IUnknown* pA, IUnknown* pB)
{
    auto* a = static_cast<XContainer*>(pA);
    auto* b = static_cast<XContainer*>(pB);
    if (!XContainerClass::IsContainerClass(a->GetClass()) || !XContainerClass::IsContainerClass(b->GetClass()))
        return kDifferent;  // not containers, and not the same object
    // A pair already being compared further up is taken as equal, so cycles end.
    for (uint32_t i = 0; i < m_nodes.GetCount() && i < m_counterparts.GetCount(); ++i)
        if (m_nodes[i] == a && m_counterparts[i] == b) return S_OK;
    // Both pushes or neither: the stacks are read with one index, and a lone entry would shift the
    // pairs that follow.
    if (!m_nodes.PushBack(a)) return E_FAIL;
    if (!m_counterparts.PushBack(b)) {
        m_nodes.Erase(m_nodes.GetCount() - 1);
        return E_FAIL;
    }
    HRESULT hr = Traverse(a);
    // Popped whatever the result, so that the caller finds its own pair on top again.
    m_nodes.Erase(m_nodes.GetCount() - 1);
    m_counterparts.Erase(m_counterparts.GetCount() - 1);
    return hr;
}

HRESULT XCompareGraphsAction::CompareFields(XContainer* a, XContainer* b)
{
    // The class must be the very same, not just a related one, since a's field descriptors are
    // used to read b as well.
    if (!b || a->GetClass() != b->GetClass()) return kDifferent;
    XContainerClass* cls = a->GetContainerClass();
    for (uint32_t f = 0, n = cls->GetAllFieldCount(); f < n; ++f) {
        XFieldDescriptor* field = cls->GetField(f);
        if (field->GetFlags() & (kFieldFlagTransient | kFieldFlagObsolete)) continue;
        if (field->GetType() != &XCtr::g_ContainerTypeInfo) {
            if (!field->ValuesEqual(a, b)) return kDifferent;
            continue;
        }
        if (!(field->GetFlags() & kFieldFlagArray)) {
            IXSerializable* va = nullptr;
            IXSerializable* vb = nullptr;
            field->GetInfo()->pfnGet(a, &va);
            field->GetInfo()->pfnGet(b, &vb);
            if (va == vb) continue;  // both null, or one object
            if (!va || !vb || m_uMode != 0) return kDifferent;
            HRESULT hr = CompareNested(va, vb);
            if (hr != S_OK) return hr;
            continue;
        }
        auto* array = static_cast<XMFDescriptor*>(field);
        uint32_t na = 0;
        uint32_t nb = 0;
        array->GetArray(a, &na);
        array->GetArray(b, &nb);
        // Order counts as well as length: in mode 1, {p, q} against {q, p} differs at index 0.
        if (na != nb) return kDifferent;
        for (uint32_t i = 0; i < na; ++i) {
            // Fetched for every element: a nested comparison may not change them, but the
            // arrays are only borrowed.
            uint32_t count = 0;
            IUnknown* ea = static_cast<IUnknown* const*>(array->GetArray(a, &count))[i];
            IUnknown* eb = static_cast<IUnknown* const*>(array->GetArray(b, &count))[i];
            if (ea == eb) continue;
            // Tests for mode 1 alone, unlike the single reference above: mode 2 would still go
            // into array elements, yet reject two distinct objects in a single reference.
            if (!ea || !eb || m_uMode == 1) return kDifferent;
            HRESULT hr = CompareNested(ea, eb);
            if (hr != S_OK) return hr;
        }
    }
    return S_OK;
}

HRESULT XCompareGraphsAction::ContainerHandler(XActionBase* pAction, XContainer* pNode)
{
    XCompareGraphsAction* self = From(pAction);
    return self->CompareFields(pNode, self->GetCounterpart());
}

template <class T>
HRESULT XCompareGraphsAction::DisabledTestHandler(XActionBase* pAction, XContainer* pNode, bool needFlag)
{
    XContainer* other = From(pAction)->GetCounterpart();
    auto* a = static_cast<T*>(pNode);
    // The class check comes before the cast of the partner to T. A null or different partner falls
    // through to ContainerHandler, which reports the difference.
    if (other && other->GetClass() == pNode->GetClass()) {
        auto* b = static_cast<T*>(other);
        bool flags = !needFlag || ((a->GetInternalFlags() & kAlphaTestCompareFlag) &&
                                   (b->GetInternalFlags() & kAlphaTestCompareFlag));
        // One enabled and one disabled test don't qualify and are compared in full, as are
        // disabled alpha tests when either lacks the flag.
        if (!a->GetEnable() && !b->GetEnable() && flags) return S_OK;
    }
    return ContainerHandler(pAction, pNode);
}

HRESULT XCompareGraphsAction::AlphaTestHandler(XActionBase* pAction, XContainer* pNode)
{
    return DisabledTestHandler<XAlphaTest>(pAction, pNode, true);
}

HRESULT XCompareGraphsAction::DepthTestHandler(XActionBase* pAction, XContainer* pNode)
{
    return DisabledTestHandler<XDepthTest>(pAction, pNode, false);
}

HRESULT XCompareGraphsAction::StencilTestHandler(XActionBase* pAction, XContainer* pNode)
{
    return DisabledTestHandler<XStencilTest>(pAction, pNode, false);
}
