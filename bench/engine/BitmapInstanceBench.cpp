// One frame of 1,000 bitmap instances of 8 descriptors (so 8 sprite sets) moved, turned and
// scaled through the instance setters and drawn by the GL draw action on Mesa through an
// off-screen surface; beside a hand-written loop writing the same values into the arrays of one
// sprite set of 1,000 sprites, drawn the same way. Argument 1 draws, 0 only moves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

namespace {

// One static Frame holds a GL context, a draw action and two separate scene trees: one filled by
// bitmap instances from the resource manager, the other holding a single hand-filled sprite set.
// Both benchmarks take their numbers from Values, write them into their own tree and, with
// argument 1, apply the same draw action to its root. A frame that could not get its surface stays
// not ready, and the benchmarks then skip with an error.
constexpr int kDescriptors = 8;
constexpr int kInstances = 1000;

// Each call makes a new one-character font, so the eight descriptors and the reference shape do
// not share a shader object.
XTexFont* NewFont()
{
    XTexFont* font = QimNewContainer<XTexFont>();
    *font->m_CharCoords.MakeWritable(1) = {0, 0};
    *font->m_CharSizes.MakeWritable(1) = {1, 1};
    return font;
}

void Values(int frame, int i, XMath::XVector3f* p, XMath::XVector3f* r, XMath::XVector3f* s)
{
    // The instances form 25 rows of 40, and the frame number wraps at 89, so the values change
    // from frame to frame yet stay bounded. For frame 90 and i = 41, f is 1: x is 0.05 - 1 + 0.001
    // = -0.949, y is 0.08 - 1 = -0.92, the z rotation is 0.01 * 42 = 0.42 and the y scale is
    // 0.0201.
    const float f = static_cast<float>(frame % 89), k = static_cast<float>(i);
    *p = {static_cast<float>(i % 40) * 0.05f - 1.0f + 0.001f * f, static_cast<float>(i / 40) * 0.08f - 1.0f, 0.0f};
    *r = {0.0f, 0.0f, 0.01f * (f + k)};
    // z 1: a zero z scale is reported to the debug output on every call.
    *s = {0.02f, 0.02f + 0.0001f * f, 1.0f};
}

struct Frame {
    Frame()
    {
        std::string error;
        surface = EglOffscreenSurface::Create(8, 8, EglColourFormat::kRgba8888, &error);
        // Returning here leaves ready false and the other pointers null, so callers must test
        // ready before using them.
        if (!surface || !surface->MakeCurrent()) return;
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
        QimInitialise(0);
        context = QimNewObject<XOglContext>();
        context->AddRef();
        context->MakeCurrent();
        // Reading the capabilities comes after MakeCurrent, since GL can only be queried with a
        // current context.
        XglES::ReadCapabilities();
        // By the COM rules QueryInterface hands back a counted reference, and that one keeps the
        // action alive.
        QimCreateInstance(CLSID_XOglDrawAction)->QueryInterface(IID_IXOglDrawAction, reinterpret_cast<void**>(&action));
        action->SetRenderContext(context);

        IUnknown* made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        made->AddRef();
        manager = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made));
        // The pool is sized for all 1,000 instances before the first one is created.
        manager->SetPoolSize(kResourceBitmap, kInstances);
        for (int d = 0; d < kDescriptors; ++d) {
            XBitmapDescriptor* descriptor = QimNewObject<XBitmapDescriptor>();
            descriptor->AddRef();
            descriptor->SetResourceId(XString(("bitmap" + std::to_string(d)).c_str()));
            descriptor->SetSpriteShader(NewFont());
            descriptor->Bind();
            // Stepping by 8 from d gives each descriptor 125 instances. They are appended
            // descriptor by descriptor, so instances[0] to instances[124] belong to descriptor 0,
            // and the timed loop works through one descriptor after another.
            for (int i = d; i < kInstances; i += kDescriptors) {
                IXResourceInstance* instance = nullptr;
                descriptor->CreateInstance(&instance, 0, 0);
                instances.push_back(instance);
            }
        }
        // This root comes from the scene bins and is only borrowed: no reference is taken on it
        // here.
        scene = GetSceneBinRoot(0);

