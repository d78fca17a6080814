/*
 * Parses the bytes as JSON, builds a model from them, and checks the result, then the descriptor
 * count once that model is gone.
 */
#include "tests/tools/bundle/CutOutSourceFuzzInput.h"

#include <cstdlib>
#include <string>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "tools/bundle/CutOutSource.h"

void RunCutOutSourceFuzzInput(const uint8_t* pData, size_t size)
{
    // With exceptions off, malformed bytes give a discarded value, which ends the run as
    // uninteresting input.
    const nlohmann::json source = nlohmann::json::parse(pData, pData + size, nullptr, false);
    if (source.is_discarded()) return;
    {
        CutOutModel model;
        std::string error;
        const bool ok = BuildCutOutModel(source, "G2", {"/nonexistent", QIM_FONT_FOLDER}, &model, &error);
        bool sound = ok ? error.empty() && model.descriptor && model.library && model.library->IsPlayable() &&
                              model.descriptor->HasPlayablePaperClips() &&
                              model.clips.size() == model.library->GetNumPaperClips()
                        : error.rfind("G2: ", 0) == 0 && !model.descriptor && !model.library;
        for (const CutOutClip& clip : model.clips)
            sound = sound && clip.frames > 0 && clip.length == static_cast<float>(clip.frames) * model.library->GetFrameTimeLength();
        if (!sound) std::abort();
    }
    // The inner scope has already destroyed the model, so any descriptor still counted aborts,
    // including one the caller held beforehand.
    if (XMeshDescriptor::GetLiveCount() != 0) std::abort();
}
