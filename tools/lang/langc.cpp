// The language tool's program: starts the engine with the data-resource manager's classes,
// builds the language banks and shuts the engine down.
#include <iostream>

#include "src/app/AppModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "tools/lang/LanguageCompiler.h"

int main(int argc, char** argv)
{
    // Its output is its result: the engine's debug lines stay out of it.
    SetDebugOutputEnabled(false);
    QueueEngineThroughApp();
    if (QimInitialise(0) != S_OK) {
        std::cerr << "langc: the engine did not start\n";
        return 1;
    }
    int result = RunLanguageCompiler(argc, argv, std::cout, std::cerr);
    QimShutdown();
    return result;
}
