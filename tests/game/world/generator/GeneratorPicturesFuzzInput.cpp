/*
 * Drives the generator's passes by hand: the input fills the picture sets and shapes the hills,
 * then each pass is entered by writing its state and step directly. The passes share one generator
 * and its masks, so their order matters. A failed check aborts, which a fuzzer sees as a crash
 * without needing gtest.
 */
#include "tests/game/world/generator/GeneratorPicturesFuzzInput.h"

#include <cstdlib>

#include "game/data/setup/GameDataMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/app/TaskKinds.h"

namespace {

constexpr uint32_t kWidth = 256, kHeight = 128;

void Require(bool condition)
{
    if (!condition) std::abort();
}

// Runs a pass until it leaves its state, within a bound of steps.
void Pass(RandomLandscape& gen, uint32_t state, void (RandomLandscape::*pass)())
{
    gen.m_State = state;
    gen.m_nStep = 0;
    // A pass still in its state after 1000 calls fails the check below instead of hanging.
    for (uint32_t n = 0; n < 1000 && gen.m_State == state; ++n) (gen.*pass)();
    Require(gen.m_State != state);
}

}  // namespace

void RunGeneratorPicturesFuzzInput(const uint8_t* pData, size_t size)
{
    GameDataMan store;
    store.CreateDefaultData();
    store.GetGameData()->SetNumLandscapeObjects(3);
    QimPtr<LandscapeMan> man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
    iPhoneLandscape& land = man->GetDeviceLandscape();
    land.SetUnitsPerPixel(0.5f);
    Require(land.NewLandscape(kWidth, kHeight, true));
    QimPtr<RandomLandscape> gen = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
    gen->Reset();

    ShapeSet pictures;
    pictures.Read(pData, size, true);
    for (ShapeSet* set : {&gen->m_ObjectSet, &gen->m_FortSetA, &gen->m_FortSetB}) set->Read(pData, size, true);
    gen->m_ThemeBaseSets.resize(1);
    gen->m_ThemeBaseSets[0].Read(pData, size, true);
    gen->m_uThemeIndex = 0;
    gen->m_pGirderSet = &pictures;
    gen->m_uTextureChoice = size & 1;

    // Hills from the bytes, in both masks (rows from the bottom), with their surface recorded.
    gen->m_nMaskWidth = kWidth, gen->m_nMaskHeight = kHeight;
    gen->m_GenMask.assign(kWidth * kHeight, 0);
    gen->m_RecordedPoints.clear();
    for (uint32_t x = 0; x < kWidth; ++x) {
        // Tops range from 40 to 99, below kHeight: a byte of 200 gives 40 + 20 = 60, filling rows
        // 0 to 60. Empty input takes 64, avoiding a modulo by zero.
        const uint32_t top = size ? 40 + pData[x % size] % 60 : 64;
        for (uint32_t y = 0; y <= top; ++y) gen->m_GenMask[size_t(y) * kWidth + x] = 255;
        gen->m_RecordedPoints.insert(gen->m_RecordedPoints.end(), {x, top});
    }
    // Counts points, not values: the vector holds two entries, x and top, per column.
    gen->m_nRecordedCount = kWidth;
    gen->m_WorkMask = gen->m_GenMask;
    for (std::vector<uint8_t>& c : gen->m_ColumnBuffers) c.assign(kHeight, 0);
    gen->m_uFlags &= ~RL_FLAG_BUFFERS_FREED;
    gen->m_LoadState = 5;

    Pass(*gen, RandomLandscape::kFillingInTexture, &RandomLandscape::TextureRows);
    Pass(*gen, RandomLandscape::kLeftRightEdges, &RandomLandscape::ShadeSideEdges);
    Pass(*gen, RandomLandscape::kTopEdges, &RandomLandscape::DrawTopEdges);
    gen->BuildBridge();
    Pass(*gen, RandomLandscape::kPlaceObjects, &RandomLandscape::PlaceObject);
    Require(gen->m_uFlags & RL_FLAG_BUFFERS_FREED);

    // The forts over the same landscape, with fresh sets.
    gen->m_uFlags &= ~RL_FLAG_BUFFERS_FREED;
    for (ShapeSet* set : {&gen->m_FortSetA, &gen->m_FortSetB}) set->Read(pData, size, true);
    gen->m_uSeed = size;
    gen->PlaceForts();
    // One call must finish the forts, as no loop repeats it.
    Require(gen->m_State == RandomLandscape::kAliasEdges);
    // Released before the locals go: pictures was declared later, so it would be destroyed first
    // while m_pGirderSet still points to it.
    gen = nullptr;
    man = nullptr;
}
