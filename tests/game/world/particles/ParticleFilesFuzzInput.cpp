/*
 * Feeds the same bytes to the manager's list and effect readers and to the viewer's list reader,
 * and aborts when a count or a name's length passes its limit.
 */
#include "tests/game/world/particles/ParticleFilesFuzzInput.h"

#include <cstdlib>

#include "game/world/particles/ParticleMan.h"
#include "game/world/particles/ParticleViewer.h"
#include "src/core/object/QimPtr.h"

void RunParticleFilesFuzzInput(const uint8_t* pData, size_t size)
{
    QimPtr<ParticleMan> man(static_cast<ParticleMan*>(CreateTask(CLSID_ParticleMan)));
    if (!man) std::abort();
    const char* text = reinterpret_cast<const char*>(pData);
    // The bytes have no closing zero, so each reader has to stop at the size it is given.
    man->ParseEffectList(text, size);
    if (man->GetEffectFileCount() > ParticleMan::kMaxEffectFiles) std::abort();
    for (uint32_t i = 0; i < man->GetEffectFileCount(); ++i)
        if (man->GetEffectFile(i).GetLength() > XString::kMaxLength) std::abort();
    // The effect file is read by the same manager, with the list from the call above still in it.
    man->ParseEffectFile(text, size);
    if (man->GetBlockCount() > ParticleMan::kMaxBlocks) std::abort();
    QimPtr<ParticleViewer> viewer(static_cast<ParticleViewer*>(CreateTask(CLSID_ParticleViewer)));
    if (!viewer) std::abort();
    viewer->ParseEffectList(text, size);
    if (viewer->GetEffectFileCount() > ParticleViewer::kMaxEffectFiles) std::abort();
    for (uint32_t i = 0; i < viewer->GetEffectFileCount(); ++i)
        if (viewer->GetEffectFile(i).GetLength() > XString::kMaxLength) std::abort();
}
