/*
 * Drives the current graphical resource manager with arbitrary bytes and checks its bookkeeping
 * afterwards. The classes have to be queued and registered before the first input runs. Each run
 * then reads the same bytes three ways: as string tables, as a bundle and, if the bundle loaded,
 * through a separate reader that lists the descriptor names to instantiate. Because the manager is
 * shared by successive runs, each run must give back its bundle, instances and pool slots, or the
 * counts of the next one would be wrong.
 */
#include "tests/app/resources/BundleLoadFuzzInput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "src/app/AppModule.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/app/resources/particles/XParticleSetDescriptor.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XBinSelector.h"

namespace {

// Unlike assert, this also checks in builds with NDEBUG, and abort is what a fuzzer records as a
// failing input.
void Require(bool condition)
{
    if (!condition) std::abort();
}

uint32_t GroupsInBins(XGraphicalResourceManager* pManager)
{
    uint32_t n = 0;
    // The groups hang below the first child of each bin, not directly below the bin, so that child
    // must exist and be an interior node.
    for (uint8_t bin = 0; bin < XGraphicalResourceManager::kSceneBinCount; ++bin)
        n += static_cast<XInteriorNode*>(pManager->GetSceneBin(bin)->GetChildren()[0])->GetChildren().GetCount();
    return n;
}

}  // namespace

std::vector<std::string> BundleDescriptorNames(const uint8_t* pData, size_t size)
{
    std::vector<std::string> names;
    QimPtr<IXSerializable> root;
    // Bytes that cannot be read give an empty list, not an error. A null root is tested as well as
    // the result code.
    if (LoadObjectFromMemory(pData, static_cast<uint32_t>(size), root.Receive()) < 0 || !root) return names;
    void* p = nullptr;
    if (root->QueryInterface(IID_IXGraphSet, &p) < 0) return names;
    QimPtr<IXGraphSet> set;
    set.Attach(static_cast<IXGraphSet*>(p));
    for (uint32_t i = 0; i < set->GetGraphCount(); ++i) {
        GUID type;
        QimPtr<IXSerializable> graph;
        // Entries that cannot be read or are no descriptors are passed over, so one bad entry does
        // not hide the names after it.
        if (set->GetGraph(i, &type, graph.Receive(), nullptr) < 0 || !graph) continue;
        if (graph->QueryInterface(IID_IXBaseResourceDescriptor, &p) < 0) continue;
        QimPtr<IXBaseResourceDescriptor> d;
        d.Attach(static_cast<IXBaseResourceDescriptor*>(p));
        // Copied into a string, because the descriptor's reference is dropped at the end of this
        // pass.
        names.emplace_back(d->GetName());
    }
    return names;
}

namespace {

// Every clip and accessor of a mesh read from the bytes, over a few updates.
void PlayMesh(XMeshInstance* pMesh)
{
    const uint32_t clips = pMesh->GetAnimCount();
    // The clip count comes from the input, so at most four are played to bound the time of a run.
    for (uint32_t clip = 0; clip < clips && clip < 4; ++clip) {
        Require(pMesh->GetAnimName(clip) != nullptr);
        uint32_t found = 0;
        Require(pMesh->FindAnimClip(pMesh->GetAnimName(clip), &found) == S_OK);
        int32_t id = 0;
        const HRESULT hr = pMesh->PlayAnim(clip, clip & 1 ? kMeshPlayLoop : kMeshPlayCrossFade, 0.5f, &id);
        // Success must deliver an id of 0 or more, and anything else exactly kMeshNoAnim, never a
        // leftover value.
        Require(hr == S_OK ? id >= 0 : id == kMeshNoAnim);
        pMesh->GetAnimLength(clip);
        pMesh->SetAnimClipState(clip, 0.25f, 0.5f);
    }
    int32_t id = 0;
    // Play flags of 0 must be refused even when clip 0 exists.
    Require(pMesh->PlayAnim(0, 0, 0.0f, &id) == E_FAIL && id == kMeshNoAnim);
    for (int i = 0; i < 3; ++i) pMesh->Update(0.4f);
    XMath::XMatrix43f matrix;
    if (XNode* graph = pMesh->GetGraph()) pMesh->GetNodeMatrix(graph->GetName().c_str(), &matrix);
    // Nodes 0 to 2 are asked for whether or not the mesh has them. The answers go unchecked; the
    // calls merely have to return.
    for (uint32_t node = 0; node < 3; ++node) pMesh->GetPaperNodeTransform(node, &matrix);
    pMesh->UpdateAttachments();
    pMesh->StopAnim(kMeshNoAnim);
}

}  // namespace

void QueueBundleLoadFuzzClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

void RunBundleLoadFuzzInput(const uint8_t* pData, size_t size)
{
    XGraphicalResourceManager* grm = GetGraphicalResourceManager();
    // The size must fit in 32 bits before the cast below, which would otherwise cut it short.
    Require(grm && size <= 0xFFFFFFFFu);
    const uint32_t length = static_cast<uint32_t>(size);
    const HRESULT tables = grm->LoadBundleStringTablesEx("fuzz", pData, length);
    Require(tables == S_OK || tables < 0);
    // Indices 0 to 3 are tried whatever the tables hold. No callback or scene name is registered
    // in this run, so callbacks must read as null and scenes resolve to 0 even if the input lists
    // such names.
    for (uint32_t i = 0; i < 4; ++i) {
        int64_t value = 0;
        XResourceCallback f = nullptr;
        grm->GetCustomData(i, &value);
        grm->GetCallback(i, &f);
        Require(f == nullptr);
        Require(grm->ResolveSceneIndex(i) == 0);
    }

    const HRESULT hr = grm->LoadBundleEx("fuzz", pData, length);
    Require(hr == S_OK || hr == E_FAIL || hr == E_NOINTERFACE);
    const std::vector<std::string> names = hr == S_OK ? BundleDescriptorNames(pData, size) : std::vector<std::string>();
    std::vector<QimPtr<IXResourceInstance>> instances;
    for (const std::string& name : names) {
        IXBaseResourceDescriptor* d = grm->FindDescriptor(name.c_str());
        // A name in the bytes need not be findable in the index; a name past 255 bytes, for
        // example, is not.
        if (!d) continue;
        QimPtr<IXResourceInstance> instance;
        // Scene 255 leaves the choice to the descriptor's own scene index, which comes from the
        // input and is therefore range-checked below.
        const HRESULT made = grm->CreateInstance(name.c_str(), instance.Receive(), 255, 0);
        Require(made == S_OK || made == E_FAIL);
        Require((made == S_OK) == (instance != nullptr));
        if (instance) {
            Require(instance->GetSceneIndex() < XGraphicalResourceManager::kSceneBinCount);
            if (instance->GetKind() == kResourceMesh) PlayMesh(static_cast<XMeshInstance*>(instance.get()));
            // Keeps a reference beyond the loop, so that all instances are alive for the count and
            // for the unload.
            instances.push_back(instance);
        }
    }
    Require(GroupsInBins(grm) == instances.size());
    // Required even when the load failed, since a failed load still leaves a record under its name
    // that would block the next run.
    Require(grm->UnloadBundle("fuzz") == S_OK);
    for (const std::string& name : names) Require(grm->FindDescriptor(name.c_str()) == nullptr);
    // Released after the unload on purpose: instances have to survive their bundle and still leave
    // their bins.
    instances.clear();
    Require(GroupsInBins(grm) == 0);
    // Free slots equal to capacity in every one of the six pools means that no instance leaked,
    // including those whose creation failed.
    Require(grm->GetFreeInstances(kResourceNull) == XNullInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceBitmap) == XBitmapInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceCustom) == XCustomInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceParticleSet) == XParticleSetInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceSpriteSet) == XSpriteSetInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceMesh) == XMeshInstance::Pool().GetCapacity());
}
