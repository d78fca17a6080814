/*
 * Walks indexed geo sets and replaces the one index list that all vertex attributes share with one
 * list per attribute. IndexedGeoSetHandler checks the geo set, brackets the work with BeginGeoSet
 * and EndGeoSet, and traverses the four vertex sets between them. The handler table leads each set
 * to an instance of Compact, which finds the geo set and the collecting index set in the action's
 * members. Every instance starts from the original index list, which stays on the geo set until
 * EndGeoSet, so no attribute depends on another having been done first. CompactVertexElements does
 * the merging and renumbering on plain arrays.
 */
#include "src/scene/actions/XMultiIndexSetAction.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"

QIM_DEFINE_GUID(IID_IXMultiIndexSetAction, 0x6A41C2E7, 0x1B3D, 0x4F60, 0x8E, 0x52, 0x0C, 0x9D, 0x77, 0x14, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XMultiIndexSetAction, 0x6A41C2E7, 0x1B3D, 0x4F60, 0x8E, 0x52, 0x0C, 0x9D, 0x77, 0x14, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(XMultiIndexSetAction)
QIM_INTERFACE_ENTRY(IID_IXMultiIndexSetAction, IXMultiIndexSetAction)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XMultiIndexSetAction, XAction, &CLSID_XMultiIndexSetAction)

namespace {

// Fans and strips can share the handler of plain geo sets because compaction changes the values in
// the index list but neither their number nor their order.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XIndexedGeoSet, &XMultiIndexSetAction::IndexedGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedTriangleFanSet, &XMultiIndexSetAction::IndexedGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XIndexedTriangleStripSet, &XMultiIndexSetAction::IndexedGeoSetHandler, kActionModeInherit, 0},
    {&CLSID_XCoord3fSet, &XMultiIndexSetAction::CompactCoord3f, kActionModeInherit, 0},
    {&CLSID_XNormal3fSet, &XMultiIndexSetAction::CompactNormal3f, kActionModeInherit, 0},
    {&CLSID_XColor4ubSet, &XMultiIndexSetAction::CompactColor4ub, kActionModeInherit, 0},
    {&CLSID_XTexCoord2fSet, &XMultiIndexSetAction::CompactTexCoord2f, kActionModeInherit, 0},
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_registration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XMultiIndexSetAction,
    "XMultiIndexSetAction_Methods", nullptr, s_methods};

// Element equality and hashing by kind: float components compare as floats (so 0 and -0 are
// one value and hash alike), byte components as bytes.
template <class T>
constexpr uint32_t kFloatCount = sizeof(T) / sizeof(float);

// This overload wins over the template for colours, whose bytes have no NaN and must not be read
// as floats.
bool HasNaN(const XMath::XColor4ub&) { return false; }
template <class T>
bool HasNaN(const T& v)
{
    // The components are read as consecutive floats starting at x, so an element type used here
    // must consist of floats only, with x first.
    const float* f = &v.x;
    for (uint32_t i = 0; i < kFloatCount<T>; ++i)
        if (std::isnan(f[i])) return true;
    return false;
}

bool Equal(const XMath::XColor4ub& a, const XMath::XColor4ub& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
template <class T>
bool Equal(const T& a, const T& b)
{
    // Comparing with != makes 0 and -0 equal, but a NaN would differ even from itself, which is
    // why elements with a NaN are kept away from this test.
    const float *fa = &a.x, *fb = &b.x;
    for (uint32_t i = 0; i < kFloatCount<T>; ++i)
        if (fa[i] != fb[i]) return false;
    return true;
}

// The multiplication carries bits upwards only, while the table uses the low bits of the hash.
// Floats such as 1.0f (0x3F800000) differ mainly in their high bits, so the final shift folds
// those back down.
uint64_t Mix(uint64_t h, uint32_t word)
{
    h ^= word;
    h *= 0x100000001B3ull;
    return h ^ (h >> 29);
}
uint64_t Hash(const XMath::XColor4ub& v)
{
    uint32_t word;
    std::memcpy(&word, &v, sizeof word);
    return Mix(0xCBF29CE484222325ull, word);
}
template <class T>
uint64_t Hash(const T& v)
{
    uint64_t h = 0xCBF29CE484222325ull;
    const float* f = &v.x;
    for (uint32_t i = 0; i < kFloatCount<T>; ++i) {
        uint32_t bits = 0;
        // Both zeros leave bits at 0, although -0 is stored as 0x80000000. Elements that Equal
        // accepts must hash alike, or the later copy could start probing elsewhere and miss the
        // first.
        if (f[i] != 0.0f) std::memcpy(&bits, &f[i], sizeof bits);
        h = Mix(h, bits);
    }
    return h;
}

}  // namespace

