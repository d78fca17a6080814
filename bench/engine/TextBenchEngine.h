// The start of the benchmarks that lay out texts: the engine's units up to the application's, a
// graphical resource manager with room for the texts asked for and its cull action, and a built
// bundle loaded under its name. The manager is kept for the run, as the engine keeps it.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XCullSortAction.h"

struct TextBenchEngine {
    TextBenchEngine(uint16_t texts, const char* pBundlePath, const char* pBundleName)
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
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
        QimInitialise(0);

        IUnknown* made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        made->AddRef();
        manager = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made));
        manager->SetPoolSize(kResourceText, texts);
        void* cull = nullptr;
        QimCreateInstance(CLSID_XCullSortAction)->QueryInterface(IID_IXCullSortAction, &cull);
        manager->Initialise(static_cast<IXCullSortAction*>(cull));
        std::ifstream in(pBundlePath, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        manager->LoadBundleEx(pBundleName, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    XGraphicalResourceManager* manager;
};
