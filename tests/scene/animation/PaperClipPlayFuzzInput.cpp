/*
 * Loads an input as an object file and, if its root is a cut-out library, plays it under
 * invariants checked by Require. Load filters the root and compares the live object counts around
 * Play, which does the setup, the updates and the queries. The same bytes serve twice: as the file
 * from the front, and as times and overrides read from the end. Inputs that do not load, or that
 * hold another root class, return without a check.
 */
#include "tests/scene/animation/PaperClipPlayFuzzInput.h"

#include <algorithm>
#include <cstdlib>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/animation/XPaperClipInstance.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"

namespace {

// Aborts in any build, unlike assert, and needs no test framework, so a fuzzing process and a unit
// test both notice the failure.
void Require(bool condition)
{
    if (!condition) std::abort();
}

// Bounds the work per input to 8 * 12 = 96 updates, however many clips the library claims.
constexpr uint32_t kMostClips = 8;
constexpr uint32_t kUpdates = 12;

// Sums the live counts of the classes Play creates objects of or expects Setup to create. Equal
// sums before and after mean that none of them was left over.
uint32_t LiveObjects()
{
    uint32_t n = 0;
    for (QimClass* c : {XPaperClipInstance::GetClassObject(), XShape::GetClassObject(), XTriangleSet::GetClassObject(),
                        XCoord3fSet::GetClassObject(), XTexCoord2fSet::GetClassObject(),
                        XColor4ubSet::GetClassObject(), XGroup::GetClassObject()})
        n += c->GetLiveCount();
    return n;
}

// Tells whether the clip's draw order names the node. The clip number must be within the library's
// clips.
bool IsDrawn(const XPaperClipLibrary* library, uint32_t clip, uint32_t node)
{
    const XMFArray<uint8_t>& order = library->GetPaperClips()[clip]->GetNodeOrder();
    return std::find(order.begin(), order.end(), node) != order.end();
}

void Play(XPaperClipLibrary* library, const uint8_t* pData, size_t size)
{
    QimPtr<XGroup> parent(QimNewContainer<XGroup>());
    QimPtr<XPaperClipInstance> instance(QimNewObject<XPaperClipInstance>());
    Require(parent && instance);
    const bool playable = library->IsPlayable();
    const HRESULT hr = instance->Setup(library, parent);
    // The result of Setup must agree with IsPlayable in both directions.
    Require(playable ? hr == S_OK : hr == E_FAIL);
    if (!playable) {
        Require(parent->GetChildren().GetCount() == 0 && instance->Update(1) == E_FAIL);
        return;
    }
    // Taken right after Setup; later updates may rewrite the arrays but must not resize them.
    const uint32_t vertices = instance->GetPositions()->GetElements().GetCount();
    float time = 0.0f;
    uint32_t step = 0;
    for (uint32_t clip = 0; clip < std::min(library->GetNumPaperClips(), kMostClips); ++clip) {
        Require(instance->Play(clip, clip % 2 == 0) == S_OK);
        instance->SetClipTime(0);
        for (uint32_t u = 0; u < kUpdates; ++u, ++step) {
            // Walks backwards from the last byte and wraps around at the start. An empty input
            // uses 16, which adds 0.8 to the time.
            const uint8_t b = size ? pData[size - 1 - step % size] : 16;
            time += static_cast<float>(b) * 0.05f;
            // The result is ignored on purpose of coverage: b = 70 gives node 0 and slot 10, a
            // slot that is refused. A multiple of 77 sets an override and clears it again before
            // the update.
            if (b % 7 == 0) instance->SetNodeOverride(b % 70, b % 12, 0xFF00FF00u, b, -b, b * 0.1f);
            if (b % 11 == 0) instance->ClearNodeOverrides();
            Require(instance->Update(time) == S_OK);
            Require(instance->GetFrame() < library->GetPaperClips()[clip]->GetNumFrames());
            XMath::XMatrix43f m;
            // Asks beyond the library's nodes too. A failure is accepted just for a node that does
            // not exist, has no vertices or is not drawn by this clip.
            for (uint32_t node = 0; node < 70; ++node)
                Require(instance->GetNodeTransform(node, &m) == S_OK || node >= library->GetNumNodes() ||
                        library->GetNodeVertexCount(node) == 0 || !IsDrawn(library, clip, node));
        }
    }
    Require(instance->GetPositions()->GetElements().GetCount() == vertices);
    Require(instance->GetColours()->GetElements().GetCount() == vertices);
}

void Load(const uint8_t* pData, size_t size)
{
    QimPtr<IXSerializable> root;
    if (QIM_FAILED(LoadObjectFromMemory(pData, static_cast<uint32_t>(size), root.Receive())) || !root) return;
    // The exact class is compared before the casts below, which check nothing themselves.
    if (root->GetClass() != XPaperClipLibrary::GetClassObject()) return;
    // Counted around the play only: a loaded graph may hold itself in a cycle.
    const uint32_t before = LiveObjects();
    Play(static_cast<XPaperClipLibrary*>(static_cast<XContainer*>(root.get())), pData, size);
    // Play's pointers have gone out of scope here, so the group, the instance and its shape must
    // have been released.
    Require(LiveObjects() == before);
}

}  // namespace

void RunPaperClipPlayFuzzInput(const uint8_t* pData, size_t size) { Load(pData, size); }
