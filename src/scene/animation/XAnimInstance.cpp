/*
 * Turns clip curves into field values on scene objects in three stages. Binding resolves each
 * library entry to a counted target, a field descriptor and a component, stored at the entry's
 * index. Update then adds up the curves of the weighted clips into m_values and m_weights, which
 * share that index, and WriteTargets sends the results to the fields. A bit per entry in m_active
 * limits writing to entries that some weighted clip drives; it is rebuilt only when m_bDirty is
 * set. A library must be set before binding, and binding must come before Update or PoseClipEnd.
 */
#include "src/scene/animation/XAnimInstance.h"

#include <bit>
#include <cstring>

#include "src/core/object/QimClass.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/CountedAssign.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/actions/XSearchAction.h"
#include "src/scene/animation/AnimClassTable.h"
#include "src/scene/animation/AnimCurveEvaluation.h"
#include "src/scene/animation/HalfFloat.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureStage.h"

QIM_DEFINE_GUID(IID_IXAnimInstance, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x00, 0x02);
QIM_DEFINE_GUID(CLSID_XAnimInstance, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x01, 0x02);

QIM_BEGIN_INTERFACE_MAP(XAnimInstance)
QIM_INTERFACE_ENTRY(IID_IXAnimInstance, IXAnimInstance)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAnimInstance)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XAnimInstance, XAnimInstance, &CLSID_XAnimInstance, kClassKindPlain, nullptr,
                       &QimCreateObject<XAnimInstance>, &g_XSAnimUnit, 0)

namespace {

// Flags-word bits of an animated target: bit 27 set, bit 24 cleared.
constexpr uint32_t kAnimatedTargetSet = 0x08000000u;
constexpr uint32_t kAnimatedTargetCleared = 0x01000000u;
// WriteTargets keeps one mask bit per component in a 32-bit word and one float per component in
// its table, so a component index has to stay below this.
constexpr uint32_t kMaxComponents = 32;

// SetClipWeight, Update and RecomputeActive share this test, so the clips that are evaluated and
// the entries marked active follow the same rule.
bool IsWeighted(float weight) { return std::bit_cast<uint32_t>(weight) != 0; }

bool DerivesFrom(const QimClass* c, const QimClass* base)
{
    // A class that is its own parent ends the walk; without that check the loop would never leave
    // such a root.
    for (; c; c = c->GetParent() == c ? nullptr : c->GetParent())
        if (c == base) return true;
    return false;
}

template <class T>
T* As(XContainer* pObject)
{
    // Gives null for a null object as well as for one of another class, which lets SelectTarget
    // chain the casts.
    return pObject && DerivesFrom(pObject->GetClass(), T::GetClassObject()) ? static_cast<T*>(pObject) : nullptr;
}

// The object an entry animates on a node: the node itself, or the part its flags name. Null
// when the node is not of the class that has that part, or the part is missing.
XContainer* SelectTarget(XContainer* pNode, uint16_t flags, bool allowTextureGen)
{
    // The part bits are tested in a fixed order and the first one set decides: core, then colour
    // set, then texture generator.
    if (flags & kAnimEntryCore) {
        XGroup* group = As<XGroup>(pNode);
        return group ? group->GetCore() : nullptr;
    }
    if (flags & kAnimEntryColorSet) {
        XShape* shape = As<XShape>(pNode);
        XGeoSet* geoSet = shape ? As<XGeoSet>(shape->GetGeometry()) : nullptr;
        return geoSet ? geoSet->GetColorSet() : nullptr;
    }
    // BindObject passes false here, so an entry with only this bit set resolves to the object
    // itself.
    if (allowTextureGen && (flags & kAnimEntryTextureGen)) {
        XShape* shape = As<XShape>(pNode);
        XSimpleShader* shader = shape ? As<XSimpleShader>(shape->GetShader()) : nullptr;
        // Only the first texture stage is looked at, and it may be absent or null.
        if (!shader || shader->m_TextureStages.GetCount() == 0 || !shader->m_TextureStages[0]) return nullptr;
        return shader->m_TextureStages[0]->GetTextureGen();
    }
    return pNode;
}

}  // namespace

XAnimInstance::~XAnimInstance()
{
    AssignCounted(m_pRoot, static_cast<XContainer*>(nullptr));
    AssignCounted(m_pLibrary, static_cast<IXAnimClipLibrary*>(nullptr));
    AssignCounted(m_pSearch, static_cast<IXSearchAction*>(nullptr));
    // Shrinking to zero releases the reference each binding holds on its target.
    ResizeBindings(0);
}

