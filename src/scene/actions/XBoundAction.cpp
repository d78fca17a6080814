/*
 * Walks a scene graph from the leaves up and passes bounds through one shared slot, the current
 * sphere m_sphere and box m_box. Coordinate handlers turn vertex data into a box, the geometry
 * stores that box, the shape stores the sphere derived from it, and interior nodes merge the
 * spheres of their children. A traversal can overwrite the slot, so a handler that still needs an
 * earlier value copies it first. BeginApply has to run before the handlers, because it empties the
 * slot and fixes the force state of the pass.
 */
#include "src/scene/actions/XBoundAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"

QIM_DEFINE_GUID(IID_IXBoundAction, 0x5B0E2A17, 0x3E02, 0x4B7A, 0x91, 0x5C, 0x2D, 0x64, 0xA8, 0x1F, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XBoundAction, 0x5B0E2A17, 0x3E02, 0x4B7A, 0x91, 0x5C, 0x2D, 0x64, 0xA8, 0x1F, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(XBoundAction)
QIM_INTERFACE_ENTRY(IID_IXBoundAction, IXBoundAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XBoundAction, XAction, &CLSID_XBoundAction)

namespace {

// A radius of -1 stands for no volume at all. It differs from the radius 0 of the origin sphere in
// SkinHandler, which is a point.
constexpr XMath::XBoundSphere kEmptySphere = {0.0f, 0.0f, 0.0f, -1.0f};

// The registration below carries no row count, so the row of nulls has to stay last. Both objects
// are constinit and therefore ready before any dynamic initialiser runs, whatever the order of the
// source files.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XShape, &XBoundAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &XBoundAction::InteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XGeoSet, &XBoundAction::GeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XInterleavedGeoSet, &XBoundAction::InterleavedGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XCoord3sSet_4fScale, &XBoundAction::Coord3sScaledHandler, kActionModeInherit, 0},
    {&CLSID_XCoord3sSet_1uScale, &XBoundAction::Coord3sShiftedHandler, kActionModeInherit, 0},
    {&CLSID_XCoord3fSet, &XBoundAction::Coord3fHandler, kActionModeInherit, 0},
    {&CLSID_XCoord4fSet, &XBoundAction::Coord4fHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XBoundAction::GroupHandler, kActionModeInherit, 0},
    {&CLSID_XCore, &XBoundAction::CoreHandler, kActionModeInherit, 0},
    {&CLSID_XMatrix, &XBoundAction::MatrixHandler, kActionModeInherit, 0},
    {&CLSID_XSkin, &XBoundAction::SkinHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XBoundAction, "XBoundAction_Methods", nullptr,
    s_methods};

}  // namespace

// The registration has static storage, so the caller must not free it.
ComponentRegistration* XBoundAction::GetMethodsRegistration() { return &s_methodsRegistration; }

HRESULT XBoundAction::BeginApply(XContainer*)
{
    m_sphere = kEmptySphere;
    m_box.SetEmpty();
    // The pass works on a copy because SkinHandler raises m_bForce for a while. A setting changed
    // during a pass counts from the next BeginApply.
    m_bForce = m_bForceSetting;
    return S_OK;
}

// The flags stay set from pass to pass, as BeginApply does not reset them. They combine by OR: 1 |
// 2 | 8 = 11 freezes all three kinds, 0 none.
HRESULT XBoundAction::SetFreezeFlags(uint32_t flags)
{
    m_uFreezeFlags = flags;
    return S_OK;
}

// pSphere is read without a check and must not be null. The sphere is assigned first, since the
// box is derived from m_sphere.
HRESULT XBoundAction::SetBoundSphere(const XMath::XBoundSphere* pSphere)
{
    m_sphere = *pSphere;
    XMath::BoundBoxFromSphere(m_box, m_sphere);
    return S_OK;
}

HRESULT XBoundAction::SetBoundBox(const XMath::XBoundBox* pBox)
{
    m_box = *pBox;
    XMath::BoundSphereFromBox(m_sphere, m_box);
    return S_OK;
}

HRESULT XBoundAction::TransformBound(const XMath::XBoundSphere* pSphere, const XMath::XMatrix43f* pMatrix)
{
    // Copied first because pSphere may point at m_sphere, as it does in MatrixHandler; input and
    // output would otherwise be the same object.
    XMath::XBoundSphere sphere = *pSphere;
    XMath::TransformBoundSphere(m_sphere, *pMatrix, sphere);
    return S_OK;
}

HRESULT XBoundAction::SetForceRecompute(uint8_t force)
{
    m_bForceSetting = force;
    return S_OK;
}

// The union of the children's bounds (started from the current sphere when forced); a failing
// child ends it and the node keeps its old Bounds.
HRESULT XBoundAction::BoundInteriorNode(XInteriorNode* pNode)
{
    // A static node ends the walk here even in a forced pass, and its children are not visited.
    // This is why GroupHandler makes a static group dynamic before having it recomputed.
    if (pNode->GetBoundMode() == kUpdateModeStatic) return SetBoundSphere(&pNode->GetBounds());
    // The union is gathered in a local, because the children's handlers write their own results to
    // m_sphere.
    XMath::XBoundSphere acc = m_bForce ? m_sphere : kEmptySphere;
    QimArray* children = pNode->GetChildren().GetArray();
    children->AddRef();  // held for the walk: a child's handler may change the field
    auto* elements = static_cast<XContainer* const*>(children->GetData());
    HRESULT hr = S_OK;
    for (uint32_t i = 0, n = children->GetCount(); i < n && hr >= 0; ++i) {
        hr = Traverse(elements[i]);
        // The target is also an operand, so the operand is passed as a temporary copy that writing
        // to acc cannot change.
        if (hr >= 0) XMath::MergeBoundSpheres(acc, XMath::XBoundSphere(acc), m_sphere);
    }
    children->Release();
    if (hr < 0) return hr;
    pNode->SetBounds(acc);
    // The slot still holds the last child's sphere; the union replaces it so that the parent
    // merges the whole node. Without children, an unforced node yields the empty sphere.
    SetBoundSphere(&acc);
    if (m_uFreezeFlags & kFreezeInteriorNodes) pNode->SetBoundMode(kUpdateModeStatic);
    return S_OK;
}

HRESULT XBoundAction::InteriorNodeHandler(XActionBase* pAction, XContainer* pNode)
{
    return From(pAction)->BoundInteriorNode(static_cast<XInteriorNode*>(pNode));
}

HRESULT XBoundAction::GroupHandler(XActionBase* pAction, XContainer* pNode)
{
    XBoundAction* self = From(pAction);
    auto* group = static_cast<XGroup*>(pNode);
    if (group->GetBoundMode() != kUpdateModeStatic) {
        XCore* core = group->GetCore();
        if (!core) return self->BoundInteriorNode(group);
        // CoreHandler receives the core as its node, so it learns which group to bound only
        // through the current group.
        self->SetCurrentGroup(group);
        self->Traverse(core);
        // BoundInteriorNode, reached through the core, has already stored the untransformed union;
        // this replaces it with what the core left in the slot. With a union of centre (0,0,0) and
        // radius 1 and a matrix that moves by (5,0,0), the group ends with centre (5,0,0) and
        // radius 1.
        group->SetBounds(self->m_sphere);
        if (self->m_uFreezeFlags & kFreezeInteriorNodes) group->SetBoundMode(kUpdateModeStatic);
        return S_OK;
    }
    // Besides being the answer of an unforced pass, this seeds a forced one: BoundInteriorNode
    // then starts its union from the group's stored sphere and not from what a sibling left.
    self->SetBoundSphere(&group->GetBounds());
    if (!self->m_bForce) return S_OK;
    // Recomputed as the parent class would (a plain group as an interior node: its core is not
    // visited), then static again.
    group->SetBoundMode(kUpdateModeDynamic);
    // The mode must be dynamic during this call, or BoundInteriorNode would return the stored
    // sphere at once. The code is kept in hr so that the group becomes static again on failure
    // too.
    HRESULT hr = self->TraverseAs(group->GetClass()->GetParent(), group);
    group->SetBoundMode(kUpdateModeStatic);
    return hr;
}

HRESULT XBoundAction::CoreHandler(XActionBase* pAction, XContainer*)
{
    // Read before the children are walked: a nested group with a core replaces the current group,
    // but this local keeps the right one.
    XGroup* group = pAction->GetCurrentGroup();
    return group ? From(pAction)->BoundInteriorNode(group) : S_OK;
}

// CoreHandler must come first, as it leaves the union that is then transformed in place. Only the
// sphere is transformed, and the sphere is what GroupHandler reads afterwards.
HRESULT XBoundAction::MatrixHandler(XActionBase* pAction, XContainer* pNode)
{
    HRESULT hr = CoreHandler(pAction, pNode);
    if (hr < 0) return hr;
    XBoundAction* self = From(pAction);
    return self->TransformBound(&self->m_sphere, &static_cast<XMatrix*>(pNode)->GetMatrix());
}

// A static shape contributes its stored Bounds, forced or not.
HRESULT XBoundAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XBoundAction* self = From(pAction);
    auto* shape = static_cast<XShape*>(pNode);
    if (shape->GetBoundMode() == kUpdateModeStatic) return self->SetBoundSphere(&shape->GetBounds());
    // Clears what a sibling left in the slot, so a geometry that sets no bound gives this shape
    // the empty sphere and not its neighbour's.
    self->SetBoundSphere(&kEmptySphere);
    self->Traverse(shape->GetGeometry());
    shape->SetBounds(self->m_sphere);
    if (self->m_uFreezeFlags & kFreezeShapes) shape->SetBoundMode(kUpdateModeStatic);
    return S_OK;
}

