#include "BundleLoadFuzzInput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "AppModule.h"
#include "ObjectFileLoading.h"
#include "SceneModule.h"
#include "XBinSelector.h"
#include "XGraphSet.h"
#include "XGraphicalResourceManager.h"
#include "XMemoryStream.h"
#include "XBitmapDescriptor.h"
#include "XCustomDescriptor.h"
#include "XNullDescriptor.h"
#include "XSpriteSetDescriptor.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

uint32_t GroupsInBins(XGraphicalResourceManager* pManager)
{
    uint32_t n = 0;
    for (uint8_t bin = 0; bin < XGraphicalResourceManager::kSceneBinCount; ++bin)
        n += static_cast<XInteriorNode*>(pManager->GetSceneBin(bin)->GetChildren()[0])->GetChildren().GetCount();
    return n;
}

// The names of the descriptors the bytes hold, read the way the manager reads them.
std::vector<std::string> DescriptorNames(const uint8_t* pData, size_t size)
{
    std::vector<std::string> names;
    QimPtr<IXSerializable> root;
    if (LoadObjectFromMemory(pData, static_cast<uint32_t>(size), root.Receive()) < 0 || !root) return names;
    void* p = nullptr;
    if (root->QueryInterface(IID_IXGraphSet, &p) < 0) return names;
    QimPtr<IXGraphSet> set;
    set.Attach(static_cast<IXGraphSet*>(p));
    for (uint32_t i = 0; i < set->GetGraphCount(); ++i) {
        GUID type;
        QimPtr<IXSerializable> graph;
        if (set->GetGraph(i, &type, graph.Receive(), nullptr) < 0 || !graph) continue;
        if (graph->QueryInterface(IID_IXBaseResourceDescriptor, &p) < 0) continue;
        QimPtr<IXBaseResourceDescriptor> d;
        d.Attach(static_cast<IXBaseResourceDescriptor*>(p));
        names.emplace_back(d->GetName());
    }
    return names;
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
    Require(grm && size <= 0xFFFFFFFFu);
    const uint32_t length = static_cast<uint32_t>(size);
    const HRESULT tables = grm->LoadBundleStringTablesEx("fuzz", pData, length);
    Require(tables == S_OK || tables < 0);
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
    const std::vector<std::string> names = hr == S_OK ? DescriptorNames(pData, size) : std::vector<std::string>();
    std::vector<QimPtr<IXResourceInstance>> instances;
    for (const std::string& name : names) {
        IXBaseResourceDescriptor* d = grm->FindDescriptor(name.c_str());
        if (!d) continue;
        QimPtr<IXResourceInstance> instance;
        const HRESULT made = grm->CreateInstance(name.c_str(), instance.Receive(), 255, 0);
        Require(made == S_OK || made == E_FAIL);
        Require((made == S_OK) == (instance != nullptr));
        if (instance) {
            Require(instance->GetSceneIndex() < XGraphicalResourceManager::kSceneBinCount);
            instances.push_back(instance);
        }
    }
    Require(GroupsInBins(grm) == instances.size());
    Require(grm->UnloadBundle("fuzz") == S_OK);
    for (const std::string& name : names) Require(grm->FindDescriptor(name.c_str()) == nullptr);
    instances.clear();
    Require(GroupsInBins(grm) == 0);
    Require(grm->GetFreeInstances(kResourceNull) == XNullInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceBitmap) == XBitmapInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceCustom) == XCustomInstance::Pool().GetCapacity());
    Require(grm->GetFreeInstances(kResourceSpriteSet) == XSpriteSetInstance::Pool().GetCapacity());
}