HRESULT XAnimInstance::SetClipLibrary(IXAnimClipLibrary* pLibrary)
{
    AssignCounted(m_pLibrary, pLibrary);
    const XAnimLibraryInfo* info = pLibrary ? pLibrary->GetInfo() : nullptr;
    // Clip states are indexed by clip number, so they are rebuilt for the new library. The
    // bindings are left alone here, and BindGraph or BindObject has to run again to match them to
    // the new entries.
    m_clipStates.assign(info ? info->ClipCount : 0, XAnimClipState{});
    m_bDirty = 1;
    const uint32_t entries = info ? info->EntryCount : 0;
    m_active.assign((entries + 31) / 32, ~0u);
    // Clears the bits past the last entry. With 40 entries there are two words, and the second
    // becomes (1 << 8) - 1 = 0xFF. A multiple of 32 fills its last word and needs no trimming.
    if (entries % 32) m_active.back() = (1u << (entries % 32)) - 1;
    return S_OK;
}

HRESULT XAnimInstance::SetSearchAction(IXSearchAction* pAction)
{
    AssignCounted(m_pSearch, pAction);
    return S_OK;
}

HRESULT XAnimInstance::SetTime(float time)
{
    m_fTime = time;
    return S_OK;
}

HRESULT XAnimInstance::SetClipWeight(uint32_t clip, float weight)
{
    if (clip >= m_clipStates.size()) return E_INVALIDARG;
    float& current = m_clipStates[clip].Weight;
    // The active entries depend on which clips have weight, not on how much, so going from 0.3 to
    // 0.7 keeps them while going from 0 to 0.3 marks them stale.
    if (IsWeighted(current) != IsWeighted(weight)) m_bDirty = 1;
    current = weight;
    return S_OK;
}

HRESULT XAnimInstance::SetClipTiming(uint32_t clip, float offset, float rate)
{
    if (clip >= m_clipStates.size()) return E_INVALIDARG;
    m_clipStates[clip].Offset = offset;
    m_clipStates[clip].Rate = rate;
    return S_OK;
}

void XAnimInstance::ResizeBindings(uint32_t n)
{
    // A binding has no destructor that releases its target, so the references past the new size
    // must be dropped before the vector shrinks. Growing adds bindings with null targets.
    for (size_t i = n; i < m_bindings.size(); ++i) AssignCounted(m_bindings[i].pTarget, static_cast<XContainer*>(nullptr));
    m_bindings.resize(n);
    m_values.resize(n, 0.0f);
    m_weights.resize(n, 0.0f);
}

// The field the entry names on the target, which must be a container; a missing or array
// field, or a component past the 32 a field can take, fails.
HRESULT XAnimInstance::Bind(uint32_t entry, XContainer* pTarget, uint8_t mode)
{
    // The entry index is not checked here: both callers size m_bindings to the entry count first
    // and stay below it.
    const XAnimEntry* e = m_pLibrary->GetEntry(entry);
    if (!pTarget || !XContainerClass::IsContainerClass(pTarget->GetClass()) || e->Component >= kMaxComponents)
        return E_FAIL;
    const XFieldDescriptor* field = pTarget->GetContainerClass()->GetField(e->FieldIndex);
    if (!field || (field->GetFlags() & kFieldFlagArray)) return E_FAIL;
    XAnimBinding& binding = m_bindings[entry];
    // Runs only after every check has passed, so a failed bind leaves the binding as it was. On a
    // rebind this also releases the previous target.
    AssignCounted(binding.pTarget, pTarget);
    binding.Mode = mode;
    binding.FieldIndex = e->FieldIndex;
    binding.Component = e->Component;
    binding.pField = field;
    return S_OK;
}

