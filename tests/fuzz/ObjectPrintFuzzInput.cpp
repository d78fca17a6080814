/*
 * Runs the tool's print and list commands in process on the temporary file, with both output
 * streams captured, and checks the exit code against the error text.
 */
#include "tests/fuzz/ObjectPrintFuzzInput.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "src/core/object/Qimmo.h"
#include "tests/fuzz/FuzzTempFile.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"
#include "tools/ObjectFileTool.h"

void RunObjectPrintFuzzInput(const uint8_t* pData, size_t size)
{
    WriteFuzzTempFile(pData, size);
    std::string path = FuzzTempFolder() + "/" + FuzzTempFileName();
    uint32_t before = FuzzLiveObjects();
    for (const char* command : {"print", "list"}) {
        const char* argv[] = {"qimobj", command, path.c_str()};
        std::ostringstream out, err;
        int result = RunObjectFileTool(3, argv, out, err);
        std::string line = err.str();
        FuzzRequire(result == 0 || result == 1);
        // Searching back from position 0 can match only at the start, so this is a prefix test.
        // One newline that is also the last character means one complete line.
        FuzzRequire(result == 0 ? line.empty()
                                : line.rfind("qimobj: " + path + ": ", 0) == 0 &&
                                      std::count(line.begin(), line.end(), '\n') == 1 && line.back() == '\n');
    }
    // The zip manager lives as a service while archives are open; it goes with the last one.
    Qimmo::GetInstance()->ReleaseUnusedServices();
    // Not an equality, since the release above can also free services that were alive at the first
    // count.
    FuzzRequire(FuzzLiveObjects() <= before);
}
