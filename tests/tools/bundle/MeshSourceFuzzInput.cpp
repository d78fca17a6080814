/*
 * Parses the bytes as JSON, builds a mesh from them and aborts if the outcome, error text or live
 * descriptor count disagree.
 */
#include "tests/tools/bundle/MeshSourceFuzzInput.h"

#include <cstdlib>
#include <string>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "tools/bundle/MeshSource.h"

void RunMeshSourceFuzzInput(const uint8_t* pData, size_t size)
{
    const nlohmann::json source = nlohmann::json::parse(pData, pData + size, nullptr, false);
    if (source.is_discarded()) return;
    {
        QimPtr<XMeshDescriptor> mesh;
        std::string error;
        const bool ok = BuildMeshDescriptor(source, "Fuzz", {"/nonexistent", QIM_FONT_FOLDER}, &mesh, &error);
        const bool sound = ok ? error.empty() && mesh && mesh->GetGraphRoot() : !error.empty() && !mesh;
        if (!sound) std::abort();
    }
    // The inner block's end has released mesh, so a descriptor still counted here, even one the
    // caller holds, aborts.
    if (XMeshDescriptor::GetLiveCount() != 0) std::abort();
}