HRESULT XAnimInstance::BindGraph(XContainer* pRoot)
{
    if (!m_pSearch) {
        if (IUnknown* object = QimCreateInstance(CLSID_XSearchAction)) {
            void* p = nullptr;
            // This reference holds the new object during QueryInterface. The Release below gives
            // it up, leaving m_pSearch with the one QueryInterface returned.
            object->AddRef();
            if (QIM_SUCCEEDED(object->QueryInterface(IID_IXSearchAction, &p))) m_pSearch = static_cast<IXSearchAction*>(p);
            object->Release();
        }
        if (!m_pSearch) return E_FAIL;
    }
    if (!m_pLibrary) return E_FAIL;
    const uint32_t count = m_pLibrary->GetInfo()->EntryCount;
    ResizeBindings(count);
    const XString* previousPath = nullptr;
    XContainer* node = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const XAnimEntry* entry = m_pLibrary->GetEntry(i);
        // Consecutive entries with an equal path reuse the node already found, so a run of them
        // costs one search. Testing node first also keeps previousPath from being read while it is
        // still null on the first pass.
        if (!node || !(entry->NodePath == *previousPath)) {
            const char* path = entry->NodePath.c_str();
            // A path with a bar is resolved in two searches. For "Arm|Hand", "Arm" is looked up
            // from the root, then the full "Arm|Hand" from the node that gave.
            const char* bar = std::strchr(path, '|');
            const XString key = bar ? XString(path, static_cast<int>(bar - path)) : entry->NodePath;
            m_pSearch->SetSearchName(key.c_str());
            node = QIM_SUCCEEDED(m_pSearch->Apply(pRoot)) ? m_pSearch->GetFoundNode() : nullptr;
            if (node && bar) {
                m_pSearch->SetSearchName(path);
                node = QIM_SUCCEEDED(m_pSearch->Apply(node)) ? m_pSearch->GetFoundNode() : nullptr;
            }
            if (!node) return E_FAIL;
            // Points into the library's own entry instead of copying the string.
            previousPath = &entry->NodePath;
        }
        XContainer* target = SelectTarget(node, entry->Flags, true);
        HRESULT hr = Bind(i, target, static_cast<uint8_t>(entry->Flags & 0xFF));
        if (QIM_FAILED(hr)) return hr;
        // Bind fails on a null target, so the pointer can be used here.
        target->m_uFlags = (target->m_uFlags & ~kAnimatedTargetCleared) | kAnimatedTargetSet;
    }
    AssignCounted(m_pRoot, pRoot);
    // The search action is dropped once binding succeeds, so a caller with its own action has to
    // set it again before the next BindGraph. After a failure it stays held.
    AssignCounted(m_pSearch, static_cast<IXSearchAction*>(nullptr));
    return S_OK;
}

HRESULT XAnimInstance::BindObject(XContainer* pObject)
{
    if (!pObject || !m_pLibrary) return E_FAIL;
    const uint32_t count = m_pLibrary->GetInfo()->EntryCount;
    ResizeBindings(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Mode 0 means neither mean nor maximum blending: each value is the plain weighted sum of
        // its curves, whatever blend bits the entry carries.
        HRESULT hr = Bind(i, SelectTarget(pObject, m_pLibrary->GetEntry(i)->Flags, false), 0);
        if (QIM_FAILED(hr)) return hr;
    }
    AssignCounted(m_pRoot, pObject);
    return S_OK;
}

// Adds one clip to the running totals. The first clip starts each value from zero, later ones
// build on what is there.
void XAnimInstance::EvaluateClip(uint32_t clip, float time, float weight, bool first)
{
    for (XAnimCurve& curve : *m_pLibrary->GetCurves(clip)) {
        const uint32_t e = curve.EntryIndex;
        if (e >= m_bindings.size()) continue;  // the library changed since binding
        const float previous = first ? 0.0f : m_values[e];
        // A curve that does not contribute is never evaluated and leaves the value unchanged.
        if (!(curve.Flags & kAnimCurveContributes)) {
            m_values[e] = previous;
            if (first) m_weights[e] += weight;
        } else if (m_bindings[e].Mode & kAnimEntryMaximumBlend) {
            // Maximum blending keeps the larger value and does not scale it by the clip weight.
            const float v = EvaluateAnimChannel(&curve, time);
            m_values[e] = previous < v ? v : previous;
            if (first) m_weights[e] += weight;
        } else {
            // Weighted sum: a value of 8 at weight 0.25 and one of 4 at 0.5 give 2 + 2 = 4, with
            // weights totalling 0.75. WriteTargets divides the two for mean blending, giving about
            // 5.33.
            m_values[e] = EvaluateAnimChannel(&curve, time) * weight + previous;
            m_weights[e] += weight;
        }
    }
}