// The first element of each class of equal elements is found through an open-addressed table,
// so the pass takes time in proportion to the elements and indices.
template <class T>
uint32_t CompactVertexElements(T* pElements, uint32_t count, uint16_t* pIndices, uint32_t indexCount)
{
    // Marks an empty table slot and, further down, a class that no index refers to.
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    std::vector<uint32_t> first(count);
    // A power of two lets the mask stand in for a modulo, and at least twice as many slots as
    // elements guarantees an empty slot to end each probe. Five elements need 10 slots and get 16.
    uint32_t slots = 1;
    while (slots < 2 * uint64_t{count}) slots <<= 1;
    std::vector<uint32_t> table(slots, kNone);
    // For elements A B A C and indices 3 2 0, first becomes 0 1 0 3. Only classes 0 and 3 are
    // referenced, so they are renumbered 0 and 1, the array starts with A C, and the indices
    // become 1 0 0.
    for (uint32_t j = 0; j < count; ++j) {
        first[j] = j;
        if (HasNaN(pElements[j])) continue;  // equal to nothing but itself
        for (uint32_t s = static_cast<uint32_t>(Hash(pElements[j])) & (slots - 1);; s = (s + 1) & (slots - 1)) {
            if (table[s] == kNone) {
                table[s] = j;
                break;
            }
            // Elements are entered in ascending order, so the slot already holds the earliest
            // element of its class.
            if (Equal(pElements[table[s]], pElements[j])) {
                first[j] = table[s];
                break;
            }
        }
    }
    // Renumber the referenced classes in the order of their first elements.
    std::vector<uint32_t> renumbered(count, kNone);
    // The 0 is only a mark for "referenced"; the next loop overwrites it with the real position.
    // Indices are not checked here, so the caller must have made sure that each is below count.
    for (uint32_t i = 0; i < indexCount; ++i) renumbered[first[pIndices[i]]] = 0;
    uint32_t kept = 0;
    for (uint32_t j = 0; j < count; ++j) {
        if (renumbered[j] == kNone) continue;
        renumbered[j] = kept;
        pElements[kept++] = pElements[j];  // kept <= j: moves only towards the front
    }
    // The cast loses nothing: a new position is never above the first element's old one, which is
    // never above the old index.
    for (uint32_t i = 0; i < indexCount; ++i) pIndices[i] = static_cast<uint16_t>(renumbered[first[pIndices[i]]]);
    return kept;
}

// The header only declares the template, so these instantiations are what other source files link
// against. Another element type needs its own line here.
template uint32_t CompactVertexElements(XMath::XCoord3f*, uint32_t, uint16_t*, uint32_t);
template uint32_t CompactVertexElements(XMath::XNormal3f*, uint32_t, uint16_t*, uint32_t);
template uint32_t CompactVertexElements(XMath::XColor4ub*, uint32_t, uint16_t*, uint32_t);
template uint32_t CompactVertexElements(XMath::XCoord2f*, uint32_t, uint16_t*, uint32_t);

ComponentRegistration* XMultiIndexSetAction::GetMethodsRegistration() { return &s_registration; }

HRESULT XMultiIndexSetAction::BeginGeoSet(XIndexedGeoSet* pGeoSet)
{
    m_pGeoSet = pGeoSet;
    m_pNewIndexSet = QimNewContainer<XMultiIndexSet>();
    return S_OK;
}

HRESULT XMultiIndexSetAction::EndGeoSet()
{
    // Until this call the geo set still carries its old index list, which Compact reads for each
    // attribute; installing the new set earlier would take that list away.
    if (m_pGeoSet && m_pNewIndexSet) m_pGeoSet->SetIndexSet(m_pNewIndexSet);
    m_pGeoSet = nullptr;
    m_pNewIndexSet = nullptr;
    return S_OK;
}

HRESULT XMultiIndexSetAction::IndexedGeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* geoSet = static_cast<XIndexedGeoSet*>(pNode);
    XIndexArray* indexArray = geoSet->GetIndexSet();
    if (geoSet->GetWeightSet() || !indexArray || !ClassDerivesFrom(indexArray->GetClass(), XIndexSet::GetClassObject()))
        return S_OK;
    // Indices 0 4 2 give 5, so a set of five vertices passes and one of four does not. An empty
    // list needs 0, and index 65535 gives 65536 without wrapping.
    uint32_t needed = 0;  // the vertex count every index fits in
    for (uint16_t index : static_cast<XIndexSet*>(indexArray)->GetIndex())
        if (index >= needed) needed = index + 1u;
    XVertexDataSet* const sets[] = {geoSet->GetCoordSet(), geoSet->GetNormalSet(), geoSet->GetColorSet(),
                                    geoSet->GetTexCoordSet()};
    // All sets are checked before the first is changed, because the shared list is about to be
    // replaced and a set that could not be compacted would be left without indices.
    for (XVertexDataSet* set : sets)
        if (set && set->GetVertexCount() < needed) return S_OK;

    XMultiIndexSetAction* self = From(pAction);
    self->BeginGeoSet(geoSet);
    for (XVertexDataSet* set : sets) pAction->Traverse(set);
    self->EndGeoSet();
    return S_OK;
}

