// The language tool's program: starts the engine with the data-resource manager's classes,
// builds the language banks and shuts the engine down.
#include <iostream>

#include "src/app/AppModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "tools/lang/LanguageCompiler.h"

int main(int argc, char** argv)
{
    // Its output is its result: the engine's debug lines stay out of it.
    SetDebugOutputEnabled(false);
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
    if (QimInitialise(0) != S_OK) {
        std::cerr << "langc: the engine did not start\n";
        return 1;
    }
    int result = RunLanguageCompiler(argc, argv, std::cout, std::cerr);
    QimShutdown();
    return result;
}