// Marks an entry when at least one weighted clip has a contributing curve for it. The word count
// was fixed by SetClipLibrary, so curve indices outside it are skipped.
void XAnimInstance::RecomputeActive()
{
    std::fill(m_active.begin(), m_active.end(), 0u);
    const uint32_t clips = std::min<uint32_t>(static_cast<uint32_t>(m_clipStates.size()), m_pLibrary->GetInfo()->ClipCount);
    for (uint32_t c = 0; c < clips; ++c) {
        if (!IsWeighted(m_clipStates[c].Weight)) continue;
        for (const XAnimCurve& curve : *m_pLibrary->GetCurves(c))
            if ((curve.Flags & kAnimCurveContributes) && curve.EntryIndex / 32u < m_active.size())
                m_active[curve.EntryIndex / 32] |= 1u << (curve.EntryIndex % 32);
    }
    m_bDirty = 0;
}

// Consecutive bindings of one field of one object make one group, written with one call.
void XAnimInstance::WriteTargets()
{
    const XFieldDescriptor* field = nullptr;
    XContainer* object = nullptr;
    uint32_t fieldIndex = 0;
    uint32_t mask = 0;
    float table[kMaxComponents] = {};
    // Writes the group collected so far. With an empty mask nothing is called, so a field without
    // active components keeps its present value. The table is not cleared between groups; the mask
    // tells which floats belong to this one.
    auto flush = [&] {
        if (field && mask) field->SetFromFloats(object, mask, table);
    };
    for (uint32_t i = 0; i < m_bindings.size(); ++i) {
        const XAnimBinding& b = m_bindings[i];
        // The old group must be flushed before field, object and mask change. Three active entries
        // for components 0, 1 and 2 of one field give mask 7 and a single call; the same entries
        // scattered among others would give several.
        if (i == 0 || b.FieldIndex != fieldIndex || b.pTarget != object) {
            flush();
            field = b.pField;
            object = b.pTarget;
            fieldIndex = b.FieldIndex;
            mask = 0;
        }
        if (!IsActive(i)) continue;
        mask |= 1u << b.Component;
        // The division is skipped when the total weight is zero, and the value is then written as
        // it stands.
        const bool mean = m_weights[i] != 0.0f && (b.Mode & kAnimEntryMeanBlend);
        table[b.Component] = mean ? m_values[i] / m_weights[i] : m_values[i];
    }
    // The loop flushes only when a new group begins, so the last group is written here.
    flush();
}

HRESULT XAnimInstance::Update()
{
    if (m_bindings.empty() || !m_pLibrary) return E_FAIL;
    std::fill(m_values.begin(), m_values.end(), 0.0f);
    std::fill(m_weights.begin(), m_weights.end(), 0.0f);
    bool first = true;
    const uint32_t clips = std::min<uint32_t>(static_cast<uint32_t>(m_clipStates.size()), m_pLibrary->GetInfo()->ClipCount);
    for (uint32_t c = 0; c < clips; ++c) {
        const XAnimClipState& state = m_clipStates[c];
        if (!IsWeighted(state.Weight)) continue;
        // With rate 2, instance time 3 and offset -1 the clip is evaluated at 5.
        EvaluateClip(c, state.Rate * m_fTime + state.Offset, state.Weight, first);
        first = false;
    }
    // Has to come before WriteTargets, which reads the bits through IsActive.
    if (m_bDirty) RecomputeActive();
    WriteTargets();
    return S_OK;
}

HRESULT XAnimInstance::PoseClipEnd(uint32_t clip)
{
    if (m_bindings.empty() || !m_pLibrary) return E_FAIL;
    if (clip >= m_pLibrary->GetInfo()->ClipCount || clip >= m_clipStates.size()) return E_INVALIDARG;
    std::fill(m_values.begin(), m_values.end(), 0.0f);
    std::fill(m_weights.begin(), m_weights.end(), 0.0f);
    for (const XAnimCurve& curve : *m_pLibrary->GetCurves(clip)) {
        const uint32_t e = curve.EntryIndex;
        if (!(curve.Flags & kAnimCurveContributes) || e >= m_bindings.size()) continue;
        // Takes the stored value of the last key directly, without evaluating the curve. The
        // weight of 1 makes a mean blend divide by 1.
        m_values[e] = curve.Keys.empty() ? 0.0f : HalfToFloat(curve.Keys.back().Value);
        m_weights[e] = curve.Keys.empty() ? 0.0f : 1.0f;
    }
    const float weight = m_clipStates[clip].Weight;
    // Lends the clip full weight so that RecomputeActive counts its entries even if its real
    // weight is zero. Putting the weight back goes through SetClipWeight too, so a return to zero
    // marks the entries stale again for the next Update.
    SetClipWeight(clip, 1.0f);
    if (m_bDirty) RecomputeActive();
    SetClipWeight(clip, weight);
    WriteTargets();
    return S_OK;
}
