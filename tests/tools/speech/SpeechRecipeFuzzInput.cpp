/*
 * Feeds fuzz bytes to the recipe parser as text and aborts when the outcome breaks one of the
 * parser's rules, which a fuzzer sees as a crash.
 */
#include "tests/tools/speech/SpeechRecipeFuzzInput.h"

#include <cstdlib>
#include <string>

#include "game/world/audio/SampleNames.h"
#include "tools/speech/SpeechRecipe.h"

void RunSpeechRecipeFuzzInput(const uint8_t* pData, size_t size)
{
    // std::abort instead of assert keeps these checks working in builds that define NDEBUG.
    auto require = [](bool condition) {
        if (!condition) std::abort();
    };
    SpeechRecipe recipe;
    std::string error;
    if (!ParseSpeechRecipe(std::string(reinterpret_cast<const char*>(pData), size), &recipe, &error)) {
        require(!error.empty());
        return;
    }
    require(error.empty() && recipe.voices.size() == 33);
    for (const SpeechVoice& voice : recipe.voices) {
        require(voice.pitch <= 99 && voice.range <= 99 && voice.speed >= 80 && voice.speed <= 450);
        for (uint32_t n = 0; n < kSpeechSampleCount; ++n) {
            const std::string& text = recipe.Text(voice.bank, n);
            require(!text.empty() && text.size() <= 120);
        }
    }
}
