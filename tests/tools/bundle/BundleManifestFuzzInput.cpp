/*
 * Feeds one input to two readers of a bundle manifest, the compiler and the particle descriptor
 * lister, each in its own scope with fresh outputs.
 */
#include "tests/tools/bundle/BundleManifestFuzzInput.h"

#include <cstdlib>
#include <map>
#include <string>

#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XNullDescriptor.h"
#include "tools/bundle/BundleCompiler.h"

void RunBundleManifestFuzzInput(const uint8_t* pData, size_t size)
{
    // Unlike assert, this still fires when NDEBUG is defined.
    auto require = [](bool condition) {
        if (!condition) std::abort();
    };
    {
        std::vector<CompiledFile> files;
        std::string error;
        // The explicit size keeps zero bytes inside the input.
        const bool ok = CompileBundles(std::string(reinterpret_cast<const char*>(pData), size), &files, &error);
        require(ok ? error.empty() && !files.empty() && files[0].name == "BundleStrings.qim" : !error.empty() && files.empty());
        for (const CompiledFile& f : files) require(!f.bytes.empty());
    }
    {
        // The particle packer's reading of the same manifest: each listed descriptor has a
        // creator's grid.
        std::map<std::string, uint32_t> grids;
        std::string error;
        const bool ok = ListParticleDescriptors(std::string(reinterpret_cast<const char*>(pData), size), &grids, &error);
        // Success may leave grids empty, whereas a successful compile must yield a file.
        require(ok ? error.empty() : !error.empty() && grids.empty());
        for (const auto& [name, grid] : grids) require(grid == 1 || grid == 2 || grid == 4);
    }
    // The counts are static, so a descriptor the caller still holds also aborts here.
    require(XNullDescriptor::GetLiveCount() == 0 && XCustomDescriptor::GetLiveCount() == 0);
}
