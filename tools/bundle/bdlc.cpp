// The bundle compiler's program: starts the engine, compiles the manifest, shuts the engine down.
#include <iostream>

#include "src/core/object/QimEngine.h"
#include "tools/ObjectFileTool.h"
#include "tools/bundle/BundleCompiler.h"

int main(int argc, char** argv)
{
    QueueObjectFileToolModules();
    if (QimInitialise(0) != S_OK) {
        std::cerr << "bdlc: the engine did not start\n";
        return 1;
    }
    int result = RunBundleCompiler(argc, argv, std::cerr);
    QimShutdown();
    return result;
}
