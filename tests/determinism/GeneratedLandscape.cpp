/*
 * Builds landscapes from seeds by driving the random landscape generator to its end without a
 * running match, and lends each finished one to a callback. The recipes share one store, one
 * landscape and one generator, so a callback must take what it needs before it returns: the next
 * recipe clears the image. The printing function passes such a callback, which reduces each
 * landscape to a hash of its pixels.
 */
#include "tests/determinism/GeneratedLandscape.h"

#include <cstdio>

#include "game/app/GameFlow.h"
#include "game/data/setup/GameDataMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/app/TaskKinds.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/support/CommonStorage.h"

bool GenerateLandscapes(const char* pContentFolder, std::initializer_list<LandscapeRecipe> recipes,
                        const std::function<void(iPhoneLandscape&, const RandomLandscape&, const LandscapeRecipe&)>& use)
{
    SetGameFolder(pContentFolder);
    if (!UseCommonStorage(std::string(pContentFolder) + "/"))
        return false;
    // The reads log their paths, which name the build tree: no part of the landscape.
    const bool logging = IsDebugOutputEnabled();
    // Switched off only after the early return above, which therefore has nothing to restore.
    SetDebugOutputEnabled(false);
    bool ok = true;
    {
        GameDataMan store;
        store.Init();
        store.GetGameData()->SetThemeName(XString("Medieval"));
        store.GetGameData()->SetNumLandscapeObjects(6);
        GameFlow flow;
        flow.m_eState = kGameFlowMatch;
        QimPtr<LandscapeMan> man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        QimPtr<RandomLandscape> gen = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
        iPhoneLandscape& land = man->GetDeviceLandscape();
        land.SetUnitsPerPixel(0.48f);
        ok = gen && land.NewLandscape(1280, 640, true);
        if (ok) gen->Reset();
        for (const LandscapeRecipe& recipe : recipes) {
            // The first failure ends the run, though landscapes finished before it have already
            // been handed over.
            if (!ok) break;
            store.GetGameData()->GetScheme()->SetGameType(recipe.uGameType);
            land.ClearImage();
            gen->Regenerate(recipe.uSeed, 1);
            // The step limit turns a generation that never finishes into a false result instead of
            // an endless loop.
            for (uint32_t step = 0; step < 20000 && !gen->HasFinished(); ++step) gen->TimedUpdate(0);
            ok = gen->HasFinished();
            if (ok) use(land, *gen, recipe);
        }
        gen = nullptr;
        man = nullptr;
    }
    SetDefaultStorage(nullptr);
    SetDebugOutputEnabled(logging);
    return ok;
}

bool PrintGeneratedLandscapes(const char* pContentFolder)
{
    return GenerateLandscapes(pContentFolder, {{0x5EED0001u, 0}, {0x5EED0002u, 1}},
                              [](iPhoneLandscape& land, const RandomLandscape& gen, const LandscapeRecipe& recipe) {
                                  // FNV-1a's 32-bit constants, but mixing in a whole pixel colour
                                  // at a time instead of a byte. Each step depends on the one
                                  // before, so the row by row order counts; a first pixel of 0
                                  // gives 050C5D1F.
                                  uint32_t h = 2166136261u;
                                  for (int32_t r = 0; r < land.GetHeightPixels(); ++r)
                                      for (int32_t x = 0; x < land.GetWidthPixels(); ++x)
                                          h = (h ^ land.GetPixelColour(x, r)) * 16777619u;
                                  std::printf("landscape %s layout %u.%u objects from %08X pixels %08X\n",
                                              recipe.uGameType ? "forts" : "normal", gen.m_uMaskType, gen.m_uLayout,
                                              gen.m_uObjectCounter, h);
                              });
}
