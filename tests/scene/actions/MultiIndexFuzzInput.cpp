/*
 * Turns the bytes into an object graph, runs two actions over it in turn, and then checks the
 * index lists they leave against the vertex sets. Input that does not load, or whose object is no
 * container, simply returns; an abort means a rule was broken after a good load. Only the root's
 * own lists are checked, so geo sets deeper in the graph are exercised but not inspected.
 */
#include "tests/scene/actions/MultiIndexFuzzInput.h"

#include <cstdlib>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XContainerClass.h"
#include "src/scene/actions/XMultiIndexSetAction.h"
#include "src/scene/actions/XOptimizeAttributesAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XIndexArray.h"

namespace {

// Unlike assert, this also stops a build with NDEBUG.
void Require(bool condition)
{
    if (!condition) std::abort();
}

// Every index of the slot below the set's vertex count.
void RequireInside(XIndexArray* indices, XVertexDataSet* set)
{
    // An empty slot has nothing to check, but a list without its vertex set is an error.
    if (!indices) return;
    Require(set != nullptr);
    const uint32_t count = set->GetVertexCount();
    if (indices->GetClass() == XIndexSet8::GetClassObject()) {
        // The width must match the count as well: 255 vertices need the 8-bit class, 256 the
        // 16-bit one.
        Require(count < 256);
        for (uint8_t i : static_cast<XIndexSet8*>(indices)->GetIndex()) Require(i < count);
    } else {
        Require(indices->GetClass() == XIndexSet::GetClassObject() && count >= 256);
        for (uint16_t i : static_cast<XIndexSet*>(indices)->GetIndex()) Require(i < count);
    }
}

}  // namespace

void RunMultiIndexFuzzInput(const uint8_t* pData, size_t size)
{
    QimPtr<IXSerializable> object;
    if (LoadObjectFromMemory(pData, static_cast<uint32_t>(size), object.Receive()) < 0 || !object) return;
    if (!XContainerClass::IsContainerClass(object->GetClass())) return;
    XContainer* root = static_cast<XContainer*>(object.get());

    QimPtr<XMultiIndexSetAction> multiIndex = QimNewObject<XMultiIndexSetAction>();
    QimPtr<XOptimizeAttributesAction> optimise = QimNewObject<XOptimizeAttributesAction>();
    Require(multiIndex && optimise);
    const bool indexed = ClassDerivesFrom(root->GetClass(), XIndexedGeoSet::GetClassObject());
    XIndexArray* before = indexed ? static_cast<XIndexedGeoSet*>(root)->GetIndexSet() : nullptr;
    // Apply may fail only when the root is not an indexed geo set.
    Require(multiIndex->Apply(root) >= 0 || !indexed);
    optimise->SetMarkShareable(1);
    optimise->Apply(root);
    if (!indexed) return;
    auto* geo = static_cast<XIndexedGeoSet*>(root);
    XIndexArray* after = geo->GetIndexSet();
    // The old pointer is only compared, not followed, since the action may have released that set.
    if (after == before || !after || after->GetClass() != XMultiIndexSet::GetClassObject()) return;
    auto* multi = static_cast<XMultiIndexSet*>(after);
    RequireInside(multi->GetPositionIndices(), geo->GetCoordSet());
    RequireInside(multi->GetNormalIndices(), geo->GetNormalSet());
    RequireInside(multi->GetColorIndices(), geo->GetColorSet());
    RequireInside(multi->GetTexCoordIndices(), geo->GetTexCoordSet());
}