template <class Set, auto SetOnGeoSet, auto SetSlot>
HRESULT XMultiIndexSetAction::Compact(XActionBase* pAction, XContainer* pNode)
{
    XMultiIndexSetAction* self = From(pAction);
    XMultiIndexSet* target = self->m_pNewIndexSet.get();
    XIndexedGeoSet* geoSet = self->m_pGeoSet;
    // Both are null outside a BeginGeoSet bracket, so a vertex set reached on its own is not
    // touched.
    if (!target || !geoSet) return S_OK;
    XIndexArray* indexArray = geoSet->GetIndexSet();
    if (!indexArray || !ClassDerivesFrom(indexArray->GetClass(), XIndexSet::GetClassObject())) return S_OK;
    const XMFArray<uint16_t>& original = static_cast<XIndexSet*>(indexArray)->GetIndex();
    const uint32_t indexCount = original.GetCount();
    // A working copy, since the remapping is done in place and the other attributes still need the
    // original values.
    std::vector<uint16_t> indices(original.begin(), original.end());

    QimPtr<Set> set = static_cast<Set*>(pNode);
    const uint32_t count = set->GetElements().GetCount();
    // CompactVertexElements uses the indices unchecked, so they are tested against the very array
    // it will work on.
    for (uint16_t index : indices)
        if (index >= count) return S_OK;
    // A set shared by two geo sets counts 3 here, one for each of them and one for the local
    // pointer, and is cloned.
    if (set->m_uRefCount > 2) {  // held by more than the geo set and this function
        set = static_cast<Set*>(XContainer::Clone(set));
        if (!set) return S_OK;
        (geoSet->*SetOnGeoSet)(set);
    }
    auto& elements = set->GetElements();
    auto* data = elements.MakeWritable(count);
    if (!data && count) return S_OK;
    const uint32_t kept = CompactVertexElements(data, count, indices.data(), indexCount);
    // The kept elements are at the front, so only leftovers are cut off.
    elements.MakeWritable(kept);

    // With 255 values kept the highest index is 254 and bytes are used; from 256 values on the
    // list is 16-bit.
    if (kept >= 256) {
        QimPtr<XIndexSet> list = QimNewContainer<XIndexSet>();
        uint16_t* out = list ? list->GetIndex().MakeWritable(indexCount) : nullptr;
        if (!out && indexCount) return S_OK;
        // The guard keeps a null buffer of an empty list away from memcpy, which does not allow
        // null even for zero bytes.
        if (indexCount) std::memcpy(out, indices.data(), indexCount * sizeof(uint16_t));
        (target->*SetSlot)(list);
    } else {
        QimPtr<XIndexSet8> list = QimNewContainer<XIndexSet8>();
        uint8_t* out = list ? list->GetIndex().MakeWritable(indexCount) : nullptr;
        if (!out && indexCount) return S_OK;
        for (uint32_t i = 0; i < indexCount; ++i) out[i] = static_cast<uint8_t>(indices[i]);
        (target->*SetSlot)(list);
    }
    return S_OK;
}

// The three template arguments must name the same attribute: the set's class, the geo set's setter
// for a clone, and the slot for the new index list.
HRESULT XMultiIndexSetAction::CompactCoord3f(XActionBase* pAction, XContainer* pNode)
{
    return Compact<XCoord3fSet, &XGeoSet::SetCoordSet, &XMultiIndexSet::SetPositionIndices>(pAction, pNode);
}
HRESULT XMultiIndexSetAction::CompactNormal3f(XActionBase* pAction, XContainer* pNode)
{
    return Compact<XNormal3fSet, &XGeoSet::SetNormalSet, &XMultiIndexSet::SetNormalIndices>(pAction, pNode);
}
HRESULT XMultiIndexSetAction::CompactColor4ub(XActionBase* pAction, XContainer* pNode)
{
    return Compact<XColor4ubSet, &XGeoSet::SetColorSet, &XMultiIndexSet::SetColorIndices>(pAction, pNode);
}
HRESULT XMultiIndexSetAction::CompactTexCoord2f(XActionBase* pAction, XContainer* pNode)
{
    return Compact<XTexCoord2fSet, &XGeoSet::SetTexCoordSet, &XMultiIndexSet::SetTexCoordIndices>(pAction, pNode);
}
