// Generated landscapes for the determinism comparison and the computer match: seeds built to
// the end with the built landscape content, normal or forts (the generator's own log is held
// back, as its file paths name the build tree).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>

class iPhoneLandscape;
class RandomLandscape;

struct LandscapeRecipe {
    uint32_t uSeed;
    uint32_t uGameType;  // 0 normal, 1 forts
};

// Builds each recipe in turn on one 1280 x 640 device landscape at 0.48 units per pixel and
// hands it over finished; false when a landscape could not be made or did not finish.
bool GenerateLandscapes(const char* pContentFolder, std::initializer_list<LandscapeRecipe> recipes,
                        const std::function<void(iPhoneLandscape&, const RandomLandscape&, const LandscapeRecipe&)>& use);

// One seed's landscapes, normal and forts, with the pixel checksum of each.
bool PrintGeneratedLandscapes(const char* pContentFolder);
