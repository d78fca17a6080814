/*
 * Makes a uniquely named folder under /tmp on first use and keeps one file in it, which each write
 * replaces.
 */
#include "tests/fuzz/FuzzTempFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string MakeFolder()
{
    char pattern[] = "/tmp/qim_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    std::atexit([] {
        // The file goes first, because rmdir removes only an empty folder.
        unlink((FuzzTempFolder() + "/" + FuzzTempFileName()).c_str());
        rmdir(FuzzTempFolder().c_str());
    });
    return pattern;
}

}  // namespace

const std::string& FuzzTempFolder()
{
    // Never deleted, so the string still exists when the exit handler asks for it.
    static const std::string* s_folder = new std::string(MakeFolder());
    return *s_folder;
}

const char* FuzzTempFileName() { return "input"; }

void WriteFuzzTempFile(const uint8_t* pData, size_t size)
{
    std::string path = FuzzTempFolder() + "/" + FuzzTempFileName();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(pData, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}