        // The reference tree has its own root outside the scene bins, so drawing one tree does not
        // draw the other.
        reference = QimNewContainer<XInteriorNode>();
        reference->AddRef();
        sprites = QimNewContainer<XSpriteSet>();
        XShape* shape = QimNewContainer<XShape>();
        shape->SetShader(NewFont());
        shape->SetGeometry(sprites);
        reference->GetChildren().Append(shape);
        sprites->GetPosition().MakeWritable(kInstances);
        sprites->GetRotation().MakeWritable(kInstances);
        sprites->GetSize().MakeWritable(kInstances);
        // Frame numbers and enable flags are filled once here, because the timed loop rewrites
        // only positions, rotations and sizes.
        uint8_t* frames = sprites->GetFrameNumber().MakeWritable(kInstances);
        uint8_t* enable = sprites->GetEnable().MakeWritable(kInstances);
        for (int i = 0; i < kInstances; ++i) {
            frames[i] = 0;
            enable[i] = 1;
        }
        ready = true;
    }

    std::unique_ptr<EglOffscreenSurface> surface;
    XOglContext* context = nullptr;
    IXOglDrawAction* action = nullptr;
    XGraphicalResourceManager* manager = nullptr;
    std::vector<IXResourceInstance*> instances;
    XInteriorNode* scene = nullptr;
    XInteriorNode* reference = nullptr;
    XSpriteSet* sprites = nullptr;
    bool ready = false;
};

Frame& GetFrame()
{
    static Frame s_frame;
    return s_frame;
}

void BM_BitmapInstances(benchmark::State& state)
{
    Frame& frame = GetFrame();
    if (!frame.ready) return state.SkipWithError("no GL surface");
    const bool draw = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < kInstances; ++i) {
            XMath::XVector3f p, r, s;
            Values(n, i, &p, &r, &s);
            IXResourceInstance* instance = frame.instances[static_cast<size_t>(i)];
            // Three setter calls per instance make 3,000 calls a frame, which is the cost that
            // argument 0 isolates.
            instance->SetPosition(&p, 0);
            instance->SetRotation(&r, 0);
            instance->SetScale(&s, 0);
        }
        if (draw) {
            frame.action->Apply(frame.scene);
            // Finish waits until GL has completed the drawing. Without it the commands could still
            // be queued when the iteration ends, and their cost would land in a later one or be
            // missed.
            XglLibraryApi().Finish();
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_BitmapInstances)->Arg(1)->Arg(0);

void BM_HandFilledSpriteSet(benchmark::State& state)
{
    Frame& frame = GetFrame();
    if (!frame.ready) return state.SkipWithError("no GL surface");
    const bool draw = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The write pointers are fetched anew each frame instead of being kept from the set-up, so
        // the cost of gaining write access is part of the measurement.
        XMath::XCoord3f* positions = frame.sprites->GetPosition().MakeWritable(kInstances);
        float* rotations = frame.sprites->GetRotation().MakeWritable(kInstances);
        XMath::XVector2f* sizes = frame.sprites->GetSize().MakeWritable(kInstances);
        for (int i = 0; i < kInstances; ++i) {
            XMath::XVector3f p, r, s;
            Values(n, i, &p, &r, &s);
            positions[i] = {p.x, p.y, p.z};
            // Sprites are flat, so only the z rotation and the x and y scale have a place in the
            // arrays. The other components from Values are dropped.
            rotations[i] = r.z;
            sizes[i] = {s.x, s.y};
        }
        // The values went in through plain pointers, so the change is flagged by hand before
        // drawing.
        frame.sprites->SetChanged(true);
        if (draw) {
            frame.action->Apply(frame.reference);
            XglLibraryApi().Finish();
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_HandFilledSpriteSet)->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv)
{
    // Google Benchmark appends the argument to the name, hence /1 and /0. Drawing is compared with
    // drawing and moving with moving.
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_BitmapInstances/1", "BM_HandFilledSpriteSet/1"},
                                       {"BM_BitmapInstances/0", "BM_HandFilledSpriteSet/0"},
                                   });
}
