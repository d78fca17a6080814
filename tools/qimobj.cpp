// The object file tool's program: starts the engine, runs the command, shuts it down.
#include <iostream>

#include "src/core/object/QimEngine.h"
#include "tools/ObjectFileTool.h"

int main(int argc, char** argv)
{
    QueueObjectFileToolModules();
    if (QimInitialise(0) != S_OK) {
        std::cerr << "qimobj: the engine did not start\n";
        return 1;
    }
    int result = RunObjectFileTool(argc, argv, std::cout, std::cerr);
    QimShutdown();
    return result;
}
