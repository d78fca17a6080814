// The content gate's program: starts the engine through its resource managers, runs the gate,
// shuts the engine down.
#include <iostream>

#include "src/app/AppModule.h"
#include "src/core/object/QimEngine.h"
#include "tools/contentcheck/ContentGate.h"

int main(int argc, char** argv)
{
    QueueEngineThroughApp();
    if (QimInitialise(0) != S_OK) {
        std::cerr << "contentcheck: the engine did not start\n";
        return 1;
    }
    const int result = RunContentCheck(argc, argv, std::cout, std::cerr);
    QimShutdown();
    return result;
}
