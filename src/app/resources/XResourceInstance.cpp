/*
 * Implements the reference count, transform, visibility and parent-child links that resource
 * instances share. A transform setter stores its value, then either applies that part alone or
 * builds the world matrix and hands it to the children, which repeat the step through their own
 * setters. Each instance keeps a copy of its parent's matrix, so the parent has to pass on a new
 * one before a child is re-applied. When the count reaches zero, Release calls Recycle instead of
 * deleting the object.
 */
#include "src/app/resources/XResourceInstance.h"

#include <cstring>

#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/scene/nodes/TransformMatrices.h"

using XMath::XMatrix43f;
using XMath::XVector3f;

XResourceInstance::~XResourceInstance() { ReleaseDescriptor(); }

HRESULT XResourceInstance::QueryInterface(const GUID&, void** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_NOINTERFACE;
}

// The count lives in the low bits of m_uState, and masking the sum keeps a carry out of the flag
// bits. The result is the count before the call, whereas Release returns the one after.
uint16_t XResourceInstance::AddRef()
{
    const uint16_t before = GetRefCount();
    m_uState = static_cast<uint16_t>((m_uState & ~kInstanceCountMask) | ((m_uState + 1) & kInstanceCountMask));
    return before;
}

uint16_t XResourceInstance::Release()
{
    m_uState = static_cast<uint16_t>((m_uState & ~kInstanceCountMask) | ((m_uState - 1) & kInstanceCountMask));
    const uint16_t count = GetRefCount();
    // The count was copied to a local first, because an override of Recycle may hand this object
    // back to its descriptor.
    if (count == 0) Recycle();
    return count;
}

HRESULT XResourceInstance::SetParent(IXResourceInstance* pParent)
{
    m_pParent = pParent;
    return S_OK;
}

HRESULT XResourceInstance::Initialise(IXBaseResourceDescriptor*, uint8_t scene, uint32_t flags)
{
    m_uScene = scene;
    // Bit 0 of flags selects the real clock. Scene and clock bit are stored even though the result
    // is E_NOTIMPL.
    m_uState = static_cast<uint16_t>((m_uState & ~kInstanceRealClock) | ((flags & 1u) ? kInstanceRealClock : 0));
    return E_NOTIMPL;
}

HRESULT XResourceInstance::SetPoolIndex(uint16_t index)
{
    m_uPoolIndex = index;
    return S_OK;
}

uint8_t XResourceInstance::GetSectionId() { return m_pDescriptor ? *m_pDescriptor->GetSectionIdAddress() : 0; }

void XResourceInstance::ReleaseDescriptor()
{
    if (m_pDescriptor) m_pDescriptor->Release();
    m_pDescriptor = nullptr;
}

void XResourceInstance::HoldDescriptor(IXBaseResourceDescriptor* pDescriptor)
{
    // Adding before releasing matters when the same descriptor is held again: a count of 1 goes to
    // 2 and back, not through 0.
    if (pDescriptor) pDescriptor->AddRef();
    ReleaseDescriptor();
    m_pDescriptor = pDescriptor;
}

void XResourceInstance::ReturnToDescriptor()
{
    // The instance's own reference keeps the descriptor alive during this call, so it is dropped
    // afterwards.
    if (m_pDescriptor) m_pDescriptor->ReleaseInstance(this);
    ReleaseDescriptor();
}

// Unlike ReturnToDescriptor, this does not call ReleaseInstance. Zeroing the state clears the
// reference count along with the flags.
void XResourceInstance::Abandon()
{
    ReleaseDescriptor();
    ResetTransform();
    m_uState = 0;
}

// ---- transform

const XVector3f& XResourceInstance::Part(TransformPart part) const
{
    return part == kPartPosition ? m_Position : part == kPartRotation ? m_Rotation : m_Scale;
}

HRESULT XResourceInstance::SetPosition(const XVector3f* pPosition, uint32_t force)
{
    return SetTransformPart(kPartPosition, pPosition, force);
}

HRESULT XResourceInstance::SetRotation(const XVector3f* pRotation, uint32_t force)
{
    return SetTransformPart(kPartRotation, pRotation, force);
}

HRESULT XResourceInstance::SetScale(const XVector3f* pScale, uint32_t force)
{
    PrintZeroScale("ERROR: XResourceInstance::SetScale - Z scale must NOT be zero", pScale);
    return SetTransformPart(kPartScale, pScale, force);
}

void XResourceInstance::PrintZeroScale(const char* pMessage, const XVector3f* pScale)
{
    if (pScale->z == 0.0f) WriteDebugOutput(pMessage);
}

HRESULT XResourceInstance::SetTransformPart(TransformPart part, const XVector3f* pValue, uint32_t force)
{
    XVector3f& stored = const_cast<XVector3f&>(Part(part));
    // Bit for bit, so that -0.0 replaces 0.0.
    if (!(force & kForceApply) && MaySkipUnchanged() && std::memcmp(&stored, pValue, sizeof(XVector3f)) == 0) return S_OK;
    stored = *pValue;
    if (IsLone()) return ApplyPart(part);
    return PropagateTransform(part);
}

HRESULT XResourceInstance::ApplyPart(TransformPart part)
{
    switch (part) {
    case kPartPosition: return ApplyPosition(&m_Position);
    case kPartRotation: return ApplyRotation(&m_Rotation);
    default: return ApplyScale(&m_Scale);
    }
}

