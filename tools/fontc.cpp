// The font tool's program: starts the engine, compiles the font, shuts the engine down.
#include <iostream>

#include "src/core/object/QimEngine.h"
#include "tools/FontCompiler.h"
#include "tools/ObjectFileTool.h"

int main(int argc, char** argv)
{
    QueueObjectFileToolModules();
    if (QimInitialise(0) != S_OK) {
        std::cerr << "fontc: the engine did not start\n";
        return 1;
    }
    int result = RunFontCompiler(argc, argv, std::cerr);
    QimShutdown();
    return result;
}