// The skin's bound is the union of its children; a dynamic skeleton is bounded once from the
// origin, forced and frozen, without changing that result.
HRESULT XBoundAction::SkinHandler(XActionBase* pAction, XContainer* pNode)
{
    XBoundAction* self = From(pAction);
    auto* skin = static_cast<XSkin*>(pNode);
    HRESULT hr = self->BoundInteriorNode(skin);
    if (hr < 0) return hr;
    XNode* skeleton = skin->GetSkeleton();
    if (!skeleton || skeleton->GetBoundMode() != kUpdateModeDynamic) return S_OK;
    const XMath::XBoundSphere kept = self->m_sphere;
    const uint32_t freeze = self->m_uFreezeFlags;
    const uint8_t force = self->m_bForce;
    // The bit is added for the skeleton only: flags of 1 become 9 during its walk and return to 1
    // below.
    self->m_uFreezeFlags |= kFreezeInteriorNodes;
    const XMath::XBoundSphere origin = {0.0f, 0.0f, 0.0f, 0.0f};
    self->SetBoundSphere(&origin);
    self->m_bForce = 1;
    self->Traverse(skeleton);
    // This brings the box back as well, since BoundInteriorNode also ended with SetBoundSphere and
    // its box came from the same sphere.
    self->SetBoundSphere(&kept);
    self->m_bForce = force;
    self->m_uFreezeFlags = freeze;
    return S_OK;
}

