/*
 * Parses the input, writes the accepted values out as a JSON object of texts, parses that and
 * compares both maps.
 */
#include "tests/game/services/RemoteConfigFuzzInput.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "game/framework/services/RemoteConfig.h"

void RunRemoteConfigFuzzInput(const uint8_t* pData, size_t size)
{
    RemoteConfigMap config;
    const HRESULT hr = RemoteConfigFile::Parse(reinterpret_cast<const char*>(pData), size, &config);
    if (QIM_FAILED(hr)) {
        if (!config.empty()) std::abort();
        return;
    }
    nlohmann::json texts = nlohmann::json::object();
    // Only texts are compared later, not bValue: the number 0.25 is true, but written as a text it
    // may read differently.
    for (const auto& [key, value] : config) texts[key] = value.text;
    const std::string written = texts.dump();
    RemoteConfigMap again;
    if (QIM_FAILED(RemoteConfigFile::Parse(written.data(), written.size(), &again)) || again.size() != config.size())
        std::abort();
    for (const auto& [key, value] : config)
        if (again[key].text != value.text) std::abort();
}
