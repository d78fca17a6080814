#include "tests/tools/bundle/ModelRulesFuzzInput.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/bundle/ModelRules.h"

void RunModelRulesFuzzInput(const uint8_t* pData, size_t size)
{
    ModelRules rules;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(pData), size);
    if (!rules.Parse(text, &error)) {
        if (error.empty() || (error.rfind("model \"", 0) != 0 && error != "not a JSON object of models")) std::abort();
        return;
    }
    const nlohmann::json names = nlohmann::json::parse(text, nullptr, false);
    // Each model named against no clips and nodes, then against two clips of one frame and a
    // second; the answer is a pass or a clip's or node's reason, or that the game draws it as a
    // sprite set. Then each as a sheet of 8 frames stacked: a pass, a sheet's reason, or that the
    // game takes it for a cut-out model.
    const std::vector<CutOutClip> clips = {{"Base", 1, 0.03125f}, {"Aim", 32, 1.0f}};
    const auto starts = [&](const char* pStart) { return error.rfind(pStart, 0) == 0; };
    for (const auto& [model, v] : names.items()) {
        for (const std::vector<CutOutClip>& with : {std::vector<CutOutClip>{}, clips}) {
            error.clear();
            const bool ok = rules.Check(model, with, {"Hat1"}, &error);
            if (ok != error.empty() || (!ok && !starts("clip ") && !starts("node ") && !starts("the game draws it as a sprite set")))
                std::abort();
        }
        error.clear();
        const bool ok = rules.CheckSheet(model, 1, 8, 8, &error);
        if (ok != error.empty() || (!ok && !starts("a sheet of ") && !starts("the game looks it up as a cut-out model"))) std::abort();
    }
    if (!rules.FirstUnchecked().empty()) std::abort();
}
