// libFuzzer target: arbitrary bytes as the snapshot block of a mesh entity, from a peer or a
// file, restored over a mesh that shows a model of the test bundle.
#include <cstdlib>
#include <string>

#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XCullSortAction.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/game/world/mesh/MeshStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    if (QimInitialise(0) != S_OK) return 1;
    // Lighter models ask the save store for the graphics option: an empty one of its own.
    static char folder[] = "/tmp/qim_mesh_state_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    SetWritableFolder(folder);
    // Kept for the run.
    auto* grm = static_cast<XGraphicalResourceManager*>(
        static_cast<IXGraphicalResourceManager*>(QimCreateInstance(CLSID_XGraphicalResourceManager)));
    if (!grm) return 1;
    grm->AddRef();
    if (grm->SetPoolSize(kResourceMesh, 4) != S_OK || grm->SetPoolSize(kResourceNull, 2) != S_OK) return 1;
    IUnknown* cull = QimCreateInstance(CLSID_XCullSortAction);
    void* p = nullptr;
    if (!cull || cull->QueryInterface(IID_IXCullSortAction, &p) < 0) return 1;
    if (grm->Initialise(static_cast<IXCullSortAction*>(p)) != S_OK) return 1;
    const std::string bundle = MeshBundleBytes();
    return grm->LoadBundleEx("meshes", bundle.data(), static_cast<uint32_t>(bundle.size())) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunMeshStateFuzzInput(pData, size);
    return 0;
}
