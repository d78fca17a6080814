// The sound generator: turns a recipe of sound groups into WAV and CAF files of 16-bit PCM.
// Everything is made from integer-seeded formulas, so two runs write the same bytes.
//
// A recipe has one entry a line ('#' starts a comment); later entries replace earlier ones
// that make the same file:
//   effects <container> <channels> <rate> <ms> <wave> <hz>        every effect sample, "Misc/<name>.wav"
//   speech <bank> <container> <channels> <rate> <ms> <wave> <hz>  every speech sample of a bank
//   file <path> <container> <channels> <rate> <ms> <wave> <hz>     one file below the output folder
// Containers: wav, caf. Waves: tone, chirp, noise, chord. Group entries raise the pitch by
// 1% per sample so that no two samples sound alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SfxSpec {
    std::string path;  // below the output folder
    std::string container;
    uint32_t channels = 1;
    uint32_t rate = 44100;
    uint32_t ms = 0;
    std::string wave;
    double hz = 0.0;
};

// The files of a recipe, in the order they are first named; an error text when a line is
// not understood or names a file or bank outside the output folder (absolute, or with a
// ".." part): "line N: ...".
bool ParseSfxRecipe(const std::string& text, std::vector<SfxSpec>* pSpecs, std::string* pError);
// Interleaved samples of one file.
std::vector<int16_t> SynthesiseSfx(const SfxSpec& spec);
// The file's bytes in its container.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t channels, uint32_t rate);
std::vector<uint8_t> EncodeCaf(const std::vector<int16_t>& samples, uint32_t channels, uint32_t rate);
// Makes every file of the recipe below the folder; false with a message on the first failure.
bool GenerateSfx(const std::string& recipePath, const std::string& outFolder, std::string* pError);
