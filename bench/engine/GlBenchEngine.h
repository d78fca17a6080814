// The start of the benchmarks that draw through the render manager: an off-screen GL surface of
// the size made current, the engine's units up to the render manager started (after whatever
// more the benchmark queues), the graphical resource manager, and a render manager of the
// surface's size with one camera looking down -z from the origin (x and y from -1 to 1). The
// managers are kept for the run, as the engine keeps them.
#pragma once
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/XCamera.h"

struct GlBenchEngine {
    // Without a GL surface nothing is started and `surface` stays null.
    explicit GlBenchEngine(int size, void (*pQueueMore)() = nullptr)
    {
        std::string error;
        surface = EglOffscreenSurface::Create(size, size, EglColourFormat::kRgba8888, &error);
        if (!surface || !surface->MakeCurrent()) {
            std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
            surface.reset();
            return;
        }
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueOglModuleClasses();
        RegisterOglUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueRenderModuleClasses();
        RegisterRenderUnit();
        if (pQueueMore) pQueueMore();
        QimInitialise(0);
        // The render manager finds the graphical resource manager as a service when it is made.
        resources = static_cast<XGraphicalResourceManager*>(
            static_cast<IXGraphicalResourceManager*>(QimCreateInstance(CLSID_XGraphicalResourceManager)));
        resources->AddRef();
        manager = QimNewObject<XIPhoneRenderManager>();
        manager->AddRef();
        XScreenSettings settings{};
        settings.width = size;
        settings.height = size;
        manager->SetScreenDescription(&settings);
        manager->Initialise();
        manager->SetCameraCount(1);
        manager->SetCamera(0, NewTopDownCamera());
    }
    // The built bundle file loaded under its name; false, with a line on the error stream and
    // the surface let go (so that the benchmarks skip), when it cannot be.
    bool LoadBuiltBundle(const std::string& path, const char* pName)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (resources->LoadBundleEx(pName, bytes.data(), static_cast<uint32_t>(bytes.size())) == S_OK) return true;
        std::fprintf(stderr, "no %s\n", path.c_str());
        surface.reset();
        return false;
    }
    // An orthographic camera looking down -z from the origin, x and y from -1 to 1.
    static XCamera* NewTopDownCamera()
    {
        XCamera* camera = QimNewObject<XCamera>();
        const XMath::XVector3f eye = {0, 0, 0}, target = {0, 0, -1}, up = {0, 1, 0};
        camera->SetEyePosition(&eye);
        camera->SetTargetPosition(&target);
        camera->SetUpVector(&up);
        const XProjectionParameters ortho = {-1, 1, -1, 1, -1, 1, 1};
        camera->SetProjectionParameters(&ortho);
        return camera;
    }

    std::unique_ptr<EglOffscreenSurface> surface;
    XGraphicalResourceManager* resources = nullptr;
    XIPhoneRenderManager* manager = nullptr;
};
