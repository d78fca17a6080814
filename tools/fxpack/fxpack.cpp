// The particle packer's program: starts the engine, packs the manifest, shuts the engine down.
#include <iostream>

#include "src/core/object/QimEngine.h"
#include "tools/ObjectFileTool.h"
#include "tools/fxpack/EffectPacker.h"

int main(int argc, char** argv)
{
    QueueObjectFileToolModules();
    QueueEffectPackerClasses();
    if (QimInitialise(0) != S_OK) {
        std::cerr << "fxpack: the engine did not start\n";
        return 1;
    }
    int result = RunEffectPacker(argc, argv, std::cerr);
    QimShutdown();
    return result;
}