// A geo set without coordinates takes the current box, which its shape has just emptied.
HRESULT XBoundAction::GeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XBoundAction* self = From(pAction);
    auto* geoSet = static_cast<XGeoSet*>(pNode);
    // m_bForce plays no part here: a static geo set hands over its stored box, and SetBoundBox
    // derives the sphere that the shape will read.
    if (geoSet->GetBoundMode() == kUpdateModeStatic) return self->SetBoundBox(&geoSet->GetBoundBox());
    self->Traverse(geoSet->GetCoordSet());
    geoSet->SetBoundBox(self->m_box);
    if (self->m_uFreezeFlags & kFreezeGeometries) geoSet->SetBoundMode(kUpdateModeStatic);
    return S_OK;
}

// Interleaved data is not looked into: a fixed large box, static; the current bound stays.
HRESULT XBoundAction::InterleavedGeoSetHandler(XActionBase*, XContainer* pNode)
{
    // The slot is not written, so a shape above this geometry stores the empty sphere it set
    // before the traversal.
    auto* geoSet = static_cast<XGeometry*>(pNode);
    geoSet->SetBoundMode(kUpdateModeStatic);
    geoSet->SetBoundBox({-10000.0f, -10000.0f, -10000.0f, 10000.0f, 10000.0f, 10000.0f});
    return S_OK;
}

// Like the other coordinate handlers, it ends in SetBoundBox because both halves of the slot are
// needed: GeoSetHandler stores the box, ShapeHandler the sphere.
HRESULT XBoundAction::Coord3fHandler(XActionBase* pAction, XContainer* pNode)
{
    const auto& coords = static_cast<XCoord3fSet*>(pNode)->GetElements();
    XMath::XBoundBox box;
    XMath::BoundBoxFromCoord3f(box, coords.GetData(), coords.GetCount());
    return From(pAction)->SetBoundBox(&box);
}

HRESULT XBoundAction::Coord4fHandler(XActionBase* pAction, XContainer* pNode)
{
    const auto& coords = static_cast<XCoord4fSet*>(pNode)->GetElements();
    XMath::XBoundBox box;
    XMath::BoundBoxFromCoord4f(box, coords.GetData(), coords.GetCount());
    return From(pAction)->SetBoundBox(&box);
}

HRESULT XBoundAction::Coord3sScaledHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* set = static_cast<XCoord3sSet_4fScale*>(pNode);
    // Only x, y and z of the set's scale are used, one factor for each axis.
    const XMath::XVector3f scale = {set->GetScale().x, set->GetScale().y, set->GetScale().z};
    XMath::XBoundBox box;
    XMath::BoundBoxFromCoord3sScaled(box, set->GetElements().GetData(), set->GetElements().GetCount(), scale);
    return From(pAction)->SetBoundBox(&box);
}

HRESULT XBoundAction::Coord3sShiftedHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* set = static_cast<XCoord3sSet_1uScale*>(pNode);
    XMath::XBoundBox box;
    // One count of fractional bits serves all three axes, unlike the separate factors in
    // Coord3sScaledHandler.
    XMath::BoundBoxFromCoord3sShifted(box, set->GetElements().GetData(), set->GetElements().GetCount(),
                                      set->GetFractionalBits());
    return From(pAction)->SetBoundBox(&box);
}