// The child gets its own stored value back. The force flag is needed because that value is
// unchanged and could otherwise be skipped, although the parent's matrix is new.
HRESULT XResourceInstance::SetChildPart(IXResourceInstance* pChild, TransformPart part)
{
    switch (part) {
    case kPartPosition: return pChild->SetPosition(pChild->GetPosition(), kForceApply);
    case kPartRotation: return pChild->SetRotation(pChild->GetRotation(), kForceApply);
    default: return pChild->SetScale(pChild->GetScale(), kForceApply);
    }
}

void XResourceInstance::BuildLocalMatrix(uint32_t order, XMatrix43f* pMatrix) const
{
    BuildTransformMatrix(m_Position, m_Rotation, m_Scale, order, *pMatrix);
}

// A part whose inherit bit is clear is replaced by its neutral value. With just the rotation bit
// clear, the matrix is built from m_Position, (0, 0, 0) and m_Scale.
void XResourceInstance::BuildFilteredMatrix(uint32_t order, XMatrix43f* pMatrix) const
{
    static constexpr XVector3f kZero = {0.0f, 0.0f, 0.0f}, kOne = {1.0f, 1.0f, 1.0f};
    const uint8_t f = m_uTransformFlags;
    BuildTransformMatrix((f & kInheritTranslation) ? m_Position : kZero, (f & kInheritRotation) ? m_Rotation : kZero,
                         (f & kInheritScale) ? m_Scale : kOne, order, *pMatrix);
}

void XResourceInstance::ToWorld(XMatrix43f* pMatrix) const
{
    // Without a parent the matrix stays local, so an m_ParentMatrix left over from an earlier
    // parent has no effect.
    if (m_pParent) XMatrix43f::Multiply(*pMatrix, *pMatrix, m_ParentMatrix);
}

HRESULT XResourceInstance::ApplyWorldMatrix(uint32_t order, XMatrix43f* pHanded)
{
    XMatrix43f world;
    BuildLocalMatrix(order, &world);
    ToWorld(&world);
    const HRESULT hr = ApplyMatrix(world);
    *pHanded = world;
    // The flags affect only what the children receive; this instance has already been given its
    // full matrix. The filter leaves out this instance's own parts, while m_ParentMatrix still
    // comes through whole.
    if (m_uTransformFlags != kInheritAll) {
        BuildFilteredMatrix(order, pHanded);
        ToWorld(pHanded);
    }
    return hr;
}

HRESULT XResourceInstance::PropagateTransform(TransformPart part)
{
    XMatrix43f handed;
    const HRESULT hr = ApplyWorldMatrix(kRotateOrderXYZ, &handed);
    for (IXResourceInstance* child : m_children) {
        // The matrix has to arrive before the part is set, since the child multiplies by it while
        // applying. The children's results are dropped.
        child->SetParentMatrix(handed);
        SetChildPart(child, part);
    }
    return hr;
}

HRESULT XResourceInstance::SetTransformFlags(uint8_t flags)
{
    if (flags == m_uTransformFlags) return S_OK;
    m_uTransformFlags = flags;
    // Forcing the unchanged position through rebuilds the matrices, so children see the new flags
    // at once.
    SetPosition(&m_Position, kForceApply);
    return S_OK;
}

HRESULT XResourceInstance::SetVisible(bool visible)
{
    if (visible == IsVisible()) return S_OK;
    m_uState = static_cast<uint16_t>(visible ? (m_uState | kInstanceVisible) : (m_uState & ~kInstanceVisible));
    return ApplyVisibility(visible);
}

// Uses the parent matrix as last handed down and does not walk up the tree.
HRESULT XResourceInstance::GetWorldMatrix(XMatrix43f* pMatrix)
{
    BuildLocalMatrix(kRotateOrderXYZ, pMatrix);
    ToWorld(pMatrix);
    return S_OK;
}

HRESULT XResourceInstance::SetParentMatrix(const XMatrix43f& matrix)
{
    m_ParentMatrix = matrix;
    return S_OK;
}

// ---- children

HRESULT XResourceInstance::AttachChild(IXResourceInstance* pChild, const char*)
{
    if (!pChild) return E_POINTER;
    // The link is made in the list first, so a failed insert leaves the child's parent untouched.
    if (!m_children.PushBack(pChild)) return E_FAIL;
    pChild->SetParent(this);
    SetPosition(&m_Position, kForceApply);
    return S_OK;
}

HRESULT XResourceInstance::DetachChild(IXResourceInstance* pChild)
{
    for (uint32_t i = 0; i < m_children.GetCount(); ++i) {
        if (m_children[i] != pChild) continue;
        m_children.Erase(i);
        // The child's transform is not re-applied here, so what was last applied stays until its
        // next setter call.
        pChild->SetParent(nullptr);
        return S_OK;
    }
    return E_FAIL;
}

void XResourceInstance::ResetTransform()
{
    m_Position = {0.0f, 0.0f, 0.0f};
    m_Rotation = {0.0f, 0.0f, 0.0f};
    m_Scale = {1.0f, 1.0f, 1.0f};
}

HRESULT XResourceInstance::Recycle()
{
    HRESULT result = S_OK;
    if (m_pParent) {
        const HRESULT hr = m_pParent->DetachChild(this);
        // A failure is remembered for the result, but the cleanup goes on.
        if (hr < 0) result = hr;
    }
    while (!m_children.IsEmpty()) {
        IXResourceInstance* child = m_children[0];
        // A child that does not let go is dropped all the same, so the loop ends.
        if (DetachChild(child) < 0) m_children.Erase(0);
    }
    // Only the stored values are reset; nothing is applied.
    ResetTransform();
    return result;
}
